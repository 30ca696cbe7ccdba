#include "art.h"

#include <QImage>

#include <cmath>

namespace chromacode {

namespace {

TBitmap Charger(const QString &nom, int facteur)
{
    const QString suffixe = facteur > 1 ? QStringLiteral("@%1x").arg(facteur) : QString();
    QImage image(QStringLiteral(":/art/%1%2.png").arg(nom, suffixe));
    image.setDevicePixelRatio(facteur);
    return TBitmap(image);
}

} // namespace

ArtPlateau ChargerArt(int facteur)
{
    return {Charger(QStringLiteral("plateau-haut"), facteur), Charger(QStringLiteral("plateau-bas"), facteur),
            Charger(QStringLiteral("planche"), facteur), Charger(QStringLiteral("carre-rouge"), facteur),
            Charger(QStringLiteral("capot"), facteur)};
}

int FacteurPourRatio(qreal ratio)
{
    return std::clamp(int(std::ceil(ratio - 0.01)), 1, 3);
}

} // namespace chromacode
