#!/usr/bin/env bash
# Builds the suite and runs every test. Tests that need X11 run on a private Xvfb display with a
# system tray (trayer) on it; the others run on Qt's offscreen platform. Then the suite is built
# again with clang and the sanitizers: the tests that need no X server run there, and every fuzz
# target runs for 20 seconds (scripts/sanitize.sh, scripts/fuzz.sh).
#
#   scripts/test.sh                 everything
#   scripts/test.sh -R clock        only the tests whose names match, without the clang build
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

work=$(mktemp -d)
cleanup() {
  [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null || true
  [ -n "${tray_pid:-}" ] && kill "$tray_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
trayer --edge top --align right --widthtype pixel --width 200 --height 30 --SetDockType false \
  >"$work/trayer.log" 2>&1 &
tray_pid=$!

# A Wayland desktop beside it: weston without a screen, with XWayland for X11 programs. The
# Wayland tests find its sockets in KD_WAYLAND_DISPLAY and KD_XWAYLAND_DISPLAY.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --xwayland --idle-time=0 --socket=kd-wayland \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
  [ -n "$xwayland" ] && break
  sleep 0.05
done
if [ -n "${xwayland:-}" ]; then
  export KD_WAYLAND_DISPLAY=kd-wayland KD_XWAYLAND_DISPLAY="$xwayland"
fi

# Tests never touch the user's own settings, trash or desktop.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"

if [ $# -eq 0 ]; then
  scripts/build-clang.sh
  KD_CLANG_BUILT=1 scripts/sanitize.sh
  KD_CLANG_BUILT=1 scripts/fuzz.sh "${KD_FUZZ_SECONDS:-20}"
fi
