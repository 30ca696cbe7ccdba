#!/usr/bin/env bash
# With its sound server frozen (SIGSTOP), the game goes on answering and ends
# as soon as it is asked to: the server stopped before the game starts, while
# the game is quiet with its device open, and during a sound. Each time the
# window must answer F1 (the rules window shows) and Ctrl+Q must end the
# process, exit code 0, well before the server resumes.
#   serveur-fige.sh GAME
set -euo pipefail
jeu=$1

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in Xvfb xdotool pulseaudio pactl; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done

travail=$(mktemp -d)
xvfb="" pulse="" partie=""
nettoyer() {
    [ -z "$pulse" ] || kill -CONT "$pulse" 2>/dev/null || true
    for p in "$partie" "$pulse" "$xvfb"; do [ -z "$p" ] || kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

. "$(dirname "$0")/../../scripts/xvfb-prive.sh"
. "$(dirname "$0")/../../scripts/pulse-prive.sh"
XvfbPrive "$travail" || echec "no X server"
PulsePrive "$travail" || echec "no private PulseAudio"
mkdir -m 700 "$travail/run"

maintenant_ms() { echo $(( $(date +%s%N) / 1000000 )); }

demarrer() {
    env -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
        PULSE_CLIENTCONFIG=/dev/null "$jeu" >"$travail/jeu.log" 2>&1 &
    partie=$!
    fenetre=""
    for _ in $(seq 200); do
        fenetre=$(xdotool search --onlyvisible --name '^Chromacode - Version' 2>/dev/null | head -n 1) || true
        [ -n "$fenetre" ] && break
        sleep 0.1
    done
    [ -n "$fenetre" ] || echec "$1: no board window: $(cat "$travail/jeu.log")"
    xdotool windowfocus --sync "$fenetre"
}

# F1 shows the rules window (named like the board) within 5 s.
fenetres() { xdotool search --onlyvisible --name '^Chromacode - Version' 2>/dev/null | wc -l; }
repond() {
    local debut avant
    avant=$(fenetres)
    debut=$(maintenant_ms)
    xdotool windowfocus --sync "$fenetre" key F1
    for _ in $(seq 50); do
        [ "$(fenetres)" -gt "$avant" ] && break
        sleep 0.1
    done
    [ "$(fenetres)" -gt "$avant" ] || echec "$1: the window no longer answers"
    echo "$1: F1 answered in $(( $(maintenant_ms) - debut )) ms"
}

# Ctrl+Q ends the process within 5 s with exit code 0.
quitter() {
    local debut code=0
    debut=$(maintenant_ms)
    xdotool windowfocus --sync "$fenetre" key ctrl+q
    for _ in $(seq 50); do kill -0 "$partie" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$partie" 2>/dev/null && echec "$1: the process outlives its window"
    wait "$partie" || code=$?
    partie=""
    [ "$code" -eq 0 ] || echec "$1: exit code $code: $(cat "$travail/jeu.log")"
    echo "$1: ended $(( $(maintenant_ms) - debut )) ms after Ctrl+Q"
}

# Stopped before start: the opening waits on the server, the game does not.
kill -STOP "$pulse"
demarrer "stopped before start"
sleep 1
repond "stopped before start"
quitter "stopped before start"
kill -CONT "$pulse"

# Stopped while quiet: the device closes 3 s after the start's cue, into a
# server that does not answer.
demarrer "stopped while quiet"
sleep 1.5
kill -STOP "$pulse"
sleep 4.5
repond "stopped while quiet"
quitter "stopped while quiet"
kill -CONT "$pulse"

# Stopped during a sound: a middle press on the board is refused with a cue.
demarrer "stopped during a sound"
sleep 1.5
menu=$(( $(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p') - 527 ))
xdotool mousemove --window "$fenetre" 121 $(( 470 + menu )) click 2
sleep 0.05
kill -STOP "$pulse"
sleep 0.5
repond "stopped during a sound"
quitter "stopped during a sound"
kill -CONT "$pulse"
echo "the game answers and ends while its sound server is stopped"
