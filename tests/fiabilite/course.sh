#!/usr/bin/env bash
# Media files swapped for a named pipe, links to devices and a folder while
# the game reads them: a copy of the game plays on a private X server while a
# loop renames those objects onto Pong.wav (the palette's cue), Zoom.wav and
# PlateauHaut.bmp (read by every new game) and Test.txt (looked up by every
# new game), between bursts of presses on the palette and Ctrl+N, each burst
# on a newly opened sound device (a private PulseAudio). A probe pings the
# board window all along, as a window manager does: every ping must come
# back, and Ctrl+Q must end the game. Prints the presses, the swaps and the
# longest time the window took to answer.
#   course.sh GAME_FOLDER PROBE [SECONDS]
set -euo pipefail
source_jeu=$1 sonde=$2 secondes=${3:-60}

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in Xvfb xdotool xwininfo python3 pulseaudio pactl; do
    command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 77; }
done

travail=$(mktemp -d)
xvfb="" pulse="" partie="" sondage="" echangeurs=()
nettoyer() {
    for p in "${echangeurs[@]}" "$sondage" "$partie" "$pulse" "$xvfb"; do [ -z "$p" ] || kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

. "$(dirname "$0")/../../scripts/xvfb-prive.sh"
. "$(dirname "$0")/../../scripts/pulse-prive.sh"
XvfbPrive "$travail" || echec "no X server"
PulsePrive "$travail" || echec "no private PulseAudio"
mkdir -m 700 "$travail/run"
jeu=$travail/jeu
mkdir "$jeu"
cp -r "$source_jeu/Chromacode" "$source_jeu/Medias" "$jeu/"
: >"$jeu/Test.txt"

env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" PULSE_CLIENTCONFIG=/dev/null \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$jeu/Chromacode" >"$travail/jeu.log" 2>&1 &
partie=$!
fenetre=""
for _ in $(seq 200); do
    fenetre=$(xdotool search --onlyvisible --pid "$partie" --name '^Chromacode - Version' 2>/dev/null | head -n 1) || true
    [ -n "$fenetre" ] && break
    kill -0 "$partie" 2>/dev/null || echec "the game ended at start: $(cat "$travail/jeu.log")"
    sleep 0.1
done
[ -n "$fenetre" ] || echec "no board window: $(cat "$travail/jeu.log")"
menu=$(( $(xwininfo -id "$fenetre" | awk '/Height:/ {print $2}') - 527 ))

# A regular file and each other object in turn renamed onto each file, as
# fast as the file system goes, one process per file; the regular file is a
# hard link to a copy of the good one.
echanger() {
    exec python3 - "$1" "$2" <<'PYTHON'
import os, signal, sys
cible, compte = sys.argv[1], sys.argv[2]
bon, neuf, vieux = cible + ".bon", cible + ".neuf", cible + ".vieux"
os.link(cible, bon)
fini = False
def arreter(*_):
    global fini
    fini = True
signal.signal(signal.SIGTERM, arreter)
def enlever(chemin):
    if os.path.isdir(chemin) and not os.path.islink(chemin):
        os.rmdir(chemin)
    elif os.path.lexists(chemin):
        os.unlink(chemin)
sortes = ["tube", "fichier", "/dev/zero", "fichier", "dossier", "fichier", "/dev/ptmx", "fichier", "/dev/urandom", "fichier"]
echanges = 0
while not fini:
    sorte = sortes[echanges % len(sortes)]
    if sorte == "fichier":
        os.link(bon, neuf)
    elif sorte == "tube":
        os.mkfifo(neuf)
    elif sorte == "dossier":
        os.mkdir(neuf)
    else:
        os.symlink(sorte, neuf)
    # A folder cannot replace a file in one rename, nor a file a folder.
    if sorte == "dossier" or os.path.isdir(cible) and not os.path.islink(cible):
        os.rename(cible, vieux)
        os.rename(neuf, cible)
        enlever(vieux)
    else:
        os.rename(neuf, cible)
    echanges += 1
enlever(cible)
os.rename(bon, cible)
with open(compte, "w") as f:
    f.write(str(echanges))
PYTHON
}
echangeurs=()
for cible in Medias/Pong.wav Medias/Zoom.wav Medias/PlateauHaut.bmp Test.txt; do
    echanger "$jeu/$cible" "$travail/echanges.${cible#*/}" &
    echangeurs+=($!)
done

"$sonde" "$fenetre" $((secondes * 1000)) 20000 >"$travail/sonde" &
sondage=$!

# Closes the error boxes a bad picture brings: their caption is the bare title.
fermer_boites() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$partie" --name '^Chromacode$' 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Chromacode ] && xdotool windowfocus --sync "$w" key Return 2>/dev/null || true
    done
}
# Whether the game is a client of the sound server, its device open.
client() { [[ "$(pactl list clients 2>/dev/null)" == *"application.process.id = \"$partie\""* ]]; }
presses=0 salves=0
fin=$((SECONDS + secondes))
while [ $SECONDS -lt $fin ] && kill -0 "$sondage" 2>/dev/null; do
    # A burst of presses, a palette colour then a new game: each reads afresh
    # what the sound device has not yet loaded since it opened, and the picture.
    for _ in $(seq 15); do
        xdotool mousemove --window "$fenetre" 297 $((354 + 28 * (presses % 6) + 14 + menu)) click 1 2>/dev/null || true
        xdotool windowfocus --sync "$fenetre" key ctrl+n 2>/dev/null || true
        presses=$((presses + 2))
        fermer_boites
    done
    salves=$((salves + 1))
    # The device closes after a silence, and with it the cues it has loaded.
    for _ in $(seq 150); do client || break; sleep 0.1; done
done
kill "${echangeurs[@]}"
for p in "${echangeurs[@]}"; do wait "$p" || true; done
echangeurs=()
resultat=0
wait "$sondage" || resultat=$?
sondage=""
echo "presses=$presses bursts=$salves swaps=$(awk '{s += $1} END {print s + 0}' "$travail"/echanges.*) $(cat "$travail/sonde")"
[ $resultat = 0 ] || echec "the board window stopped answering"
fermer_boites
[ -z "${CAPTURE:-}" ] || import -window root "$CAPTURE" 2>/dev/null || true
xdotool windowfocus --sync "$fenetre" key ctrl+q 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$partie" 2>/dev/null || break; sleep 0.1; done
kill -0 "$partie" 2>/dev/null && echec "still running 10 s after Ctrl+Q"
code=0
wait "$partie" || code=$?
partie=""
[ $code = 0 ] || echec "exit code $code: $(head -3 "$travail/jeu.log")"
echo "PASS: the window answered throughout and ended with Ctrl+Q"
