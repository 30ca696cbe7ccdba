#!/usr/bin/env bash
# The game built from clean with CMake's default generator, Unix Makefiles,
# in parallel, as Debian's packaging tools build it: every file made in one
# folder and used in another must be reached through the target that makes it.
# Its compilers yield to the other tests and to ./test.sh's other builds (nice 15).
#   makefiles.sh SOURCE_DIR BUILD_DIR CXX_COMPILER
set -euo pipefail
source=$1 arbre=$2 compilateur=$3

rm -rf "$arbre"
journal=$arbre.log
if ! { cmake -S "$source" -B "$arbre" -G "Unix Makefiles" -DCMAKE_CXX_COMPILER="$compilateur" \
           -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCHROMACODE_DURCIR=OFF \
       && nice -n 15 cmake --build "$arbre" --target Chromacode -j 4; } >"$journal" 2>&1; then
    grep -E 'Error|error:|No rule' "$journal" >&2 || tail -n 30 "$journal" >&2
    echo "FAIL: the Makefile build from clean failed; its log is $journal and its tree $arbre" >&2
    exit 1
fi
for fichier in Chromacode Medias/PlateauHaut.bmp Medias/Zoom.wav; do
    [ -s "$arbre/jeu/$fichier" ] || { echo "FAIL: the Makefile build made no jeu/$fichier" >&2; exit 1; }
done
echo "the game and its media built from clean with Unix Makefiles, 4 jobs"
rm -rf "$arbre" "$journal"
