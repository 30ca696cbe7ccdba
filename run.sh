#!/usr/bin/env bash
# Installs what the game needs (Debian packages, only those missing), builds it
# incrementally in ./build and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
exec build/jeu/Chromacode
