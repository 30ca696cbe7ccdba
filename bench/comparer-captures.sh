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

xvfb=
jeu=
nettoyer() {
    [ -n "$jeu" ] && kill "$jeu" 2>/dev/null && wait "$jeu" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
}
trap nettoyer EXIT

# Offscreen grabs.
for f in 1 2; do
    for cote in a b; do
        build=$a; [ $cote = b ] && build=$b
        QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$f "$build/bench/capture-fenetres" "$sortie/$cote/offscreen-x$f" \
            2>/dev/null
    done
done

# The real program on a private X server with no window manager.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$sortie/ecran" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$sortie/ecran" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$sortie/ecran") QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
mkdir -p "$sortie/run" && chmod 700 "$sortie/run"
export XDG_RUNTIME_DIR=$sortie/run SDL_AUDIODRIVER=dummy
barre=18   # the menu bar above the client area

jouer() { # build side
    local build=$1 dossier=$2 fenetre
    mkdir -p "$dossier"
    TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2026-01-01 03:25:45.6785' "$build/jeu/Chromacode" \
        >/dev/null 2>&1 &
    jeu=$!
    fenetre=$(xdotool search --sync --onlyvisible --name '^Chromacode - Version')
    sleep 0.5
    import -window root "$dossier/xvfb-depart.png"
    for c in 0 1 2 3; do
        xdotool mousemove --window "$fenetre" $((282 + 15)) $((barre + 354 + 28 * (c + 1) + 14)) click 1
        xdotool mousemove --window "$fenetre" $((4 + 98 + 33 * c + 16)) $((barre + 80 + 369 + 20)) click 1
    done
    xdotool mousemove --window "$fenetre" 0 0
    sleep 0.3
    import -window root "$dossier/xvfb-pions.png"
    xdotool mousemove --window "$fenetre" $((317 + 32)) $((barre + 496 + 12)) click 1
    xdotool mousemove --window "$fenetre" 0 0
    sleep 3
    import -window root "$dossier/xvfb-fiches.png"
    xdotool key F1
    xdotool search --sync --onlyvisible --name '^Chromacode - Version' >/dev/null
    sleep 0.5
    import -window root "$dossier/xvfb-regles.png"
    xdotool key ctrl+q
    wait "$jeu" || true
    jeu=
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
