#!/usr/bin/env bash
# Installs what the game and its tests need (Debian packages, only those
# missing), builds incrementally in ./build and runs every test there with no
# locale set; meanwhile builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-asan and the fuzz targets in
# ./build-fuzz; then runs the suite in ./build-asan under C.UTF-8 while each
# fuzz target runs for 30 s. The three trees treat warnings as errors. Every
# step runs even after a failure; the status is 1 when any failed.
# Two slow tests run in one suite only, where they find the most: the race
# of swapped media files under the sanitizers, which see what a race
# corrupts; Orca's speech in ./build (the accessibility tree, which it
# reads, is checked under the sanitizers by accessibility.arbre).
set -euo pipefail
cd "$(dirname "$0")"
# A line per phase, with the time since the start, so that a long one is not taken for a hang.
Phase() { echo "== $* (at $SECONDS s)"; }
Phase "packages"
scripts/deps.sh test
coeurs=$(nproc)
# Tests that play on a display mostly wait for the game: a few more than the cores.
essais=$(( coeurs < 6 ? 8 : coeurs + 2 ))

# The other two trees are configured and built in the background, on the
# cores the first leaves idle (at most as many compilers in all as the memory
# of a small machine bears). A warning fails the suite's builds
# (CHROMACODE_WERROR), a player's build never.
Werror() { [ -f "$1/build.ninja" ] && grep -qx 'CHROMACODE_WERROR:BOOL=ON' "$1/CMakeCache.txt"; }
# The sanitizer and fuzz trees build each library as a few unity files
# (CMake's UNITY_BUILD: a few files compiled as one): their libraries take 30 %
# less to compile; ./build keeps the game's own build, file by file.
Unite() { Werror "$1" && grep -qx 'CMAKE_UNITY_BUILD:BOOL=ON' "$1/CMakeCache.txt"; }
mkdir -p build-asan build-fuzz
{ { Unite build-asan || cmake -S . -B build-asan -G Ninja -DCHROMACODE_SANITIZE=ON -DCHROMACODE_WERROR=ON -DCMAKE_UNITY_BUILD=ON; } &&
  nice -n 10 cmake --build build-asan -j $(( coeurs > 2 ? coeurs * 2 / 3 : 2 )); } >build-asan/construction.log 2>&1 &
asan=$!
# The fuzz targets build after the others (nice 15), then run for their 30 s on
# what the rest leaves idle.
({ { Unite build-fuzz || cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
         -DCHROMACODE_FUZZ=ON -DBUILD_TESTING=OFF -DCHROMACODE_WERROR=ON -DCMAKE_UNITY_BUILD=ON; } &&
   ASAN_OPTIONS=detect_leaks=0 nice -n 15 cmake --build build-fuzz --target fuzz -j $(( (coeurs + 1) / 2 )); } \
    >build-fuzz/construction.log 2>&1 || { cat build-fuzz/construction.log; exit 3; }
 nice -n 19 scripts/fuzz.sh build-fuzz 30 >build-fuzz/fuzz.log 2>&1) &
fuzz=$!
suite= parole=
trap 'kill "$asan" "$fuzz" ${suite:+"$suite"} ${parole:+"$parole"} 2>/dev/null || true' EXIT
# The first suite's tests run with no locale set.
SansLocale() { env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES "$@"; }

echecs=()
Phase "build in ./build; ./build-asan and ./build-fuzz build beside it"
# A tree that ./run.sh made for playing leaves the tests out: turn them on.
if ! Werror build || grep -qx 'BUILD_TESTING:BOOL=OFF' build/CMakeCache.txt; then
    cmake -S . -B build -G Ninja -DBUILD_TESTING=ON -DCHROMACODE_WERROR=ON
fi
# Orca's speech, the longest test, needs the game alone: it starts as soon as
# the game is built (its ctest in its own folder, which keeps its own log),
# the test programs build meanwhile.
# The first suite goes on while the sanitizer build ends, and the second
# starts as soon as that build is done: on many cores they run side by side.
if cmake --build build --target Chromacode; then
    Phase "speech test in ./build"
    (cd build/tests/accessibility && SansLocale ctest --output-on-failure --timeout 900 -R '^accessibility\.parole$') \
        >build/parole.log 2>&1 &
    parole=$!
fi
if cmake --build build; then
    Phase "suite in ./build"
    (cd build && SansLocale ctest --output-on-failure --timeout 900 -j"$essais" \
        -E '^(reliability\.course|accessibility\.parole)$') >build/suite.log 2>&1 &
    suite=$!
else
    echecs+=("the build in ./build")
fi

Phase "waiting for the build in ./build-asan"
wait "$asan" || { cat build-asan/construction.log; echecs+=("the build in ./build-asan"); }
Phase "suite in ./build-asan; the suite in ./build and the fuzz targets go on beside it"
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 CHROMACODE_ESSAIS="$essais" \
    CHROMACODE_EXCLURE='^accessibility\.parole$' scripts/test-sanitizers.sh build-asan \
    || echecs+=("the suite in ./build-asan")
if [ -n "$suite" ]; then
    Phase "waiting for the suite in ./build"
    wait "$suite" || echecs+=("the suite in ./build")
    cat build/suite.log
fi
if [ -n "$parole" ]; then
    Phase "waiting for the speech test in ./build"
    wait "$parole" || echecs+=("the speech test in ./build")
    cat build/parole.log
fi
Phase "waiting for the fuzz targets"
issue=0
wait "$fuzz" || issue=$?
[ "$issue" -ne 3 ] || echecs+=("the build in ./build-fuzz")
[ "$issue" -eq 0 ] || [ "$issue" -eq 3 ] || echecs+=("the fuzz targets")
cat build-fuzz/fuzz.log

Phase "done"
if [ ${#echecs[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${echecs[@]}" >&2
    exit 1
fi
echo "all green: both suites and the fuzz targets"
