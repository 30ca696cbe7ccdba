#!/usr/bin/env bash
# Starts the game under valgrind memcheck on a private X server, places a peg,
# presses "Valider", quits with Ctrl+Q, and fails on any memory error or
# definite leak that the suppression file does not cover.
#   valgrind.sh <Chromacode executable> <suppression file> [log file]
set -euo pipefail
programme=$1
suppressions=$2
journal=${3:-$(mktemp --suffix=.valgrind.log)}
# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils -77 valgrind Xvfb xdotool xwininfo import convert
Travail
titre=$(TitreFenetre)
XvfbPrive "$travail" || Echec "no X server"
# No session bus: nothing forks to start one.
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
SansBus

valgrind --error-exitcode=3 --errors-for-leak-kinds=definite --leak-check=full --show-leak-kinds=definite \
    --num-callers=40 --gen-suppressions=all --suppressions="$suppressions" --log-file="$journal" \
    "$programme" &
jeu=$!
Garder "$jeu"

fenetre=$(AttendreFenetre -p "$jeu" -t 120 "$titre") \
    || { echo "the board window never showed"; cat "$journal"; exit 1; }
Plateau "$fenetre"
Couleur 2                # red in the palette
Pion 0 0                 # first hole of the first row
Cliquer 154 470 3        # an empty hole, right button: refused
Cliquer 349 508          # Valider
Touche ctrl+q

code=0
if ! AttendreFin "$jeu" 120; then
    echo "the game did not end after Ctrl+Q"; code=1
fi
grep -E "ERROR SUMMARY|definitely lost" "$journal" || true
if [ "$code" -ne 0 ]; then
    echo "valgrind or the game ended with $code; log: $journal"
    sed -n '/^==[0-9]*== [A-Z]/,$p' "$journal" | head -200
fi
exit "$code"
