#!/bin/sh
# A whole game at the keyboard, for attente-fenetre -j: ten rows of four
# different colours, each checked with Enter and left to end (the key pegs
# fall for up to 3 s), the same rows in every run. The window is
# $ATTENTE_FENETRE; a program that ignores the keys gets the same presses.
# Prints the processor time of each row's four keys and of each check (Enter
# and the 3.2 s after it), and of the check's first 0.6 s alone, all threads
# alive, from their schedstat.
#
# BENCH_JOUEUR=gnome-mastermind plays that peer game with the mouse instead:
# a peg is a click on a ball of the tray and one on a cell of the lowest
# free row, and the row is checked as its fourth peg lands, so its check is
# that last click and the same 3.2 s after it (the pointer already on the
# cell, its ball already chosen). Positions are those of its default window
# (322x566: four places, eight balls).
set -eu
rangees="1234 5612 3456 2143 6521 4365 1352 2461 5134 6243"
pause=${BENCH_PAUSE_VERIFICATION:-3.2}
reste=$(awk -v p="$pause" 'BEGIN { print p - 0.6 }')
processeur() { cat /proc/"$ATTENTE_PID"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s / 1000 }'; }
clic() { timeout 30 xdotool mousemove --window "$ATTENTE_FENETRE" "$1" "$2" click 1; }
timeout 30 xdotool windowfocus --sync "$ATTENTE_FENETRE"
ligne=0
for r in $rangees; do
    if [ "${BENCH_JOUEUR:-}" = gnome-mastermind ]; then
        y=$((458 - 40 * ligne))
        for i in 0 1 2 3; do
            balle=$(echo "$r" | cut -c$((i + 1)))
            clic $((48 + 32 * (balle - 1) + balle / 4)) 507
            sleep 0.1
            if [ "$i" -lt 3 ]; then clic $((60 + 40 * i)) "$y"; sleep 0.1; fi
        done
        timeout 30 xdotool mousemove --window "$ATTENTE_FENETRE" 180 "$y"
        sleep 0.3
        b=$(processeur)
        timeout 30 xdotool click 1
        sleep "$pause"
    else
        a=$(processeur)
        timeout 30 xdotool key --delay 40 $(echo "$r" | sed 's/./& /g')
        sleep 0.3
        b=$(processeur)
        echo "rangee_cpu_us=$((b - a))"
        timeout 30 xdotool key Return
        # Enter and what it redraws at once, before the first key peg falls
        # (1.2 s later); the rest of the check is the key pegs and its end.
        sleep 0.6
        e=$(processeur)
        echo "verification_entree_cpu_us=$((e - b))"
        sleep "$reste"
    fi
    c=$(processeur)
    echo "verification_cpu_us=$((c - b))"
    ligne=$((ligne + 1))
done
# The memory map at the end, for a look at where the memory went.
if [ -n "${BENCH_SMAPS:-}" ]; then cat "/proc/$ATTENTE_PID/smaps" >"$BENCH_SMAPS"; fi
