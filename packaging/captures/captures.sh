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
for outil in Xvfb xdotool import; do
    command -v "$outil" >/dev/null || { echo "screenshots left out: $outil is missing (scripts/deps.sh test)"; exit 0; }
done
[ -n "$faketime" ] || { echo "screenshots left out: libfaketime is missing (scripts/deps.sh test)"; exit 0; }

travail=$(mktemp -d)
xvfb="" partie=""
nettoyer() {
    [ -z "$partie" ] || kill "$partie" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT
echec() { echo "screenshots: $*" >&2; exit 1; }

. "$(dirname "$0")/../../scripts/xvfb-prive.sh"
XvfbPrive "$travail" 2560x2160 || echec "no X server"

attendre_fenetre() { # NAME_PATTERN
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 && return 0
        sleep 0.1
    done
    return 1
}

# PNG files without their time of creation, so that each run gives the same bytes.
capturer() { # WINDOW FILE
    sleep 0.5
    import -window "$1" -define png:exclude-chunks=date,time +set date:create +set date:modify "$2"
}

mkdir -p "$sortie.nouveau"
for facteur in ${FACTEURS:-1 2}; do
    suffixe=""; [ "$facteur" = 1 ] || suffixe="@${facteur}x"
    # The game gets no session bus (it would fork to launch one) and not the lock.
    env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$facteur SDL_AUDIODRIVER=dummy TZ=UTC \
        DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        LD_PRELOAD="$faketime" FAKETIME="2026-01-01 03:25:45.6785" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        "$jeu" >"$travail/jeu.log" 2>&1 9>&- &
    partie=$!
    plateau=$(attendre_fenetre '^Chromacode - Version') || echec "no board window: $(cat "$travail/jeu.log")"
    # The client area is 527 high below the menu bar.
    menu=$(( $(xdotool getwindowgeometry "$plateau" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 527 * facteur ))
    cliquer() { # X Y in the client area at factor 1
        xdotool mousemove --window "$plateau" $(( $1 * facteur )) $(( $2 * facteur + menu )) click 1
        sleep 0.2
    }
    couleur() { cliquer 297 $(( 369 + 28 * $1 )); }
    pion() { cliquer $(( 121 + 33 * $1 )) $(( 470 - 40 * $2 )); }
    rangee() { # ROW COLOURS...
        local r=$1 c=0; shift
        for i in "$@"; do couleur "$i"; pion $c "$r"; c=$((c + 1)); done
    }
    valider() { cliquer 349 508; sleep 4; }
    sleep 1
    rangee 0 0 1 2 3; valider
    rangee 1 3 2 4 0; valider
    rangee 2 3 2
    cliquer 330 300
    capturer "$plateau" "$sortie.nouveau/partie$suffixe.png"
    rangee 2 3 2 0 5; valider
    capturer "$plateau" "$sortie.nouveau/gagnee$suffixe.png"
    xdotool windowfocus --sync "$plateau"
    xdotool key F1
    infos=""
    for _ in $(seq 50); do
        infos=$(xdotool search --onlyvisible --name '^Chromacode - Version' | grep -vx "$plateau" | head -n 1) || true
        [ -n "$infos" ] && break
        sleep 0.1
    done
    [ -n "$infos" ] || echec "F1 opened no information window"
    capturer "$infos" "$sortie.nouveau/regles$suffixe.png"
    xdotool key ctrl+q
    wait "$partie" || echec "the game ended with status $?: $(cat "$travail/jeu.log")"
    partie=""
done
rm -rf "$sortie"
mv "$sortie.nouveau" "$sortie"
touch "$sortie/.fait"
echo "screenshots taken in $sortie"
