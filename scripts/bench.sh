#!/usr/bin/env bash
# Measures a program of the suite beside one or more peer programs, on a private Xvfb display:
#   - time from exec to its first mapped window (median of 10 runs, the programs interleaved)
#   - PSS and RSS 5 s after start
#   - CPU used over 60 idle seconds, in % of one core
#
#   scripts/bench.sh PROGRAM [PEER COMMAND...] [-- PEER COMMAND...]...
#   scripts/bench.sh build/suite/KdClock/KdClock xclock -analog -update 1
#   scripts/bench.sh build/suite/KdCalc/KdCalc /tmp/qt-floor/qt-floor -- galculator
#
# The peer defaults to "xclock -analog -update 1"; "--" separates the commands of several peers. No window manager runs, so a window is mapped
# exactly when its program maps it. Not a test: it prints figures, it asserts nothing.
# RUNS and IDLE (seconds) may be set in the environment to shorten a trial run.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [PEER COMMAND...] [-- PEER COMMAND...]..." >&2; exit 2; }
program="$(printf '%q' "$(realpath "$1")")"
shift
# Each peer as one command line, its words quoted for eval.
peers=()
words=()
for arg in "$@" --; do
  if [ "$arg" = "--" ]; then
    [ ${#words[@]} -eq 0 ] || peers+=("$(printf '%q ' "${words[@]}")")
    words=()
  else
    words+=("$arg")
  fi
done
[ ${#peers[@]} -gt 0 ] || peers=("xclock -analog -update 1")
commands=("$program" "${peers[@]}")
runs=${RUNS:-10}
idle=${IDLE:-60}

work=$(mktemp -d)
cleanup() {
  for p in ${pids:-}; do kill "$p" 2>/dev/null || true; done
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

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
    waitpid(pid, NULL, 0);
    if (mapped < 0) return 1;
    printf("%.1f\n", mapped);
    return 0;
}
C
cc -O2 -o "$work/firstmap" "$work/firstmap.c" -lX11

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
sleep 0.3

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Warm the file cache once for each, then interleave the measured runs.
for i in "${!commands[@]}"; do
  eval "\"\$work/firstmap\" ${commands[$i]}" >/dev/null || true
  : >"$work/map$i"
done
for _ in $(seq "$runs"); do
  for i in "${!commands[@]}"; do
    eval "\"\$work/firstmap\" ${commands[$i]}" >>"$work/map$i"
  done
done

pss() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
rss() { awk '/^Rss:/ {print $2}' "/proc/$1/smaps_rollup"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

pids=""
started=()
for i in "${!commands[@]}"; do
  eval "${commands[$i]} >/dev/null 2>&1 &"
  started[$i]=$!
  pids="$pids $!"
done
sleep 5
declare -a pss_kb rss_kb ticks0 ticks1
for i in "${!commands[@]}"; do
  pss_kb[$i]=$(pss "${started[$i]}"); rss_kb[$i]=$(rss "${started[$i]}"); ticks0[$i]=$(cpu_ticks "${started[$i]}")
done
sleep "$idle"
for i in "${!commands[@]}"; do ticks1[$i]=$(cpu_ticks "${started[$i]}"); done
hz=$(getconf CLK_TCK)

report() {  # name, map times file, pss kB, rss kB, ticks
  printf '%-28s first window %6.1f ms (median of %d; min %s, max %s)   PSS %6.1f MB   RSS %6.1f MB   idle CPU %5.2f %%\n' \
    "$1" "$(median <"$2")" "$runs" "$(sort -n "$2" | head -1)" "$(sort -n "$2" | tail -1)" \
    "$(echo "$3 / 1024" | bc -l)" "$(echo "$4 / 1024" | bc -l)" "$(echo "100 * $5 / $hz / $idle" | bc -l)"
}
for i in "${!commands[@]}"; do
  name=$(eval "printf '%s ' ${commands[$i]}")
  [ "$i" -eq 0 ] && name=$(basename "${name% }")
  report "${name% }" "$work/map$i" "${pss_kb[$i]}" "${rss_kb[$i]}" "$((ticks1[$i] - ticks0[$i]))"
done
