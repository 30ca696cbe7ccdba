#!/usr/bin/env bash
# Start-up notification ends when the board shows, so that the launcher's
# busy cursor or spinner stops: on X11 under openbox, a launcher's "new:"
# message for an id, the game started with DESKTOP_STARTUP_ID, and Qt's
# "remove:" message for that id once the board window is mapped; on Wayland
# under a headless sway, a token the compositor made (xdg-activation), the
# game started with XDG_ACTIVATION_TOKEN, and its window handing that token
# back to the compositor, which accepts it. Ctrl+Q on X11 and the close
# request on Wayland then end the game.
#   notification.sh GAME X11_WATCHER TOKEN_CLIENT
set -euo pipefail
jeu=$1 veilleur=$2 client_jeton=$3

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
[ -x "$veilleur" ] || Echec "no start-up notification watcher: $veilleur"
[ -x "$client_jeton" ] || Echec "no activation token client: $client_jeton"
Outils Xvfb xdotool xprop openbox sway swaymsg jq

UtilisateurOrdinaire

Travail
titre=$(TitreFenetre)
sway="" partie=""
trap 'for p in "$partie" "$sway"; do [ -z "$p" ] || FinirEnTant "$p"; done; Nettoyer' EXIT

attendre_fin() { # NAME
    AttendreFin "$partie" 10 || Echec "$1: the game was still running 10 s after it was asked to end"
    partie=""
    [ "$code" -eq 0 ] || Echec "$1: the game ended with exit code $code: $(cat "$travail/jeu.log")"
}

echo "X11, openbox:"
XvfbPrive "$travail" || Echec "no X server"
OpenboxPrive "$travail/openbox.log" || Echec "openbox does not answer: $(cat "$travail/openbox.log")"
ident="chromacode-essai-$$_TIME0"
"$veilleur" --nouveau "$ident" 60 >"$travail/messages" 2>&1 &
veille=$!
Garder "$veille"
Attendre 30 grep -qx ready "$travail/messages" || Echec "the watcher did not start: $(cat "$travail/messages")"
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy DESKTOP_STARTUP_ID="$ident" \
    "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!
# The watcher ends by itself: at the "remove:" message, or after its 60 s.
AttendreFin "$veille" 90 || Echec "the watcher still runs 90 s on"
[ "$code" -eq 0 ] || Echec "no \"remove:\" message for $ident within 60 s: $(tr '\n' '|' <"$travail/messages")"
# The message comes once a window is asked to map: the board's, the one window
# of a sound start; openbox maps it on that request, a moment later under load.
fenetre=$(AttendreFenetre -p "$partie" -t 10 "$titre") || {
    etat="the game has ended"
    Vivant "$partie" && etat="the game runs"
    fenetres=$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
        printf '"%s" ' "$(xdotool getwindowname "$w")"; done || true)
    Echec "start-up ended, and no board window was shown within 10 s; $etat, windows shown: ${fenetres:-none}; its output: $(cat "$travail/jeu.log")"
}
sed -n '/^ready$/!s/^/  /p' "$travail/messages"
Touche ctrl+q
attendre_fin X11
Finir "$wm" "$xvfb"

echo "Wayland, headless sway:"
mkdir "$travail/jeu" "$travail/run" "$travail/maison"
cp "$jeu" "$travail/jeu/Chromacode"
cp -r "$(dirname "$jeu")/Medias" "$travail/jeu/Medias"
cp "$client_jeton" "$travail/jeton-wayland"
chmod 755 "$travail"
chmod 700 "$travail/run"
chown -R "$utilisateur" "$travail/jeu" "$travail/run" "$travail/maison"
export XDG_RUNTIME_DIR=$travail/run
printf 'output HEADLESS-1 resolution 1280x1024\n' >"$travail/sway.conf"
chmod 644 "$travail/sway.conf"
# Debug output: wlroots logs each activation it refuses.
SwayPrive "$travail/sway.conf" "$travail/maison" -d
wl() { EnTant env HOME="$travail/maison" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$prise" SWAYSOCK="$SWAYSOCK" "$@"; }
jeton=$(wl "$travail/jeton-wayland" org.example.chromacode) || Echec "sway gave no activation token"
[ -n "$jeton" ] || Echec "sway gave an empty activation token"
# The protocol as the game speaks it, to see the token go back. Under the
# sanitizers, leaks are not sought here: Qt's Wayland platform leaves
# allocations of libwayland-client at exit (as in wayland.sh).
wl env -u DISPLAY QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy WAYLAND_DEBUG=1 XDG_ACTIVATION_TOKEN="$jeton" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$travail/jeu/Chromacode" >"$travail/jeu.log" 2>&1 &
partie=$!
rendu=""
rendu() {
    # The request by name: libwayland writes an object as interface@id, or interface#id from 1.23.
    rendu=$(grep -m 1 -E "xdg_activation_v1[@#][0-9]+\.activate\(\"$jeton\", wl_surface[@#][0-9]+" "$travail/jeu.log") || true
    [ -n "$rendu" ] && return 0
    Vivant "$partie" || Echec "the game ended: $(tail -n 20 "$travail/jeu.log")"
    return 1
}
Attendre 30 rendu || Echec "the game did not hand its token back within 30 s"
# The board is on the screen under its app id, and sway took the token.
fenetre=""
montree() {
    fenetre=$(wl swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == "org.example.chromacode" and .visible == true) | .name' | head -n 1)
    [ -n "$fenetre" ]
}
Attendre 10 montree || true
[ "$fenetre" = "Chromacode - Version $CHROMACODE_VERSION" ] || Echec "no board window under sway: \"$fenetre\""
! grep -F 'Rejecting activate request' "$travail/sway.log" || Echec "sway refused the game's token"
echo "  token $jeton: ${rendu#*-> }"
# Closed as by its close box: sway asks the window to close.
wl swaymsg '[app_id="org.example.chromacode"] kill' >/dev/null || Echec "swaymsg could not close the window"
attendre_fin Wayland
echo "start-up notification ended on X11 and Wayland"
