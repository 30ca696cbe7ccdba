#!/usr/bin/env bash
# The sound server killed during a cue and started again on the same socket:
# a press a second later is heard, on the new server. Prints the time from
# the server's return to the first sound recorded. The stream is named to the
# mixer with the game's name, icon and role.
#   reprise-serveur.sh GAME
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
PulsePrive "$travail" || echec "no private PulseAudio"
mkdir -m 700 "$travail/run"

maintenant_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Records the server's sink into FILE from now on.
enregistrer() {
    parec -d nul.monitor --latency-msec=10 --format=s16le --rate=44100 --channels=1 --raw >"$1" 2>/dev/null &
    enregistrement=$!
}
# Waits (up to 10 s) for a sound in FILE past byte OFFSET; prints "wall_ms place_ms".
entendu() { /usr/bin/python3 "$ici/entendu.py" "$1" 44100 1 "${2:-0}" 10; }

enregistrer "$travail/avant.raw"
env -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
    PULSE_CLIENTCONFIG=/dev/null "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!
fenetre=""
for _ in $(seq 200); do
    fenetre=$(xdotool search --onlyvisible --name '^Chromacode - Version 1\.7$' 2>/dev/null | head -n 1) || true
    [ -n "$fenetre" ] && break
    sleep 0.1
done
[ -n "$fenetre" ] || echec "no board window: $(cat "$travail/jeu.log")"
menu=$(( $(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 527 ))
palette() { xdotool mousemove --window "$fenetre" 297 $(( 369 + 28 * $1 + menu )) click 1; }

# The start's whoosh, then the palette's cue, killed as it sounds.
entendu "$travail/avant.raw" >/dev/null || echec "the start's cue was never heard"
debut=$(/usr/bin/python3 "$ici/entendu.py" "$travail/avant.raw" 44100 1 0 10 calme) || echec "the start's cue never ended"
palette 1
entendu "$travail/avant.raw" "$debut" >/dev/null || echec "the palette's cue was never heard"
kill -KILL "$pulse"
wait "$pulse" 2>/dev/null || true
kill "$enregistrement" 2>/dev/null || true
wait "$enregistrement" 2>/dev/null || true
pulse="" enregistrement=""

# A new server on the same socket; a press a second after it answers.
PulsePrive "$travail" || echec "no private PulseAudio the second time"
retour=$(maintenant_ms)
enregistrer "$travail/apres.raw"
sleep 1
palette 2
appui=$(maintenant_ms)
read -r vu place < <(entendu "$travail/apres.raw") || echec "the press after the server's return was silent"
echo "server back; press at +$(( appui - retour )) ms; first sound at +$(( vu - retour )) ms (+$(( vu - appui )) ms after the press)"
# Named to the mixer as the game's sounds, on the new server too.
pactl list sink-inputs >"$travail/flux.txt"
for propriete in 'media.name = "Sons du jeu"' 'application.name = "Chromacode"' \
                 'application.icon_name = "org.example.chromacode"' 'media.role = "game"'; do
    grep -qF "$propriete" "$travail/flux.txt" || echec "the game's stream lacks $propriete: $(cat "$travail/flux.txt")"
done

kill -0 "$partie" 2>/dev/null || { partie=""; echec "the game ended by itself: $(cat "$travail/jeu.log")"; }
xdotool windowfocus --sync "$fenetre" key ctrl+q
for _ in $(seq 100); do kill -0 "$partie" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$partie" || code=$?
partie=""
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "heard again after the sound server's restart"
