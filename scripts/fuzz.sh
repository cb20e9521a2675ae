#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 20), all at once, on the clang build (build-clang/).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     only the named targets when some are named
#
# Each target starts from its committed seeds (corpus/<target>/ beside its CMakeLists.txt), with
# the words of its format from corpus/<target>.dict where there is one, and keeps what it learns
# in a scratch folder. An input that crashes a target, fails one of its
# checks (a property, or the time linear in the input's size), runs too long or takes too much
# memory is copied into the target's seeds as finding-<name>, so that every later test run feeds
# it to the target again (as the test <target>_tests); the script then fails. It prints the
# executions each target ran. KD_FUZZ_MAX_LEN sets the largest input tried (default 16384).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
[ "${KD_CLANG_BUILT:-}" = 1 ] || scripts/build-clang.sh

# The scratch folders, and the files the targets write for their readers, live in memory where
# the machine allows: the readers save atomically and sync to disk, which on a disk costs more
# than the reading.
scratch=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d -p "$scratch")
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

run_one() {
  local name=$1 seeds=$2 seconds=$3 work=$4 dict=()
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  [ -f "$seeds.dict" ] && dict=(-dict="$seeds.dict")
  timeout $((seconds + 120)) "build-clang/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="${KD_FUZZ_MAX_LEN:-16384}" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$work/$name/findings/" "$work/$name/corpus" "$seeds" >"$work/$name/log" 2>&1 || true
}
export -f run_one

mapfile -t targets < <(grep '=' build-clang/fuzz/targets.txt)
if [ $# -gt 0 ]; then
  mapfile -t targets < <(printf '%s\n' "${targets[@]}" | grep -E "^($(IFS='|'; echo "$*"))=")
  [ ${#targets[@]} -gt 0 ] || { echo "no fuzz target named $*" >&2; exit 2; }
fi
printf '%s\n' "${targets[@]}" | tr '=' ' ' |
  xargs -P "$(nproc)" -n 2 bash -c 'run_one "$0" "$1" '"$seconds $work"

failed=0
for line in "${targets[@]}"; do
  name=${line%%=*}
  seeds=${line#*=}
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -1)
  printf '%-40s %12s executions\n' "$name" "${execs:-?}"
  found=0
  for finding in "$work/$name/findings"/*; do
    [ -e "$finding" ] || continue
    cp "$finding" "$seeds/finding-$(basename "$finding")"
    echo "  FOUND: $seeds/finding-$(basename "$finding")"
    found=1
  done
  if [ "$found" = 1 ]; then
    grep -m3 -E 'property failed|too slow|ERROR: |SUMMARY: |runtime error' "$work/$name/log" | sed 's/^/    /'
    failed=1
  elif [ -z "$execs" ]; then
    echo "  did not run to its end:"; tail -5 "$work/$name/log"; failed=1
  fi
done
exit "$failed"
