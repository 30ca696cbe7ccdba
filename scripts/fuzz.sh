#!/usr/bin/env bash
# Builds the fuzz targets with clang in a build folder of their own and runs
# each for a bounded time, all at once, over its seed corpus and the cases found so far
# (tests/fuzz/<target>/), then prints executions per second and in total.
# A crash, a hang or a memory blow-up stops it with the input that caused it:
# add that file to tests/fuzz/<target>/ once the fault is mended.
#   scripts/fuzz.sh [build folder] [seconds per target] [target...]
#   (default: build-fuzz, 30 s, every target)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
dossier=${1:-$racine/build-fuzz}
secondes=${2:-30}
shift $(($# < 2 ? $# : 2))
clang=${CHROMACODE_CLANG:-clang++}

if [ ! -f "$dossier/build.ninja" ]; then
    cmake -S "$racine" -B "$dossier" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCHROMACODE_FUZZ=ON \
        -DBUILD_TESTING=OFF >/dev/null
fi
# The generators run by the build are instrumented too; their leaks do not matter here.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$dossier" --target fuzz

cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
    for f in "$dossier"/fuzz/fuzz_*; do
        [ -x "$f" ] && [ -f "$f" ] && cibles+=("${f##*/fuzz_}")
    done
fi

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
echo
printf '%-10s %8s %12s %10s %s\n' target seconds executions "exec/s" outcome
# The targets run side by side, each for the whole time.
declare -A pids
for cible in "${cibles[@]}"; do
    travail="$dossier/fuzz/travail/$cible"
    trouves="$racine/tests/fuzz/$cible"
    rm -rf "$travail"
    mkdir -p "$travail/corpus" "$travail/trouvailles" "$trouves"
    # The seeds and the cases found earlier are read; new inputs go to the work corpus.
    "$dossier/fuzz/fuzz_$cible" -max_total_time="$secondes" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -timeout=10 -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$travail/trouvailles/" \
        "$travail/corpus" "$dossier/fuzz/semences/$cible" "$trouves" >"$travail/journal" 2>&1 &
    pids[$cible]=$!
done
echec=0
for cible in "${cibles[@]}"; do
    travail="$dossier/fuzz/travail/$cible"
    code=0
    wait "${pids[$cible]}" || code=$?
    executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$travail/journal")
    vitesse=$(awk '/stat::average_exec_per_sec/ {print $2}' "$travail/journal")
    if [ "$code" -eq 0 ]; then
        issue=ok
    else
        issue="FOUND (exit $code): $(ls "$travail/trouvailles" | tr '\n' ' ')see $travail/journal"
        echec=1
    fi
    printf '%-10s %8s %12s %10s %s\n' "$cible" "$secondes" "${executions:-?}" "${vitesse:-?}" "$issue"
done
if [ $echec -ne 0 ]; then
    echo "Inputs that failed are in $dossier/fuzz/travail/<target>/trouvailles/." >&2
    exit 1
fi
