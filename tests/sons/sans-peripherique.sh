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

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in Xvfb xdotool pulseaudio pactl parec /usr/bin/python3; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done

travail=$(mktemp -d)
xvfb="" pulse="" partie="" enregistrement=""
nettoyer() {
    for p in "$partie" "$enregistrement" "$pulse" "$xvfb"; do [ -z "$p" ] || kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

. "$ici/../../scripts/xvfb-prive.sh"
. "$ici/../../scripts/pulse-prive.sh"
XvfbPrive "$travail" || echec "no X server"

# No server to reach yet (PulsePrive puts its socket there later), and an ALSA
# with no device even where the machine has one.
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
env -u LD_LIBRARY_PATH -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
    PULSE_SERVER=unix:"$travail/pa/run/pulse/native" PULSE_CLIENTCONFIG=/dev/null ALSA_CONFIG_PATH="$travail/asound.conf" \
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
cliquer 154 470
cliquer 349 478          # "Effacer"

# The device was tried and failed: the sound server's library is loaded and
# no opening is under way.
tente() {
    grep -q libpulse "/proc/$partie/maps" && ! cat /proc/"$partie"/task/*/comm 2>/dev/null | grep -qx ouverture-son
}
for _ in $(seq 100); do tente && break; sleep 0.1; done
tente || echec "the game never tried its sound device"

# A server appears; a press 2 s later is heard.
maintenant_ms() { echo $(( $(date +%s%N) / 1000000 )); }
PulsePrive "$travail" || echec "no private PulseAudio"
arrivee=$(maintenant_ms)
parec -d nul.monitor --latency-msec=10 --format=s16le --rate=44100 --channels=1 --raw >"$travail/son.raw" 2>/dev/null &
enregistrement=$!
sleep 2
xdotool mousemove --window "$fenetre" 297 $(( 425 + menu )) click 1   # red in the palette
appui=$(maintenant_ms)
read -r vu place < <(/usr/bin/python3 "$ici/entendu.py" "$travail/son.raw" 44100 1 0 10) \
    || echec "the press 2 s after the server appeared was silent"
echo "server up; press at +$(( appui - arrivee )) ms; first sound seen at +$(( vu - arrivee )) ms, ${place%.*} ms into the recording started with the server"

kill -0 "$partie" 2>/dev/null || { partie=""; echec "the game ended by itself: $(cat "$travail/jeu.log")"; }
xdotool windowfocus --sync "$fenetre"
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$partie" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$partie" || code=$?
partie=""
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
[ ! -s "$travail/jeu.log" ] || echec "the game printed: $(cat "$travail/jeu.log")"
echo "silent without a sound device, heard once a server appears, nothing printed"
