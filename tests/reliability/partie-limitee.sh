# Sourced by the scripts that play a whole game under process limits.
#   ServeursPrives FOLDER [son]    a private X server, and with "son" a private
#                                  PulseAudio with a null sink; exports what the game needs
#   PartieLimitee PROGRAM 'LIMITS' [fermee]
#       runs PROGRAM after the shell commands LIMITS (ulimit ...), with its
#       standard output and error on a pipe already closed when "fermee",
#       and plays a whole session: places a peg, presses "Valider", waits for
#       the check, presses Ctrl+N, F1 (the rules, paged down by their scroll
#       bar), Shift+F1 (About), clicks the web link (BROWSER is a no-op that
#       notes it ran), then Ctrl+Q. With SONDE naming tests/reliability/sonde,
#       the board window must answer its pings after every step. Sets:
#         issue    joue (every step, ended with 0 after Ctrl+Q), sortie (ended
#                  before the window showed), morte (ended while playing),
#                  figee (stopped answering, or still there 30 s after Ctrl+Q),
#                  rate (a step did not happen: no rules window)
#         etapes   the steps done, the last one first
#         lien     oui when the no-op browser ran
#         pointe   the most address space the game had mapped (VmPeak, MiB)
#         code     its exit status (or empty when it froze)
#         boite    oui when an error box was open after the new game
#         son      oui when it was a client of the sound server while it played
#         pic      the most descriptors it held open at once (sampled)
#         erreur   the first line of what it wrote on standard error
#         duree    seconds from the start to its end (or to the freeze)
# shellcheck shell=bash

# shellcheck source=../../scripts/essais.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/essais.sh"

ArreterServeursPrives() { FinirGardes; }

ServeursPrives() {
    local dossier=$1
    XvfbPrive "$dossier" || return 1
    export QT_QPA_PLATFORM=xcb
    SansBus
    if [ "${2:-}" = son ]; then
        ServeurSonPrive "$dossier" || return 1
        export XDG_RUNTIME_DIR=$dossier/run SDL_AUDIODRIVER=pulseaudio
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
        return 0
    fi
    export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$dossier/run
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# The highest number of open descriptors of process $1 seen until it ends
# or the file $2 appears; written to $3.
SuivreDescripteurs() {
    local pid=$1 fin=$2 sortie=$3 n haut=0
    while kill -0 "$pid" 2>/dev/null && [ ! -e "$fin" ]; do
        n=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
        [ "$n" -gt "$haut" ] && haut=$n
        echo "$haut" >"$sortie"
        sleep 0.005
    done
}

# Whether the game is a client of the sound server now.
ecouter() {
    if [ -n "${PULSE_SERVER:-}" ] && [[ "$(timeout 10 pactl list clients 2>/dev/null)" == *"application.process.id = \"$jeu\""* ]]; then
        son=oui
    fi
}

# Whether the board window answers its pings for a second (always, without
# SONDE); notes a freeze in $figee.
repondre() {
    [ -n "${SONDE:-}" ] || return 0
    kill -0 "$jeu" 2>/dev/null || return 1
    "$SONDE" "$fenetre" 1000 5000 >/dev/null 2>&1 && return 0
    kill -0 "$jeu" 2>/dev/null && figee=oui
    return 1
}

PartieLimitee() {
    local programme=$1 limites=$2 mode=${3:-} t
    t=$(mktemp -d)
    issue="" code="" son=non pic=0 erreur="" duree="" boite="" etapes="" lien=non pointe="" figee=""
    # The browser the link opener finds: notes that it ran, opens nothing.
    printf '#!/bin/sh\n: >"%s/navigateur"\n' "$t" >"$t/navigateur.sh"
    chmod +x "$t/navigateur.sh"
    local debut=$SECONDS
    local lanceur='eval "$3"; BROWSER=$2/navigateur.sh "$1" 2>"$2/stderr" & echo $! >"$2/pid"; wait $!; echo $? >"$2/code"'
    if [ "$mode" = fermee ]; then
        # The reader is gone before the game writes anything: as "| true".
        local lanceur='eval "$3"; BROWSER=$2/navigateur.sh "$1" 2>&1 & echo $! >"$2/pid"; wait $!; echo $? >"$2/code"'
        bash -c "$lanceur" _ "$programme" "$t" "$limites" | true &
    else
        bash -c "$lanceur" _ "$programme" "$t" "$limites" </dev/null >/dev/null 2>&1 &
    fi
    local lanceurPid=$!
    Attendre 30 test -s "$t/pid" || true
    local jeu
    jeu=$(cat "$t/pid")
    SuivreDescripteurs "$jeu" "$t/fin" "$t/pic" &
    local suivi=$!

    local fenetre=""
    trouvee() {
        [ -s "$t/code" ] && return 0
        fenetre=$(xdotool search --pid "$jeu" --name '^Chromacode - Version' 2>/dev/null | head -1 || true)
        [ -n "$fenetre" ] && xwininfo -id "$fenetre" 2>/dev/null | grep -q IsViewable && return 0
        fenetre=""
        return 1
    }
    Attendre 30 trouvee || true
    if [ -z "$fenetre" ] && [ ! -s "$t/code" ]; then
        issue=figee     # neither a window nor an end in 30 s
    elif [ -z "$fenetre" ]; then
        issue=sortie
    else
        Plateau "$fenetre"
        # Every look at the board also asks whether the game plays sound;
        # a game that has ended stops the waits.
        fini() { ecouter; [ -s "$t/code" ]; }
        local compteur
        compteur=$(Zones "$ZoneCompteur" 2>/dev/null) || true
        ecouter
        Couleur 2 2>/dev/null || true                  # red in the palette
        Cliquer 121 470 2>/dev/null || true            # first hole of the first row
        Cliquer 349 508 2>/dev/null || true            # Valider
        # The check plays its cues over a second or two, then the counter moves.
        Attendre 30 eval 'fini || [ "$(Zones "$ZoneCompteur" 2>/dev/null)" != "$compteur" ]' || true
        Touche ctrl+n 2>/dev/null || true
        # A new game: the counter back at its start, or an error box (its
        # caption is the program's bare title).
        boite=""
        nouvelle() {
            fini && return 0
            boite=$(xdotool search --pid "$jeu" --name '^Chromacode$' 2>/dev/null | while read -r w; do
                if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Chromacode ] \
                    && xwininfo -id "$w" 2>/dev/null | grep -q IsViewable; then echo oui; fi; done | head -1 || true)
            [ -n "$boite" ] || [ "$(Zones "$ZoneCompteur" 2>/dev/null)" = "$compteur" ]
        }
        Attendre 30 nouvelle || true
        etapes=nouvelle
        [ "$boite" = oui ] && etapes="boite $etapes"
        if [ "$boite" != oui ] && repondre; then
            etapes="F1 $etapes"
            Touche F1 2>/dev/null || true
            infos=""
            autre() {
                fini && return 0
                infos=$(xdotool search --onlyvisible --pid "$jeu" --name '^Chromacode - Version' 2>/dev/null \
                    | grep -vx "$fenetre" | head -1 || true)
                [ -n "$infos" ]
            }
            Attendre 30 autre || true
            if [ -n "$infos" ]; then
                # The rules paged down twice through their scroll bar.
                xdotool mousemove --window "$infos" 300 150 click 1 sleep 0.2 click 1 2>/dev/null || true
                if repondre; then
                    etapes="maj+F1 $etapes"
                    Touche shift+F1 2>/dev/null || true
                    if repondre; then
                        etapes="lien $etapes"
                        xdotool mousemove --window "$infos" 30 230 click 1 2>/dev/null || true
                        Attendre 5 eval 'fini || [ -e "$t/navigateur" ]' || true
                        [ -e "$t/navigateur" ] && lien=oui
                        repondre && etapes="quitter $etapes"
                    fi
                fi
            fi
        fi
        pointe=$(awk '/^VmPeak:/ {printf "%d", $2 / 1024}' "/proc/$jeu/status" 2>/dev/null || true)
        if [ -n "${CAPTURE:-}" ]; then import -window root "$CAPTURE" 2>/dev/null || true; fi
        # Through the X server's input, as a player's key: a key sent to the
        # window alone can reach the next game on the same server.
        Touche ctrl+q 2>/dev/null || true
        if Attendre 30 test -s "$t/code"; then
            code=$(cat "$t/code")
            [ "$code" = 0 ] && issue=joue || issue=morte
            [ "$issue" = joue ] && [[ "$etapes" != quitter* ]] && issue=rate
        else
            issue=figee
        fi
        [ "$figee" = oui ] && issue=figee
    fi
    [ -s "$t/code" ] && code=$(cat "$t/code")
    duree=$((SECONDS - debut))
    touch "$t/fin"
    # A game that froze, or whose start was too slow to be seen, ends here.
    if [ "$issue" = figee ] || Vivant "$lanceurPid"; then
        jeu=$(cat "$t/pid" 2>/dev/null) || true
        [ -z "$jeu" ] || kill -9 "$jeu" 2>/dev/null || true
    fi
    wait "$suivi" 2>/dev/null || true
    wait "$lanceurPid" 2>/dev/null || true
    [ -s "$t/pic" ] && pic=$(cat "$t/pic")
    [ -s "$t/stderr" ] && erreur=$(grep -v '^ALSA\|^QStandardPaths\|^$' "$t/stderr" | head -1)
    rm -rf "$t"
}
