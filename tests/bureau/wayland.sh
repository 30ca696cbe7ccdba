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

echec() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$pointeur" ] || echec "no virtual-pointer client: $pointeur"
for outil in sway swaymsg grim wtype jq compare Xvfb xdotool import; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done
[ -n "$(ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so 2>/dev/null)" ] \
    || echec "Qt's Wayland platform is missing (qt6-wayland)"
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1) || true
[ -n "$faketime" ] || echec "libfaketime is missing (faketime)"

utilisateur=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    utilisateur=chromacode-essai
    id "$utilisateur" >/dev/null 2>&1 || useradd -M -d /nonexistent -s /usr/sbin/nologin "$utilisateur" \
        || id "$utilisateur" >/dev/null 2>&1 || echec "cannot create the user $utilisateur"
fi
en_tant() { if [ "$(id -u)" -eq 0 ]; then runuser -u "$utilisateur" -- "$@"; else "$@"; fi; }

travail=$(mktemp -d)
sway="" partie=""
# runuser does not pass a SIGTERM on: its child is ended by its own id first.
arreter() { # PID
    pkill -TERM -P "$1" 2>/dev/null || true
    kill "$1" 2>/dev/null || true
}
nettoyer() {
    for p in "$partie" "$sway"; do [ -z "$p" ] || arreter "$p"; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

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

# The X11 pictures, from the same moves at factor 1.
FACTEURS=1 "$captures" "$travail/jeu/Chromacode" "$travail/x11" >/dev/null || echec "no X11 pictures"

export XDG_RUNTIME_DIR=$travail/run
cat >"$travail/sway.conf" <<FIN
output HEADLESS-1 resolution 1280x1024
default_floating_border none
focus_follows_mouse no
FIN
chmod 644 "$travail/sway.conf"
en_tant env HOME="$travail/maison" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$travail/sway.conf" >"$travail/sway.log" 2>&1 &
sway=$!
prise=""
for _ in $(seq 100); do
    prise=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1) || true
    [ -n "$prise" ] && ls "$XDG_RUNTIME_DIR"/sway-ipc.* >/dev/null 2>&1 && break
    sleep 0.1
done
[ -n "$prise" ] || echec "sway did not start: $(cat "$travail/sway.log")"
export WAYLAND_DISPLAY=$prise SWAYSOCK
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* | head -n 1)
wl() { en_tant env HOME="$travail/maison" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SWAYSOCK="$SWAYSOCK" "$@"; }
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
    local liste
    for _ in $(seq 200); do
        liste=$(fenetres)
        [ "$(grep -c . <<<"$liste")" -ge "$1" ] && { echo "$liste"; return 0; }
        kill -0 "$partie" 2>/dev/null || echec "the game ended: $(cat "$travail/jeu.log")"
        sleep 0.1
    done
    echec "fewer than $1 windows after 20 s: $(fenetres) $(cat "$travail/jeu.log")"
}

liste=$(attendre 1)
echo "window: $liste"
IFS=$'\t' read -r appli zone nom <<<"$liste"
[ "$appli" = "$id" ] || echec "app id \"$appli\", the menu entry's id is \"$id\""
[ "$nom" = "Chromacode - Version $version" ] || echec "title \"$nom\""
read -r px py pl ph <<<"$zone"
[ "$pl $ph" = "388 545" ] || echec "board window is $pl x $ph, not 388 x 545"
menu=$((ph - 527))
sleep 1

cliquer() { wl "$pointeur" 1280 1024 $((px + $1)) $((py + menu + $2)) 1; sleep 0.2; }
couleur() { cliquer 297 $((369 + 28 * $1)); }
pion() { cliquer $((121 + 33 * $1)) $((470 - 40 * $2)); }
rangee() { local r=$1 c=0; shift; for i in "$@"; do couleur "$i"; pion $c "$r"; c=$((c + 1)); done; }
valider() { cliquer 349 508; sleep 4; }
# The picture of WINDOW_AREA compared with the X11 one; the number of pixels that differ.
comparer() { # "x y w h" NAME
    local x y w h ecart
    read -r x y w h <<<"$1"
    sleep 0.5
    wl grim -g "$x,$y ${w}x$h" "$travail/wayland/$2.png"
    ecart=$(compare -metric AE "$travail/wayland/$2.png" "$travail/x11/$2.png" null: 2>&1) || true
    echo "$2: ${w} x ${h}, $ecart pixels differ from X11"
    [ "$ecart" = 0 ] || { cp "$travail/wayland/$2.png" "$travail/x11/$2.png" "${ECHECS:-/tmp}/" 2>/dev/null || true
                          echec "$2 differs from X11 in $ecart pixels"; }
}

rangee 0 0 1 2 3; valider
rangee 1 3 2 4 0; valider
rangee 2 3 2
cliquer 330 300
comparer "$zone" partie
rangee 2 3 2 0 5; valider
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
for _ in $(seq 100); do kill -0 "$partie" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$partie" || code=$?
partie=""
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "Ctrl+Q: exit code 0"
[ ! -s "$travail/jeu.log" ] || { echo "the game printed:"; cat "$travail/jeu.log"; }
[ -z "${GARDER:-}" ] || cp -r "$travail/wayland" "$travail/x11" "$GARDER/"
