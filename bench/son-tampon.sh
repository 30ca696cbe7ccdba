#!/usr/bin/env bash
# The sound device's buffer, measured: for each build of the game given
# (folders holding Chromacode and Medias, one per buffer size) and a bare SDL2
# program, on a private PipeWire (through pipewire-pulse) and a private
# PulseAudio: the delay from a press to its first audible sample (device
# closed and open, interleaved rounds, medians), and under PipeWire the
# graph's quantum and the game stream's errors (xruns) while cues play, idle
# and with every core busy (CHARGE="command" run niced beside it).
#   bench/son-tampon.sh BUILD-DIR GAME-FOLDER...
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "$1")
shift
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils Xvfb xdotool tmux pactl
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus
mkdir -m 700 "$travail/run"
tours=${TOURS:-3}
appuis=${APPUIS:-3}

# The quantum and errors of pw-top while a game plays cues: QUANT of the sink
# "nul", ERR of the game's stream, read once the cues have gone on for 3 s.
quantum() { # GAME-FOLDER
    local jeu=$1/Chromacode partie fenetre i ecran
    env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" "$jeu" >/dev/null 2>&1 &
    partie=$!
    Garder "$partie"
    fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "no board window"
    Plateau "$fenetre"
    tmux -L "sontampon$$" new-session -d -x 200 -y 40 "env ${envPipewire[*]} pw-top"
    sleep 1
    for i in $(seq 30); do Cliquer 121 470 2; sleep 0.1; done
    ecran=$(tmux -L "sontampon$$" capture-pane -p)
    tmux -L "sontampon$$" kill-server
    Finir "$partie"
    echo "$ecran" >>"$travail/pw-top.txt"
    echo "$ecran" | awk '$NF == "nul" && $1 == "R" { q = $3 } /Chromacode|Sons du jeu/ { e = $9 }
        END { printf "quantum=%s xruns=%s\n", q == "" ? "-" : q, e == "" ? "-" : e }'
}

mediane() { sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for serveur in pipewire pulseaudio; do
    CHROMACODE_SERVEUR_SON=$serveur ServeurSonPrive "$travail/$serveur" || Echec "no $serveur"
    rm -f "$travail"/latence.*
    for t in $(seq "$tours"); do
        i=0
        for jeu in "$@" nu; do
            i=$((i + 1))
            if [ "$jeu" = nu ]; then
                "$build/bench/latence-son" -n "$appuis" -x 100 -B 100 -b 1 -- "$build/bench/son-nu" "$build/jeu/Medias/TuutTuut.wav" \
                    >>"$travail/latence.nu" 2>/dev/null || true
            else
                env -u SDL_AUDIODRIVER XDG_RUNTIME_DIR="$travail/run" "$build/bench/latence-son" -n "$appuis" -x 121 -B 57 -b 2 \
                    -- "$jeu/Chromacode" >>"$travail/latence.$i" 2>/dev/null || true
            fi
        done
    done
    i=0
    for jeu in "$@" nu; do
        i=$((i + 1))
        f=$travail/latence.$i
        [ "$jeu" = nu ] && f=$travail/latence.nu
        ferme=$(sed -n 's/^ferme_ms=//p' "$f" | mediane)
        ouvert=$(sed -n 's/^ouvert_ms=//p' "$f" | mediane)
        n=$(grep -c _ms= "$f" || true)
        q=""
        if [ "$serveur" = pipewire ] && [ "$jeu" != nu ]; then
            q=$(quantum "$jeu")
            if [ -n "${CHARGE:-}" ]; then
                setsid nice -n 19 bash -c "$CHARGE" >/dev/null 2>&1 &
                charge=$!
                sleep 5
                q="$q; loaded: $(quantum "$jeu")"
                kill -- -"$charge" 2>/dev/null || true
                wait "$charge" 2>/dev/null || true
            fi
        fi
        echo "$serveur $(basename "$jeu"): press to sound closed ${ferme} ms, open ${ouvert} ms ($n presses) $q"
    done
    FinirServeurSon
done
