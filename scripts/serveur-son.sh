#!/usr/bin/env bash
# A private sound server for a test that is not a shell script (the
# end-to-end suite, the speech test): ServeurSonPrive of scripts/essais.sh in
# FOLDER, then the variables that lead a client to it written to FOLDER/son.env
# (NAME=VALUE lines, SERVEUR_SON naming the server), written last, once the
# server answers. Runs until it is ended (SIGTERM), and ends the server then.
#   serveur-son.sh FOLDER [natif]
set -euo pipefail
# shellcheck source=essais.sh
. "$(dirname "$0")/essais.sh"
trap FinirGardes EXIT
trap 'exit 0' TERM INT
ServeurSonPrive "$1" "${2:-}" || exit 1
{
    echo "SERVEUR_SON=$serveurSon"
    [ -z "${PULSE_SERVER:-}" ] || echo "PULSE_SERVER=$PULSE_SERVER"
    [ -z "${PIPEWIRE_REMOTE:-}" ] || echo "PIPEWIRE_REMOTE=$PIPEWIRE_REMOTE"
} >"$1/son.env.part"
mv "$1/son.env.part" "$1/son.env"
# Woken by the signal at once: sleep runs in the background and is waited for.
sleep infinity &
Garder $!
wait $! || true
