// The cover over the hidden code: a raised wooden plate with a bevelled edge
// and the game's name engraved in it. Its four corners are cut on a curve and
// carry the key colour.

#include "art.h"
#include "bruit.h"
#include "geometrie.h"

#include <QFont>
#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace chromacode::art {

namespace g = chromacode::geometrie;

namespace {

constexpr int L = g::LargeurCapot, H = g::HauteurCapot;
constexpr double RayonCoin = 6;  // leaves 8 key pixels in each corner at 1x

// Distance by which a point lies outside the rounded outline (negative inside).
double horsContour(double x, double y)
{
    const double cx = std::clamp(x, RayonCoin, L - RayonCoin), cy = std::clamp(y, RayonCoin, H - RayonCoin);
    const double dx = x - cx, dy = y - cy;
    if (dx != 0 && dy != 0)
        return std::hypot(dx, dy) - RayonCoin;
    return std::max({-x, x - L, -y, y - H});
}

QFont policeNom()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf"));
    const QStringList familles = QFontDatabase::applicationFontFamilies(id);
    QFont f(familles.isEmpty() ? QStringLiteral("Liberation Serif") : familles.first());
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(100);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The name, fitted into the plate's face.
QPainterPath nom()
{
    QPainterPath texte;
    texte.addText(0, 0, policeNom(), QStringLiteral("Chromacode"));
    const QRectF b = texte.boundingRect();
    const double k = std::min(108.0 / b.width(), 22.0 / b.height());
    QTransform t;
    t.translate(L / 2.0, H / 2.0 + 0.5);
    t.scale(k, k);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(texte);
}

// Wood of the plate: grain across, lighter than the board around it.
Couleur boisCapot(double x, double y)
{
    const double deformation = fbm(x * 0.004, y * 0.03, 4, 61) * 26 + fbm(x * 0.012, y * 0.08, 2, 62) * 4;
    const double cerne = std::fmod((y + deformation) * 0.19 + 1000.0, 1.0);
    const double veine = std::pow(0.5 + 0.5 * std::cos(cerne * 2 * std::numbers::pi), 6);
    const double fibre = bruit(x * 0.05, y * 0.9, 63) - 0.5;
    const double k = 1.0 - 0.15 * veine + 0.07 * fibre + 0.08 * fbm(x * 0.02, y * 0.05, 2, 64);
    return fois(Couleur{204, 104, 50}, k);
}

} // namespace

QImage dessinerCapot(int n)
{
    Relief relief(L, H, n);
    // Bevel: the face stands above a sloping band along the edge.
    QPainterPath plaque, face;
    plaque.addRoundedRect(QRectF(0, 0, L, H), RayonCoin, RayonCoin);
    face.addRoundedRect(QRectF(4.5, 4.5, L - 9, H - 9), 3, 3);
    relief.Creuser(plaque.subtracted(face), 2.2, 3.0);
    QPainterPath bordure;
    bordure.addRoundedRect(QRectF(1.2, 1.2, L - 2.4, H - 2.4), RayonCoin - 1, RayonCoin - 1);
    relief.Creuser(plaque.subtracted(bordure), 1.0, 1.2);
    const QPainterPath lettres = nom();
    relief.Creuser(lettres, 1.4, 1.0);
    const auto encre = couverture(lettres, L * n, H * n, n);

    QImage image(L * n, H * n, QImage::Format_RGB32);
    const Couleur arete{52, 24, 10};
    const Couleur noirLettre{44, 20, 8};
    constexpr int S = 4;
    for (int y = 0; y < H * n; ++y)
        for (int x = 0; x < L * n; ++x) {
            const double lx = (x + 0.5) / n, ly = (y + 0.5) / n;
            if (horsContour(lx, ly) > 0) {
                image.setPixel(x, y, ClefCapot);
                continue;
            }
            Couleur c = ombrer(boisCapot(lx, ly), relief, x, y, noirLettre);
            c = melange(c, noirLettre, 0.72 * encre[std::size_t(y) * L * n + x]);
            // A dark edge line; the curve is smoothed against it, never the key.
            int dehors = 0;
            for (int j = 0; j < S; ++j)
                for (int i = 0; i < S; ++i)
                    dehors += horsContour((x + (i + 0.5) / S) / n, (y + (j + 0.5) / S) / n) > -0.6;
            c = melange(c, arete, dehors / double(S * S));
            image.setPixel(x, y, versRgb(c));
        }
    return image;
}

} // namespace chromacode::art
