#!/usr/bin/env bash
# Plays a whole game (a peg, a check, a new game, Ctrl+Q) on a private X
# server under each limit of address space, open descriptors and stack, with
# and without a sound server, and prints what the game did: a table to read,
# and the most descriptors it held open at once, which gives the thresholds
# of app/limites.h. Rerun it when the sound player changes.
#   bench/limites.sh <build folder> [v|n|s ...]   (default: all three)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
programme=$(cd "${1:?build folder}" && pwd)/jeu/Chromacode
shift
sortes=("${@:-v n s}")
# shellcheck source=../tests/fiabilite/partie-limitee.sh
source "$racine/tests/fiabilite/partie-limitee.sh"
for outil in Xvfb xdotool xwininfo pulseaudio pactl; do
    command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 1; }
done

travail=$(mktemp -d)
trap 'ArreterServeursPrives; rm -rf "$travail"' EXIT

valeurs() {
    case $1 in
        v) echo 102400 153600 204800 256000 307200 358400 409600 460800 512000 614400 819200 unlimited ;;
        n) echo 6 8 10 12 14 16 18 20 22 24 26 28 30 32 36 40 48 64 1024 ;;
        s) echo 64 80 96 112 128 256 512 1024 8192 ;;
    esac
}
nom() { case $1 in v) echo "address space (KiB)" ;; n) echo "descriptors" ;; s) echo "stack (KiB)" ;; esac; }

# server: a sound server runs; heard: the game was its client during the check;
# fds: most descriptors open at once; s: seconds to the end.
printf '%-22s %-10s %-6s | %-7s %-5s %-5s %-4s %-4s %s\n' limit value server outcome code heard fds s "first line on stderr"
for avecSon in non oui; do
    mkdir -p "$travail/$avecSon"
    if [ $avecSon = oui ]; then ServeursPrives "$travail/$avecSon" son; else ServeursPrives "$travail/$avecSon"; fi
    for sorte in ${sortes[*]}; do
        for valeur in $(valeurs "$sorte"); do
            PartieLimitee "$programme" "ulimit -$sorte $valeur"
            printf '%-22s %-10s %-6s | %-7s %-5s %-5s %-4s %-4s %s\n' "$(nom "$sorte")" "$valeur" "$avecSon" \
                "$issue" "${code:--}" "$son" "$pic" "$duree" "${erreur:0:70}"
        done
    done
    # Qt warns when it has no runtime folder: something to write on the closed pipe.
    PartieLimitee "$programme" "unset XDG_RUNTIME_DIR" fermee
    printf '%-22s %-10s %-6s | %-7s %-5s %-5s %-4s %-4s %s\n' "closed stdout+stderr" "-" "$avecSon" \
        "$issue" "${code:--}" "$son" "$pic" "$duree" ""
    ArreterServeursPrives
    unset PULSE_SERVER
done
