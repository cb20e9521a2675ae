#!/usr/bin/env bash
# Measures a program of the suite beside the floor (the lightest Qt window of our kind, the
# project's own tools/floor, built into build/qt-floor on first use) and its peer programs, all in
# one run on a private Xvfb display, and prints each figure with its ratio to the floor's:
#   - time from exec to the first mapped window (median of RUNS runs, the three interleaved)
#   - RSS and PSS 5 s after start
#   (each figure of a program that starts processes of its own counts them with it)
#   - CPU used over IDLE seconds at rest, in % of one core, and wake-ups per second (the context
#     switches of all the process's threads), from SETTLE seconds after start (5), the pointer still
#   - with MOVING seconds given: CPU used meanwhile, the pointer going round a circle as a mouse
#     moves it (for programs that follow the pointer)
#
#   scripts/bench.sh PROGRAM [PEER COMMAND... [-- PEER COMMAND...]...]
#   scripts/bench.sh build/suite/KdClock/KdClock xclock -analog -update 1
#   scripts/bench.sh build/suite/KdFancy/KdFancy oneko -- xeyes
#
# PROGRAM runs from a copy of its folder, so that its settings land there and not in build/suite.
# No window manager runs, so a window is mapped exactly when its program maps it. Not a test: it
# prints figures, it asserts nothing. RUNS (10), IDLE (60), SETTLE (5) and MOVING (0) may be set
# in the environment; QT_FLOOR names another floor's source folder (built in a folder of its own
# beside ours); SETTINGS names a settings file the copy starts with (for a program whose defaults
# would reach a server outside the machine, such as KdNews).
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [PEER COMMAND... [-- PEER COMMAND...]...]" >&2; exit 2; }
source_program=$(realpath "$1")
shift
# The peers: commands separated by "--", each kept as an array commands_peerN.
npeers=0
words=()
for arg in "$@" --; do
  if [ "$arg" = "--" ]; then
    if [ ${#words[@]} -gt 0 ]; then
      npeers=$((npeers + 1))
      eval "commands_peer$npeers=(\"\${words[@]}\")"
    fi
    words=()
  else
    words+=("$arg")
  fi
done
runs=${RUNS:-10}
idle=${IDLE:-60}
floor_src=$(realpath "${QT_FLOOR:-tools/floor}")
settle=${SETTLE:-5}
moving=${MOVING:-0}

work=$(mktemp -d)
cleanup() {
  for p in ${pids:-}; do kill "$p" 2>/dev/null || true; done
  sleep 0.5
  for p in ${pids:-}; do kill -9 "$p" 2>/dev/null || true; done
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The floor, built on first use (and again when its source changes); another floor named by
# QT_FLOOR gets a build folder of its own.
floor_build=build/qt-floor
if [ "$floor_src" != "$(realpath tools/floor)" ]; then
  floor_build=build/qt-floor-$(echo "$floor_src" | md5sum | cut -c1-8)
fi
if ! { cmake -S "$floor_src" -B "$floor_build" -G Ninja && cmake --build "$floor_build"; } >"$work/floor.log" 2>&1; then
  cat "$work/floor.log" >&2
  echo "$0: the floor ($floor_src) does not build" >&2
  exit 1
fi
floor=("$(realpath "$floor_build/qt-floor")")

# A copy of the program's folder (the suite's root for the launcher: its files only).
folder=$(dirname "$source_program")
mkdir -p "$work/program"
if [ "$(realpath "$folder")" = "$(realpath build/suite)" ]; then
  find "$folder" -maxdepth 1 -type f ! -name '*.ini' -exec cp -p {} "$work/program/" \;
else
  cp -a "$folder/." "$work/program/"
  find "$work/program" -name '*.ini' -delete
fi
program=("$work/program/$(basename "$source_program")")
if [ -n "${SETTINGS:-}" ]; then cp "$SETTINGS" "${program[0]}.ini"; fi

# firstmap CMD...: runs CMD and prints the milliseconds from exec to the first window mapped on
# the screen, then ends CMD.
cat >"$work/firstmap.c" <<'C'
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 2) return 2;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0 && now() - start < 10000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                mapped = now() - start;
                break;
            }
        }
        if (mapped < 0) {
            struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
        }
    }
    kill(pid, SIGTERM);
    /* A program that does not end within 2 s of the request (oneko can hang in its signal
       handler) is killed. */
    for (int i = 0; i < 200 && waitpid(pid, NULL, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    if (mapped < 0) return 1;
    printf("%.1f\n", mapped);
    return 0;
}
C
cc -O2 -o "$work/firstmap" "$work/firstmap.c" -lX11

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
sleep 0.3

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

names=(floor program)
commands_floor=("${floor[@]}")
commands_program=("${program[@]}")
for i in $(seq "$npeers"); do names+=("peer$i"); done
cmd() { local -n c="commands_$1"; "${c[@]}"; }
label() { local -n c="commands_$1"; basename "${c[0]}"; }

# Warm the file cache once for each, then interleave the measured runs.
for n in "${names[@]}"; do
  local_cmd="commands_$n[@]"; "$work/firstmap" "${!local_cmd}" >/dev/null 2>&1 || true; : >"$work/$n.map"
done
for _ in $(seq "$runs"); do
  for n in "${names[@]}"; do
    local_cmd="commands_$n[@]"; "$work/firstmap" "${!local_cmd}" >>"$work/$n.map" 2>/dev/null || true
  done
done

# Each figure counts a process with all its descendants (the news ticker's browser engine runs
# in processes of its own).
tree() {
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2 }
    END { for (p in parent) { q = p; while (q != "" && q != root && q > 1) q = parent[q]; if (q == root) print p } }'
}
alive() {
  [ -d "/proc/$1" ] ||
    echo "$0: $2 ended before it was measured; its figures but the first window's are 0" >&2
}
mem() { for p in $(tree "$1"); do cat "/proc/$p/smaps_rollup" 2>/dev/null; done |
  awk -v k="$2:" '$1 == k {n += $2} END {print n + 0}'; }
# Per thread, as "tid value" lines: CPU time in ns (the scheduler's own count: clock ticks are too
# coarse for programs that sleep almost all the time), and context switches.
cpu_ticks() {
  local p t
  for p in $(tree "$1"); do
    for t in /proc/"$p"/task/*; do echo "${t##*/} $(awk '{print $1}' "$t/schedstat" 2>/dev/null)"; done
  done | awk 'NF == 2'
}
switches() {
  local p t
  for p in $(tree "$1"); do
    for t in /proc/"$p"/task/*; do
      echo "${t##*/} $(awk '/ctxt_switches/ {n += $2} END {print n + 0}' "$t/status" 2>/dev/null)"
    done
  done | awk 'NF == 2'
}
# What the threads of the second sample did since the first (a thread that ended meanwhile, such as
# an idle worker of a thread pool, takes its count with it; its last moments are not counted).
since() { awk 'NR == FNR {a[$1] = $2; next} {d += $2 - (($1 in a) ? a[$1] : 0)} END {printf "%d\n", d}' "$1" "$2"; }

pids=""
xdotool mousemove 512 384
for n in "${names[@]}"; do
  local_cmd="commands_$n[@]"; "${!local_cmd}" >/dev/null 2>&1 &
  declare "pid_$n=$!"; pids="$pids $!"
done
sleep 5
for n in "${names[@]}"; do
  p="pid_$n"; alive "${!p}" "$(label "$n")"; declare "rss_$n=$(mem "${!p}" Rss)" "pss_$n=$(mem "${!p}" Pss)"
done
sleep $((settle > 5 ? settle - 5 : 0))
for n in "${names[@]}"; do
  p="pid_$n"; cpu_ticks "${!p}" >"$work/$n.cpu0"; switches "${!p}" >"$work/$n.sw0"
done
sleep "$idle"
for n in "${names[@]}"; do
  p="pid_$n"; cpu_ticks "${!p}" >"$work/$n.cpu1"; switches "${!p}" >"$work/$n.sw1"
done
if [ "$moving" -gt 0 ]; then
  # Round and round a circle of 150 px about the screen's middle, a step every 20 ms, moved as a
  # mouse moves it (relative motion), one xdotool per round.
  round=$(awk 'BEGIN { r = 150; n = 100; px = r; py = 0
    for (k = 1; k <= n; k++) {
      x = int(r * cos(2 * 3.14159265 * k / n) + 0.5); y = int(r * sin(2 * 3.14159265 * k / n) + 0.5)
      printf "mousemove_relative -- %d %d sleep 0.02 ", x - px, y - py; px = x; py = y } }')
  xdotool mousemove 662 384
  ( while :; do xdotool $round; done ) &
  mover=$!
  pids="$pids $mover"
  sleep 2
  for n in "${names[@]}"; do p="pid_$n"; cpu_ticks "${!p}" >"$work/$n.mov0"; done
  sleep "$moving"
  for n in "${names[@]}"; do p="pid_$n"; cpu_ticks "${!p}" >"$work/$n.mov1"; done
  kill "$mover" 2>/dev/null || true
fi
hz=1000000000  # cpu_ticks counts nanoseconds

value() {  # name, figure
  case $2 in
    map) median <"$work/$1.map" ;;
    rss) v="rss_$1"; echo "${!v} / 1024" | bc -l ;;
    pss) v="pss_$1"; echo "${!v} / 1024" | bc -l ;;
    cpu) echo "100 * $(since "$work/$1.cpu0" "$work/$1.cpu1") / $hz / $idle" | bc -l ;;
    wake) echo "$(since "$work/$1.sw0" "$work/$1.sw1") / $idle" | bc -l ;;
    moving) echo "100 * $(since "$work/$1.mov0" "$work/$1.mov1") / $hz / $moving" | bc -l ;;
  esac
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else printf "-" }'; }

figures=(map rss pss cpu wake)
[ "$moving" -gt 0 ] && figures+=(moving)
printf '%-22s %16s %16s %16s %16s %16s' "" "first window ms" "RSS MB" "PSS MB" "idle CPU %" "wake-ups /s"
[ "$moving" -gt 0 ] && printf ' %16s' "moving CPU %"
printf '\n'
for n in "${names[@]}"; do
  printf '%-22s' "$(label "$n")"
  for f in "${figures[@]}"; do
    v=$(value "$n" $f); fl=$(value floor $f)
    if [ "$n" = floor ]; then printf ' %16.2f' "$v"; else printf ' %9.2f %6s' "$v" "$(ratio "$v" "$fl")"; fi
  done
  printf '\n'
done
moved=""
[ "$moving" -gt 0 ] && moved="; moving CPU over $moving s with the pointer going round"
echo "($runs runs each, interleaved; memory 5 s after start; CPU and wake-ups over $idle s at rest" \
  "from $settle s after start$moved)"
