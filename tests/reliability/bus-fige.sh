#!/usr/bin/env bash
# A stalled bus never freezes the start. With a screen reader said to run
# (org.a11y.Status.ScreenReaderEnabled), the accessibility bus's launcher,
# its dbus-daemon, its registry or the session bus itself is stopped
# (SIGSTOP) before the game starts: the board window must show and answer
# every ping of a window manager, and standard error must say in one line
# which bus did not answer. With every bus answering, the game joins the
# accessibility desktop and says nothing; with no launcher running, it has
# none started. Prints how long each window took.
#   bus-fige.sh GAME PROBE
set -euo pipefail
jeu=$1 sonde=$2

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
Outils -77 Xvfb xdotool dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher
Travail
XvfbPrive "$travail" || Echec "no X server"

# $adresse (the accessibility bus) and, inside it, the registry's.
appel_a11y() { timeout 10 dbus-send --bus="$adresse" --print-reply=literal "$@"; }

for cas in normal launcher a11y-daemon registry session; do
    # Private buses for each case, in a folder of their own.
    dossier=$travail/$cas
    mkdir -p -m 700 "$dossier/run"
    export XDG_RUNTIME_DIR=$dossier/run
    BusPrive "$dossier" || Echec "$cas: no session bus"
    bus=${pidsEssai[-1]}
    # Its settings in memory: the screen reader said to run here never reaches
    # the user's own settings (dconf), where it would start one at the next login.
    GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately >"$dossier/lanceur.log" 2>&1 &
    lanceur=$!
    Garder "$lanceur"
    # Asked before it holds its name, the bus would start another launcher
    # from its service file: the name is awaited first.
    lanceur_pret() {
        timeout 10 dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null | grep -qw "$lanceur"
    }
    Attendre 30 lanceur_pret || Echec "$cas: the launcher did not take its name: $(cat "$dossier/lanceur.log")"
    adresse=$(timeout 10 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d ' ')
    # The reply awaited: the launcher looks the sender up, and one gone already is refused.
    timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
    timeout 10 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:ScreenReaderEnabled | grep -qw true \
        || Echec "$cas: the launcher did not take the screen reader's flag"
    a11y=$(pgrep -P "$lanceur" -x dbus-daemon) || Echec "$cas: no dbus-daemon under the launcher ($adresse)"
    # A launcher ended while stopped leaves its daemon behind.
    Garder "$a11y"
    # The registry, started as a screen reader starts it.
    appel_a11y --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
        org.a11y.atspi.Registry.GetRegisteredEvents >/dev/null || Echec "$cas: the registry does not answer"
    registre=$(appel_a11y --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
        string:org.a11y.atspi.Registry | awk '{print $2}')
    [ -n "$registre" ] || Echec "$cas: no registry process"
    case $cas in
        launcher) arrete=$lanceur ;;
        a11y-daemon) arrete=$a11y ;;
        registry) arrete=$registre ;;
        session) arrete=$bus ;;
        *) arrete="" ;;
    esac
    [ -z "$arrete" ] || kill -STOP "$arrete"

    debut=$(MaintenantMs)
    env SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$jeu" >"$dossier/jeu.log" 2>&1 &
    partie=$!
    Garder "$partie"
    fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "$cas: no board window: $(cat "$dossier/jeu.log")"
    carte=$(($(MaintenantMs) - debut))
    # A window manager's pings over 3 s, each answered within 10 s.
    pings=$("$sonde" "$fenetre" 3000 10000) || Echec "$cas: the window stopped answering ($pings) after ${carte} ms"
    echo "$cas: the board showed after ${carte} ms; $pings"
    [ -z "$arrete" ] || kill -CONT "$arrete"
    messages=$(grep -c 'ne répond pas' "$dossier/jeu.log" || true)
    if [ "$cas" = normal ]; then
        [ "$messages" = 0 ] || Echec "normal: the game says a bus did not answer: $(cat "$dossier/jeu.log")"
        membres() {
            [ "$(appel_a11y --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
                org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:ChildCount |
                awk '{print $NF}')" -ge 1 ]
        }
        Attendre 10 membres || Echec "normal: the game is not on the accessibility desktop"
    else
        attendu=$(case $cas in
            launcher) echo "org.a11y.Bus" ;; a11y-daemon) echo "le bus d'accessibilité" ;;
            registry) echo "at-spi2-registryd" ;; session) echo "le bus de session" ;; esac)
        [ "$messages" = 1 ] && grep -q "$attendu.*ne répond pas" "$dossier/jeu.log" \
            || Echec "$cas: standard error does not say, in one line, that $attendu did not answer: $(cat "$dossier/jeu.log")"
        sed -n '/ne répond pas/s/^/  /p' "$dossier/jeu.log"
    fi
    Touche ctrl+q
    AttendreFin "$partie" 10 || Echec "$cas: Ctrl+Q did not end the game"
    [ "$code" = 0 ] || Echec "$cas: exit code $code"
    Finir "$lanceur" "$a11y" "$bus"
done
# No launcher running, though the bus could start one from its service file:
# the game starts none (its questions to the launcher ask for no start).
dossier=$travail/absent
mkdir -p -m 700 "$dossier/run"
export XDG_RUNTIME_DIR=$dossier/run
# The bus may start the launcher from its service file, as a session bus does.
mkdir -p "$dossier/services"
cp /usr/share/dbus-1/services/org.a11y.Bus.service "$dossier/services/" || Echec "absent: no service file for the launcher"
# A launcher started by mistake reads its settings in memory, as above.
GSETTINGS_BACKEND=memory BusPrive "$dossier" || Echec "absent: no session bus"
bus=${pidsEssai[-1]}
env SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$jeu" >"$dossier/jeu.log" 2>&1 &
partie=$!
Garder "$partie"
fenetre=$(AttendreFenetre -p "$partie" '^Chromacode - Version') || Echec "absent: no board window: $(cat "$dossier/jeu.log")"
# A launcher started takes its name within a second.
sleep 1
if lance=$(timeout 10 dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null | awk '{print $2}') \
    && [ -n "$lance" ]; then
    Finir "$lance"
    Echec "absent: the bus started a launcher (process $lance) for the game"
fi
! grep -q 'ne répond pas' "$dossier/jeu.log" || Echec "absent: the game says a bus did not answer: $(cat "$dossier/jeu.log")"
Touche ctrl+q
AttendreFin "$partie" 10 || Echec "absent: Ctrl+Q did not end the game"
[ "$code" = 0 ] || Echec "absent: exit code $code"
echo "absent: no launcher started"
Finir "$bus"
echo "PASS: no stalled bus froze the start"
