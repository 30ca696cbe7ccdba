#!/usr/bin/env bash
# scripts/deps.sh never removes a package: on stand-ins for dpkg-query and
# apt-get that play a machine with or without a PipeWire desktop, it asks for
# the sound server that machine has, installs with --no-remove, and when a
# wanted package would remove another it installs nothing and says which in
# one line, with the command that installs the others alone.
#   deps.sh <source folder>
set -euo pipefail
source=$1
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
mkdir "$travail/bin"

# Installed: the packages listed in $travail/installes. apt-get notes each
# call; its simulation removes what $travail/retraits pairs with a package.
cat >"$travail/bin/dpkg-query" <<'FIN'
#!/bin/sh
p=$(eval echo "\${$#}")
grep -qx "$p" "$ESSAI/installes" && echo "install ok installed" && exit 0
exit 1
FIN
cat >"$travail/bin/apt-get" <<'FIN'
#!/bin/sh
echo "$*" >>"$ESSAI/appels"
case " $* " in
*" -s "*)
    for p in "$@"; do
        for r in $(sed -n "s/^$p://p" "$ESSAI/retraits"); do echo "Remv $r [1.0]"; done
        echo "Inst $p (1.0 Debian:stable [amd64])"
    done ;;
esac
exit 0
FIN
printf '#!/bin/sh\nexec "$@"\n' >"$travail/bin/sudo"
chmod +x "$travail/bin/"*

echecs=0
# name | installed | removals (PACKAGE:REMOVED...) | exit | installs | asked for | not asked for | stderr has
cas=(
    "PipeWire desktop|pipewire-audio pipewire-pulse||0|oui|pipewire wireplumber --no-remove|pulseaudio|"
    "no sound server|||0|oui|pulseaudio --no-remove|pipewire-pulse|"
    "a package that would remove the desktop|pipewire-audio|orca:gnome-core pipewire-audio|1|non|||installing orca would remove gnome-core pipewire-audio, so nothing was installed; the others alone remove nothing: sudo apt-get install --no-install-recommends cmake"
)
for ligne in "${cas[@]}"; do
    IFS='|' read -r nom installes retrait codeAttendu installe voulus exclus message <<<"$ligne"
    tr ' ' '\n' <<<"$installes" >"$travail/installes"
    echo "$retrait" >"$travail/retraits"
    : >"$travail/appels"
    code=0
    ESSAI=$travail PATH="$travail/bin:$PATH" "$source/scripts/deps.sh" test >"$travail/sortie" 2>"$travail/erreur" || code=$?
    bon=1
    [ "$code" = "$codeAttendu" ] || bon=0
    installation=$(grep -v -- ' -s ' "$travail/appels" | grep -- ' install ' || true)
    if [ "$installe" = oui ]; then [ -n "$installation" ] || bon=0; else [ -z "$installation" ] || bon=0; fi
    for v in $voulus; do grep -q -- " $v\( \|$\)" <<<"$installation" || bon=0; done
    for x in $exclus; do ! grep -q -- " $x\( \|$\)" <<<"$installation" || bon=0; done
    if [ -n "$message" ]; then
        [ "$(wc -l <"$travail/erreur")" -eq 1 ] && grep -qF -- "$message" "$travail/erreur" || bon=0
        # The command it gives installs the others only.
        ! sed 's/.*sudo apt-get install//' "$travail/erreur" | grep -qw orca || bon=0
    fi
    if [ $bon = 1 ]; then
        echo "PASS   $nom: exit $code"
    else
        echo "FAIL   $nom: exit $code (expected $codeAttendu)"
        sed 's/^/       apt-get /' "$travail/appels"
        sed 's/^/       stderr: /' "$travail/erreur"
        echecs=$((echecs + 1))
    fi
done
exit $((echecs > 0))
