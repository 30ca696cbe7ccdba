#!/usr/bin/env bash
# Compares what two builds of the game show, pixel for pixel: the windows
# grabbed offscreen at factors 1 and 2 (capture-fenetres), and screenshots of
# the real program under a private Xvfb, played the same way on a frozen clock
# (so both draw the same hidden code): the window as it opens, a row of pegs,
# the key pegs of that row, and the rules window.
#
#   bench/comparer-captures.sh BUILD_A BUILD_B [OUT_DIR]
#
# Prints one line per picture with the number of differing pixels; exits 1
# when any differs. Needs Xvfb, xdotool, faketime and ImageMagick.
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
a=$(realpath "$1")
b=$(realpath "$2")
sortie=$(realpath -m "${3:-$(mktemp -d /tmp/chromacode-captures.XXXXXX)}")
mkdir -p "$sortie"
for build in "$a" "$b"; do
    cmake --build "$build" --target capture-fenetres Chromacode >/dev/null
done

# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Travail

# Offscreen grabs.
for f in 1 2; do
    for cote in a b; do
        build=$a; [ $cote = b ] && build=$b
        QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$f "$build/bench/capture-fenetres" "$sortie/$cote/offscreen-x$f" \
            2>/dev/null
    done
done

# The real program on a private X server with no window manager.
XvfbPrive "$travail" || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
mkdir -p "$sortie/run" && chmod 700 "$sortie/run"
export XDG_RUNTIME_DIR=$sortie/run SDL_AUDIODRIVER=dummy

# Screenshots of the whole screen once it has settled, the pointer out of the way.
ecran() { # FILE
    xdotool mousemove --window "$plateau" 0 0
    fenetre=root CaptureStable "$1"
}

jouer() { # build side
    local build=$1 dossier=$2 c infos
    mkdir -p "$dossier"
    TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2026-01-01 03:25:45.6785' "$build/jeu/Chromacode" \
        >/dev/null 2>&1 &
    jeu=$!
    Garder "$jeu"
    plateau=$(AttendreFenetre -p "$jeu" '^Chromacode - Version') || { echo "no board window" >&2; exit 1; }
    Plateau "$plateau"
    ecran "$dossier/xvfb-depart.png"
    for c in 0 1 2 3; do Couleur $((c + 1)); Pion "$c" 0; done
    ecran "$dossier/xvfb-pions.png"
    Valider
    ecran "$dossier/xvfb-fiches.png"
    Touche F1
    infos=$(AttendreFenetre '^Chromacode - Version' "$plateau") || { echo "F1 opened no window" >&2; exit 1; }
    ecran "$dossier/xvfb-regles.png"
    Touche ctrl+q
    AttendreFin "$jeu" || true
}
jouer "$a" "$sortie/a"
jouer "$b" "$sortie/b"

differe=0
while IFS= read -r image; do
    n=$(compare -metric AE "$sortie/a/$image" "$sortie/b/$image" null: 2>&1 || true)
    printf '%-40s %10s pixels differ  %s\n' "$image" "$n" "$(identify -format %wx%h "$sortie/b/$image")"
    [ "$n" = 0 ] || differe=1
done < <(cd "$sortie/a" && find . -name '*.png' | sed 's|^\./||' | sort)
echo "pictures in $sortie"
exit $differe
