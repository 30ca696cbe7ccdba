#!/usr/bin/env bash
# A whole game (ten rows, lost) recorded on each Linux sound stack, private:
# PipeWire without pipewire-pulse, PipeWire with it, PulseAudio, and none;
# each cue heard matched to its file (bench/correlation-partie.py), the
# game's connections to the server (pactl list clients) and SDL's driver
# mapped. With no stack: silent, and nothing printed.
#   bench/son-piles.sh GAME-FOLDER [STACK...]   (pipewire-natif pipewire pulseaudio aucune)
# GARDER=PREFIX keeps each recording as PREFIX-STACK.raw.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
jeu=$(realpath "$1")
shift
piles=("$@")
[ ${#piles[@]} -gt 0 ] || piles=(pipewire-natif pipewire pulseaudio aucune)
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils Xvfb xdotool /usr/bin/python3
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus
mkdir -m 700 "$travail/run"
: >"$travail/asound.conf"
for pile in "${piles[@]}"; do
    d=$travail/$pile
    mkdir -p "$d"
    unset PULSE_SERVER PIPEWIRE_REMOTE
    case $pile in
        pipewire-natif) CHROMACODE_SERVEUR_SON=pipewire ServeurSonPrive "$d" natif ;;
        pipewire | pulseaudio) CHROMACODE_SERVEUR_SON=$pile ServeurSonPrive "$d" ;;
        aucune) serveurSon=aucun ;;
    esac
    [ "$pile" = aucune ] || { Enregistrer "$d/son.raw"; Attendre 30 test -s "$d/son.raw"; }
    env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" ALSA_CONFIG_PATH="$travail/asound.conf" \
        ${PULSE_SERVER:+PULSE_SERVER=$PULSE_SERVER} ${PIPEWIRE_REMOTE:+PIPEWIRE_REMOTE=$PIPEWIRE_REMOTE} \
        "$jeu/Chromacode" >"$d/jeu.log" 2>&1 &
    partie=$!
    Garder "$partie"
    fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "no board window"
    Plateau "$fenetre"
    sleep 1
    for r in $(seq 0 9); do Rangee "$r" 0 1 2 3; Valider; done
    sleep 3
    clients=-
    [ -z "${PULSE_SERVER:-}" ] || clients=$(pactl list clients | grep -c 'application.process.binary = "Chromacode"' || true)
    pilote=$(grep -oE 'libSDL2|libpulse\.so|libpipewire-0\.3\.so|libasound\.so' "/proc/$partie/maps" | sort -u | tr '\n' ' ' || true)
    Touche ctrl+q
    AttendreFin "$partie" || Echec "$pile: the game did not end"
    if [ "$pile" = aucune ]; then
        echo "$pile: exit $code, printed $(wc -c <"$d/jeu.log") bytes, libraries: ${pilote:-none}"
    else
        Finir "$enregistrement"
        [ -z "${GARDER:-}" ] || cp "$d/son.raw" "$GARDER-$pile.raw"
        echo "$pile: $(/usr/bin/python3 "$racine/bench/correlation-partie.py" "$d/son.raw" "$jeu/Medias"); game's clients of the pulse protocol: $clients; exit $code"
        FinirServeurSon
    fi
done
