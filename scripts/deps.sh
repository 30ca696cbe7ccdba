#!/usr/bin/env bash
# Installs the Debian packages that a step needs, and only those still missing.
#   scripts/deps.sh build   what it takes to build and run the game
#   scripts/deps.sh test    the above, plus what the test suite drives
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libsdl2-dev
       fonts-lato fonts-liberation fonts-dejavu-core)
test=(xvfb xauth xdotool imagemagick x11-utils pulseaudio pulseaudio-utils faketime
      libx11-dev desktop-file-utils appstream valgrind file dpkg-dev tesseract-ocr
      dbus dbus-bin dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
      lintian devscripts man-db openbox sway grim wtype jq qt6-wayland libwayland-dev libwayland-bin
      clang-14 libclang-rt-14-dev libpulse-dev appstream-compose librsvg2-bin mandoc wayland-protocols
      orca speech-dispatcher espeak-ng sox locales)

want=("${build[@]}")
[ "${1:-build}" = test ] && want+=("${test[@]}")

missing=()
for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
