#!/usr/bin/env bash
# Installs the build into a scratch root with prefix /usr, as a distribution
# would, and checks what a desktop finds there: the launcher, the Medias
# folder beside the real program, the menu entry, the AppStream data and the
# icons, the last three as their validators see them.
#   installe.sh BUILD_DIR APP_ID PRIVATE_DIR BIN_DIR
set -euo pipefail
build=$1 id=$2 prive=$3 bindir=$4

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in desktop-file-validate appstreamcli file; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done

racine=$(mktemp -d)
trap 'rm -rf "$racine"' EXIT
DESTDIR=$racine cmake --install "$build" --prefix /usr >/dev/null
usr=$racine/usr

# The launcher on the PATH leads to the real program, beside its Medias.
lanceur=$usr/$bindir/chromacode
[ -L "$lanceur" ] || echec "$bindir/chromacode is not a symlink"
[[ $(readlink "$lanceur") != /* ]] || echec "$bindir/chromacode points to an absolute path: $(readlink "$lanceur")"
[ "$(readlink -f "$lanceur")" = "$usr/$prive/Chromacode" ] || echec "$bindir/chromacode leads to $(readlink -f "$lanceur")"
[ -x "$usr/$prive/Chromacode" ] || echec "$prive/Chromacode is not executable"
attendus=$(cd "$build/jeu/Medias" && ls)
installes=$(cd "$usr/$prive/Medias" && ls)
[ "$attendus" = "$installes" ] || echec "installed Medias differ from the build's: $(diff <(echo "$attendus") <(echo "$installes") | tr '\n' ' ')"
for f in $attendus; do
    cmp -s "$build/jeu/Medias/$f" "$usr/$prive/Medias/$f" || echec "Medias/$f differs from the build's"
done

# Menu entry and AppStream data, with no message at all from the validators.
bureau=$usr/share/applications/$id.desktop
meta=$usr/share/metainfo/$id.metainfo.xml
[ -f "$bureau" ] || echec "missing share/applications/$id.desktop"
[ -f "$meta" ] || echec "missing share/metainfo/$id.metainfo.xml"
sortie=$(desktop-file-validate "$bureau" 2>&1) || echec "desktop-file-validate: $sortie"
[ -z "$sortie" ] || echec "desktop-file-validate: $sortie"
for commande in "validate --no-net --pedantic --strict $meta" "validate-tree --no-net --pedantic --strict $racine"; do
    sortie=$(appstreamcli $commande 2>&1) || echec "appstreamcli $commande: $sortie"
    [ "$sortie" = "✔ Validation was successful." ] || echec "appstreamcli $commande: $sortie"
done

# The entry starts the launcher and shows the icon the theme holds.
grep -qx 'Exec=chromacode' "$bureau" || echec "Exec is not the launcher: $(grep ^Exec= "$bureau")"
grep -qx 'Icon=chromacode' "$bureau" || echec "Icon is not chromacode: $(grep ^Icon= "$bureau")"
grep -qx 'Categories=Game;LogicGame;' "$bureau" || echec "Categories: $(grep ^Categories= "$bureau")"
grep -q '^Comment\[fr\]=' "$bureau" || echec "no French comment"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || echec "metainfo does not launch $id.desktop"
grep -q "<control>keyboard</control>" "$meta" || echec "metainfo does not say the game plays from the keyboard"
icones=$usr/share/icons/hicolor
for n in 16 22 24 32 48 64 128 256; do
    png=$icones/${n}x$n/apps/chromacode.png
    [ -f "$png" ] || echec "missing icon ${n}x$n/apps/chromacode.png"
    file -b "$png" | grep -q "^PNG image data, $n x $n," || echec "${n}x$n icon is $(file -b "$png")"
done
svg=$icones/scalable/apps/chromacode.svg
[ -f "$svg" ] || echec "missing icon scalable/apps/chromacode.svg"
file -b "$svg" | grep -q SVG || echec "scalable icon is $(file -b "$svg")"
echo "installed tree checked"
