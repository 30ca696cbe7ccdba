#!/usr/bin/env bash
# With no sound device at all (no sound server, no ALSA device) the game plays
# silently and prints nothing: a game is started, pegs are placed and removed
# (a cue each), a second cue comes after the player's next attempt to open the
# device, and Ctrl+Q ends the game with exit code 0 and an empty terminal.
#   sans-peripherique.sh GAME
set -euo pipefail
jeu=$1

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in Xvfb xdotool; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done

travail=$(mktemp -d)
xvfb="" partie=""
nettoyer() {
    for p in "$partie" "$xvfb"; do [ -z "$p" ] || kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

. "$(dirname "$0")/../../scripts/xvfb-prive.sh"
XvfbPrive "$travail" || echec "no X server"

# No server to reach, and an ALSA with no device even where the machine has one.
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
env -u LD_LIBRARY_PATH -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
    PULSE_SERVER=unix:"$travail/aucun" ALSA_CONFIG_PATH="$travail/asound.conf" \
    "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!

fenetre=""
for _ in $(seq 200); do
    fenetre=$(xdotool search --onlyvisible --name '^Chromacode - Version 1\.7$' 2>/dev/null | head -n 1) || true
    [ -n "$fenetre" ] && break
    sleep 0.1
done
[ -n "$fenetre" ] || echec "no board window: $(cat "$travail/jeu.log")"

# Menu bar above the 527 high client area.
menu=$(( $(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 527 ))
cliquer() { xdotool mousemove --window "$fenetre" "$1" $(( $2 + menu )) click "${3:-1}"; sleep 0.3; }
cliquer 297 397          # yellow in the palette
cliquer 121 470          # a peg in the first row
cliquer 121 470 3        # taken out again
sleep 11                 # the next cue tries the device again
cliquer 154 470
cliquer 349 478          # "Effacer"

kill -0 "$partie" 2>/dev/null || { partie=""; echec "the game ended by itself: $(cat "$travail/jeu.log")"; }
xdotool windowfocus --sync "$fenetre"
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$partie" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$partie" || code=$?
partie=""
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
[ ! -s "$travail/jeu.log" ] || echec "the game printed: $(cat "$travail/jeu.log")"
echo "silent without a sound device, nothing printed"
