#!/usr/bin/env bash
# The game copied with its media into folders whose names are not UTF-8 (a
# byte 0xff; a Latin-1 "été") finds its media there: the board window opens
# with no error box, a new game brings none either, and its cue is the
# game's own Zoom.wav, not the default sound. As a control, the same press
# with Zoom.wav taken away must give the default sound. Cues are told apart
# by how closely what a private PulseAudio played follows each file.
#   dossier-octets.sh GAME_FOLDER DEFAULT_SOUND
set -euo pipefail
source_jeu=$1 son_defaut=$2

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils -77 Xvfb xdotool pactl python3
Travail
XvfbPrive "$travail" || Echec "no X server"
ServeurSonPrive "$travail" || Echec "no private sound server"
mkdir -m 700 "$travail/run"

# Recorded by parec under either server: under heavy load PipeWire's own
# recorder lost tens of ms of a cue that parec, recording beside it, kept whole.
serveurSon=pulseaudio Enregistrer "$travail/son.raw"
# On a failure, what was heard is kept in ECHECS_DIR (16-bit mono at 44.1 kHz).
Echec() {
    echo "FAIL: $*" >&2
    [ -z "${ECHECS_DIR:-}" ] || { mkdir -p "$ECHECS_DIR" && cp "$travail/son.raw" "$ECHECS_DIR/dossier-octets-son.raw"; }
    exit 1
}

# How closely the first sound recorded after byte $1 follows the WAV file $2
# (normalised correlation, 1 for the same samples), once that sound has ended
# (0.4 s of silence after it); nothing while it has not.
ressemblance_apres() {
    python3 - "$travail/son.raw" "$1" "$2" <<'PYTHON'
import array, math, sys, wave
with open(sys.argv[1], "rb") as f:
    f.seek(int(sys.argv[2]) & ~1)
    s = array.array("h", f.read())
fort = [i for i, x in enumerate(s) if abs(x) > 300]
if not fort:
    sys.exit()
debut = fin = fort[0]
for i in fort:
    if i - fin > 0.4 * 44100:
        break
    fin = i
if len(s) - fin <= 0.4 * 44100:
    sys.exit()
w = wave.open(sys.argv[3])
r = array.array("h", w.readframes(w.getnframes()))[:: w.getnchannels()]
# Aligned on their first sample above a tenth of their own peak, and on the
# three best matches of their loudness (RMS of each ms) within 40 ms of that:
# a few ms of silence let in near the start, or of sound lost, under load,
# move the first sample but not the sound's body; then to the sample, within
# 1.5 ms of each.
def attaque(x):
    seuil = max(abs(v) for v in x) / 10
    return next(i for i, v in enumerate(x) if abs(v) > seuil)
ms = 44
def niveaux(x):
    return [math.sqrt(sum(v * v for v in x[i:i + ms])) for i in range(0, len(x) - ms + 1, ms)]
ds, dr = attaque(s[debut:]) + debut, attaque(r)
nr = niveaux(r)
bas = max(0, ds - dr - 40 * ms)
ns = niveaux(s[bas:ds - dr + 40 * ms + len(r)])
def accord(k):
    a = ns[k:k + len(nr)]
    return sum(x * y for x, y in zip(a, nr)) / (math.sqrt(sum(x * x for x in a)) or 1)
places = sorted(range(max(0, len(ns) - len(nr)) + 1), key=accord)[-3:]
energie = math.sqrt(sum(v * v for v in r))
meilleure = 0.0
for centre in {ds - dr} | {bas + ms * k for k in places}:
    for place in range(max(0, centre - 66), centre + 67):
        a = s[place:place + len(r)]
        na = math.sqrt(sum(v * v for v in a)) * energie
        meilleure = max(meilleure, sum(x * y for x, y in zip(a, r)) / na if na else 0.0)
print(f"{meilleure:.3f}")
PYTHON
}

# Ctrl+N, then how closely the cue it plays follows the file $1. Under heavy
# load the sound server may garble a cue (a few ms of it lost or delayed again
# and again, or the whole cut once the device stalls): while it is not like
# the file to more than 0.25, Ctrl+N again, three times at most; so too when
# none is heard and the game's log says it dropped it, too late to start. The
# likeness of each is printed, the best last.
cue_nouvelle_partie() {
    local depart valeur="" meilleure=0 vues=() abandons
    mesuree() { valeur=$(ressemblance_apres "$depart" "$1"); [ -n "$valeur" ]; }
    abandons=$(Abandons "$travail/jeu.log")
    for _ in 1 2 3; do
        depart=$(stat -c %s "$travail/son.raw")
        Touche ctrl+n
        if ! PAS=0.1 Attendre 10 mesuree "$1"; then
            # Unheard, it must be a cue the game dropped, too late to start.
            abandons=$((abandons + 1))
            AttendreAbandons "$travail/jeu.log" "$abandons" \
                || Echec "$affiche: no cue recorded after Ctrl+N, and the game dropped none"
            vues+=(dropped)
            continue
        fi
        vues+=("$valeur")
        meilleure=$(awk -v a="$meilleure" -v b="$valeur" 'BEGIN { print (b > a ? b : a) }')
        awk -v r="$meilleure" 'BEGIN { exit !(r > 0.25) }' && break
    done
    [ ${#vues[@]} -eq 1 ] || echo "$affiche: Ctrl+N's cues like ${1##*/} to ${vues[*]}" >&2
    echo "$meilleure"
}

# An error box: its caption is the program's bare title.
boite() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$partie" --name '^Chromacode$' 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w")" = Chromacode ] && echo "$w"
    done
}

for nom in $'bad-\xff' $'Chromacode-\xe9t\xe9'; do
    dossier=$travail/x/$nom
    mkdir -p "$dossier"
    cp -r "$source_jeu/Chromacode" "$source_jeu/Medias" "$dossier/"
    affiche=$(printf '%q' "$nom")
    lancement=$(stat -c %s "$travail/son.raw")
    ( cd / && exec env -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$travail/run" PULSE_CLIENTCONFIG=/dev/null \
        DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$JournalSon" "$dossier/Chromacode" >"$travail/jeu.log" 2>&1 ) &
    partie=$!
    Garder "$partie"
    # The board window, and no error box meanwhile.
    ouverte() {
        [ -z "$(boite)" ] || Echec "$affiche: error box at start"
        fenetre=$(xdotool search --onlyvisible --pid "$partie" --name '^Chromacode - Version' 2>/dev/null | head -n 1) || true
        [ -n "$fenetre" ] && return 0
        Vivant "$partie" || Echec "$affiche: the game ended: $(cat "$travail/jeu.log")"
        return 1
    }
    Attendre 30 ouverte || Echec "$affiche: no board window"
    Plateau "$fenetre"
    # The start's own Zoom.wav is over before the first press is measured
    # (this game's: the recording holds the last folder's game too; if it is
    # never heard, the first measure shows it).
    fini() { [ -n "$(ressemblance_apres "$lancement" "$dossier/Medias/Zoom.wav")" ]; }
    PAS=0.1 Attendre 10 fini || true
    zoom=$(cue_nouvelle_partie "$dossier/Medias/Zoom.wav")
    [ -z "$(boite)" ] || Echec "$affiche: error box after a new game"
    [ -z "${CAPTURE:-}" ] || import -window root "$CAPTURE.$(printf %s "$nom" | od -An -tx1 | tr -d ' \n').png"
    # The control: with Zoom.wav gone, the default sound once the device has
    # closed (it keeps the cues it has loaded while it is open).
    mv "$dossier/Medias/Zoom.wav" "$dossier/Medias/Zoom.wav.parti"
    ferme() { [[ "$(pactl list clients)" != *"application.process.id = \"$partie\""* ]]; }
    Attendre 30 ferme || Echec "$affiche: the sound device was still open 30 s after the cue"
    defaut=$(cue_nouvelle_partie "$son_defaut")
    echo "$affiche: no error box; Ctrl+N's cue is like Zoom.wav to $zoom, with Zoom.wav taken away like the default sound to $defaut"
    # The two cues are alike to 0.12 at most (at the best of the places
    # tried); under heavy load the right one fell to 0.56 at worst.
    awk -v r="$zoom" 'BEGIN { exit !(r > 0.25) }' || Echec "$affiche: the new game's cue is not Zoom.wav"
    awk -v r="$defaut" 'BEGIN { exit !(r > 0.25) }' || Echec "$affiche: the control did not give the default sound"
    Touche ctrl+q
    AttendreFin "$partie" || Echec "$affiche: the game still runs 30 s after Ctrl+Q"
    [ "$code" = 0 ] || Echec "$affiche: exit code $code"
done
echo "PASS: media found in folders named in bytes that are not UTF-8"
