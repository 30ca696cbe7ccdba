#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the test suite there. Tests that run the program under valgrind cannot
# run on a sanitized build and are left out.
#   scripts/test-sanitizers.sh [build folder]    (default: build-asan)
# CHROMACODE_ESSAIS: how many tests at once (default: the number of cores).
# CHROMACODE_EXCLURE: a regular expression of further tests to leave out.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
dossier=${1:-$racine/build-asan}
jobs=${CHROMACODE_ESSAIS:-$(nproc)}

cmake -S "$racine" -B "$dossier" -G Ninja -DCHROMACODE_SANITIZE=ON >/dev/null
cmake --build "$dossier"

# verify_asan_link_order=0: tests that freeze the clock preload libfaketime.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$racine/tests/reliability/lsan.supp:print_suppressions=0"
# With no session bus, libdbus forks to launch one; a child forked while another
# thread holds the sanitizer's allocator lock never gets to exec. Tests that
# need a bus start their own (dbus-run-session).
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent}
cd "$dossier"
ctest --output-on-failure --timeout 900 -j"$jobs" -E "^reliability\\.valgrind\$${CHROMACODE_EXCLURE:+|$CHROMACODE_EXCLURE}"
