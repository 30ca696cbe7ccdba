#!/usr/bin/env bash
# Installs what the game needs (Debian packages, only those missing), builds
# the game alone incrementally in ./build and starts it, handing it the
# arguments: ./run.sh --version. ./run.sh --help says so and installs nothing.
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
-h | --help)
    echo "Usage: ./run.sh [OPTION...]"
    echo "Installs the Debian packages the game needs, builds it in ./build and starts it"
    echo "with the options given. The game's own:"
    echo
    if [ -x build/jeu/Chromacode ]; then exec build/jeu/Chromacode --help; fi
    echo "  (shown here once ./run.sh has built the game)"
    exit 0
    ;;
esac
# The game needs a display to play, not to say its version: without one,
# say so before minutes of installing and building, then build all the same.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] && [[ " $* " != *" --version "* ]]; then
    echo "run.sh: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset): the game is installed and" \
         "built now, but it plays only in an X11 or Wayland session; run ./run.sh again from one." >&2
fi
# What installs and builds talks on standard error: standard output is the game's.
{
    scripts/deps.sh build
    # A tree made here leaves the test programs out; ./test.sh turns them on.
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
    # Quiet when there is nothing to rebuild.
    if [[ "$(ninja -C build -n Chromacode 2>&1)" != *"ninja: no work to do."* ]]; then
        cmake --build build --target Chromacode
    fi
} >&2
exec build/jeu/Chromacode "$@"
