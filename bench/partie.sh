#!/bin/sh
# A whole game at the keyboard, for attente-fenetre -j: ten rows of four
# different colours, each checked with Enter and left to end (the key pegs
# fall for up to 3 s), the same rows in every run. The window is
# $ATTENTE_FENETRE; a program that ignores the keys gets the same presses.
# Prints the processor time of each row's four keys and of each check (Enter
# and the 3.2 s after it), all threads alive, from their schedstat.
set -eu
rangees="1234 5612 3456 2143 6521 4365 1352 2461 5134 6243"
processeur() { cat /proc/"$ATTENTE_PID"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s / 1000 }'; }
timeout 30 xdotool windowfocus --sync "$ATTENTE_FENETRE"
for r in $rangees; do
    a=$(processeur)
    timeout 30 xdotool key --delay 40 $(echo "$r" | sed 's/./& /g')
    sleep 0.3
    b=$(processeur)
    timeout 30 xdotool key Return
    sleep "${BENCH_PAUSE_VERIFICATION:-3.2}"
    c=$(processeur)
    echo "rangee_cpu_us=$((b - a))"
    echo "verification_cpu_us=$((c - b))"
done
# The memory map at the end, for a look at where the memory went.
if [ -n "${BENCH_SMAPS:-}" ]; then cat "/proc/$ATTENTE_PID/smaps" >"$BENCH_SMAPS"; fi
