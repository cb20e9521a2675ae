#!/usr/bin/env bash
# Runs the tests that need no X server on the clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-clang/): a memory error or undefined behaviour fails the test.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${KD_CLANG_BUILT:-}" = 1 ] || scripts/build-clang.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-clang --output-on-failure --parallel "$(nproc)" --label-exclude x11 "$@"
