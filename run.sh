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
# What installs and builds talks on standard error: standard output is the game's.
{
    scripts/deps.sh build
    # A tree made here leaves the test programs out; ./test.sh turns them on.
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
    cmake --build build --target Chromacode
} >&2
exec build/jeu/Chromacode "$@"
