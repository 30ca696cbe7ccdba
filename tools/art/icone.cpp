// The brain icon, drawn from the same path data as raster pictures and as SVG.

#include "art.h"

#include <QPainter>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace chromacode::art {

namespace {

// The left hemisphere and its folds, in a 256 x 256 box, in a subset of the
// SVG path syntax (absolute M, C, Z). The right half is the mirror image.
constexpr const char *Hemisphere =
    "M 124 30 C 100 16 62 22 44 46 C 24 70 18 100 24 130 C 18 162 30 198 52 218 "
    "C 72 236 106 240 124 228 Z";
constexpr const char *Plis[] = {
    "M 56 62 C 70 52 84 70 102 60",
    "M 38 98 C 54 88 66 106 82 96 C 94 90 104 100 116 92",
    "M 32 134 C 46 124 60 142 76 130",
    "M 88 122 C 98 112 110 126 117 114",
    "M 38 172 C 52 160 70 178 86 166 C 96 158 106 172 117 162",
    "M 60 206 C 74 194 92 210 110 198",
    "M 72 78 C 80 90 68 102 78 114",
    "M 94 140 C 86 150 98 158 90 170",
};

QPainterPath lireChemin(const char *d)
{
    const QStringList mots = QString::fromLatin1(d).split(' ', Qt::SkipEmptyParts);
    QPainterPath p;
    auto nombre = [&](qsizetype &i) { return mots[i++].toDouble(); };
    for (qsizetype i = 0; i < mots.size();) {
        const QString commande = mots[i++];
        if (commande == "M") {
            const double x = nombre(i), y = nombre(i);
            p.moveTo(x, y);
        } else if (commande == "C") {
            const double x1 = nombre(i), y1 = nombre(i), x2 = nombre(i), y2 = nombre(i), x = nombre(i), y = nombre(i);
            p.cubicTo(x1, y1, x2, y2, x, y);
        } else if (commande == "Z") {
            p.closeSubpath();
        }
    }
    return p;
}

const QTransform Miroir(-1, 0, 0, 1, 256, 0);

} // namespace

QImage dessinerIcone(int taille)
{
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const double k = taille / 256.0;
        p.scale(k, k);
        // Strokes keep at least about a pixel so small icons still show folds.
        auto largeur = [k](double w, double minimum) { return std::max(w, minimum / k); };
        // The right half is the left one mirrored, light and all, as in the SVG.
        const QPainterPath gauche = lireChemin(Hemisphere);
        for (bool droite : {false, true}) {
            p.save();
            if (droite)
                p.setTransform(Miroir, true);
            QRadialGradient degrade(QPointF(96, 84), 190, QPointF(84, 70));
            degrade.setColorAt(0, QColor(236, 236, 236));
            degrade.setColorAt(0.55, QColor(180, 180, 180));
            degrade.setColorAt(1, QColor(112, 112, 112));
            p.setBrush(degrade);
            p.setPen(QPen(Qt::black, largeur(9, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(gauche);
            p.setBrush(Qt::NoBrush);
            for (const char *d : Plis) {
                const QPainterPath pli = lireChemin(d);
                p.setPen(QPen(QColor(255, 255, 255, 200), largeur(4, 0.6), Qt::SolidLine, Qt::RoundCap));
                p.drawPath(pli.translated(2.5, 3));
                p.setPen(QPen(QColor(52, 52, 52), largeur(6, 0.9), Qt::SolidLine, Qt::RoundCap));
                p.drawPath(pli);
            }
            p.restore();
        }
    }
    if (taille != 32)
        return image.convertToFormat(QImage::Format_ARGB32);
    // The 32 x 32 icon keeps to 16 colours: transparent and 15 greys.
    QList<QRgb> table{qRgba(0, 0, 0, 0)};
    for (int i = 0; i < 15; ++i)
        table.append(qRgb(i * 255 / 14, i * 255 / 14, i * 255 / 14));
    QImage indexe(taille, taille, QImage::Format_Indexed8);
    indexe.setColorTable(table);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < taille; ++y)
        for (int x = 0; x < taille; ++x) {
            const QRgb c = source.pixel(x, y);
            int index = 0;
            if (qAlpha(c) >= 128) {
                const double gris = (qRed(c) * 0.299 + qGreen(c) * 0.587 + qBlue(c) * 0.114) * 255.0 / qAlpha(c);
                index = 1 + std::clamp(int(std::lround(gris * 14 / 255.0)), 0, 14);
            }
            indexe.setPixel(x, y, index);
        }
    return indexe;
}

QByteArray iconeSvg()
{
    QByteArray s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
         "  <defs>\n"
         "    <radialGradient id=\"gris\" gradientUnits=\"userSpaceOnUse\" cx=\"96\" cy=\"84\" r=\"190\" fx=\"84\" fy=\"70\">\n"
         "      <stop offset=\"0\" stop-color=\"#ececec\"/>\n"
         "      <stop offset=\"0.55\" stop-color=\"#b4b4b4\"/>\n"
         "      <stop offset=\"1\" stop-color=\"#707070\"/>\n"
         "    </radialGradient>\n"
         "    <g id=\"moitie\">\n"
         "      <path d=\"";
    s += Hemisphere;
    s += "\" fill=\"url(#gris)\" stroke=\"#000000\" stroke-width=\"9\" stroke-linejoin=\"round\"/>\n";
    s += "      <g fill=\"none\" stroke-linecap=\"round\">\n";
    for (const char *d : Plis) {
        s += "        <path d=\"";
        s += d;
        s += "\" stroke=\"#ffffff\" stroke-opacity=\"0.78\" stroke-width=\"4\" transform=\"translate(2.5 3)\"/>\n";
        s += "        <path d=\"";
        s += d;
        s += "\" stroke=\"#343434\" stroke-width=\"6\"/>\n";
    }
    s += "      </g>\n"
         "    </g>\n"
         "  </defs>\n"
         "  <use xlink:href=\"#moitie\"/>\n"
         "  <use xlink:href=\"#moitie\" transform=\"matrix(-1 0 0 1 256 0)\"/>\n"
         "</svg>\n";
    return s;
}

} // namespace chromacode::art
