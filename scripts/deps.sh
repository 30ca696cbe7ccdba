#!/usr/bin/env bash
# Installs the Debian packages that a step needs, and only those still missing.
#   scripts/deps.sh build   what it takes to build and run the game
#   scripts/deps.sh test    the above, plus what the test suite drives
# Runs apt-get as root, or through sudo; waits up to 10 min for another
# package manager (automatic updates) to let go of its locks.
set -euo pipefail

build=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libsdl2-dev
       fonts-lato fonts-liberation fonts-dejavu-core)
test=(xvfb xauth xdotool imagemagick x11-utils pulseaudio-utils faketime
      libx11-dev desktop-file-utils appstream valgrind file dpkg-dev tesseract-ocr
      dbus dbus-bin dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
      lintian devscripts man-db openbox sway grim wtype jq qt6-wayland libwayland-dev libwayland-bin
      clang libclang-rt-dev libpulse-dev appstream-compose librsvg2-bin librsvg2-common mandoc
      wayland-protocols orca speech-dispatcher espeak-ng sox locales)

Installe() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The sound tests run on a private server of the kind the machine has: PipeWire
# where a desktop brought it (its pipewire-audio conflicts with pulseaudio),
# PulseAudio otherwise.
if Installe pipewire-pulse || Installe pipewire-audio; then
    test+=(pipewire pipewire-pulse wireplumber)
else
    test+=(pulseaudio)
fi

etape=${1:-build}
want=("${build[@]}")
[ "$etape" = test ] && want+=("${test[@]}")

missing=()
for p in "${want[@]}"; do
    Installe "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

root=()
if [ "$(id -u)" -ne 0 ]; then
    pourquoi=""
    if ! command -v sudo >/dev/null; then
        pourquoi="sudo is not installed"
    # A command, not -v: -v asks a password even when a rule for all commands needs none.
    elif ! sudo true; then
        pourquoi="sudo did not let $(id -un) in"
    fi
    if [ -n "$pourquoi" ]; then
        moi=$(cd "$(dirname "$0")" && pwd)/deps.sh
        cat >&2 <<FIN
scripts/deps.sh: installing Debian packages needs root, and $pourquoi.
Install them as root (su asks for root's password), then run ./run.sh or ./test.sh again:
    su -c '$moi $etape'
or let $(id -un) use sudo, then log in again:
    su -c 'apt-get install -y sudo && /usr/sbin/usermod -aG sudo $(id -un)'
FIN
        exit 1
    fi
    root=(sudo)
fi

# apt-get waits by itself for dpkg's locks (DPkg::Lock::Timeout), not for
# those of the package lists and the download folder; this waits for all.
verrous=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
attente=600
debut=$SECONDS

# Prints "PID (name)" of a process that holds one of the locks; fails when none does.
Detenteur() {
    [ -r /proc/locks ] || return 1
    local f dev cles=" "
    for f in "${verrous[@]}"; do
        [ -e "$f" ] || continue
        dev=$(stat -c %d "$f")
        # /proc/locks names a file by its device's major and minor in hex and its inode.
        cles+=$(printf '%02x:%02x:%s ' $(( (dev >> 8) & 0xfff | (dev >> 32) & ~0xfff )) \
                       $(( (dev & 0xff) | (dev >> 12) & ~0xff )) "$(stat -c %i "$f")")
    done
    local ligne champs
    while read -r ligne; do
        read -ra champs <<<"$ligne"
        # A line cut short: /proc/locks changes while it is read.
        [ ${#champs[@]} -ge 6 ] || continue
        [ "${champs[1]}" != "->" ] || continue # a waiter, not a holder
        if [[ "$cles" == *" ${champs[5]} "* ]]; then
            echo "process ${champs[4]} ($(cat "/proc/${champs[4]}/comm" 2>/dev/null || echo '?'))"
            return 0
        fi
    done </proc/locks
    return 1
}

AttendreVerrous() {
    local qui dit=0
    while qui=$(Detenteur); do
        if (( SECONDS - debut >= attente )); then
            echo "scripts/deps.sh: gave up after $((attente / 60)) min: $qui still holds a lock" \
                 "of the package manager. Run this again once it is done." >&2
            exit 1
        fi
        if (( dit == 0 || (SECONDS - debut) / 60 > dit - 1 )); then
            echo "Waiting for the package manager: $qui holds its lock" \
                 "(waited $((SECONDS - debut)) s, up to $((attente / 60)) min; Ctrl+C stops)."
            dit=$(( (SECONDS - debut) / 60 + 1 ))
        fi
        sleep 1
    done
    (( dit == 0 )) || echo "The package manager is free after $((SECONDS - debut)) s."
}

# Runs apt-get once the locks are free, again when another took one first.
Apt() {
    while :; do
        AttendreVerrous
        "${root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=$(( attente - (SECONDS - debut) > 1 ? attente - (SECONDS - debut) : 1 )) "$@" && return 0
        local code=$?
        Detenteur >/dev/null || return $code
    done
}

Apt update -qq
# Nothing is ever removed: when a wanted package would take another away, say
# which and stop before installing anything.
Enleves() { LC_ALL=C apt-get install -s --no-install-recommends "$@" 2>/dev/null | sed -n 's/^Remv \([^ ]*\).*/\1/p' | tr '\n' ' '; }
enleves=$(Enleves "${missing[@]}")
if [ -n "$enleves" ]; then
    fautifs=() autres=()
    for p in "${missing[@]}"; do
        if [ -n "$(Enleves "$p")" ]; then fautifs+=("$p"); else autres+=("$p"); fi
    done
    reste="nothing else is missing"
    [ ${#autres[@]} -eq 0 ] || reste="the others alone remove nothing: sudo apt-get install --no-install-recommends ${autres[*]}"
    echo "scripts/deps.sh: installing ${fautifs[*]:-them together} would remove ${enleves% }, so nothing was installed; $reste" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
Apt install -y -qq --no-install-recommends --no-remove "${missing[@]}"
