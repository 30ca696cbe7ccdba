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
for outil in desktop-file-validate appstreamcli file rsvg-convert convert; do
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
grep -qx 'StartupNotify=true' "$bureau" || echec "the menu entry does not say the game ends its start-up notification"
grep -q "<icon type=\"stock\">$id</icon>" "$meta" || echec "metainfo names no stock icon $id"
grep -q '<lang percentage="100">fr</lang>' "$meta" || echec "metainfo does not say the game is wholly in French"
grep -qx 'Categories=Game;LogicGame;' "$bureau" || echec "Categories: $(grep ^Categories= "$bureau")"
grep -q '^Comment\[fr\]=' "$bureau" || echec "no French comment"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || echec "metainfo does not launch $id.desktop"
grep -q "<control>keyboard</control>" "$meta" || echec "metainfo does not say the game plays from the keyboard"
# In each language the menu entry and the AppStream data carry the same
# summary and the same search words; the licence is the copyright file's.
balise() { # ELEMENT LANGUAGE (C: untranslated)
    local attribut=""
    [ "$2" = C ] || attribut=" xml:lang=\"$2\""
    sed -n "s|^ *<$1$attribut>\\(.*\\)</$1>\$|\\1|p" "$meta"
}
cle() { # KEY LANGUAGE
    local nom=$1
    [ "$2" = C ] || nom="$1[$2]"
    grep -F "$nom=" "$bureau" | sed -n "s|^$(sed 's/[][]/\\&/g' <<<"$nom")=||p"
}
for langue in C fr de es it; do
    for cle_bureau in Name GenericName Comment Keywords; do
        [ "$cle_bureau" = Name ] && [ "$langue" != C ] && continue
        [ -n "$(cle $cle_bureau $langue)" ] || echec "the menu entry has no $cle_bureau for $langue"
    done
    [ "$(cle Comment $langue)" = "$(balise summary $langue)" ] \
        || echec "$langue: the menu entry says \"$(cle Comment $langue)\", the AppStream summary \"$(balise summary $langue)\""
    mots=$(balise keyword $langue | tr '\n' ';')
    [ "$(cle Keywords $langue)" = "$mots" ] \
        || echec "$langue: the menu entry's words \"$(cle Keywords $langue)\", the AppStream data's \"$mots\""
done
licence=$(sed -n 's/^License: //p' "$usr/share/doc/chromacode/copyright" | head -n 1)
[ "$(balise project_license C)" = "$licence" ] || echec "AppStream licence $(balise project_license C), copyright file $licence"

# The catalogue a distribution composes from the tree: French at 100 %.
if command -v /usr/libexec/appstreamcli-compose >/dev/null; then
    sortie=$(appstreamcli compose --no-net --origin=chromacode --result-root="$racine/catalogue" --prefix=/usr "$racine" 2>&1) \
        || echec "appstreamcli compose: $sortie"
    catalogue=$(zcat "$racine"/catalogue/usr/share/swcatalog/xml/chromacode.xml.gz)
    grep -qF "<id>$id</id>" <<<"$catalogue" || echec "the composed catalogue lacks $id: $sortie"
    grep -qF '<lang percentage="100">fr</lang>' <<<"$catalogue" \
        || echec "the composed catalogue gives French as $(grep -F '>fr</lang>' <<<"$catalogue")"
else
    echec "appstreamcli compose is missing (scripts/deps.sh test installs appstream-compose)"
fi

icones=$usr/share/icons/hicolor
for n in 16 22 24 32 48 64 128 256; do
    png=$icones/${n}x$n/apps/$id.png
    [ -f "$png" ] || echec "missing icon ${n}x$n/apps/$id.png"
    file -b "$png" | grep -q "^PNG image data, $n x $n," || echec "${n}x$n icon is $(file -b "$png")"
done
svg=$icones/scalable/apps/$id.svg
[ -f "$svg" ] || echec "missing icon scalable/apps/$id.svg"
file -b "$svg" | grep -q SVG || echec "scalable icon is $(file -b "$svg")"
# The symbolic icon: fills of one colour (themes recolour fills) on the
# 16-pixel canvas, a shape that covers a fair part of it once drawn.
symbole=$icones/symbolic/apps/$id-symbolic.svg
[ -f "$symbole" ] || echec "missing icon symbolic/apps/$id-symbolic.svg"
grep -q 'viewBox="0 0 16 16"' "$symbole" || echec "the symbolic icon is not on a 16-pixel canvas"
! grep -qE 'stroke|Gradient|opacity|<image|<text' "$symbole" || echec "the symbolic icon holds more than plain fills"
[ "$(grep -o 'fill="[^"]*"' "$symbole" | sort -u | wc -l)" -eq 1 ] || echec "the symbolic icon has more than one colour"
read -r opaques couleurs < <(rsvg-convert -w 16 -h 16 "$symbole" | convert png:- txt:- \
    | awk -F'[(),]+' 'NR > 1 && $6 == 255 {n++; c[$3 "," $4 "," $5]} END {print n + 0, length(c)}')
[ "$couleurs" -eq 1 ] && [ "$opaques" -ge 60 ] && [ "$opaques" -le 200 ] \
    || echec "the symbolic icon drawn at 16 px: $opaques opaque pixels in $couleurs colours"

# The manual page in section 6, read as man reads it; the copyright file in
# Debian's machine-readable form and the changelog beside the read-me.
page=$usr/share/man/man6/chromacode.6.gz
[ -f "$page" ] || echec "missing share/man/man6/chromacode.6.gz"
# Read by mandoc's checker with nothing to say, and by man at 60, 70 and 80
# columns without a warning, a line too long, or a guillemet or the
# punctuation that French spaces off left alone at either end of a line.
command -v mandoc >/dev/null || echec "mandoc is missing (scripts/deps.sh test installs it)"
sortie=$(mandoc -Tlint "$page" 2>&1) || echec "mandoc -Tlint: $sortie"
[ -z "$sortie" ] || echec "mandoc -Tlint: $sortie"
command -v man >/dev/null || echec "man is missing (scripts/deps.sh test installs man-db)"
for colonnes in 60 70 80; do
    sortie=$(LC_ALL=C.UTF-8 MANWIDTH=$colonnes man --warnings -l "$page" 2>&1 >/dev/null) || echec "man: $sortie"
    [ -z "$sortie" ] || echec "man --warnings at $colonnes columns: $sortie"
    LC_ALL=C.UTF-8 MANWIDTH=$colonnes man -l "$page" 2>/dev/null >"$racine/page.txt"
    largeur=$(LC_ALL=C.UTF-8 wc -L <"$racine/page.txt")
    [ "$largeur" -le "$colonnes" ] || echec "man at $colonnes columns writes lines $largeur columns wide"
    seules=$(LC_ALL=C.UTF-8 grep -nE '«$|^ *[»;:!?]' "$racine/page.txt") || true
    [ -z "$seules" ] || echec "man at $colonnes columns breaks a French space: $seules"
done
texte=$(zcat "$page")
for mot in 'Ctrl+Q' 'F1' 'Medias' 'Test.txt' 'CODE DE RETOUR' 'PlateauHaut.bmp' "/usr/$prive/Chromacode"; do
    grep -qF "$mot" <<<"$texte" || echec "the manual page does not mention $mot"
done
doc=$usr/share/doc/chromacode
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || echec "copyright file is not machine-readable"
[[ "$(zcat "$doc/changelog.gz" | head -n 1)" == "chromacode ($version) "* ]] || echec "changelog does not start with $version"
# The players' read-me, in French, not the developers' README; every file
# and folder it points to is where it says.
lisez=$doc/Lisez-moi
[ -f "$lisez" ] || echec "missing the read-me file Lisez-moi"
[ ! -e "$doc/Lisez-moi.md" ] && [ ! -e "$doc/README.md" ] || echec "the developers' README is installed"
for titre in 'Comment jouer' 'Les touches' 'Accessibilité' 'Où sont les fichiers' 'Licence'; do
    grep -qxF "$titre" "$lisez" || echec "the read-me has no part \"$titre\""
done
while read -r chemin; do
    case $chemin in
        */Test.txt) [ -d "$racine$(dirname "$chemin")" ] || echec "the read-me's $chemin: no such folder" ;;
        *) [ -e "$racine$chemin" ] || echec "the read-me names $chemin, which is not installed" ;;
    esac
done < <(grep -oE '^ +/usr/[^ ]+' "$lisez" | sed 's/^ *//')
[ "$(grep -cE '^ +/usr/' "$lisez")" -ge 5 ] || echec "the read-me names fewer files than it should"
echo "installed tree checked"
