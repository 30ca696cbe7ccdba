#!/usr/bin/env bash
# The cues as the game plays them: records the private sound server's sink in
# stereo while the game starts (Zoom) and the player picks a colour (Pong),
# places a peg (Tounc1), takes it out (Chouish) and presses the board's
# middle button (TuutTuut); cuts the recording at its silences and measures
# each piece with the cue-measuring tool, beside the file it came from.
#   bench/sons-joues.sh [build-dir]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$racine/build}")
cmake --build "$build" --target chromacode-sons-mesures >/dev/null
mesures=$build/tools/sons/chromacode-sons-mesures
entendu=$racine/tests/sons/entendu.py

travail=$(mktemp -d)
xvfb="" pulse="" partie="" enregistrement=""
nettoyer() {
    for p in "$partie" "$enregistrement" "$pulse" "$xvfb"; do [ -z "$p" ] || kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT
. "$racine/scripts/xvfb-prive.sh"
. "$racine/scripts/pulse-prive.sh"
XvfbPrive "$travail"
PulsePrive "$travail"
mkdir -m 700 "$travail/run"

parec -d nul.monitor --latency-msec=10 --format=s16le --rate=44100 --channels=2 --raw >"$travail/jeu.raw" 2>/dev/null &
enregistrement=$!
env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" PULSE_CLIENTCONFIG=/dev/null \
    "$build/jeu/Chromacode" >/dev/null 2>&1 &
partie=$!
fenetre=""
for _ in $(seq 200); do
    fenetre=$(xdotool search --onlyvisible --name '^Chromacode - Version' 2>/dev/null | head -n 1) || true
    [ -n "$fenetre" ] && break
    sleep 0.1
done
[ -n "$fenetre" ]
menu=$(( $(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 527 ))
calme() { "$entendu" "$travail/jeu.raw" 44100 2 0 10 >/dev/null && "$entendu" "$travail/jeu.raw" 44100 2 0 10 calme >/dev/null; }
calme
for geste in "297 397 1" "121 470 1" "121 470 3" "121 470 2"; do
    set -- $geste
    xdotool mousemove --window "$fenetre" "$1" $(( $2 + menu )) click "$3"
    sleep 0.1
    calme
done
kill "$enregistrement"; wait "$enregistrement" 2>/dev/null || true; enregistrement=""

# Pieces: runs of sound separated by 100 ms or more of silence.
/usr/bin/python3 - "$travail" <<'PY'
import struct, sys, wave
dossier = sys.argv[1]
octets = open(dossier + '/jeu.raw', 'rb').read()
x = struct.unpack('<%dh' % (len(octets) // 2), octets[:len(octets) // 4 * 4])
trames = len(x) // 2
fort = [max(abs(x[2 * i]), abs(x[2 * i + 1])) > 2 for i in range(trames)]
pieces, debut, calme = [], None, 0
for i, f in enumerate(fort):
    if f:
        if debut is None: debut = i
        calme = 0
    elif debut is not None:
        calme += 1
        if calme >= 4410:
            pieces.append((debut, i - calme + 1)); debut = None
if debut is not None: pieces.append((debut, trames))
for n, (a, b) in enumerate(pieces):
    with wave.open('%s/piece%d.wav' % (dossier, n), 'wb') as w:
        w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
        w.writeframes(octets[4 * a:4 * (b + 1)])
PY
noms=(Zoom Pong Tounc1 Chouish TuutTuut)
for n in "${!noms[@]}"; do
    [ -f "$travail/piece$n.wav" ] || continue
    cp "$travail/piece$n.wav" "$travail/${noms[$n]}-joue.wav"
    "$mesures" "$travail/${noms[$n]}-joue.wav" "$build/jeu/Medias/${noms[$n]}.wav" | tail -n +2 | grep -v enveloppe
done
