// The brain icon, drawn from the same path data as raster pictures and as SVG.

#include "art.h"

#include <QPainter>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace chromacode::art {

namespace {

// The left hemisphere and its folds, in a 256 x 256 box, in a subset of the
// SVG path syntax (absolute M, C, Z). The right half is the mirror image.
constexpr const char *Hemisphere =
    "M 124 26 C 108 14 84 16 70 26 C 52 26 36 40 34 58 C 20 70 16 92 22 108 "
    "C 12 124 14 148 24 160 C 18 180 28 204 46 212 C 58 230 84 240 104 234 "
    "C 114 240 124 236 124 228 Z";
constexpr const char *Plis[] = {
    "M 124 44 C 108 40 100 52 88 48 C 76 44 70 56 58 52",
    "M 40 78 C 52 72 62 84 74 78 C 84 74 90 84 100 78 C 108 74 114 82 122 78",
    "M 64 60 C 70 68 62 76 68 84",
    "M 28 112 C 40 104 52 116 62 108 C 72 100 82 114 94 106",
    "M 108 96 C 100 104 110 114 102 122 C 96 128 104 136 122 134",
    "M 30 146 C 42 138 54 150 66 144 C 76 138 84 148 92 142",
    "M 78 122 C 72 130 82 138 76 146",
    "M 36 184 C 48 174 60 188 74 180 C 84 174 94 186 106 178 C 112 174 118 180 122 176",
    "M 58 208 C 70 200 82 214 96 208",
    "M 98 150 C 106 156 100 164 108 170",
    "M 50 160 C 56 168 50 174 56 182",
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
            for (int i = 0; i < int(std::size(Plis)); ++i) {
                // Small icons keep only the long folds, which stay readable.
                if (taille <= 24 && i % 2 == 0)
                    continue;
                const QPainterPath pli = lireChemin(Plis[i]);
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
