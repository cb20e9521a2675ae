#!/usr/bin/env bash
# Measures a program of the suite beside peer programs, on a private Xvfb display:
#   - time from exec to its first mapped window (median of 10 runs, the programs interleaved)
#   - PSS 5 s after start
#   - CPU used over 60 idle seconds with the pointer still, in % of one core
#   - with MOVING set: CPU used while the pointer goes round in circles for MOVING seconds
#
#   scripts/bench.sh PROGRAM [PEER COMMAND...]
#   scripts/bench.sh build/suite/KdClock/KdClock xclock -analog -update 1
#   scripts/bench.sh build/suite/KdFancy/KdFancy -- build/suite/KdChaser/KdChaser -- oneko -- xeyes
#
# The peer defaults to "xclock -analog -update 1"; several peers are separated by "--". No window
# manager runs, so a window is mapped exactly when its program maps it. Not a test: it prints
# figures, it asserts nothing. RUNS, IDLE, SETTLE (seconds from start to the idle span, at least
# 5) and MOVING (seconds, default 0: no moving span) may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [PEER COMMAND...] [-- PEER COMMAND...]..." >&2; exit 2; }
# Each command as one string, its words separated by the unit separator.
commands=()
add_command() { local IFS=$'\x1f'; [ $# -gt 0 ] && commands+=("$*"); return 0; }
add_command "$(realpath "$1")"
shift
if [ $# -eq 0 ]; then
  add_command xclock -analog -update 1
else
  words=()
  for a in "$@"; do
    if [ "$a" = "--" ]; then add_command "${words[@]}"; words=(); else words+=("$a"); fi
  done
  add_command "${words[@]}"
fi
command_of() { IFS=$'\x1f' read -r -a cmd <<<"${commands[$1]}"; }
runs=${RUNS:-10}
idle=${IDLE:-60}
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
export DISPLAY=":$(cat "$work/display")"
sleep 0.3

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Warm the file cache once for each, then interleave the measured runs.
n=${#commands[@]}
for i in $(seq 0 $((n - 1))); do
  command_of "$i"
  "$work/firstmap" "${cmd[@]}" >/dev/null || true
  : >"$work/map$i"
done
for _ in $(seq "$runs"); do
  for i in $(seq 0 $((n - 1))); do
    command_of "$i"
    "$work/firstmap" "${cmd[@]}" >>"$work/map$i"
  done
done

pss() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
# CPU time in ns of all of a process's threads (the scheduler's own count: clock ticks are too
# coarse for programs that sleep almost all the time). Threads that ended are not counted.
cpu_ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns}'; }

xdotool mousemove 512 384
pid=()
for i in $(seq 0 $((n - 1))); do
  command_of "$i"
  "${cmd[@]}" >/dev/null 2>&1 &
  pid[$i]=$!
  pids="${pids:-} ${pid[$i]}"
done
sleep 5
for i in $(seq 0 $((n - 1))); do mem[$i]=$(pss "${pid[$i]}"); done
sleep $((settle > 5 ? settle - 5 : 0))
for i in $(seq 0 $((n - 1))); do c0[$i]=$(cpu_ticks "${pid[$i]}"); done
sleep "$idle"
for i in $(seq 0 $((n - 1))); do c1[$i]=$(cpu_ticks "${pid[$i]}"); done

if [ "$moving" -gt 0 ]; then
  # Round and round a circle of 150 px about the screen's middle, a step every 20 ms, moved as a
  # mouse moves it (relative motion), by one xdotool per round.
  round=$(awk 'BEGIN { r = 150; n = 100; px = r; py = 0
    for (k = 1; k <= n; k++) { x = int(r * cos(2 * 3.14159265 * k / n) + 0.5); y = int(r * sin(2 * 3.14159265 * k / n) + 0.5)
      printf "mousemove_relative -- %d %d sleep 0.02 ", x - px, y - py; px = x; py = y } }')
  xdotool mousemove 662 384
  ( while :; do xdotool $round; done ) &
  mover=$!
  pids="$pids $mover"
  sleep 2
  for i in $(seq 0 $((n - 1))); do m0[$i]=$(cpu_ticks "${pid[$i]}"); done
  sleep "$moving"
  for i in $(seq 0 $((n - 1))); do m1[$i]=$(cpu_ticks "${pid[$i]}"); done
  kill "$mover" 2>/dev/null || true
fi
hz=1000000000  # cpu_ticks counts nanoseconds

for i in $(seq 0 $((n - 1))); do
  command_of "$i"
  name="${cmd[*]}"
  [ "$i" -eq 0 ] && name=$(basename "${cmd[0]}")
  printf '%-28s first window %6.1f ms (median of %d; min %s, max %s)   PSS %6.1f MB   idle CPU %6.3f %%' \
    "$name" "$(median <"$work/map$i")" "$runs" "$(sort -n "$work/map$i" | head -1)" \
    "$(sort -n "$work/map$i" | tail -1)" "$(echo "${mem[$i]} / 1024" | bc -l)" \
    "$(echo "100 * (${c1[$i]} - ${c0[$i]}) / $hz / $idle" | bc -l)"
  if [ "$moving" -gt 0 ]; then
    printf '   moving CPU %6.3f %%' "$(echo "100 * (${m1[$i]} - ${m0[$i]}) / $hz / $moving" | bc -l)"
  fi
  printf '\n'
done
