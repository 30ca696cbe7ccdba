#!/usr/bin/env bash
# Takes the screenshots of the AppStream data from the real game, on a private
# X server at scale factors 1 and 2: a game under way, the same game won, and
# the rules window. The clock is frozen, so the hidden code and every answer
# are the same on each run ("Novice" code 3205: violet, red, blue, white).
#   captures.sh GAME OUTPUT_DIR       (FACTEURS="1" for factor 1 alone)
# Does nothing when OUTPUT_DIR is newer than GAME; says what is missing and
# ends with status 0 when it lacks a tool, so that a plain install still works.
set -euo pipefail
jeu=$1 sortie=$2

# One run at a time: the install and the package may ask at once.
mkdir -p "$(dirname "$sortie")"
exec 9>"$sortie.verrou"
flock 9
[ -d "$sortie" ] && [ "$sortie/.fait" -nt "$jeu" ] && exit 0
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1) || true
for outil in Xvfb xdotool import convert identify; do
    command -v "$outil" >/dev/null || { echo "screenshots left out: $outil is missing (scripts/deps.sh test)"; exit 0; }
done
[ -n "$faketime" ] || { echo "screenshots left out: libfaketime is missing (scripts/deps.sh test)"; exit 0; }

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Travail
echec() { echo "screenshots: $*" >&2; exit 1; }

# Each factor on an X server of its own, side by side.
prendre() { # FACTOR
    local facteur=$1 suffixe="" plateau infos
    [ "$facteur" = 1 ] || suffixe="@${facteur}x"
    XvfbPrive "$travail" 2560x2160 || echec "no X server"
    # The game gets no session bus (it would fork to launch one) and not the lock.
    env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$facteur" SDL_AUDIODRIVER=dummy TZ=UTC \
        DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        LD_PRELOAD="$faketime" FAKETIME="2026-01-01 03:25:45.6785" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "$jeu" >"$travail/jeu.log" 2>&1 9>&- &
    partie=$!
    Garder "$partie"
    plateau=$(AttendreFenetre -p "$partie" '^Chromacode - Version') \
        || echec "no board window: $(cat "$travail/jeu.log")"
    Plateau "$plateau" "$facteur"
    Rangee 0 0 1 2 3; Valider
    Rangee 1 3 2 4 0; Valider
    Rangee 2 3 2
    Cliquer 330 300
    CaptureStable "$sortie.nouveau/partie$suffixe.png" || echec "no picture of the game"
    Couleur 0; Pion 2 2; Couleur 5; Pion 3 2; Valider
    CaptureStable "$sortie.nouveau/gagnee$suffixe.png" || echec "no picture of the game won"
    Touche F1
    infos=$(AttendreFenetre '^Chromacode - Version' "$plateau") || echec "F1 opened no information window"
    fenetre=$infos CaptureStable "$sortie.nouveau/regles$suffixe.png" || echec "no picture of the rules"
    Touche ctrl+q
    AttendreFin "$partie" || echec "the game did not end after Ctrl+Q"
    [ "$code" = 0 ] || echec "the game ended with status $code: $(cat "$travail/jeu.log")"
}

mkdir -p "$sortie.nouveau"
prises=()
for facteur in ${FACTEURS:-1 2}; do
    ( travail=$travail/x$facteur; mkdir "$travail"; pidsEssai=(); trap Nettoyer EXIT; prendre "$facteur" ) &
    prises+=($!)
    Garder $!
done
for p in "${prises[@]}"; do wait "$p" || exit 1; done
rm -rf "$sortie"
mv "$sortie.nouveau" "$sortie"
touch "$sortie/.fait"
echo "screenshots taken in $sortie"
