#!/usr/bin/env bash
# The sound server killed during a cue and started again on the same socket:
# the first press after its return is heard, on the new server. Prints the time from
# the server's return to the first sound recorded. The stream is named to the
# mixer with the game's name, icon and role.
#   reprise-serveur.sh GAME
set -euo pipefail
jeu=$1

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils Xvfb xdotool pactl /usr/bin/python3
Travail
titre=$(TitreFenetre)
XvfbPrive "$travail" || Echec "no X server"
ServeurSonPrive "$travail" || Echec "no private sound server"
mkdir -m 700 "$travail/run"


Enregistrer "$travail/avant.raw"
env -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" \
    PULSE_CLIENTCONFIG=/dev/null "$JournalSon" "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!
Garder "$partie"
fenetre=$(AttendreFenetre -p "$partie" "$titre") || Echec "no board window: $(cat "$travail/jeu.log")"
Plateau "$fenetre"

# The start's whoosh, then the palette's cue, killed as it sounds. The game
# drops a cue its device could not start within 150 ms, and under heavy load
# opening the device at start may take longer: after 10 s with no whoosh, the
# palette's cue alone.
# A start's cue unheard must be one the game dropped, too late to start.
if ! Entendu "$travail/avant.raw" 1 >/dev/null; then
    echo "the start's cue was not heard in 10 s" >&2
    AttendreAbandons "$travail/jeu.log" || Echec "the start's cue was silent, yet the game dropped no cue"
fi
debut=$(Entendu "$travail/avant.raw" 1 0 calme) || Echec "the start's cue never ended"
Couleur 1
Entendu "$travail/avant.raw" 1 "$debut" >/dev/null || Echec "the palette's cue was never heard"
kill -KILL "$pulse"
Finir "$pulse" "$enregistrement"
# A press while it is away: nothing to play on, or another way to the same
# server (PipeWire's own); either way its outcome must not silence the next.
Couleur 3
Attendre 30 eval '! grep -qx ouverture-son /proc/'"$partie"'/task/*/comm 2>/dev/null' || Echec "the opening never ended"

# A new server on the same socket; a press as soon as it answers.
RedemarrerPulse "$travail" || Echec "no private sound server the second time"
retour=$(MaintenantMs)
Enregistrer "$travail/apres.raw"
Attendre 30 test -s "$travail/apres.raw" || Echec "the recording records nothing"
# The game drops a cue its new device could not start within 150 ms, and
# under heavy load opening it may take longer: then the next press is heard
# (three presses at most, each a change of colour).
read -r vu place appui < <(CouleurEntendue "$travail/apres.raw" "$travail/jeu.log" 2 4 2) \
    || Echec "no press after the server's return was heard, or a silent one was not a cue dropped"
echo "server ($serveurSon) back; press at +$(( appui - retour )) ms; first sound at +$(( vu - retour )) ms (+$(( vu - appui )) ms after the press)"
# Named to the mixer as the game's sounds, on the new server too.
pactl list sink-inputs >"$travail/flux.txt"
for propriete in 'media.name = "Sons du jeu"' 'application.name = "Chromacode"' \
                 'application.icon_name = "org.example.chromacode"' 'application.id = "org.example.chromacode"' \
                 'media.role = "game"'; do
    grep -qF "$propriete" "$travail/flux.txt" || Echec "the game's stream lacks $propriete: $(cat "$travail/flux.txt")"
done

Vivant "$partie" || Echec "the game ended by itself: $(cat "$travail/jeu.log")"
Touche ctrl+q
AttendreFin "$partie" || Echec "the game still runs 30 s after Ctrl+Q"
[ "$code" -eq 0 ] || Echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "heard again after the sound server's restart"
