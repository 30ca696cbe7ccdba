#!/usr/bin/env bash
# Starts the game under valgrind memcheck on a private X server, places a peg,
# presses "Valider", quits with Ctrl+Q, and fails on any memory error or
# definite leak that the suppression file does not cover.
#   valgrind.sh <Chromacode executable> <suppression file> [log file]
set -euo pipefail
programme=$1
suppressions=$2
journal=${3:-$(mktemp --suffix=.valgrind.log)}
version=${CHROMACODE_VERSION:?the project version, set by ctest}
for outil in valgrind Xvfb xdotool; do
    command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 77; }
done

travail=$(mktemp -d)
pids=()
nettoyer() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$travail"
}
trap nettoyer EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$travail/affichage" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$travail/affichage" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$travail/affichage")
# No session bus: nothing forks to start one.
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

valgrind --error-exitcode=3 --errors-for-leak-kinds=definite --leak-check=full --show-leak-kinds=definite \
    --num-callers=40 --gen-suppressions=all --suppressions="$suppressions" --log-file="$journal" \
    "$programme" &
jeu=$!
pids+=($jeu)

fenetre=""
for _ in $(seq 600); do
    fenetre=$(xdotool search --name "^Chromacode - Version ${version//./\\.}\$" 2>/dev/null | head -1 || true)
    [ -n "$fenetre" ] && xwininfo -id "$fenetre" 2>/dev/null | grep -q IsViewable && break
    kill -0 $jeu 2>/dev/null || break
    fenetre=""
    sleep 0.2
done
[ -n "$fenetre" ] || { echo "the board window never showed"; cat "$journal"; exit 1; }
hauteur=$(xwininfo -id "$fenetre" | awk '/Height:/ {print $2}')
menu=$((hauteur - 527))
sleep 1

clic() { xdotool mousemove --window "$fenetre" "$1" "$(($2 + menu))" click "${3:-1}"; sleep 0.5; }
clic 297 $((354 + 28 * 2 + 14))       # red in the palette
clic $((4 + 105 + 12)) $((80 + 378 + 12))   # first hole of the first row
clic $((4 + 105 + 33 + 12)) $((80 + 378 + 12)) 3   # an empty hole, right button: refused
clic $((317 + 32)) $((496 + 12))      # Valider
xdotool windowfocus --sync "$fenetre" 2>/dev/null || true
xdotool key --window "$fenetre" ctrl+q

code=0
for _ in $(seq 600); do kill -0 $jeu 2>/dev/null || break; sleep 0.2; done
if kill -0 $jeu 2>/dev/null; then
    echo "the game did not end after Ctrl+Q"; code=1
else
    wait $jeu || code=$?
fi
grep -E "ERROR SUMMARY|definitely lost" "$journal" || true
if [ "$code" -ne 0 ]; then
    echo "valgrind or the game ended with $code; log: $journal"
    sed -n '/^==[0-9]*== [A-Z]/,$p' "$journal" | head -200
fi
exit "$code"
