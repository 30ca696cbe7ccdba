#!/usr/bin/env bash
# Both windows open centred on the desktop, frame included, within a device
# pixel: on a private X server first without a window manager (no frame: the
# client area is centred), then under openbox, which frames them and says how
# (_NET_FRAME_EXTENTS), at each screen factor of the table below, on a screen
# of its own. The information window is opened with F1; Ctrl+Q then ends the
# game with exit code 0.
#   centrage.sh GAME
set -euo pipefail
jeu=$1

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
echec() { Echec "$@"; }
Outils Xvfb xdotool xprop xwininfo openbox
Travail
titre=$(TitreFenetre)
SansBus

# Screen factor and a screen that holds the board at that factor.
facteurs=("1 1280x1024" "1.25 1920x1080" "1.5 1920x1080" "1.75 1920x1200" "2 2560x1440" "3 3840x2160")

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
    echo "${zone:-0 0 $(xwininfo -root | awk '/^  Width/{w=$NF} /^  Height/{h=$NF} END{print w, h}')}"
}


# Waits until window W's frame is centred within a pixel, the rounding of a
# fractional factor; fails with what it last saw.
centree() { # WINDOW NAME FRAMED FACTOR
    local vu="" bx by bw bh x y w h ax ay
    read -r bx by bw bh < <(bureau)
    place() {
        [ "$3" = oui ] && [ -z "$(extents "$1")" ] && return 1
        read -r x y w h < <(cadre "$1" "$3")
        ax=$((bx + (bw - w > 0 ? (bw - w) / 2 : 0))) ay=$((by + (bh - h > 0 ? (bh - h) / 2 : 0)))
        vu="frame $w x $h at $x $y, centred $ax $ay, off by $((x - ax)) $((y - ay))"
        [ $((x - ax)) -ge -1 ] && [ $((x - ax)) -le 1 ] && [ $((y - ay)) -ge -1 ] && [ $((y - ay)) -le 1 ]
    }
    Attendre 30 place "$@" || echec "x$4, $2 is not centred: $vu"
    echo "  x$4 on ${bw}x$bh, $2: $vu"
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

essai() { # FRAMED FACTOR
    env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy QT_SCALE_FACTOR="$2" \
        "$jeu" >"$travail/jeu.log" 2>&1 &
    partie=$!
    Garder "$partie"
    local plateau infos
    plateau=$(AttendreFenetre -p "$partie" "$titre") \
        || echec "no board window: $(cat "$travail/jeu.log"); $(etat)"
    centree "$plateau" "board window" "$1" "$2"
    Plateau "$plateau"
    Touche F1
    infos=$(AttendreFenetre "$titre" "$plateau") || echec "F1 opened no information window"
    centree "$infos" "information window" "$1" "$2"
    Touche ctrl+q
    AttendreFin "$partie" || echec "the game did not end after Ctrl+Q"
    [ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
}

echo "without a window manager:"
XvfbPrive "$travail" || echec "no X server"
essai non 1
Finir "$xvfb"

echo "under openbox:"
for ligne in "${facteurs[@]}"; do
    read -r facteur ecran <<<"$ligne"
    # A folder of its own: the last server's display number is not this one's.
    mkdir "$travail/x$facteur"
    XvfbPrive "$travail/x$facteur" "$ecran" || echec "no X server of $ecran"
    OpenboxPrive "$travail/openbox.log" || echec "openbox does not answer: $(cat "$travail/openbox.log")"
    essai oui "$facteur"
    Finir "$wm" "$xvfb"
done
