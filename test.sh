#!/usr/bin/env bash
# Installs what the game and its tests need (Debian packages, only those
# missing), builds incrementally in ./build and runs every test; then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer in ./build-asan
# and runs the suite there too; last runs each fuzz target for 30 s in ./build-fuzz.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
(cd build && ctest --output-on-failure --timeout 900 -j4)
scripts/test-sanitizers.sh build-asan
scripts/fuzz.sh build-fuzz 30
