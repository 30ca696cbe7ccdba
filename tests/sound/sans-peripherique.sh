#!/usr/bin/env bash
# With no sound device at all (no sound server, no ALSA device) the game plays
# silently and prints nothing: a game is started, pegs are placed and removed
# (a cue each). Then a sound server appears: a press 2 s later is heard. Ctrl+Q
# ends the game with exit code 0 and an empty terminal. Prints the time from
# the server's arrival to the first sound recorded.
#   sans-peripherique.sh GAME
set -euo pipefail
jeu=$1
ici=$(dirname "$0")

# shellcheck source=../../scripts/essais.sh
. "$ici/../../scripts/essais.sh"
Outils Xvfb xdotool import convert pulseaudio pactl parec /usr/bin/python3
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus

# No server to reach yet (PulsePrive puts its socket there later), and an ALSA
# with no device even where the machine has one.
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
env -u LD_LIBRARY_PATH -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
    PULSE_SERVER=unix:"$travail/pa/run/pulse/native" PULSE_CLIENTCONFIG=/dev/null ALSA_CONFIG_PATH="$travail/asound.conf" \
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
Pion 1 0
Cliquer 349 478          # "Effacer"

# The device was tried and failed: the sound server's library is loaded and
# no opening is under way.
tente() {
    grep -q libpulse "/proc/$partie/maps" && ! cat /proc/"$partie"/task/*/comm 2>/dev/null | grep -qx ouverture-son
}
Attendre 30 tente || Echec "the game never tried its sound device"

# A server appears; a press 2 s later is heard.
PulsePrive "$travail" || Echec "no private PulseAudio"
arrivee=$(MaintenantMs)
parec -d nul.monitor --latency-msec=10 --format=s16le --rate=44100 --channels=1 --raw >"$travail/son.raw" 2>/dev/null &
Garder $!
sleep 2                  # the delay asked of the press, not a wait for something
Couleur 2                # red in the palette
appui=$(MaintenantMs)
read -r vu place < <(/usr/bin/python3 "$ici/entendu.py" "$travail/son.raw" 44100 1 0 10) \
    || Echec "the press 2 s after the server appeared was silent"
echo "server up; press at +$(( appui - arrivee )) ms; first sound seen at +$(( vu - arrivee )) ms, ${place%.*} ms into the recording started with the server"

Vivant "$partie" || Echec "the game ended by itself: $(cat "$travail/jeu.log")"
Touche ctrl+q
AttendreFin "$partie" || Echec "the game did not end after Ctrl+Q"
[ "$code" -eq 0 ] || Echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
[ ! -s "$travail/jeu.log" ] || Echec "the game printed: $(cat "$travail/jeu.log")"
echo "silent without a sound device, heard once a server appears, nothing printed"
