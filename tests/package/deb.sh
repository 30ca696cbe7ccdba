#!/usr/bin/env bash
# Builds the Debian package, checks it as Debian does (lintian, with no error
# and no warning; hardening-check), checks the dependencies it declares, its
# Installed-Size against the unpacked files and the screenshots it carries,
# unpacks it into an empty folder and starts the
# game from the unpacked launcher on a private X server: the board window must
# appear and Ctrl+Q must end the program with exit code 0.
#   deb.sh BUILD_DIR HARDENED      (HARDENED: oui, or non for a build that is not)
set -euo pipefail
build=$1 durci=${2:-oui}
version=${CHROMACODE_VERSION:?the project version, set by ctest}

# shellcheck source=../../scripts/essais.sh
. "$(dirname "$0")/../../scripts/essais.sh"
echec() { Echec "$@"; }
Outils cpack dpkg-deb dpkg dpkg-shlibdeps Xvfb xdotool xprop lintian hardening-check file readelf c++
Travail
titre=$(TitreFenetre)

cpack --config "$build/CPackConfig.cmake" -B "$travail/paquet" >"$travail/cpack.log" 2>&1 \
    || { cat "$travail/cpack.log" >&2; echec "cpack failed"; }
paquets=("$travail"/paquet/chromacode_*.deb)
[ ${#paquets[@]} -eq 1 ] && [ -f "${paquets[0]}" ] || echec "cpack made no single chromacode_*.deb: ${paquets[*]}"
deb=${paquets[0]}

champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = chromacode ] || echec "Package: $(champ Package)"
[ "$(champ Version)" = "$version" ] || echec "Version: $(champ Version)"
[ "$(champ Section)" = games ] || echec "Section: $(champ Section)"
depends=$(champ Depends)
echo "Depends: $depends"
# From the links (dpkg-shlibdeps), then what the program loads by itself:
# Qt's GUI library's package carries the X11 platform plugin, the rest are
# fonts and Qt's French texts. The libraries' packages as this system names
# them (libqt6core6 on Debian 12, libqt6core6t64 on 13).
PaquetDe() { dpkg -S "$1" 2>/dev/null | sed -n '1s/[:,].*//p'; }
bibliotheques=()
for b in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libSDL2-2.0.so.0; do
    p=$(PaquetDe "*/$b")
    [ -n "$p" ] || echec "no package holds $b"
    bibliotheques+=("$p")
done
for p in "${bibliotheques[@]}" qt6-translations-l10n fonts-lato fonts-liberation fonts-dejavu-core; do
    sed 's/, */\n/g' <<<"$depends" | sed 's/ .*//' | grep -qxF "$p" || echec "Depends lacks $p"
done

recommends=$(champ Recommends)
[ "$recommends" = qt6-wayland ] || echec "Recommends: $recommends"

# Errors and warnings fail; info and pedantic tags are listed for the reader.
# Its cache of ELF data (mldbm-elf-*) goes in the scratch folder, and with it.
TMPDIR=$travail lintian --pedantic -E --tag-display-limit 0 "$deb" >"$travail/lintian.log" 2>&1 || true
sed -i '/^running with root privileges/d' "$travail/lintian.log"
cat "$travail/lintian.log"
! grep -qE '^[EW]: ' "$travail/lintian.log" || echec "lintian reports errors or warnings"

racine=$travail/racine
mkdir "$racine"
dpkg -x "$deb" "$racine"
# What apt announces is what the files take once unpacked, the launcher's
# link counted as a link.
taille=$(champ Installed-Size) reelle=$(du -sk "$racine" | cut -f1)
echo "Installed-Size: $taille KiB, du -sk of the unpacked files: $reelle KiB"
[ "$taille" = "$reelle" ] || echec "Installed-Size is $taille KiB, the unpacked files take $reelle"
[ -L "$racine/usr/games/chromacode" ] || echec "the package has no usr/games/chromacode"
jeu_reel=$(readlink -f "$racine/usr/games/chromacode")
[ -x "$jeu_reel" ] || echec "usr/games/chromacode leads to $jeu_reel"

# A control-flow marking shows only when every object linked carries it:
# where the system's own start files carry none (Debian 12 and 13 on amd64),
# no program built there can show it, and that line alone is left out.
if [ "$durci" = oui ]; then
    sans=()
    demarrage=$(readelf -n "$(c++ -print-file-name=Scrt1.o)" 2>/dev/null) || true
    grep -q 'x86 feature: IBT, SHSTK' <<<"$demarrage" || sans+=(--nocfprotection)
    # Branch protection is AArch64's; hardening-check asks for it from Debian 13 on.
    aide=$(hardening-check --help 2>&1) || true
    if grep -q -- --nobranchprotection <<<"$aide"; then
        grep -q 'AArch64 feature: BTI' <<<"$demarrage" || sans+=(--nobranchprotection)
    fi
    hardening-check "${sans[@]}" "$jeu_reel" || echec "hardening-check fails"
fi

# Every screenshot the AppStream data names is in the package, at its size.
meta=$(ls "$racine"/usr/share/metainfo/*.metainfo.xml)
captures=$racine/usr/share/doc/chromacode/captures
nommees=0
while read -r largeur hauteur nom; do
    nommees=$((nommees + 1))
    [ -f "$captures/$nom" ] || echec "the package lacks the screenshot $nom"
    file -b "$captures/$nom" | grep -q "^PNG image data, $largeur x $hauteur," \
        || echec "screenshot $nom is $(file -b "$captures/$nom"), the AppStream data says $largeur x $hauteur"
done < <(sed -n 's|.*<image type="[a-z]*" width="\([0-9]*\)" height="\([0-9]*\)"[^>]*>.*/captures/\([^<]*\)</image>|\1 \2 \3|p' "$meta")
[ "$nommees" -eq 6 ] || echec "the AppStream data names $nommees screenshots, not 6"

XvfbPrive "$travail" || echec "no X server"
SansBus

# From a folder that holds nothing of the game, with only the system's libraries.
cd "$travail"
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    "$racine/usr/games/chromacode" >"$travail/jeu.log" 2>&1 &
jeu=$!
Garder "$jeu"

# The error box about a missing file would come before the board window.
fenetre=""
trouvee() {
    fenetre=$(xdotool search --onlyvisible --name "$titre" 2>/dev/null | head -n 1) || true
    [ -n "$fenetre" ] && return 0
    boite=$(xdotool search --onlyvisible --name '^Chromacode$' 2>/dev/null | head -n 1) || true
    [ -z "$boite" ] || echec "an error box came up instead of the board: $(cat "$travail/jeu.log")"
    Vivant "$jeu" || echec "the game ended before its window appeared: $(cat "$travail/jeu.log")"
    return 1
}
Attendre 30 trouvee || echec "no window titled \"Chromacode - Version $version\" within 30 s: $(cat "$travail/jeu.log")"
# Docks group the window with its menu entry by its class, and take the icon
# drawn for their size.
classe=$(xprop -id "$fenetre" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
bureau=$(ls "$racine"/usr/share/applications/*.desktop)
grep -qxF "StartupWMClass=$classe" "$bureau" || echec "window class \"$classe\" is not the menu entry's StartupWMClass"
tailles=$(xprop -id "$fenetre" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9x\n' | sort -n | tr '\n' ' ')
# Qt 6.4's X11 platform puts every size below 256 into the window's property.
[ "$tailles" = "16x16 22x22 24x24 32x32 48x48 64x64 128x128 " ] || echec "window icon sizes: $tailles"
echo "window class $classe, icon sizes $tailles"

Plateau "$fenetre"
Touche ctrl+q
AttendreFin "$jeu" || echec "the game was still running 30 s after Ctrl+Q"
[ "$code" -eq 0 ] || echec "the game ended with exit code $code: $(cat "$travail/jeu.log")"
echo "package built, unpacked and started"
