#!/usr/bin/env bash
# With its sound server frozen (SIGSTOP), the game goes on answering and ends
# as soon as it is asked to: the server stopped before the game starts, while
# the game is quiet with its device open, and during a sound. Each time the
# window must answer F1 (the rules window shows) and Ctrl+Q must end the
# process, exit code 0, while the server is still stopped. A press during a
# freeze of 2 s, with the device open and with it closed, is never heard
# once the server resumes: it would come 2 s late.
#   serveur-fige.sh GAME
set -euo pipefail
jeu=$1

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils Xvfb xdotool pactl
Travail
XvfbPrive "$travail" || Echec "no X server"
SansBus
ServeurSonPrive "$travail" || Echec "no private sound server"
mkdir -m 700 "$travail/run"
# What the server plays, recorded throughout.
son=$travail/son.raw
Enregistrer "$son"
Attendre 30 test -s "$son" || Echec "the recording records nothing"


demarrer() {
    env -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
        PULSE_CLIENTCONFIG=/dev/null "$JournalSon" "$jeu" >"$travail/jeu.log" 2>&1 &
    partie=$!
    Garder "$partie"
    fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "$1: no board window: $(cat "$travail/jeu.log")"
    Plateau "$fenetre"
}

# The server, frozen and resumed as a whole: under PipeWire its graph, its
# session manager and pipewire-pulse together, so that the game meets a
# stopped server on whichever protocol it speaks, and PipeWire never runs its
# graph on while the process serving the game's stream is stopped. Each
# freeze first checks that every process of the server is alive: one that
# died is a failure of its own, never taken for the game's.
serveur=("$pulse")
[ "$serveurSon" = pipewire ] && serveur=("$pulse" "$wireplumber" "$pipewire")
geler() {
    local p etat
    for p in "${serveur[@]}"; do
        etat=$(awk '{ print $3 }' "/proc/$p/stat" 2>/dev/null || true)
        [ -n "$etat" ] && [ "$etat" != Z ] ||
            Echec "the sound server's process $p ($(cat "/proc/$p/comm" 2>/dev/null || echo gone)) died: $(tail -n 3 "$travail"/*pulse*.log 2>/dev/null | tr '\n' ' ')"
    done
    kill -STOP "${serveur[@]}"
}
degeler() { kill -CONT "${serveur[@]}"; }

# Whether one of the game's threads has this name: the sound player opens and
# closes its device in threads of their own.
fil() { grep -qx "$1" /proc/"$partie"/task/*/comm 2>/dev/null; }
# The recording's length, a mark; whether something was heard since a mark;
# whether its last 500 ms are silent (more than a sound takes from the game to
# the recording under load).
marque() { stat -c %s "$son"; }
entendu() { [ -n "$(tail -c +$(($1 + 1)) "$son" | tr -d '\0' | head -c 1)" ]; }
calme() { [ -z "$(tail -c 44100 "$son" | tr -d '\0' | head -c 1)" ]; }
# Whether a whole cue was heard past a mark, then 500 ms of silence: the
# game's voice has ended. Whole: spanning 250 ms at least (the start's cue
# lasts 491 ms, a colour's 295); a shorter sound is what the server still held
# of the phase before, played once it resumed.
entier() { Entendu "$son" 1 "$1" entier 250 >/dev/null; }
# The device open and quiet: the start's cue heard whole, or when it is not
# within 10 s (once under the whole suite's load it never was), a change of
# colour heard whole, three at most (colours 4 and 5: the freezes press 2 and 1, then 3).
#   ouvrir MARK
ouvrir() {
    local c muet=0 m
    entier "$1" && return 0
    entendu "$1" || muet=1
    for c in 4 5 4; do
        m=$(marque)
        Couleur "$c"
        if entier "$m"; then
            # A start's cue never heard is one the game dropped, too late to start.
            [ "$muet" = 0 ] || AttendreAbandons "$travail/jeu.log" || Echec "the start's cue was silent, yet the game dropped no cue"
            return 0
        fi
    done
    return 1
}
# The server resumed after a phase: what it still held of that phase (a cue
# cut by the freeze) plays out before the next phase takes its mark.
reprendre() {
    degeler
    Attendre 10 calme || Echec "the recording never fell silent once the server resumed"
}

# F1 shows the rules window (named like the board).
fenetres() { xdotool search --onlyvisible --name '^Chromacode - Version' 2>/dev/null | wc -l; }
repond() {
    local debut avant
    avant=$(fenetres)
    debut=$(MaintenantMs)
    Touche F1
    Attendre 30 eval '[ "$(fenetres)" -gt "$avant" ]' || Echec "$1: the window no longer answers"
    echo "$1: F1 answered in $(( $(MaintenantMs) - debut )) ms"
}

# Ctrl+Q ends the process with exit code 0.
quitter() {
    local debut
    debut=$(MaintenantMs)
    Touche ctrl+q
    AttendreFin "$partie" || Echec "$1: the process outlives its window"
    [ "$code" -eq 0 ] || Echec "$1: exit code $code: $(cat "$travail/jeu.log")"
    echo "$1: ended $(( $(MaintenantMs) - debut )) ms after Ctrl+Q"
}

# Stopped before start: the opening waits on the server, the game does not.
geler
demarrer "stopped before start"
Attendre 30 fil ouverture-son || Echec "the game never tried to open its device"
repond "stopped before start"
quitter "stopped before start"
reprendre

# Stopped while quiet: the device closes 3 s after the start's cue, into a
# server that does not answer.
debut=$(marque)
demarrer "stopped while quiet"
ouvrir "$debut" || Echec "the game never played its start's cue, nor a change of colour"
geler
Attendre 30 fil fermeture-son || Echec "the game never closed its device"
repond "stopped while quiet"
quitter "stopped while quiet"
reprendre

# Stopped during a sound: a middle press on the board is refused with a cue,
# heard in the recording of the server's output.
debut=$(marque)
demarrer "stopped during a sound"
ouvrir "$debut" || Echec "the game never played its start's cue, nor a change of colour"
debut=$(marque)
Cliquer 121 470 2
Attendre 30 entendu "$debut" || Echec "the refused press made no sound"
geler
repond "stopped during a sound"
quitter "stopped during a sound"
reprendre

# A press while the server is stopped, 2 s before it resumes; a second after,
# nothing has been heard since the press. First with the device open, then
# with it closed (3 s of silence after the start's cue, and a margin).
#   appuiFige LABEL COLOUR (another than the one chosen, or the press plays nothing)
appuiFige() {
    local debut etat=closed
    # SDL's audio thread lives while its device is open.
    grep -q '^SDLAudioP' /proc/"$partie"/task/*/comm 2>/dev/null && etat=open
    geler
    # The press comes a second into the freeze, as a player's would: what the
    # sound library had already handed over before the server stopped (one
    # buffer or two, sooner or later on a loaded machine) is out of reach.
    sleep 1
    debut=$(marque)
    Couleur "$2"
    sleep 2                  # the freeze under test
    degeler
    sleep 1                  # time for a late cue to show in the recording
    ! entendu "$debut" || Echec "$1 (the device was $etat at the freeze): the press during the freeze was heard after it"
    echo "$1 (the device was $etat at the freeze): the press during the freeze was not heard late"
}
debut=$(marque)
demarrer "pressed during a freeze"
ouvrir "$debut" || Echec "the game never played its start's cue, nor a change of colour"
appuiFige "device open" 2
Attendre 30 eval '! fil fermeture-son' || Echec "the closing never ended"
sleep 4.5
appuiFige "device closed" 1
debut=$(marque)
Couleur 3
Attendre 30 entendu "$debut" || Echec "the press after the freezes was not heard"
quitter "pressed during a freeze"
echo "the game answers and ends while its sound server is stopped, and never plays a cue late"
