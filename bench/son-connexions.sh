#!/usr/bin/env bash
# How many connections the game opens to its sound server, under each
# private server and each SDL driver: the game started, its start's cue
# played (device open), then its clients counted on the server's side
# (`pactl list clients` and PipeWire's `pw-dump`, by the game's process id),
# with the most address space it mapped and whether the cue was heard. The
# servers: PipeWire with pipewire-pulse, PipeWire alone ("natif"), the tests'
# PulseAudio (shared memory off) and a PulseAudio with shared memory on, as a
# desktop's is (SERVEURS chooses among pipewire natif pulseaudio pulseaudio-shm).
# With LATENCE=BUILD-DIR, then the delay from a press to its sound for each
# driver and the bare SDL2 program (bench/son-nu), on PulseAudio and
# PipeWire (through pipewire-pulse): interleaved rounds, medians.
#   bench/son-connexions.sh GAME [DRIVER...]   (default: "" pulseaudio pipewire alsa; "" = the game's own choice)
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Outils Xvfb xdotool pactl
jeu=$1
shift
pilotes=("${@:-}")
[ $# -gt 0 ] || pilotes=("" pulseaudio pipewire alsa)
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus
mkdir -m 700 "$travail/run"

mesurer() { # LABEL DRIVER
    local env=(-u SDL_AUDIODRIVER) son=$travail/son.raw pa pw debut
    [ -n "$2" ] && env=(SDL_AUDIODRIVER="$2")
    Enregistrer "$son"
    sleep 0.5
    env "${env[@]}" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" PULSE_CLIENTCONFIG=/dev/null \
        "$jeu" >"$travail/jeu.log" 2>&1 &
    partie=$!
    Garder "$partie"
    fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "no board window"
    sleep 1.5
    pa=$( (pactl list clients 2>/dev/null || true) | grep -c "application.process.id = \"$partie\"" || true)
    pw=-
    if [ "$serveurSon" = pipewire ]; then
        pw=$(_pw pw-dump 2>/dev/null | python3 -c '
import json, sys
pid = sys.argv[1]
objets = json.load(sys.stdin)
print(sum(1 for o in objets if o.get("type") == "PipeWire:Interface:Client"
          and str((o.get("info") or {}).get("props", {}).get("application.process.id")) == pid
          and (o.get("info") or {}).get("props", {}).get("client.api") != "pipewire-pulse"))' "$partie")
    fi
    vm=$(awk '/^VmPeak/ { print $2 }' "/proc/$partie/status")
    local entendu=non
    [ -n "$(tr -d '\0' <"$son" | head -c 1)" ] && entendu=oui
    printf '%-28s %-12s %8s %8s %10s %s\n' "$1" "${2:-(game)}" "$pa" "$pw" "$vm" "$entendu"
    Finir "$partie" "$enregistrement"
    rm -f "$son"
}

printf '%-28s %-12s %8s %8s %10s %s\n' server SDL_AUDIODRIVER pulse-cl pw-cl VmPeak-KiB heard
for serveur in ${SERVEURS:-pulseaudio pulseaudio-shm pipewire natif}; do
    case $serveur in
        natif) CHROMACODE_SERVEUR_SON=pipewire ServeurSonPrive "$travail/$serveur" natif || Echec "no server" ;;
        pulseaudio-shm)
            mkdir -p "$travail/$serveur/run/pulse"
            chmod 700 "$travail/$serveur/run"
            XDG_RUNTIME_DIR=$travail/$serveur/run HOME=$travail/$serveur PULSE_CLIENTCONFIG=/dev/null \
                pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit --use-pid-file=no \
                -L "module-null-sink sink_name=nul rate=44100 norewinds=1" \
                -L "module-native-protocol-unix auth-anonymous=1 socket=$travail/$serveur/run/pulse/native" \
                -L module-always-sink >"$travail/$serveur.log" 2>&1 &
            pulse=$!
            Garder "$pulse"
            serveurSon=pulseaudio
            export PULSE_SERVER=unix:$travail/$serveur/run/pulse/native
            Attendre 30 eval 'pactl info >/dev/null 2>&1' || Echec "no PulseAudio with shared memory" ;;
        *) CHROMACODE_SERVEUR_SON=$serveur ServeurSonPrive "$travail/$serveur" || Echec "no server" ;;
    esac
    for p in "${pilotes[@]}"; do
        mesurer "$serveur" "$p"
    done
    FinirServeurSon
    unset PULSE_SERVER PIPEWIRE_REMOTE
done

[ -n "${LATENCE:-}" ] || exit 0
build=$(realpath -m "$LATENCE")
mediane() { sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for serveur in pulseaudio pipewire; do
    CHROMACODE_SERVEUR_SON=$serveur ServeurSonPrive "$travail/l$serveur" || Echec "no $serveur"
    rm -f "$travail"/latence.*
    for t in $(seq "${TOURS:-3}"); do
        for i in "${!pilotes[@]}" nu; do
            if [ "$i" = nu ]; then
                "$build/bench/latence-son" -n 3 -x 100 -B 100 -b 1 -- "$build/bench/son-nu" "$build/jeu/Medias/TuutTuut.wav" \
                    >>"$travail/latence.nu" 2>/dev/null || true
            else
                env=(-u SDL_AUDIODRIVER)
                [ -n "${pilotes[$i]}" ] && env=(SDL_AUDIODRIVER="${pilotes[$i]}")
                env "${env[@]}" XDG_RUNTIME_DIR="$travail/run" "$build/bench/latence-son" -n 3 -x 121 -B 57 -b 2 \
                    -- "$jeu" >>"$travail/latence.$i" 2>/dev/null || true
            fi
        done
    done
    for i in "${!pilotes[@]}" nu; do
        f=$travail/latence.$i
        nom=bare-SDL2
        [ "$i" = nu ] || nom=${pilotes[$i]:-(game)}
        echo "$serveur $nom: press to sound closed $(sed -n 's/^ferme_ms=//p' "$f" | mediane) ms, open $(sed -n 's/^ouvert_ms=//p' "$f" | mediane) ms ($(grep -c _ms= "$f" || true) presses)"
    done
    FinirServeurSon
    unset PULSE_SERVER PIPEWIRE_REMOTE
done
