#!/bin/sh
# Output module of the speech test: appends "seconds since boot<TAB>text" (on one line) to the
# journal, then takes as long as espeak-ng would take to say it at a brisk rate, so that the
# screen reader's interruptions cut it as they cut real speech.
#   dire.sh TEXT JOURNAL
read -r depuis _ < /proc/uptime
printf '%s\t%s\n' "$depuis" "$(printf '%s' "$1" | tr '\n' ' ')" >> "$2"
# Beside the journal, in the test's own folder: speech cut before the rm leaves nothing behind.
wav=$(mktemp --tmpdir="$(dirname "$2")" --suffix=.wav)
espeak-ng -v fr -s 260 -w "$wav" -- "$1" 2>/dev/null
duree=$(soxi -D "$wav" 2>/dev/null || echo 0)
rm -f "$wav"
sleep "$duree"
