#!/usr/bin/env bash
# Plays a whole session (a peg, a check, a new game, F1, Shift+F1, the web
# link with a browser that opens nothing, Ctrl+Q) on a private X server under
# each limit of address space, open descriptors and stack, with and without a
# sound server, and prints what the game did: a table to read, the most
# descriptors it held open at once and the most address space it mapped,
# which give the thresholds of app/limites.h. Rerun it when the sound player
# changes. Limits run side by side, each batch on servers of its own.
#   bench/limites.sh <build folder> [v|n|s|V ...]   (default: v n s)
#   V: address space from 100 MB to 800 MB in 10 MB steps, then 900 MB, 1 GB
#   and none. JOBS (default 6) sets how many batches run at once.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=$(cd "${1:?build folder}" && pwd)
programme=$construction/jeu/Chromacode
shift
sortes=("${@:-v n s}")
# shellcheck source=../tests/reliability/partie-limitee.sh
source "$racine/tests/reliability/partie-limitee.sh"
for outil in Xvfb xdotool xwininfo pulseaudio pactl; do
    command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 1; }
done
# The window must answer its pings after every step.
[ -x "$construction/tests/reliability/sonde" ] && export SONDE=$construction/tests/reliability/sonde
[ -n "${SONDE:-}" ] || echo "no tests/reliability/sonde in the build: freezes are seen at Ctrl+Q only"
lots=${JOBS:-6}

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

valeurs() {
    case $1 in
        v) echo 102400 153600 204800 256000 307200 358400 409600 460800 512000 614400 819200 unlimited ;;
        V) seq 102400 10240 819200; echo 921600 1048576 unlimited ;;
        n) echo 6 8 10 12 14 16 18 20 22 24 26 28 30 32 36 40 48 64 1024 ;;
        s) echo 64 80 96 112 128 256 512 1024 8192 ;;
    esac
}
nom() { case $1 in v | V) echo "address space (KiB)" ;; n) echo "descriptors" ;; s) echo "stack (KiB)" ;; esac; }
ligne() { printf '%-20s %-10s %-6s | %-7s %-4s %-5s %-4s %-4s %-5s %-3s %-40s %s\n' "$@"; }

# One batch: its own servers, then each "sort value" line of $2 in turn.
lot() {
    local avecSon=$1 liste=$2 sortie=$3 rang sorte valeur
    mkdir -p "$liste.d"
    if [ "$avecSon" = oui ]; then ServeursPrives "$liste.d" son; else ServeursPrives "$liste.d"; fi
    while read -r rang sorte valeur; do
        printf '%s\t' "$rang" >>"$sortie"
        if [ "$sorte" = fermee ]; then
            # Qt warns when it has no runtime folder: something to write on the closed pipe.
            PartieLimitee "$programme" "unset XDG_RUNTIME_DIR" fermee
            ligne "closed stdout+stderr" - "$avecSon" "$issue" "${code:--}" "$son" "$pic" "${pointe:--}" "$lien" \
                "$duree" "$etapes" "" >>"$sortie"
        else
            PartieLimitee "$programme" "ulimit -$sorte $valeur"
            ligne "$(nom "$sorte")" "$valeur" "$avecSon" "$issue" "${code:--}" "$son" "$pic" "${pointe:--}" "$lien" \
                "$duree" "$etapes" "${erreur:0:60}" >>"$sortie"
        fi
    done <"$liste"
    ArreterServeursPrives
}

# server: a sound server runs; heard: the game was its client during the
# session; fds: most descriptors open at once; MiB: most address space mapped
# (VmPeak); link: the browser ran; s: seconds to the end; steps: the last
# step reached first ("quitter" when all were played).
ligne limit value server outcome code heard fds MiB link s steps "first line on stderr"
n=0
for avecSon in non oui; do
    for sorte in ${sortes[*]}; do
        for valeur in $(valeurs "$sorte"); do
            printf '%s %s %s\n' "$n" "${sorte/V/v}" "$valeur" >>"$travail/$avecSon.$((n % lots))"
            n=$((n + 1))
        done
    done
    echo "$n fermee -" >>"$travail/$avecSon.$((n % lots))"
    n=$((n + 1))
done
for liste in "$travail"/non.* "$travail"/oui.*; do
    [ -f "$liste" ] || continue
    avecSon=$(basename "$liste" | cut -d. -f1)
    (trap ArreterServeursPrives EXIT; lot "$avecSon" "$liste" "$liste.table") &
done
wait
# In the order of the limits: without a sound server first, then with one.
cat "$travail"/*.table | sort -n -k1,1 | cut -f2-
