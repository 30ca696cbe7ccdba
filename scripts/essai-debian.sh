#!/usr/bin/env bash
# Runs the README's two commands, exactly as written, on a fresh Debian in a
# chroot: minbase, no locale, no display, as root or as a user with sudo, from
# a fresh clone of this tree's HEAD. Needs root and debootstrap.
#   scripts/essai-debian.sh bookworm|trixie [--sudo] [--bureau] [--garder] [--seul-run]
#     --sudo      runs them as the user "joueur", who has sudo, not as root
#     --bureau    installs a GNOME desktop (gnome-core, whose sound is PipeWire)
#                 first, then checks that no package was removed
#     --garder    keeps the chroot and says where (it is removed otherwise)
#     --seul-run  runs ./run.sh only
# The pristine system is made once and kept in $CHROMACODE_CHROOTS
# (/var/tmp/chromacode-chroots); every run works on a copy of it.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
version=${1:?usage: scripts/essai-debian.sh bookworm|trixie [--sudo] [--bureau] [--garder] [--seul-run]}
shift
sudo=non bureau=non garder=non seulRun=non
for a in "$@"; do
    case "$a" in
    --sudo) sudo=oui ;;
    --bureau) bureau=oui ;;
    --garder) garder=oui ;;
    --seul-run) seulRun=oui ;;
    *) echo "scripts/essai-debian.sh: unknown option $a" >&2; exit 2 ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "scripts/essai-debian.sh: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "scripts/essai-debian.sh: needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }

miroir=${CHROMACODE_MIROIR:-$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)}
[ -n "$miroir" ] || miroir=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$miroir" ] || { echo "scripts/essai-debian.sh: no Debian mirror found; set CHROMACODE_MIROIR" >&2; exit 1; }

depot=${CHROMACODE_CHROOTS:-/var/tmp/chromacode-chroots}
mkdir -p "$depot"
vierge=$depot/$version-vierge
if [ ! -f "$vierge/.fait" ]; then
    echo "== debootstrap $version from $miroir (once, kept in $vierge)"
    rm -rf "$vierge"
    debootstrap --variant=minbase --include=git,ca-certificates "$version" "$vierge" "$miroir" >"$depot/$version.log" 2>&1 \
        || { tail -n 20 "$depot/$version.log" >&2; exit 1; }
    touch "$vierge/.fait"
fi

dir=$(mktemp -d "$depot/$version-essai.XXXXXX")
montes=()
Demonter() {
    local i
    for ((i = ${#montes[@]} - 1; i >= 0; i--)); do umount -l "${montes[i]}" 2>/dev/null || true; done
    # The logs outlive the chroot.
    local journal
    for journal in "$dir"/tmp/{run,test,bureau}.log; do
        [ ! -f "$journal" ] || cp "$journal" "$dir.$(basename "$journal")"
    done
    if [ "$garder" = oui ]; then echo "== chroot kept in $dir"; else rm -rf --one-file-system "$dir"; fi
    echo "== logs in $dir.*.log"
}
trap Demonter EXIT
cp -a "$vierge/." "$dir/"
cp /etc/resolv.conf "$dir/etc/resolv.conf"
# /dev/shm a tmpfs of its own, as on a booted system: every user writes there.
for m in proc sys dev dev/pts dev/shm; do
    case "$m" in
    proc) mount -t proc proc "$dir/proc" ;;
    sys) mount -t sysfs sys "$dir/sys" ;;
    dev/shm) mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm" ;;
    *) mount --bind "/$m" "$dir/$m" ;;
    esac
    montes+=("$dir/$m")
done

# Runs a command in the chroot with no locale and no display, as a new user has it.
Dans() { chroot "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb "$@"; }

if [ "$bureau" = oui ]; then
    echo "== installing a GNOME desktop (gnome-core)"
    Dans bash -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gnome-core >/tmp/bureau.log 2>&1' \
        || { tail -n 20 "$dir/tmp/bureau.log" >&2; exit 1; }
    Dans dpkg-query -W -f='${Package} ${Status}\n' | awk '$4 == "installed" {print $1}' | sort >"$dir/tmp/avant.txt"
fi

if [ "$sudo" = oui ]; then
    Dans bash -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null && useradd -m -s /bin/bash joueur \
        && echo "joueur ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/joueur && chmod 440 /etc/sudoers.d/joueur'
    maison=/home/joueur
    Comme() { chroot "$dir" runuser -u joueur -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=$maison TERM=dumb "$@"; }
else
    maison=/root
    Comme() { Dans "$@"; }
fi

echo "== fresh clone of $(git -C "$racine" rev-parse --short HEAD) into $maison/chromacode"
git clone -q "$racine" "$dir$maison/chromacode"
git -C "$dir$maison/chromacode" checkout -q "$(git -C "$racine" rev-parse HEAD)"
[ "$sudo" = non ] || chroot "$dir" chown -R joueur: "$maison/chromacode"

# What the system holds: packages, and MB on disk outside the clone.
Taille() {
    echo "$(Dans dpkg-query -W | wc -l) packages, $(( $(du -smx "$dir" | cut -f1) - $(du -smx "$dir$maison/chromacode" | cut -f1) )) MB"
}
echo "== before: $(Taille)"
Etape() {
    local nom=$1 debut=$SECONDS code=0
    shift
    echo "== $nom"
    Comme bash -c "cd $maison/chromacode && $*" >"$dir/tmp/$nom.log" 2>&1 || code=$?
    echo "   status $code after $((SECONDS - debut)) s (log: $dir/tmp/$nom.log); then $(Taille)," \
         "the clone and its builds $(du -smx "$dir$maison/chromacode" | cut -f1) MB"
    tail -n 3 "$dir/tmp/$nom.log" | sed 's/^/   | /'
    return 0
}
# With no display the game says so and ends with status 1: the build is what counts here.
Etape run ./run.sh
[ -x "$dir$maison/chromacode/build/jeu/Chromacode" ] || echo "   no game was built"
if [ "$seulRun" = non ]; then
    Etape test ./test.sh
    # The phases with their times, each suite's count and failures, the fuzz targets.
    grep -E '^== |tests passed|tests failed out of|\*\*\*Failed|\*\*\*Timeout|^FAILED|all green|^(bitmap|wav) ' "$dir/tmp/test.log" \
        | sed 's/^/   /' | head -n 60
fi

if [ "$bureau" = oui ]; then
    Dans dpkg-query -W -f='${Package} ${Status}\n' | awk '$4 == "installed" {print $1}' | sort >"$dir/tmp/apres.txt"
    partis=$(comm -23 "$dir/tmp/avant.txt" "$dir/tmp/apres.txt")
    echo "== packages: $(wc -l <"$dir/tmp/avant.txt") before, $(wc -l <"$dir/tmp/apres.txt") after"
    if [ -n "$partis" ]; then echo "   REMOVED: $partis"; exit 1; fi
    echo "   none removed"
fi
