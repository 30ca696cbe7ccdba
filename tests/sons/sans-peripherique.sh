#!/usr/bin/env bash
# With no sound device at all (no sound server, no ALSA device) the game plays
# silently and prints nothing: a game is started, pegs are placed and removed
# (a cue each), a second cue comes after the player's next attempt to open the
# device, and Ctrl+Q ends the game with exit code 0 and an empty terminal.
#   sans-peripherique.sh GAME
set -euo pipefail
jeu=$1

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils Xvfb xdotool import convert
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus

# No server to reach, and an ALSA with no device even where the machine has one.
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
env -u LD_LIBRARY_PATH -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
    PULSE_SERVER=unix:"$travail/aucun" ALSA_CONFIG_PATH="$travail/asound.conf" \
    "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!
Garder "$partie"

fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version 1\.7$') || Echec "no board window: $(cat "$travail/jeu.log")"
Plateau "$fenetre"
Couleur 1                # yellow in the palette
Pion 0 0                 # a peg in the first row
avant=$(Zones "$(ZoneCellule 0 0)")
Cliquer 121 470 3        # taken out again
Attendre 30 eval '[ "$(Zones "$(ZoneCellule 0 0)")" != "$avant" ]' || Echec "the right press took no peg out"
# The player's wait before it tries a failed device again.
sleep 11
Pion 1 0
Cliquer 349 478          # "Effacer"

Vivant "$partie" || Echec "the game ended by itself: $(cat "$travail/jeu.log")"
Touche ctrl+q
AttendreFin "$partie" || Echec "the game did not end after Ctrl+Q"
[ "$code" -eq 0 ] || Echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
[ ! -s "$travail/jeu.log" ] || Echec "the game printed: $(cat "$travail/jeu.log")"
echo "silent without a sound device, nothing printed"
