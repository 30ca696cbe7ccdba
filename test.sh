#!/usr/bin/env bash
# Installs what the game and its tests need (Debian packages, only those
# missing), builds incrementally in ./build and runs every test; then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer in ./build-asan
# and runs the suite there too; last runs each fuzz target for 30 s in ./build-fuzz.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
# A tree that ./run.sh made for playing leaves the tests out: turn them on.
if [ ! -f build/build.ninja ] || grep -qx 'BUILD_TESTING:BOOL=OFF' build/CMakeCache.txt; then
    cmake -S . -B build -G Ninja -DBUILD_TESTING=ON
fi
cmake --build build
(cd build && ctest --output-on-failure --timeout 900 -j4)
scripts/test-sanitizers.sh build-asan
scripts/fuzz.sh build-fuzz 30
