#!/usr/bin/env bash
# Installs the build into a scratch root with prefix /usr, as a distribution
# would, and checks what a desktop finds there: the launcher, the Medias
# folder beside the real program, the menu entry, the AppStream data, the
# icons, the manual page and the documents; the menu entry and the AppStream
# data as their validators see them. The layout is checked again under
# another prefix.
#   installe.sh BUILD_DIR APP_ID PRIVATE_DIR LAUNCHER_DIR DATA_DIR
set -euo pipefail
build=$1 id=$2 prive=$3 bindir=$4 donnees=$5
version=${CHROMACODE_VERSION:?the project version, set by ctest}

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in desktop-file-validate appstreamcli file; do
    command -v "$outil" >/dev/null || echec "$outil is missing (scripts/deps.sh test installs it)"
done

racine=$(mktemp -d)
trap 'rm -rf "$racine"' EXIT

# The launcher leads to the real program, and its Medias folder to the data.
disposition() { # USR
    local usr=$1 lanceur=$1/$bindir/chromacode
    [ -L "$lanceur" ] || echec "$bindir/chromacode is not a symlink"
    [[ $(readlink "$lanceur") != /* ]] || echec "$bindir/chromacode points to an absolute path: $(readlink "$lanceur")"
    [ "$(readlink -f "$lanceur")" = "$usr/$prive/Chromacode" ] || echec "$bindir/chromacode leads to $(readlink -f "$lanceur")"
    [ -x "$usr/$prive/Chromacode" ] || echec "$prive/Chromacode is not executable"
    [ -L "$usr/$prive/Medias" ] && [[ $(readlink "$usr/$prive/Medias") != /* ]] \
        || echec "$prive/Medias is not a relative symlink"
    [ "$(readlink -f "$usr/$prive/Medias")" = "$usr/$donnees/Medias" ] \
        || echec "$prive/Medias leads to $(readlink -f "$usr/$prive/Medias")"
    local attendus installes f
    attendus=$(cd "$build/jeu/Medias" && ls)
    installes=$(cd "$usr/$prive/Medias" && ls)
    [ "$attendus" = "$installes" ] || echec "installed Medias differ from the build's: $(diff <(echo "$attendus") <(echo "$installes") | tr '\n' ' ')"
    for f in $attendus; do
        cmp -s "$build/jeu/Medias/$f" "$usr/$prive/Medias/$f" || echec "Medias/$f differs from the build's"
    done
}
DESTDIR=$racine/autre cmake --install "$build" --prefix /opt/jeux >/dev/null
disposition "$racine/autre/opt/jeux"
DESTDIR=$racine cmake --install "$build" --prefix /usr >/dev/null
usr=$racine/usr
disposition "$usr"

# Menu entry and AppStream data, with no message at all from the validators.
bureau=$usr/share/applications/$id.desktop
meta=$usr/share/metainfo/$id.metainfo.xml
[ -f "$bureau" ] || echec "missing share/applications/$id.desktop"
[ -f "$meta" ] || echec "missing share/metainfo/$id.metainfo.xml"
sortie=$(desktop-file-validate "$bureau" 2>&1) || echec "desktop-file-validate: $sortie"
[ -z "$sortie" ] || echec "desktop-file-validate: $sortie"
# Their report in YAML, which no locale changes: not a single issue, pedantic ones included.
for commande in "validate --no-net --pedantic --strict --format yaml $meta" \
                "validate-tree --no-net --pedantic --strict --format yaml $racine"; do
    sortie=$(appstreamcli $commande 2>&1) || echec "appstreamcli $commande: $sortie"
    ! grep -q '^- tag:' <<<"$sortie" || echec "appstreamcli $commande: $sortie"
done

# The entry starts the launcher and shows the icon the theme holds.
grep -qx 'Exec=chromacode' "$bureau" || echec "Exec is not the launcher: $(grep ^Exec= "$bureau")"
grep -qx "Icon=$id" "$bureau" || echec "Icon is not $id: $(grep ^Icon= "$bureau")"
grep -qx 'StartupWMClass=Chromacode' "$bureau" || echec "StartupWMClass: $(grep ^StartupWMClass= "$bureau")"
grep -q "<icon type=\"stock\">$id</icon>" "$meta" || echec "metainfo names no stock icon $id"
grep -q '<lang>fr</lang>' "$meta" || echec "metainfo does not say the game is in French"
grep -qx 'Categories=Game;LogicGame;' "$bureau" || echec "Categories: $(grep ^Categories= "$bureau")"
grep -q '^Comment\[fr\]=' "$bureau" || echec "no French comment"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || echec "metainfo does not launch $id.desktop"
grep -q "<control>keyboard</control>" "$meta" || echec "metainfo does not say the game plays from the keyboard"
icones=$usr/share/icons/hicolor
for n in 16 22 24 32 48 64 128 256; do
    png=$icones/${n}x$n/apps/$id.png
    [ -f "$png" ] || echec "missing icon ${n}x$n/apps/$id.png"
    file -b "$png" | grep -q "^PNG image data, $n x $n," || echec "${n}x$n icon is $(file -b "$png")"
done
svg=$icones/scalable/apps/$id.svg
[ -f "$svg" ] || echec "missing icon scalable/apps/$id.svg"
file -b "$svg" | grep -q SVG || echec "scalable icon is $(file -b "$svg")"

# The manual page in section 6, read as man reads it; the copyright file in
# Debian's machine-readable form and the changelog beside the read-me.
page=$usr/share/man/man6/chromacode.6.gz
[ -f "$page" ] || echec "missing share/man/man6/chromacode.6.gz"
if command -v man >/dev/null; then
    sortie=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || echec "man: $sortie"
    [ -z "$sortie" ] || echec "man --warnings: $sortie"
fi
texte=$(zcat "$page")
for mot in 'Ctrl+Q' 'F1' 'Medias' 'Test.txt' 'CODE DE RETOUR' 'PlateauHaut.bmp' "/usr/$prive/Chromacode"; do
    grep -qF "$mot" <<<"$texte" || echec "the manual page does not mention $mot"
done
doc=$usr/share/doc/chromacode
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || echec "copyright file is not machine-readable"
[[ "$(zcat "$doc/changelog.gz" | head -n 1)" == "chromacode ($version) "* ]] || echec "changelog does not start with $version"
[ -f "$doc/Lisez-moi.md" ] || echec "missing the read-me file"
echo "installed tree checked"
