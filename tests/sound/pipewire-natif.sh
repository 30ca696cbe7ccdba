#!/usr/bin/env bash
# Under a PipeWire without pipewire-pulse (no PulseAudio protocol at all) the
# game is heard: the start's cue and a press, recorded by PipeWire itself,
# from a stream named with the game's name and id.
#   pipewire-natif.sh GAME
set -euo pipefail
jeu=$1

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils -77 pipewire wireplumber pw-record pw-dump
Outils Xvfb xdotool /usr/bin/python3
Travail
titre=$(TitreFenetre)
XvfbPrive "$travail" || Echec "no X server"
SansBus
ServeurSonPrive "$travail" natif || Echec "no private PipeWire"
mkdir -m 700 "$travail/run"
Enregistrer "$travail/son.raw"
Attendre 30 test -s "$travail/son.raw" || Echec "the recording records nothing"

env -u SDL_AUDIODRIVER -u AUDIODEV QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" "$JournalSon" "$jeu" >"$travail/jeu.log" 2>&1 &
partie=$!
Garder "$partie"
fenetre=$(AttendreFenetre -p "$partie" "$titre") || Echec "no board window: $(cat "$travail/jeu.log")"
Plateau "$fenetre"
# The start's cue, or when it is not heard within 10 s (once under the whole
# suite's load it never was), the first change of colour's: the game heard
# through PipeWire's own protocol either way.
if ! Entendu "$travail/son.raw" 1 >/dev/null; then
    echo "the start's cue was not heard in 10 s" >&2
    debut=$(stat -c %s "$travail/son.raw")
    Couleur 4
    Entendu "$travail/son.raw" 1 "$debut" >/dev/null || Echec "neither the start's cue nor the palette's was heard"
    AttendreAbandons "$travail/jeu.log" || Echec "the start's cue was silent, yet the game dropped no cue"
fi
debut=$(Entendu "$travail/son.raw" 1 0 calme) || Echec "the first cue never ended"
Couleur 2
read -r vu place < <(Entendu "$travail/son.raw" 1 "$debut") || Echec "the palette's cue was never heard"
_pw pw-dump >"$travail/graphe.json"
/usr/bin/python3 - "$travail/graphe.json" <<'PY' || Echec "no stream of the game's in PipeWire's graph"
import json, sys
noeuds = [o["info"]["props"] for o in json.load(open(sys.argv[1]))
          if o.get("type") == "PipeWire:Interface:Node" and o.get("info", {}).get("props", {}).get("media.class") == "Stream/Output/Audio"]
jeu = [p for p in noeuds if p.get("application.name") == "Chromacode" and p.get("application.id") == "org.example.chromacode"
       and p.get("media.role") in ("game", "Game")]
sys.exit(0 if jeu else 1)
PY
Touche ctrl+q
AttendreFin "$partie" || Echec "the game did not end after Ctrl+Q"
[ "$code" -eq 0 ] || Echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "heard under PipeWire without pipewire-pulse"
