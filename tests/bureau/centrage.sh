#!/usr/bin/env bash
# Both windows open centred on the desktop, frame included: on a private X
# server first without a window manager (no frame: the client area is
# centred), then under openbox, which frames them and says how
# (_NET_FRAME_EXTENTS). The information window is opened with F1; Ctrl+Q
# then ends the game with exit code 0.
#   centrage.sh GAME
set -euo pipefail
jeu=$1

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
echec() { Echec "$@"; }
Outils Xvfb xdotool xprop xwininfo openbox
Travail
XvfbPrive "$travail" || echec "no X server"
SansBus

# The frame of window W as "left top width height", and its extents "l r t b".
extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p'; }
cadre() {
    local x y l w h e=(0 0 0 0)
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                                              /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}')
    [ "$2" = oui ] && read -r -a e < <(extents "$1")
    echo $((x - e[0])) $((y - e[2])) $((w + e[0] + e[1])) $((h + e[2] + e[3]))
}
# The desktop's free area, "left top width height".
bureau() {
    local zone
    zone=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')
    echo "${zone:-0 0 1280 1024}"
}

# Waits until window W's frame is centred; fails with what it last saw.
centree() { # WINDOW NAME FRAMED
    local vu="" bx by bw bh x y w h attendu
    read -r bx by bw bh < <(bureau)
    place() {
        [ "$3" = oui ] && [ -z "$(extents "$1")" ] && return 1
        read -r x y w h < <(cadre "$1" "$3")
        attendu="$((bx + (bw - w > 0 ? (bw - w) / 2 : 0))) $((by + (bh - h > 0 ? (bh - h) / 2 : 0)))"
        vu="frame at $x $y, size $w x $h; centred would be $attendu"
        [ "$x $y" = "$attendu" ]
    }
    Attendre 30 place "$@" || echec "$2 is not centred: $vu"
    echo "$2: $vu"
}

# For a failure's message: the game's windows as X has them, and what openbox
# and each thread of the game were waiting on.
etat() {
    local w t
    for w in $(xdotool search --name Chromacode 2>/dev/null); do
        echo "window $w: $(xwininfo -id "$w" | grep 'Map State'), parent $(xwininfo -children -id "$w" | grep Parent)"
    done
    [ -z "${wm:-}" ] || echo "openbox alive: $(Vivant "$wm" && echo yes || echo no), waiting in $(cat /proc/"$wm"/wchan 2>/dev/null)"
    for t in /proc/"$partie"/task/*; do echo "game thread $(cat "$t/comm" 2>/dev/null): $(cat "$t/wchan" 2>/dev/null)"; done
}

essai() { # FRAMED
    env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$jeu" >"$travail/jeu.log" 2>&1 &
    partie=$!
    Garder "$partie"
    local plateau infos
    plateau=$(AttendreFenetre -p "$partie" '^Chromacode - Version 1\.7$') \
        || echec "no board window: $(cat "$travail/jeu.log"); $(etat)"
    centree "$plateau" "board window" "$1"
    Plateau "$plateau"
    Touche F1
    infos=$(AttendreFenetre '^Chromacode - Version 1\.7$' "$plateau") || echec "F1 opened no information window"
    centree "$infos" "information window" "$1"
    Touche ctrl+q
    AttendreFin "$partie" || echec "the game did not end after Ctrl+Q"
    [ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
}

echo "without a window manager:"
essai non

openbox >"$travail/openbox.log" 2>&1 &
wm=$!
Garder "$wm"
# Openbox sets its properties before it handles requests, and what comes in
# between is lost: it is ready once it has answered one, here for two desktops
# (asked again until then).
Attendre 30 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" \
    || echec "openbox did not start: $(cat "$travail/openbox.log")"
deux_bureaux() { xdotool set_num_desktops 2; xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q '= 2$'; }
PAS=0.2 Attendre 30 deux_bureaux || echec "openbox does not answer: $(cat "$travail/openbox.log")"
echo "under openbox:"
essai oui
