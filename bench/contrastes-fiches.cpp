// How well the black key peg reads on the board: WCAG contrast ratios (peg to
// the other: below 1 when the peg is the darker) of the
// mean, the median (the body) and the brightest tenth (the highlight) of its
// relative luminance against the empty key-peg hole it covers, on the bottom
// and top rows (game rows 0 and 9), and against the violet code peg; also the
// mean grey level (0..255) of the 16 x 16 area, peg drawn or not, and the
// mean CIELAB colour of the two pegs.
//
//   contrastes-fiches [ART_DIR]
#include "luminance.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace chromacode;
namespace l = chromacode::luminance;

namespace {

QString Chemin(const QString &dossier, const char *nom, int n)
{
    return dossier + '/' + nom + (n == 1 ? QString() : QStringLiteral("@%1x").arg(n)) + ".png";
}

// Mean grey level of the 16 x 16 area of a key-peg slot, with the peg drawn or not.
double Clarte(const QImage &plateau, const QImage &planche, QPoint fente, bool avecFiche, int n)
{
    const QRect source = l::SourceFicheNoire(n);
    double somme = 0;
    for (int y = n; y < 17 * n; ++y)
        for (int x = n; x < 17 * n; ++x) {
            const QRgb sprite = planche.pixel(source.x() + x, source.y() + y);
            somme += qGray(avecFiche && sprite != l::ClefPlanche ? sprite : plateau.pixel(fente.x() + x, fente.y() + y));
        }
    return somme / (256.0 * n * n);
}

// Lightness L*, chroma C* and hue angle of the mean CIELAB colour (D65) of a sprite's pixels.
struct Teinte {
    double l, c, h;
};
Teinte TeinteMoyenne(const QImage &image, QPoint origine, const QList<QPoint> &points)
{
    double somme[3] = {0, 0, 0};
    for (const QPoint &p : points) {
        const QRgb c = image.pixel(origine + p);
        const double r = l::Lineaire(qRed(c)), v = l::Lineaire(qGreen(c)), b = l::Lineaire(qBlue(c));
        const double xyz[3] = {(0.4124564 * r + 0.3575761 * v + 0.1804375 * b) / 0.95047,
                               0.2126729 * r + 0.7151522 * v + 0.0721750 * b,
                               (0.0193339 * r + 0.1191920 * v + 0.9503041 * b) / 1.08883};
        double f[3];
        for (int i = 0; i < 3; ++i)
            f[i] = xyz[i] > 216.0 / 24389 ? std::cbrt(xyz[i]) : (24389.0 / 27 * xyz[i] + 16) / 116;
        somme[0] += 116 * f[1] - 16;
        somme[1] += 500 * (f[0] - f[1]);
        somme[2] += 200 * (f[1] - f[2]);
    }
    const double n = points.size(), a = somme[1] / n, b = somme[2] / n;
    double h = std::atan2(b, a) * 180 / 3.14159265358979323846;
    return {somme[0] / n, std::hypot(a, b), h < 0 ? h + 360 : h};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ART_DIR);
    for (int n = 1; n <= 3; ++n) {
        const QImage planche = QImage(Chemin(dossier, "planche", n)).convertToFormat(QImage::Format_RGB32);
        const QImage plateau = QImage(Chemin(dossier, "plateau-bas", n)).convertToFormat(QImage::Format_RGB32);
        if (planche.isNull() || plateau.isNull()) {
            std::fprintf(stderr, "cannot read the pictures in %s\n", qPrintable(dossier));
            return 1;
        }
        const QRect source = l::SourceFicheNoire(n);
        const QList<QPoint> fiche = l::Dessines(planche, source);
        const QPoint o = source.topLeft();
        const double moyenne = l::Moyenne(planche, o, fiche), mediane = l::Mediane(planche, o, fiche),
                     eclat = l::Eclat(planche, o, fiche);
        std::printf("%dx: black key peg, relative luminance: mean %.4f, median %.4f, brightest tenth %.4f\n", n,
                    moyenne, mediane, eclat);
        std::printf("  %-28s %-22s %-22s %-22s %s\n", "empty hole under it", "mean (ratio)", "median (ratio)",
                    "brightest tenth (ratio)", "16x16 grey: hole, peg");
        for (int r : {0, 9})
            for (int k = 1; k <= 4; ++k) {
                const QPoint fente = l::Fente(k, r, n);
                const double m = l::Moyenne(plateau, fente, fiche), d = l::Mediane(plateau, fente, fiche),
                             e = l::Eclat(plateau, fente, fiche);
                char nom[32];
                std::snprintf(nom, sizeof nom, "row %d, slot %d", r, k);
                std::printf("  %-28s %.4f (%5.2f)        %.4f (%5.2f)        %.4f (%5.2f)        %5.1f  %5.1f\n", nom, m,
                            l::Rapport(moyenne, m), d, l::Rapport(mediane, d), e, l::Rapport(eclat, e),
                            Clarte(plateau, planche, fente, false, n), Clarte(plateau, planche, fente, true, n));
            }
        const QRect violet(geometrie::SourcePion(3).x * n, 0, 24 * n, 24 * n);
        const QList<QPoint> pion = l::Dessines(planche, violet);
        const double vm = l::Moyenne(planche, violet.topLeft(), pion), vd = l::Mediane(planche, violet.topLeft(), pion),
                     ve = l::Eclat(planche, violet.topLeft(), pion);
        std::printf("  %-28s %.4f (%5.2f)        %.4f (%5.2f)        %.4f (%5.2f)\n", "violet code peg", vm,
                    l::Rapport(moyenne, vm), vd, l::Rapport(mediane, vd), ve, l::Rapport(eclat, ve));
        const Teinte tf = TeinteMoyenne(planche, o, fiche), tv = TeinteMoyenne(planche, violet.topLeft(), pion);
        std::printf("  mean CIELAB colour: black key peg L* %.1f C* %.1f hue %.0f; violet code peg L* %.1f C* %.1f hue %.0f\n\n",
                    tf.l, tf.c, tf.h, tv.l, tv.c, tv.h);
    }
    return 0;
}
