#!/usr/bin/env bash
# The real program under tight limits on a private X server and sound server:
# each case plays a whole session (a peg, a check, a new game, the rules and
# About windows, the web link, Ctrl+Q) and must end as its row says, never
# abort, die or freeze; with SONDE set, the window must answer after each step.
#   limites.sh <Chromacode executable>
set -euo pipefail
programme=$1
for outil in Xvfb xdotool xwininfo pactl; do
    command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 77; }
done
# shellcheck source=partie-limitee.sh
source "$(dirname "$0")/partie-limitee.sh"
travail=$(mktemp -d)
trap 'ArreterServeursPrives; rm -rf "$travail"' EXIT
ServeursPrives "$travail" son

# (Qt's warning about XDG_RUNTIME_DIR comes with a folder runtime-<user>, made
# in $TMPDIR: the game's scratch folder, $2.)
# name | shell commands before the game | how its output ends | outcome | exit code | sound (empty: either) | stderr begins with
cas=(
    "address space 100 MB|ulimit -v 102400||sortie|1||Chromacode : mémoire adressable trop petite"
    "address space 170 MB|ulimit -v 174080||sortie|1||Chromacode : mémoire adressable trop petite"
    "address space 180 MB, sound off|ulimit -v 184320||joue|0|non|"
    "address space 350 MB, sound off|ulimit -v 358400||joue|0|non|"
    "address space 1 GiB, sound on|ulimit -v 1048576||joue|0|oui|"
    "stdout and stderr closed, Qt warns|unset XDG_RUNTIME_DIR; export TMPDIR=\$2|fermee|joue|0||"
    "stack 64 KiB|ulimit -s 64||sortie|1||Chromacode : pile trop petite"
    "stack 128 KiB|ulimit -s 128||joue|0|oui|"
    "descriptors 10|ulimit -n 10||sortie|1||Chromacode : trop peu de fichiers"
    "descriptors 20, sound off|ulimit -n 20||joue|0|non|"
    "descriptors 40, sound on|ulimit -n 40||joue|0|oui|"
)
echecs=0
for ligne in "${cas[@]}"; do
    IFS='|' read -r nom limites mode attendu codeAttendu sonAttendu debut <<<"$ligne"
    PartieLimitee "$programme" "$limites" "$mode"
    bon=1
    [ "$issue" = "$attendu" ] && [ "$code" = "$codeAttendu" ] || bon=0
    [ -z "$sonAttendu" ] || [ "$son" = "$sonAttendu" ] || bon=0
    [ -z "$debut" ] || [[ "$erreur" == "$debut"* ]] || bon=0
    [ "$boite" != oui ] || bon=0
    if [ $bon = 1 ]; then
        echo "PASS   $nom: $issue, exit $code, sound $son, at most $pic descriptors, ${pointe:-?} MiB mapped"
    else
        echo "FAIL   $nom: $issue (expected $attendu), exit ${code:-none} (expected $codeAttendu)," \
             "sound $son, error box: ${boite:-non}, steps: ${etapes:-none}, stderr: ${erreur:-nothing}"
        echecs=$((echecs + 1))
    fi
done
exit $((echecs > 0))
