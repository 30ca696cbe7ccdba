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

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils -77 Xvfb xdotool python3 pactl
Travail
XvfbPrive "$travail" || Echec "no X server"
ServeurSonPrive "$travail" || Echec "no private sound server"
mkdir -m 700 "$travail/run"
jeu=$travail/jeu
mkdir "$jeu"
cp -r "$source_jeu/Chromacode" "$source_jeu/Medias" "$jeu/"
: >"$jeu/Test.txt"

env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" PULSE_CLIENTCONFIG=/dev/null \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$jeu/Chromacode" >"$travail/jeu.log" 2>&1 &
partie=$!
Garder "$partie"
fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') \
    || Echec "no board window, or the game ended at start: $(cat "$travail/jeu.log")"
Plateau "$fenetre"

# A regular file and each other object in turn renamed onto each file, as
# fast as the file system goes, one process per file; the regular file is a
# hard link to a copy of the good one. The swappers take what the game and
# every other process leave idle (nice 19): beside other tests they slow none.
echanger() {
    exec nice -n 19 python3 - "$1" "$2" <<'PYTHON'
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
    Garder $!
done

"$sonde" "$fenetre" $((secondes * 1000)) 20000 >"$travail/sonde" &
sondage=$!
Garder "$sondage"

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
while [ $SECONDS -lt $fin ] && Vivant "$sondage"; do
    # A burst of presses, a palette colour then a new game: each reads afresh
    # what the sound device has not yet loaded since it opened, and the picture.
    for _ in $(seq 15); do
        Couleur $((presses % 6)) 2>/dev/null || true
        Touche ctrl+n 2>/dev/null || true
        presses=$((presses + 2))
        fermer_boites
    done
    salves=$((salves + 1))
    # The device closes after a silence, and with it the cues it has loaded;
    # should it stay open 15 s, the next burst goes on it.
    Attendre 15 eval '! client' || true
done
# Each swapper puts its good file back and writes its count on SIGTERM.
Finir "${echangeurs[@]}"
# The probe ends by itself, once its time is up or a ping went unanswered.
AttendreFin "$sondage" 60 || Echec "the probe still runs 60 s after the presses"
resultat=$code
echo "presses=$presses bursts=$salves swaps=$(awk '{s += $1} END {print s + 0}' "$travail"/echanges.*) $(cat "$travail/sonde")"
[ "$resultat" = 0 ] || Echec "the board window stopped answering"
fermer_boites
[ -z "${CAPTURE:-}" ] || import -window root "$CAPTURE" 2>/dev/null || true
Touche ctrl+q 2>/dev/null || true
AttendreFin "$partie" 10 || Echec "still running 10 s after Ctrl+Q"
[ "$code" = 0 ] || Echec "exit code $code: $(head -3 "$travail/jeu.log")"
echo "PASS: the window answered throughout and ended with Ctrl+Q"
