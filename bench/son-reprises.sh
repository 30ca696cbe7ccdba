#!/usr/bin/env bash
# The sound server killed and started again ten times during one game: each
# time a press while it is away, then presses every 0.2 s from the moment it
# answers again; prints, per cycle, the time from its return to the first
# press heard and how many presses before it were silent.
#   bench/son-reprises.sh GAME-FOLDER   (CHROMACODE_SERVEUR_SON chooses the server)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils Xvfb xdotool pactl /usr/bin/python3
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus
ServeurSonPrive "$travail" || Echec "no private sound server"
mkdir -m 700 "$travail/run"
env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" "$1/Chromacode" >"$travail/jeu.log" 2>&1 &
partie=$!
Garder "$partie"
fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "no board window"
Plateau "$fenetre"
sleep 1.5
for cycle in $(seq 10); do
    kill -KILL "$pulse"
    Finir "$pulse"
    sleep 0.3
    Couleur $((cycle % 6))          # a press while the server is away
    sleep 0.5
    RedemarrerPulse "$travail" || Echec "no server the second time"
    retour=$(MaintenantMs)
    Enregistrer "$travail/r$cycle.raw"
    muets=-1 vu=""
    for essai in $(seq 15); do
        muets=$((muets + 1))
        Couleur $(((cycle + essai) % 6))
        if read -r vu _ < <(/usr/bin/python3 "$racine/tests/sound/entendu.py" "$travail/r$cycle.raw" 44100 1 0 0.2); then
            break
        fi
        vu=""
    done
    Finir "$enregistrement"
    if [ -n "$vu" ]; then
        echo "cycle $cycle: first press heard $((vu - retour)) ms after the server's return, $muets silent before it"
    else
        echo "cycle $cycle: nothing heard in 15 presses"
    fi
    sleep 1
done
