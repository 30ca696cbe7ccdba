#!/usr/bin/env bash
# What the sound costs where it cannot play: each game given (a folder with
# Chromacode and Medias) runs with no sound server and an ALSA with no
# device; a row is composed and checked ten times. Prints, per game and round
# (interleaved): the libraries of sound (and of what they bring) mapped and
# their size, the threads born during the ten rows and checks (strace), and
# the processor time of a check alone (perf's task-clock from the press on
# "Valider" to the end of the check, the median of ten). Then the same with a private sound server for the memory of a
# whole game: peak resident memory and the heap's resident size, after the
# start and after ten rows. SANS_SERVEUR=non skips the first part,
# MEMOIRE=non the second.
#   bench/son-sans-serveur.sh GAME-FOLDER...
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils Xvfb xdotool strace perf
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
tours=${TOURS:-3}

demarrer() { # GAME-FOLDER [son]
    local env=(PULSE_SERVER=unix:/nonexistent/native ALSA_CONFIG_PATH="$travail/asound.conf")
    [ "${2:-}" = son ] && env=()
    env -u SDL_AUDIODRIVER -u PIPEWIRE_REMOTE QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" "${env[@]}" \
        "$1/Chromacode" >/dev/null 2>&1 &
    partie=$!
    Garder "$partie"
    fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "no board window"
    Plateau "$fenetre"
    sleep 1
}
# Ten rows of four pegs, each checked; the game may be won before (then a new game).
dixVerifications() {
    local r
    for r in $(seq 0 9); do Rangee "$r" 0 1 2 3; Valider; done
}
bibliotheques() {
    grep -E 'libSDL2|libpulse|libasound|libpipewire|libsndfile|libFLAC|libvorbis|libopus|libogg|libmp3lame|libmpg123|libasyncns|libsystemd|libwayland|libdecor|libsamplerate' \
        "/proc/$partie/maps" | awk '{ print $6 }' | sort -u >"$travail/libs"
    local n taille=0 f
    n=$(wc -l <"$travail/libs")
    while read -r f; do taille=$((taille + $(stat -L -c %s "$f"))); done <"$travail/libs"
    echo "$n libraries, $((taille / 1024)) KiB"
}

for t in $(seq "$tours"); do
    [ "${SANS_SERVEUR:-oui}" = oui ] || break
    for jeu in "$@"; do
        demarrer "$jeu"
        strace -f -qq -e trace=clone,clone3 -o "$travail/clones" -p "$partie" &
        trace=$!
        sleep 0.5
        : >"$travail/cpu"
        for r in $(seq 0 9); do
            Rangee "$r" 0 1 2 3
            perf stat -x, -e task-clock -p "$partie" -o "$travail/perf" &
            mesure=$!
            sleep 0.2
            Valider
            kill -INT "$mesure"; wait "$mesure" 2>/dev/null || true
            awk -F, '/task-clock/ { print $1 }' "$travail/perf" >>"$travail/cpu"
        done
        kill -INT "$trace"; wait "$trace" 2>/dev/null || true
        fils=$(grep -cE '^[0-9]+ +clone' "$travail/clones" || true)
        cpu=$(sort -g "$travail/cpu" | awk '{ v[NR] = $1 } END { printf "%.2f (%.2f to %.2f)", (v[5] + v[6]) / 2, v[1], v[NR] }')
        echo "round $t $(basename "$jeu"): no server: $(bibliotheques) [$(xargs -n1 basename <"$travail/libs" | tr '\n' ' ')]; $fils threads born in 10 rows and checks; ${cpu} ms CPU per check"
        Finir "$partie"
    done
done

[ "${MEMOIRE:-oui}" = oui ] || exit 0
ServeurSonPrive "$travail/son" || Echec "no private sound server"
for t in $(seq "$tours"); do
    for jeu in "$@"; do
        demarrer "$jeu" son
        sleep 2
        debut=$(awk '/^VmHWM/ { print $2 }' "/proc/$partie/status")
        tas=$(awk '/\[heap\]/ { h = 1; next } h && /^Rss:/ { print $2; exit }' "/proc/$partie/smaps")
        dixVerifications
        sleep 1
        fin=$(awk '/^VmHWM/ { print $2 }' "/proc/$partie/status")
        tas2=$(awk '/\[heap\]/ { h = 1; next } h && /^Rss:/ { print $2; exit }' "/proc/$partie/smaps")
        rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$partie/status")
        sleep 4 # the device closes 3 s after the last cue
        rss2=$(awk '/^VmRSS/ { print $2 }' "/proc/$partie/status")
        tas3=$(awk '/\[heap\]/ { h = 1; next } h && /^Rss:/ { print $2; exit }' "/proc/$partie/smaps")
        echo "round $t $(basename "$(dirname "$jeu")")/$(basename "$jeu") with $serveurSon: peak resident $debut -> $fin KiB; heap resident $tas -> $tas2 KiB (+$((tas2 - tas))); resident $rss KiB, 4 s later (device closed) $rss2 KiB, heap $tas3 KiB"
        Finir "$partie"
    done
done
