#include "art.h"

#include "imagebrute.h"

#include <QPixmap>

#include <cmath>
#include <cstring>

namespace chromacode {

namespace {

TBitmap Charger(const char *nom, int facteur)
{
    QImage image = ImageEmbarqueeNommee(facteur > 1 ? QStringLiteral("%1@%2x").arg(QLatin1String(nom)).arg(facteur)
                                                    : QLatin1String(nom));
    image.setDevicePixelRatio(facteur);
    return TBitmap(image);
}

} // namespace

QImage ImageEmbarqueeNommee(const QString &nom)
{
    for (int i = 0; i < NombreImagesEmbarquees; ++i) {
        const ImageEmbarquee &e = ImagesEmbarquees[i];
        if (QLatin1String(e.nom) != nom)
            continue;
        EnteteImageBrute entete;
        const auto taille = std::size_t(e.fin - e.debut);
        if (taille < sizeof entete)
            return {};
        std::memcpy(&entete, e.debut, sizeof entete);
        const auto format = QImage::Format(entete.format);
        if (std::memcmp(entete.magie, MagieImageBrute, sizeof entete.magie) != 0
            || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
            || std::size_t(entete.largeur) * entete.hauteur * 4 != taille - sizeof entete)
            return {};
        // Read-only pixels: whatever draws into the picture works on a copy.
        return QImage(e.debut + sizeof entete, int(entete.largeur), int(entete.hauteur), int(entete.largeur) * 4,
                      format);
    }
    return {};
}

ArtPlateau ChargerArt(int facteur)
{
    return {Charger("plateau-haut", facteur), Charger("plateau-bas", facteur), Charger("planche", facteur),
            Charger("carre-rouge", facteur), Charger("capot", facteur)};
}

QIcon IconeFenetre()
{
    // Every size of the icon set, so that docks and task switchers take a
    // picture drawn for their size. Stored premultiplied, the pixmaps' own
    // format, they are drawn from the embedded pixels rather than a copy.
    QIcon icone;
    for (int taille : {16, 22, 24, 32, 48, 64, 128, 256})
        icone.addPixmap(QPixmap::fromImage(ImageEmbarqueeNommee(QStringLiteral("icone-%1").arg(taille))));
    return icone;
}

int FacteurPourRatio(qreal ratio)
{
    return std::clamp(int(std::ceil(ratio - 0.01)), 1, 3);
}

} // namespace chromacode
