#!/usr/bin/env bash
# Installs what the game and its tests need (Debian packages, only those
# missing), builds incrementally in ./build and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
cd build
ctest --output-on-failure --timeout 900 -j4
