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
mesures=$build/tools/sound/chromacode-sons-mesures
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils Xvfb xdotool pulseaudio pactl parec /usr/bin/python3
Travail
XvfbPrive "$travail" || Echec "no X server"
PulsePrive "$travail" || Echec "no private PulseAudio"
mkdir -m 700 "$travail/run"

Enregistrer "$travail/jeu.raw" 2
env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" PULSE_CLIENTCONFIG=/dev/null \
    "$build/jeu/Chromacode" >/dev/null 2>&1 &
partie=$!
Garder "$partie"
fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "no board window"
Plateau "$fenetre"
# Waits for a sound in the recording past byte $1, then for it to end.
calme() { Entendu "$travail/jeu.raw" 2 "$1" >/dev/null && Entendu "$travail/jeu.raw" 2 "$1" calme >/dev/null; }
calme 0 || Echec "the start's cue was not heard, or did not end"
for geste in "297 397 1" "121 470 1" "121 470 3" "121 470 2"; do
    read -r x y bouton <<<"$geste"
    marque=$(stat -c %s "$travail/jeu.raw")
    Cliquer "$x" "$y" "$bouton"
    calme "$marque" || echo "no cue heard after the click at $x $y (button $bouton), or it did not end" >&2
done
Finir "$enregistrement"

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
