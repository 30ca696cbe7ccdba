#!/usr/bin/env bash
# With no sound device at all (no sound server, no ALSA device) the game plays
# silently and prints nothing: a game is started, pegs are placed and removed
# and a row is checked (a cue each), and no sound library is ever loaded.
# Then a sound server appears: the very next press is heard. Ctrl+Q ends the
# game with exit code 0 and an empty terminal. Prints the time from the
# server's arrival to the first sound recorded.
#   sans-peripherique.sh GAME
set -euo pipefail
jeu=$1
ici=$(dirname "$0")

# shellcheck source=../../scripts/essais.sh
. "$ici/../../scripts/essais.sh"
Outils Xvfb xdotool import convert pactl /usr/bin/python3
Travail
titre=$(TitreFenetre)
XvfbPrive "$travail" || Echec "no X server"
SansBus

# No server to reach yet (ServeurSonPrive puts its sockets there later), and
# an ALSA with no device even where the machine has one.
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
ChoixServeurSon "$travail"
env -u LD_LIBRARY_PATH -u SDL_AUDIODRIVER -u AUDIODEV -u PULSE_SERVER -u PIPEWIRE_REMOTE QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$travail/run" "${prisesSon[@]}" PULSE_CLIENTCONFIG=/dev/null ALSA_CONFIG_PATH="$travail/asound.conf" \
    "$JournalSon" "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!
Garder "$partie"

fenetre=$(AttendreFenetre -p "$partie" "$titre") || Echec "no board window: $(cat "$travail/jeu.log")"
Plateau "$fenetre"
Couleur 1                # yellow in the palette
Pion 0 0                 # a peg in the first row
avant=$(Zones "$(ZoneCellule 0 0)")
Cliquer 121 470 3        # taken out again
Attendre 30 eval '[ "$(Zones "$(ZoneCellule 0 0)")" != "$avant" ]' || Echec "the right press took no peg out"
Rangee 0 1 2 3 4
Valider

# Nothing was loaded to find that out: the window's libraries only.
if ls /dev/snd 2>/dev/null | grep -q '^pcmC.*p$'; then
    echo "this machine has a sound device: the game may look at it, the check of its libraries is skipped"
elif grep -qE 'libSDL2|libpulse|libasound|libpipewire' "/proc/$partie/maps"; then
    Echec "sound libraries loaded with no server and no device: $(grep -oE '[^/]*(SDL2|pulse|asound|pipewire)[^/]*$' "/proc/$partie/maps" | sort -u | tr '\n' ' ')"
fi

# A server appears; the next press is heard.
ServeurSonPrive "$travail" || Echec "no private sound server"
arrivee=$(MaintenantMs)
Enregistrer "$travail/son.raw"
Attendre 30 test -s "$travail/son.raw" || Echec "the recording records nothing"
# Red in the palette; under heavy load the game may drop the cue its new
# device could not start in time, and then the next press is heard.
read -r vu place appui < <(CouleurEntendue "$travail/son.raw" "$travail/jeu.log" 2 4 2) \
    || Echec "no press after the server appeared was heard, or a silent one was not a cue dropped"
echo "server ($serveurSon) up; press at +$(( appui - arrivee )) ms; first sound seen at +$(( vu - arrivee )) ms (+$(( vu - appui )) ms after the press)"

Vivant "$partie" || Echec "the game ended by itself: $(cat "$travail/jeu.log")"
Touche ctrl+q
AttendreFin "$partie" || Echec "the game did not end after Ctrl+Q"
[ "$code" -eq 0 ] || Echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
# Nothing printed but the sound log the test asked for.
! grep -qv '^chromacode\.son: ' "$travail/jeu.log" || Echec "the game printed: $(cat "$travail/jeu.log")"
echo "silent without a sound device, heard once a server appears, nothing printed"
