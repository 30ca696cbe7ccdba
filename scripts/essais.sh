# Sourced by the test scripts, the benchmarks and the screenshots: private
# servers, waits for a condition, input, pictures and clean-up. Sourcing only
# defines functions; a script that calls Travail gets a scratch folder
# ($travail) and, at exit, the processes it started ended and that folder removed.
# shellcheck shell=bash

# Processes started through these functions, ended at exit, the last first.
declare -p pidsEssai >/dev/null 2>&1 || pidsEssai=()

Echec() { echo "FAIL: $*" >&2; exit 1; }

#   Outils [-77] TOOL...
# fails when a tool is missing; with -77 exits 77 instead (ctest: skipped).
Outils() {
    local code=1 outil
    [ "${1:-}" = -77 ] && { code=77; shift; }
    for outil in "$@"; do
        command -v "$outil" >/dev/null && continue
        echo "FAIL: $outil is missing (scripts/deps.sh test installs it)" >&2
        exit "$code"
    done
}

# The process is ended at exit.
Garder() { pidsEssai+=("$@"); }

# Ends a process (resumed first, should it be stopped) and waits for it; it is
# no longer kept, so that its id, free again, is never signalled at exit.
Finir() {
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        wait "$pid" 2>/dev/null || true
        _oublier "$pid"
    done
}
_oublier() { local i; for i in "${!pidsEssai[@]}"; do [ "${pidsEssai[i]}" != "$1" ] || pidsEssai[i]=""; done; }

# Ends every process kept so far, the last first.
FinirGardes() {
    local i
    for ((i = ${#pidsEssai[@]} - 1; i >= 0; i--)); do Finir "${pidsEssai[i]}"; done
    pidsEssai=()
}

Nettoyer() {
    FinirGardes
    [ -z "${travail:-}" ] || rm -rf "$travail"
}

Travail() {
    travail=$(mktemp -d)
    trap Nettoyer EXIT
}

#   Attendre SECONDS COMMAND...
# runs COMMAND every $PAS seconds (0.05) until it succeeds; fails once SECONDS
# have passed.
Attendre() {
    local fin=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$fin" ] || return 1
        sleep "${PAS:-0.05}"
    done
}

# The game's sound log, off by default, tells each cue it dropped, too late to
# start (at the next cue, or when its device closes). A test that lets a cue go
# unheard under load starts the game with this in its environment and asks
# the log whether the game chose to drop it.
JournalSon=QT_LOGGING_RULES=chromacode.son.info=true
#   AttendreAbandons LOG [N]
# waits up to 5 s for LOG to tell at least N cues dropped (1 by default).
Abandons() { sed -n 's/^chromacode\.son: \([0-9]*\) cue(s) dropped.*/\1/p' "$1" | awk '{ n += $1 } END { print n + 0 }'; }
AttendreAbandons() {
    local journal=$1 voulus=${2:-1}
    Attendre 5 eval '[ "$(Abandons "$journal")" -ge "$voulus" ]'
}

#   CouleurEntendue RECORDING LOG COLOUR...
# presses each colour of the palette in turn until a cue is heard in
# RECORDING (from its start). Under heavy load the game may drop a cue its
# device could not start in time: each silent press must be one that LOG, the
# game's own with $JournalSon, tells it dropped. Prints "heard_ms place_ms
# press_ms" of the press heard; fails when none is, or a silence is unexplained.
CouleurEntendue() {
    local son=$1 journal=$2 c vu place appui base silencieux=0
    shift 2
    base=$(Abandons "$journal")
    for c in "$@"; do
        Couleur "$c"
        appui=$(MaintenantMs)
        if read -r vu place < <(Entendu "$son" 1); then
            AttendreAbandons "$journal" $((base + silencieux)) || {
                echo "$silencieux press(es) unheard, yet the game dropped $(( $(Abandons "$journal") - base )) cue(s)" >&2
                return 1
            }
            echo "$vu $place $appui"
            return 0
        fi
        echo "the press of colour $c was silent" >&2
        silencieux=$((silencieux + 1))
    done
    return 1
}

# The wall clock in milliseconds.
MaintenantMs() { echo $(( $(date +%s%N) / 1000000 )); }

# Whether process $1 runs.
Vivant() { kill -0 "$1" 2>/dev/null; }

#   AttendreFin PID [SECONDS]
# waits until the process has ended (30 s by default) and sets $code to its
# exit status; fails when it still runs.
AttendreFin() {
    code=""
    Attendre "${2:-30}" eval '! Vivant '"$1" || return 1
    code=0
    wait "$1" || code=$?
    _oublier "$1"
}

#   Enregistrer FILE [CHANNELS]
# records the null sink of ServeurSonPrive into FILE (raw s16le at 44100 Hz,
# mono by default) until it is ended; keeps its process id in $enregistrement.
# Under PipeWire the recording is PipeWire's own, which outlives a restart of
# pipewire-pulse and needs no PulseAudio client.
Enregistrer() {
    if [ "${serveurSon:-}" = pipewire ]; then
        pw-record --target nul -P '{ stream.capture.sink=true node.latency=441/44100 }' --format=s16 --rate=44100 \
            --channels="${2:-1}" - >"$1" 2>/dev/null &
    else
        parec -d nul.monitor --latency-msec=10 --format=s16le --rate=44100 --channels="${2:-1}" --raw >"$1" 2>/dev/null &
    fi
    enregistrement=$!
    Garder "$enregistrement"
}

#   Entendu FILE CHANNELS [OFFSET] [calme | entier MS]
# waits (10 s at most) for a sound in the recording past byte OFFSET and
# prints "wall_ms place_ms"; with "calme", for its last 200 ms to be silent,
# with "entier MS", for a sound spanning MS then 500 ms of digital silence,
# and prints the recording's length then.
Entendu() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../tests/sound/entendu.py" "$1" 44100 "$2" "${3:-0}" 10 "${@:4}"
}

#   XvfbPrive FOLDER [WIDTHxHEIGHT]
# starts Xvfb on a free display (its number and log in FOLDER), keeps its
# process id in $xvfb and exports DISPLAY; fails when the server never answers.
XvfbPrive() {
    local dossier=$1 taille=${2:-1280x1024}
    Xvfb -displayfd 3 -screen 0 "${taille}x24" -nolisten tcp -noreset 3>"$dossier/affichage" 2>"$dossier/xvfb.log" &
    xvfb=$!
    Garder "$xvfb"
    if ! Attendre 30 test -s "$dossier/affichage"; then
        echo "Xvfb did not start: $(cat "$dossier/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=:$(cat "$dossier/affichage")
    unset WAYLAND_DISPLAY
}

#   ServeurSonPrive FOLDER [natif]
# starts the sound server the machine has, of its own, with a null sink
# "nul" (FOLDER holds its sockets and home): a PipeWire (pipewire, wireplumber
# and pipewire-pulse) where PipeWire is installed, a PulseAudio otherwise;
# CHROMACODE_SERVEUR_SON=pipewire or pulseaudio chooses. With "natif", a
# PipeWire without pipewire-pulse: clients reach it through its own protocol
# only. Sets $serveurSon (pipewire or pulseaudio), $pulse (the process that
# speaks PulseAudio's protocol, empty without one) and, under PipeWire,
# $pipewire and $wireplumber; exports PULSE_SERVER (and PIPEWIRE_REMOTE);
# fails when the server never answers. Ended at exit, or by FinirServeurSon.
ServeurSonPrive() {
    ChoixServeurSon "$1" "${2:-}"
    case $serveurSon in
        pipewire) _pipewirePrive "$1" "${2:-}" ;;
        pulseaudio) [ "${2:-}" != natif ] || { echo "a native PipeWire was asked for, under PulseAudio" >&2; return 1; }
                    _pulsePrive "$1" ;;
        *) echo "CHROMACODE_SERVEUR_SON: pipewire or pulseaudio, not $serveurSon" >&2; return 1 ;;
    esac
}

#   ChoixServeurSon FOLDER [natif]
# sets $serveurSon as ServeurSonPrive will, and $prisesSon: the variables
# (NAME=VALUE) that lead a client to the server it will start in FOLDER, for
# a program started before the server.
ChoixServeurSon() {
    serveurSon=${CHROMACODE_SERVEUR_SON:-}
    if [ -z "$serveurSon" ]; then
        serveurSon=pulseaudio
        if [ "${2:-}" = natif ] || { command -v pipewire && command -v wireplumber && command -v pipewire-pulse; } >/dev/null; then
            serveurSon=pipewire
        fi
    fi
    if [ "$serveurSon" = pipewire ]; then
        prisesSon=("PIPEWIRE_REMOTE=$1/pw/run/pipewire-0")
        [ "${2:-}" = natif ] || prisesSon+=("PULSE_SERVER=unix:$1/pw/run/pulse/native")
    else
        prisesSon=("PULSE_SERVER=unix:$1/pa/run/pulse/native")
    fi
}

# The benchmarks' private server: PulseAudio, as their figures were taken,
# unless CHROMACODE_SERVEUR_SON says otherwise.
PulsePrive() { CHROMACODE_SERVEUR_SON=${CHROMACODE_SERVEUR_SON:-pulseaudio} ServeurSonPrive "$@"; }

# Ends the processes of ServeurSonPrive.
FinirServeurSon() { Finir "${pulse:-}" "${wireplumber:-}" "${pipewire:-}"; pulse="" wireplumber="" pipewire=""; }

#   RedemarrerPulse FOLDER
# starts again the process that speaks PulseAudio's protocol, on the same
# socket, after it was killed: PulseAudio itself, or pipewire-pulse.
RedemarrerPulse() {
    if [ "$serveurSon" = pipewire ]; then _pipewirePulse "$1"; else _pulsePrive "$1"; fi
}

# A PulseAudio with a null sink: shared memory off, since a client that maps
# the server's pool would otherwise fail under an address-space limit
# (pipewire-pulse offers its clients no shared pool: samples go through the socket).
_pulsePrive() {
    local dossier=$1
    mkdir -p "$dossier/pa/run/pulse" "$dossier/pa/home"
    chmod 700 "$dossier/pa/run"
    XDG_RUNTIME_DIR=$dossier/pa/run HOME=$dossier/pa/home PULSE_CLIENTCONFIG=/dev/null \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit --use-pid-file=no --disable-shm=yes \
        -L "module-null-sink sink_name=nul rate=44100 norewinds=1" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dossier/pa/run/pulse/native" \
        -L module-always-sink >"$dossier/pulse.log" 2>&1 &
    pulse=$!
    Garder "$pulse"
    export PULSE_SERVER=unix:$dossier/pa/run/pulse/native
    Attendre 30 eval 'pactl info >/dev/null 2>&1' && return 0
    echo "PulseAudio did not start: $(cat "$dossier/pulse.log")" >&2
    return 1
}

# A PipeWire with its session manager (on a session bus of its own, which
# WirePlumber needs) and a null sink at 44.1 kHz, its default, and
# pipewire-pulse unless "natif". Its sockets lie in FOLDER/pw/run.
_pipewirePrive() {
    local dossier=$1 natif=${2:-} run=$1/pw/run
    mkdir -p "$run" "$dossier/pw/home"
    chmod 700 "$run"
    pulse="" pipewire="" wireplumber=""
    rm -f "$dossier/pw/bus"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dossier/pw/bus" >/dev/null 2>&1 &
    Garder $!
    Attendre 30 test -s "$dossier/pw/bus" || { echo "dbus-daemon did not start for PipeWire" >&2; return 1; }
    envPipewire=(-u PULSE_SERVER -u PIPEWIRE_REMOTE XDG_RUNTIME_DIR="$run" HOME="$dossier/pw/home"
        PIPEWIRE_RUNTIME_DIR="$run" DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$dossier/pw/bus")")
    env "${envPipewire[@]}" pipewire >"$dossier/pipewire.log" 2>&1 &
    pipewire=$!
    Garder "$pipewire"
    export PIPEWIRE_REMOTE=$run/pipewire-0
    Attendre 30 test -S "$run/pipewire-0" || { echo "PipeWire did not start: $(cat "$dossier/pipewire.log")" >&2; return 1; }
    env "${envPipewire[@]}" wireplumber >"$dossier/wireplumber.log" 2>&1 &
    wireplumber=$!
    Garder "$wireplumber"
    _pw pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=nul media.class=Audio/Sink
        object.linger=true audio.position=[ FL FR ] audio.rate=44100 }' >/dev/null \
        || { echo "PipeWire made no null sink" >&2; return 1; }
    _nulDefaut() { _pw pw-metadata 0 2>/dev/null | grep -qE "'default\.audio\.sink'.*\"name\": *\"nul\""; }
    PAS=0.1 Attendre 30 _nulDefaut || { echo "PipeWire's null sink is not the default: $(tail -n 5 "$dossier/wireplumber.log")" >&2; return 1; }
    if [ "$natif" = natif ]; then
        unset PULSE_SERVER
        return 0
    fi
    _pipewirePulse "$dossier"
}

# Runs a PipeWire program in the folder and on the bus of ServeurSonPrive's
# PipeWire (a program started in the background straight from env, so that
# $! is its own id).
_pw() { env "${envPipewire[@]}" "$@"; }

_pipewirePulse() {
    local dossier=$1 run=$1/pw/run
    mkdir -p "$run/pulse"
    env "${envPipewire[@]}" pipewire-pulse >"$dossier/pipewire-pulse.log" 2>&1 &
    pulse=$!
    Garder "$pulse"
    export PULSE_SERVER=unix:$run/pulse/native
    Attendre 30 eval 'pactl info >/dev/null 2>&1' && return 0
    echo "pipewire-pulse did not start: $(cat "$dossier/pipewire-pulse.log")" >&2
    return 1
}

#   BusPrive FOLDER
# starts a session bus of its own and exports its address. Its socket lies in
# FOLDER, and it starts only the services whose files lie in FOLDER/services
# (none unless the test puts some there): on a desktop, the session's own
# services (portals, gvfs) would otherwise start on it for the game, and
# they would start the accessibility bus in turn.
BusPrive() {
    mkdir -p "$1/services"
    cat >"$1/bus.conf" <<FIN
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
FIN
    dbus-daemon --config-file="$1/bus.conf" --nofork --nopidfile --print-address=3 3>"$1/bus" >/dev/null 2>&1 &
    Garder $!
    Attendre 30 test -s "$1/bus" || { echo "dbus-daemon did not start" >&2; return 1; }
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$1/bus")
}

# Sway will not run as root: a test run as root runs it, and the game, as an
# unprivileged user of its own. Sets $utilisateur.
UtilisateurOrdinaire() {
    utilisateur=$(id -un)
    [ "$(id -u)" -eq 0 ] || return 0
    utilisateur=chromacode-essai
    id "$utilisateur" >/dev/null 2>&1 || useradd -M -d /nonexistent -s /usr/sbin/nologin "$utilisateur" \
        || id "$utilisateur" >/dev/null 2>&1 || Echec "cannot create the user $utilisateur"
}
#   EnTant COMMAND...     runs COMMAND as $utilisateur
EnTant() { if [ "$(id -u)" -eq 0 ]; then runuser -u "$utilisateur" -- "$@"; else "$@"; fi; }
# runuser does not pass a SIGTERM on: its child is ended by its own id first.
FinirEnTant() { # PID
    pkill -TERM -P "$1" 2>/dev/null || true
    Finir "$1"
}

#   OpenboxPrive LOG
# starts openbox on $DISPLAY, its output in LOG, and sets $wm; fails until it
# handles requests. It sets its properties before it handles requests, and a
# window mapped in between is lost: it is ready once it has answered one, here
# for two desktops (asked again until then).
OpenboxPrive() {
    openbox >"$1" 2>&1 &
    wm=$!
    Garder "$wm"
    Attendre 30 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || return 1
    _deux_bureaux() { xdotool set_num_desktops 2; xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q '= 2$'; }
    PAS=0.2 Attendre 30 _deux_bureaux
}

#   SwayPrive CONFIG HOME [SWAY OPTION...]
# starts a headless sway as $utilisateur on $XDG_RUNTIME_DIR, its log in
# $travail/sway.log; sets $sway, $prise (its Wayland socket) and SWAYSOCK.
SwayPrive() {
    local config=$1 maison=$2
    shift 2
    EnTant env HOME="$maison" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway "$@" -c "$config" >"$travail/sway.log" 2>&1 &
    sway=$!
    prise=""
    _swayPret() {
        prise=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1) || true
        [ -n "$prise" ] && ls "$XDG_RUNTIME_DIR"/sway-ipc.* >/dev/null 2>&1
    }
    Attendre 30 _swayPret || Echec "sway did not start: $(tail -n 20 "$travail/sway.log")"
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* | head -n 1)
}

# No session bus: nothing forks to launch one.
SansBus() { export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent; }

#   TitreFenetre
# prints the pattern of the board window's title, with the version of the
# build that ctest hands the tests (CHROMACODE_VERSION); fails without one.
TitreFenetre() {
    local version=${CHROMACODE_VERSION:?the version of the build, which ctest sets}
    echo "^Chromacode - Version ${version//./\\.}\$"
}

#   AttendreFenetre [-p PID] [-t SECONDS] PATTERN [EXCLUDED]
# prints the id of a visible X window whose title matches PATTERN, other than
# EXCLUDED; fails after SECONDS (30) or as soon as process PID has ended.
AttendreFenetre() {
    local pid="" delai=30
    while [ $# -gt 2 ] || [[ ${1:-} == -[pt] ]]; do
        case $1 in -p) pid=$2 ;; -t) delai=$2 ;; *) break ;; esac
        shift 2
    done
    local motif=$1 exclue=${2:-aucune} fin=$((SECONDS + delai)) id
    while :; do
        id=$(xdotool search --onlyvisible --name "$motif" 2>/dev/null | grep -vx "$exclue" | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ -z "$pid" ] || Vivant "$pid" || return 1
        [ "$SECONDS" -lt "$fin" ] || return 1
        sleep 0.05
    done
}

# The board window's client area is 527 high at factor 1, below the menu bar.
HauteurClient=527

#   Plateau WINDOW [FACTOR]
# the board window that Cliquer, Touche and Zones act on: sets $fenetre,
# $facteur and $menu, the menu bar's height in device pixels.
Plateau() {
    fenetre=$1 facteur=${2:-1}
    local hauteur
    hauteur=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\)/\1/p')
    menu=$((hauteur - HauteurClient * facteur))
}

# How a click, a key and a picture (PPM) reach the window: X11 by default; a script
# on another display server redefines these three.
# (xdotool's --sync waits for ever for a focus that cannot come.)
_clic() { timeout 30 xdotool mousemove --window "$fenetre" "$1" "$2" click "$3"; }
_touche() { timeout 30 xdotool windowfocus --sync "$fenetre" && timeout 30 xdotool key "$@"; }
_ecran() { timeout 30 import -window "$fenetre" "ppm:$1"; }

#   Cliquer X Y [BUTTON]
# clicks at X Y of the client area, in pixels at factor 1.
Cliquer() { _clic $(($1 * facteur)) $(($2 * facteur + menu)) "${3:-1}"; }

#   Touche KEY...
Touche() { _touche "$@"; }

#   Zones "X Y W H"...
# prints one signature per area of the client area (pixels at factor 1) from
# one picture of the window: equal signatures, equal pixels.
Zones() {
    local image=${travail:-/tmp}/zones.ppm zone x y w h decoupes=()
    _ecran "$image" || return 1
    for zone in "$@"; do
        read -r x y w h <<<"$zone"
        decoupes+=("(" -clone 0 -crop "$((w * facteur))x$((h * facteur))+$((x * facteur))+$((y * facteur + menu))"
                   +repage ")")
    done
    convert "$image" "${decoupes[@]}" -delete 0 -format '%#\n' info:
}

#   CaptureStable FILE
# a PNG of the window without its time of creation, so that each run gives the
# same bytes; taken once two pictures in a row are the same.
CaptureStable() {
    local sortie=$1 avant="" apres fin=$((SECONDS + 30))
    while :; do
        _ecran "$sortie.brut" || return 1
        apres=$(identify -format '%#' "$sortie.brut")
        [ "$apres" = "$avant" ] && break
        [ "$SECONDS" -lt "$fin" ] || { echo "the window's picture never settled" >&2; return 1; }
        avant=$apres
    done
    convert "ppm:$sortie.brut" -define png:exclude-chunks=date,time +set date:create +set date:modify "png:$sortie"
    rm -f "$sortie.brut"
}

# Places of the board, in pixels of the client area at factor 1.
ZoneCompteur="340 216 41 41"
ZoneEffacer="317 466 65 25"
ZoneCode="118 34 106 6"
ZoneCellule() { echo "$((102 + 33 * $1)) $((451 - 40 * $2)) 33 40"; }

# The moves of a game: a palette colour, a peg in hole C of row R (waiting
# until it shows), a whole row, and "Valider" (waiting until the check has
# ended: the counter moved and "Effacer" enabled again, or the code shown
# with "Effacer" disabled).
Couleur() { Cliquer 297 $((369 + 28 * $1)); }
Pion() {
    local avant
    avant=$(Zones "$(ZoneCellule "$1" "$2")")
    Cliquer $((121 + 33 * $1)) $((470 - 40 * $2))
    Attendre 30 eval '[ "$(Zones "$(ZoneCellule '"$1 $2"')")" != "$avant" ]' \
        || Echec "no peg in hole $1 of row $2"
}
Rangee() {
    local r=$1 c=0 i
    shift
    for i in "$@"; do Couleur "$i"; Pion $c "$r"; c=$((c + 1)); done
}
_verifie() {
    local maintenant
    read -r -d '' -a maintenant < <(Zones "$ZoneCompteur" "$ZoneEffacer" "$ZoneCode") || true
    { [ "${maintenant[0]}" != "${avant[0]}" ] && [ "${maintenant[1]}" = "${avant[1]}" ]; } \
        || { [ "${maintenant[2]}" != "${avant[2]}" ] && [ "${maintenant[1]}" != "${avant[1]}" ]; }
}
Valider() {
    local avant
    read -r -d '' -a avant < <(Zones "$ZoneCompteur" "$ZoneEffacer" "$ZoneCode") || true
    Cliquer 349 508
    # A check takes 1.2 s at least: no need to look at it more often.
    PAS=0.25 Attendre 30 _verifie || Echec "the check did not end"
}
