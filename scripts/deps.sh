#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test, if any is missing.
# Safe to run again: it asks apt only for what is not installed yet.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # the sanitizer build and the fuzz targets
  clang libclang-rt-14-dev
  # Qt 6 and its Japanese translations
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  qt6-svg-dev
  # platform layer
  libx11-dev libjpeg-dev libpng-dev libfontconfig-dev libcrypt-dev
  # the shell's test of the session's end speaks XSMP as a session manager
  libsm-dev libice-dev
  # Windows metafiles (the diary's related pictures), drawn in a helper program
  libwmf-dev libemf2svg-dev
  # the metafile helper's system-call filter
  libseccomp-dev
  # sound: the sound server's client library, opened at the first sound
  libpulse-dev
  # fonts metric-compatible with the Windows Gothic faces
  fonts-ipafont-gothic
  # tests
  libgtest-dev libgmock-dev xvfb xauth x11-utils xdotool trayer imagemagick desktop-file-utils
  x11-apps
  # a window manager for the tests of what one changes (setup's boxes in front of its pages)
  openbox
  # the menu tests read the menu back as the desktops do: python3-xdg's menu, GLib's desktop entries
  python3-xdg python3-gi gir1.2-glib-2.0
  # the diary's print test turns its PDF pages into pictures (pdftoppm)
  poppler-utils
  # the trash tests fill and read back a trash with trash-cli, as another program would
  trash-cli
  # a sound server of the tests' own
  pulseaudio pulseaudio-utils
  # a Wayland desktop for the tests, with XWayland
  weston xwayland qt6-wayland
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
