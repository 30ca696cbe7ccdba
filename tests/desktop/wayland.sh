#!/usr/bin/env bash
# The game on Qt's own Wayland platform, under a headless sway, as a user
# without privileges (sway refuses root; as root, the test makes that user).
# It checks that the window's app id is the menu entry's id; plays the game
# with a virtual pointer, the same moves as the X11 screenshots (frozen clock,
# so the same code and answers), and compares the board under way, the board
# won and the rules window that F1 opens with the X11 pictures, pixel for
# pixel; then Ctrl+Q must end the game with exit code 0.
#   wayland.sh GAME POINTER_CLIENT CAPTURES_SCRIPT APP_ID
set -euo pipefail
jeu=$1 pointeur=$2 captures=$3 id=$4
version=${CHROMACODE_VERSION:?the project version, set by ctest}

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
echec() { Echec "$@"; }
[ -x "$pointeur" ] || echec "no virtual-pointer client: $pointeur"
Outils sway swaymsg grim wtype jq compare convert identify Xvfb xdotool import
[ -n "$(ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so 2>/dev/null)" ] \
    || echec "Qt's Wayland platform is missing (qt6-wayland)"
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1) || true
[ -n "$faketime" ] || echec "libfaketime is missing (faketime)"

UtilisateurOrdinaire

Travail
sway="" partie=""
trap 'for p in "$partie" "$sway"; do [ -z "$p" ] || FinirEnTant "$p"; done; Nettoyer' EXIT

# The game as installed, and the pointer client, in a folder of the user's:
# the build tree may lie where that user cannot go.
mkdir "$travail/jeu" "$travail/wayland" "$travail/run" "$travail/maison"
cp "$jeu" "$travail/jeu/Chromacode"
cp "$pointeur" "$travail/pointeur-wayland"
pointeur=$travail/pointeur-wayland
cp -r "$(dirname "$jeu")/Medias" "$travail/jeu/Medias"
chmod 755 "$travail"
chmod 700 "$travail/run"
chown -R "$utilisateur" "$travail/jeu" "$travail/wayland" "$travail/run" "$travail/maison"

# The X11 pictures, from the same moves at factor 1, taken meanwhile.
FACTEURS=1 "$captures" "$travail/jeu/Chromacode" "$travail/x11" >"$travail/x11.log" 2>&1 &
x11=$!
Garder "$x11"

export XDG_RUNTIME_DIR=$travail/run
cat >"$travail/sway.conf" <<FIN
output HEADLESS-1 resolution 1280x1024
default_floating_border none
focus_follows_mouse no
FIN
chmod 644 "$travail/sway.conf"
SwayPrive "$travail/sway.conf" "$travail/maison"
export WAYLAND_DISPLAY=$prise SWAYSOCK
wl() { EnTant env HOME="$travail/maison" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK" "$@"; }
echo "sway $(sway --version | sed 's/^sway version //') on $WAYLAND_DISPLAY, as $utilisateur"

# Under the sanitizers: Qt's Wayland platform leaves allocations of
# libwayland-client and of plugins it has unloaded at exit, which no
# suppression can name; the program's own leaks are sought on X11.
wl env -u DISPLAY -u LD_LIBRARY_PATH QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy TZ=UTC \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    LD_PRELOAD="$faketime" FAKETIME="2026-01-01 03:25:45.6785" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$travail/jeu/Chromacode" >"$travail/jeu.log" 2>&1 &
partie=$!

# Windows of the tree as "app_id<TAB>x y width height<TAB>name", the content area.
fenetres() {
    wl swaymsg -t get_tree | jq -r '.. | objects | select(.pid? != null and .app_id? != null)
        | "\(.app_id)\t\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)\t\(.name)"'
}
attendre() { # COUNT
    local liste fin=$((SECONDS + 30))
    while :; do
        liste=$(fenetres)
        [ "$(grep -c . <<<"$liste")" -ge "$1" ] && { echo "$liste"; return 0; }
        Vivant "$partie" || echec "the game ended: $(cat "$travail/jeu.log")"
        [ "$SECONDS" -lt "$fin" ] || echec "fewer than $1 windows after 30 s: $(fenetres) $(cat "$travail/jeu.log")"
        sleep 0.05
    done
}

liste=$(attendre 1)
echo "window: $liste"
IFS=$'\t' read -r appli zone nom <<<"$liste"
[ "$appli" = "$id" ] || echec "app id \"$appli\", the menu entry's id is \"$id\""
[ "$nom" = "Chromacode - Version $version" ] || echec "title \"$nom\""
read -r px py pl ph <<<"$zone"
[ "$pl $ph" = "388 545" ] || echec "board window is $pl x $ph, not 388 x 545"
# Clicks through the virtual pointer, pictures by grim, in the window's area.
fenetre=wayland facteur=1 menu=$((ph - HauteurClient))
_clic() { wl "$pointeur" 1280 1024 $((px + $1)) $((py + $2)) "$3"; }
_ecran() { wl grim -t ppm -g "$px,$py ${pl}x$ph" - >"$1"; }
# The picture of WINDOW_AREA compared with the X11 one: equal within 30 s, or
# the number of pixels that still differ.
comparer() { # "x y w h" NAME
    local x y w h ecart=""
    read -r x y w h <<<"$1"
    egal() {
        wl grim -g "$x,$y ${w}x$h" - >"$travail/wayland/$2.png"
        ecart=$(compare -metric AE "$travail/wayland/$2.png" "$travail/x11/$2.png" null: 2>&1) || true
        [ "$ecart" = 0 ]
    }
    if ! Attendre 30 egal "$@"; then
        cp "$travail/wayland/$2.png" "$travail/x11/$2.png" "${ECHECS:-/tmp}/" 2>/dev/null || true
        echec "$2 differs from X11 in $ecart pixels"
    fi
    echo "$2: ${w} x ${h}, the same as on X11"
}

Rangee 0 0 1 2 3; Valider
Rangee 1 3 2 4 0; Valider
Rangee 2 3 2
Cliquer 330 300
wait "$x11" || echec "no X11 pictures: $(cat "$travail/x11.log")"
comparer "$zone" partie
Couleur 0; Pion 2 2; Couleur 5; Pion 3 2; Valider
comparer "$zone" gagnee

# A new virtual keyboard's keymap reaches the game first.
wl wtype -s 300 -k F1
liste=$(attendre 2)
infos=$(grep -v -F "$zone" <<<"$liste" | head -n 1)
echo "second window: $infos"
IFS=$'\t' read -r appli zone_infos nom <<<"$infos"
[ "$appli" = "$id" ] || echec "information window's app id \"$appli\""
[ "$nom" = "Chromacode - Version $version" ] || echec "information window's title \"$nom\""
comparer "$zone_infos" regles

wl wtype -s 300 -M ctrl -k q -m ctrl
AttendreFin "$partie" || echec "the game did not end after Ctrl+Q"
partie=""
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "Ctrl+Q: exit code 0"
[ ! -s "$travail/jeu.log" ] || { echo "the game printed:"; cat "$travail/jeu.log"; }
[ -z "${GARDER:-}" ] || cp -r "$travail/wayland" "$travail/x11" "$GARDER/"
