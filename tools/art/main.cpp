// chromacode-art: draws the game's pictures.
//   chromacode-art ART_DIR MEDIAS_DIR   every picture, at 1x, 2x and 3x
//   chromacode-art --apercu FILE [N]    a picture of the board in play

#include "art.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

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
        ok &= ecrire(plateau.haut, art.filePath("plateau-haut" + s + ".png"), "png");
        ok &= ecrire(plateau.bas, art.filePath("plateau-bas" + s + ".png"), "png");
        // The upper board the game reloads from its media folder, as a 24-bit BMP.
        ok &= ecrire(plateau.haut.convertToFormat(QImage::Format_RGB888), medias.filePath("PlateauHaut" + s + ".bmp"), "bmp");
        ok &= ecrire(dessinerPlanche(n), art.filePath("planche" + s + ".png"), "png");
        ok &= ecrire(dessinerCarreRouge(n), art.filePath("carre-rouge" + s + ".png"), "png");
        ok &= ecrire(dessinerCapot(n), art.filePath("capot" + s + ".png"), "png");
    }
    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256})
        ok &= ecrire(dessinerIcone(taille), art.filePath(QStringLiteral("icone-%1.png").arg(taille)), "png");
    QFile svg(art.filePath("icone.svg"));
    if (svg.open(QIODevice::WriteOnly))
        ok &= svg.write(iconeSvg()) >= 0;
    else
        ok = false;
    return ok ? 0 : 1;
}
