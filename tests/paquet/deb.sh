#!/usr/bin/env bash
# Builds the Debian package, checks the dependencies it declares, unpacks it
# into an empty folder and starts the game from the unpacked launcher on a
# private X server: the board window must appear and Ctrl+Q must end the
# program with exit code 0.
#   deb.sh BUILD_DIR
set -euo pipefail
build=$1

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in cpack dpkg-deb dpkg dpkg-shlibdeps Xvfb xdotool; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done

travail=$(mktemp -d)
xvfb="" jeu=""
nettoyer() {
    [ -z "$jeu" ] || kill "$jeu" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

cpack --config "$build/CPackConfig.cmake" -B "$travail/paquet" >"$travail/cpack.log" 2>&1 \
    || { cat "$travail/cpack.log" >&2; echec "cpack failed"; }
paquets=("$travail"/paquet/chromacode_*.deb)
[ ${#paquets[@]} -eq 1 ] && [ -f "${paquets[0]}" ] || echec "cpack made no single chromacode_*.deb: ${paquets[*]}"
deb=${paquets[0]}

champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = chromacode ] || echec "Package: $(champ Package)"
[ "$(champ Version)" = 1.7 ] || echec "Version: $(champ Version)"
[ "$(champ Section)" = games ] || echec "Section: $(champ Section)"
depends=$(champ Depends)
echo "Depends: $depends"
# From the links (dpkg-shlibdeps), then what the program loads by itself:
# libqt6gui6 carries the X11 platform plugin, the rest are fonts and Qt's
# French texts.
for p in libqt6widgets6 libqt6gui6 libqt6core6 libsdl2-mixer-2.0-0 libsdl2-2.0-0 \
         qt6-translations-l10n fonts-lato fonts-liberation fonts-dejavu-core; do
    sed 's/, */\n/g' <<<"$depends" | sed 's/ .*//' | grep -qxF "$p" || echec "Depends lacks $p"
done

racine=$travail/racine
mkdir "$racine"
dpkg -x "$deb" "$racine"
[ -x "$racine/usr/bin/chromacode" ] || echec "the package has no usr/bin/chromacode"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$travail/affichage" 2>"$travail/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$travail/affichage" ] && break
    sleep 0.1
done
[ -s "$travail/affichage" ] || echec "Xvfb did not start: $(cat "$travail/xvfb.log")"
export DISPLAY=:$(cat "$travail/affichage")

# From a folder that holds nothing of the game, with only the system's libraries.
cd "$travail"
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    "$racine/usr/bin/chromacode" >"$travail/jeu.log" 2>&1 &
jeu=$!

# The error box about a missing file would come before the board window.
fenetre=""
for _ in $(seq 60); do
    fenetre=$(xdotool search --onlyvisible --name '^Chromacode - Version 1\.7$' 2>/dev/null | head -n 1) || true
    [ -n "$fenetre" ] && break
    boite=$(xdotool search --name '^Chromacode$' 2>/dev/null | head -n 1) || true
    [ -z "$boite" ] || echec "an error box came up instead of the board: $(cat "$travail/jeu.log")"
    kill -0 "$jeu" 2>/dev/null || { jeu=""; echec "the game ended before its window appeared: $(cat "$travail/jeu.log")"; }
    sleep 0.5
done
[ -n "$fenetre" ] || echec "no window titled \"Chromacode - Version 1.7\" within 30 s: $(cat "$travail/jeu.log")"

xdotool windowfocus --sync "$fenetre"
xdotool key --window "$fenetre" ctrl+q
for _ in $(seq 100); do
    kill -0 "$jeu" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$jeu" 2>/dev/null && echec "the game was still running 10 s after Ctrl+Q"
code=0
wait "$jeu" || code=$?
jeu=""
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "package built, unpacked and started"
