#!/usr/bin/env bash
# The real program's command line and its start with no display to open:
# --help and --version answer without one, an unknown argument is refused,
# and a missing or dead X11 or Wayland display ends it with one French line.
#   commande.sh <Chromacode executable>
set -euo pipefail
programme=$1
version=${CHROMACODE_VERSION:?}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
chmod 700 "$travail"

# A display number that no X server holds: no lock, no socket, no abstract socket.
n=4711
while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; do
    n=$((n + 1))
done
sans="-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR=$travail"
affichage="Chromacode : aucun affichage graphique n'a pu être ouvert"

# name | env arguments | program arguments | exit | stdout matches (extended regex) | stderr: its one line begins with
cas=(
    "--help, no display|$sans|--help|0|^Utilisation : chromacode .*--version.*X11 ou Wayland|"
    "-h after other arguments|$sans|-x -h --version|0|^Utilisation : chromacode |"
    "--version, no display|$sans|--version|0|^Chromacode ${version//./\\.}\$|"
    "no DISPLAY, no WAYLAND_DISPLAY|$sans||1||$affichage (DISPLAY non défini, WAYLAND_DISPLAY non défini)"
    "DISPLAY where no X server is|$sans DISPLAY=:$n||1||$affichage (DISPLAY=:$n, "
    "Wayland asked, no compositor|$sans QT_QPA_PLATFORM=wayland||1||$affichage (QT_QPA_PLATFORM=wayland, "
    "Wayland session, dead WAYLAND_DISPLAY|$sans XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=mort||1||$affichage"
    "unknown option|$sans QT_QPA_PLATFORM=offscreen|--inconnue|2||Chromacode : argument inconnu « --inconnue »"
    "Qt's own option taken, a word left|$sans|-platform offscreen mot|2||Chromacode : argument inconnu « mot »"
    "unknown option, no display|$sans|--bogus|2||Chromacode : argument inconnu « --bogus »"
    "Qt's option and its value, a word left, no display|$sans|-display :$n mot|2||Chromacode : argument inconnu « mot »"
    "Qt's options only, no display|$sans|-display :$n -reverse --style=Fusion|1||$affichage (DISPLAY non défini, "
)
echecs=0
for ligne in "${cas[@]}"; do
    IFS='|' read -r nom environnement arguments attendu sortieAttendue erreurAttendue <<<"$ligne"
    code=0
    # shellcheck disable=SC2086 # both lists are words
    timeout -k 5 60 env $environnement "$programme" $arguments >"$travail/sortie" 2>"$travail/erreur" || code=$?
    sortie=$(cat "$travail/sortie")
    erreur=$(cat "$travail/erreur")
    bon=1
    [ "$code" = "$attendu" ] || bon=0
    if [ -n "$sortieAttendue" ]; then [[ "$sortie" =~ $sortieAttendue ]] || bon=0; else [ -z "$sortie" ] || bon=0; fi
    if [ -n "$erreurAttendue" ]; then
        [[ "$erreur" == "$erreurAttendue"* ]] && [ "$(wc -l <"$travail/erreur")" = 1 ] || bon=0
        [ "$attendu" != 1 ] || [[ "$erreur" == *"; le jeu demande une session graphique X11 ou Wayland." ]] || bon=0
    else
        [ -z "$erreur" ] || bon=0
    fi
    if [ $bon = 1 ]; then
        echo "PASS   $nom: exit $code"
    else
        echo "FAIL   $nom: exit $code (expected $attendu)"
        echo "       stdout: ${sortie:-nothing}"
        echo "       stderr: ${erreur:-nothing}"
        echecs=$((echecs + 1))
    fi
done
exit $((echecs > 0))
