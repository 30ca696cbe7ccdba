#!/bin/sh
# A whole game at the keyboard, for attente-fenetre -j: ten rows of four
# different colours, each checked with Enter and left to end (the key pegs
# fall for up to 3 s), the same rows in every run. The window is
# $ATTENTE_FENETRE; a program that ignores the keys gets the same presses.
set -eu
rangees="1234 5612 3456 2143 6521 4365 1352 2461 5134 6243"
timeout 30 xdotool windowfocus --sync "$ATTENTE_FENETRE"
for r in $rangees; do
    timeout 30 xdotool key --delay 40 $(echo "$r" | sed 's/./& /g') Return
    sleep "${BENCH_PAUSE_VERIFICATION:-3.2}"
done
# The memory map at the end, for a look at where the memory went.
if [ -n "${BENCH_SMAPS:-}" ]; then cat "/proc/$ATTENTE_PID/smaps" >"$BENCH_SMAPS"; fi
