#!/usr/bin/env bash
# The loudness of sounds as a sound server plays them: each file given is
# played with paplay on a private PulseAudio (a mono file on both channels,
# as the game's mono stream is), recorded from the null sink's monitor, and
# measured (tools/sound's chromacode-sons-mesures: peak, loudest 100 ms and
# 400 ms, integrated). For the game's cues against the desktop's own event
# sounds (/usr/share/sounds/freedesktop/stereo, sound-theme-freedesktop).
#   bench/sonies-jouees.sh BUILD-DIR FILE...
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
mesures=$(realpath -m "$1")/tools/sound/chromacode-sons-mesures
shift
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils pactl parec paplay sox
[ -x "$mesures" ] || Echec "build the chromacode-sons-mesures target first"
Travail
CHROMACODE_SERVEUR_SON=pulseaudio ServeurSonPrive "$travail" || Echec "no private sound server"
pactl set-sink-volume nul 100%
for f in "$@"; do
    nom=$(basename "$f")
    nom=${nom%.*}
    Enregistrer "$travail/$nom.raw" 2
    sleep 0.3
    paplay -d nul "$f"
    sleep 0.3
    Finir "$enregistrement"
    sox -q -t raw -r 44100 -e signed -b 16 -c 2 "$travail/$nom.raw" "$travail/$nom.wav"
    "$mesures" "$travail/$nom.wav" | sed -n 2p
done
