// chromacode-art: draws the game's pictures.
//   chromacode-art ART_DIR MEDIAS_DIR   every picture, at 1x, 2x and 3x, as PNG
//                                       and as raw pixels for the program
//   chromacode-art --apercu FILE [N]    a picture of the board in play

#include "art.h"
#include "imagebrute.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace chromacode::art;

namespace {

bool ecrire(const QImage &image, const QString &chemin, const char *format)
{
    QImageWriter w(chemin, format);
    if (w.write(image))
        return true;
    std::fprintf(stderr, "chromacode-art: %s: %s\n", qPrintable(chemin), qPrintable(w.errorString()));
    return false;
}

// The picture as the game draws it, in raw pixels beside its PNG: decoded from
// the PNG just written, so both carry the very same pixels.
bool ecrireBrut(const QString &png, QImage::Format format)
{
    const QImage pixels = QImage(png).convertToFormat(format);
    const QString chemin = png.chopped(4) + ".brut";
    QFile f(chemin);
    if (pixels.isNull() || pixels.depth() != 32 || !f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "chromacode-art: %s: cannot write\n", qPrintable(chemin));
        return false;
    }
    chromacode::EnteteImageBrute entete{};
    std::copy(std::begin(chromacode::MagieImageBrute), std::end(chromacode::MagieImageBrute), entete.magie);
    entete.largeur = pixels.width();
    entete.hauteur = pixels.height();
    entete.format = format;
    bool ok = f.write(reinterpret_cast<const char *>(&entete), sizeof entete) == sizeof entete;
    for (int y = 0; y < pixels.height() && ok; ++y)
        ok = f.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 4) == pixels.width() * 4;
    return ok;
}

bool ecrireAvecBrut(const QImage &image, const QString &png, QImage::Format format)
{
    return ecrire(image, png, "png") && ecrireBrut(png, format);
}

QString suffixe(int n) { return n == 1 ? QString() : QStringLiteral("@%1x").arg(n); }

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (!args.isEmpty() && args[0] == "--apercu" && (args.size() == 2 || args.size() == 3)) {
        const int n = args.size() == 3 ? args[2].toInt() : 1;
        if (n < 1 || n > 3) {
            std::fprintf(stderr, "chromacode-art: scale must be 1, 2 or 3\n");
            return 2;
        }
        return ecrire(dessinerApercu(n), args[1], "png") ? 0 : 1;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: chromacode-art ART_DIR MEDIAS_DIR\n"
                             "       chromacode-art --apercu FILE [N]\n");
        return 2;
    }
    const QDir art(args[0]), medias(args[1]);
    if (!QDir().mkpath(art.path()) || !QDir().mkpath(medias.path())) {
        std::fprintf(stderr, "chromacode-art: cannot create the output folders\n");
        return 1;
    }

    bool ok = true;
    for (int n = 1; n <= 3; ++n) {
        const QString s = suffixe(n);
        const Plateau plateau = dessinerPlateau(n);
        constexpr QImage::Format Opaque = QImage::Format_RGB32;
        ok &= ecrireAvecBrut(plateau.haut, art.filePath("plateau-haut" + s + ".png"), Opaque);
        ok &= ecrireAvecBrut(plateau.bas, art.filePath("plateau-bas" + s + ".png"), Opaque);
        // The upper board the game reloads from its media folder, as a 24-bit BMP.
        ok &= ecrire(plateau.haut.convertToFormat(QImage::Format_RGB888), medias.filePath("PlateauHaut" + s + ".bmp"), "bmp");
        ok &= ecrireAvecBrut(dessinerPlanche(n), art.filePath("planche" + s + ".png"), Opaque);
        ok &= ecrireAvecBrut(dessinerCarreRouge(n), art.filePath("carre-rouge" + s + ".png"), Opaque);
        ok &= ecrireAvecBrut(dessinerCapot(n), art.filePath("capot" + s + ".png"), Opaque);
    }
    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= ecrireAvecBrut(dessinerIcone(taille), art.filePath(QStringLiteral("icone-%1.png").arg(taille)),
                             QImage::Format_ARGB32_Premultiplied);
    QFile svg(art.filePath("icone.svg"));
    if (svg.open(QIODevice::WriteOnly))
        ok &= svg.write(iconeSvg()) >= 0;
    else
        ok = false;
    return ok ? 0 : 1;
}
