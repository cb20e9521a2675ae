#!/usr/bin/env bash
# Measures a program of the suite beside a peer program, on a private Xvfb display:
#   - time from exec to its first mapped window (median of 10 runs, the two programs interleaved)
#   - PSS 5 s after start
#   - CPU used over 60 idle seconds, in % of one core
#
#   scripts/bench.sh PROGRAM [PEER COMMAND...]
#   scripts/bench.sh build/suite/KdClock/KdClock xclock -analog -update 1
#
# The peer defaults to "xclock -analog -update 1". No window manager runs, so a window is mapped
# exactly when its program maps it. Not a test: it prints figures, it asserts nothing.
# RUNS and IDLE (seconds) may be set in the environment to shorten a trial run.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [PEER COMMAND...]" >&2; exit 2; }
program=("$(realpath "$1")")
shift
if [ $# -gt 0 ]; then peer=("$@"); else peer=(xclock -analog -update 1); fi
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
"$work/firstmap" "${program[@]}" >/dev/null || true
"$work/firstmap" "${peer[@]}" >/dev/null || true
: >"$work/a"; : >"$work/b"
for _ in $(seq "$runs"); do
  "$work/firstmap" "${program[@]}" >>"$work/a"
  "$work/firstmap" "${peer[@]}" >>"$work/b"
done

pss() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

"${program[@]}" >/dev/null 2>&1 & a_pid=$!
"${peer[@]}" >/dev/null 2>&1 & b_pid=$!
pids="$a_pid $b_pid"
sleep 5
a_pss=$(pss "$a_pid"); b_pss=$(pss "$b_pid")
a0=$(cpu_ticks "$a_pid"); b0=$(cpu_ticks "$b_pid")
sleep "$idle"
a1=$(cpu_ticks "$a_pid"); b1=$(cpu_ticks "$b_pid")
hz=$(getconf CLK_TCK)

report() {  # name, map times file, pss kB, ticks
  printf '%-28s first window %6.1f ms (median of %d; min %s, max %s)   PSS %6.1f MB   idle CPU %5.2f %%\n' \
    "$1" "$(median <"$2")" "$runs" "$(sort -n "$2" | head -1)" "$(sort -n "$2" | tail -1)" \
    "$(echo "$3 / 1024" | bc -l)" "$(echo "100 * $4 / $hz / $idle" | bc -l)"
}
report "$(basename "${program[0]}")" "$work/a" "$a_pss" "$((a1 - a0))"
report "${peer[*]}" "$work/b" "$b_pss" "$((b1 - b0))"
