#include "art.h"

#include "imagebrute.h"

#include <QPixmap>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace chromacode {

namespace {

// The scale a picture is drawn for, from its name: "plateau-bas@2x" is 2,
// "plateau-bas" and the icons 1.
int EchelleImage(const char *nom)
{
    const char *a = std::strrchr(nom, '@');
    return a && a[1] >= '2' && a[1] <= '9' && a[2] == 'x' && !a[3] ? a[1] - '0' : 1;
}

// Gives the kernel advice on the pages of the pictures in [debut, fin). Each
// picture starts a page and the block of pictures ends on one, so the page
// that holds a picture's end holds nothing else.
void Conseiller(const unsigned char *debut, const unsigned char *fin, int conseil)
{
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto a = reinterpret_cast<std::uintptr_t>(debut) & ~(page - 1);
    const auto b = (reinterpret_cast<std::uintptr_t>(fin) + page - 1) & ~(page - 1);
    if (b > a)
        madvise(reinterpret_cast<void *>(a), b - a, conseil);
}

// The kernel maps a whole large folio of the program's file around a page
// fault, within one mapping, and a folio spans several pictures: drawing the
// pictures at one scale would bring those at the others into memory too.
// Random-read advice on the pictures of the other scales gives them mappings
// of their own, so that they stay out until something draws them.
void SeparerEchelles(int facteur)
{
    const unsigned char *debut = nullptr;
    const unsigned char *fin = nullptr;
    bool enUsage = false;
    const auto conseiller = [&] {
        if (debut)
            Conseiller(debut, fin, enUsage ? MADV_NORMAL : MADV_RANDOM);
    };
    for (int i = 0; i < NombreImagesEmbarquees; ++i) {
        const ImageEmbarquee &e = ImagesEmbarquees[i];
        const bool usage = EchelleImage(e.nom) == facteur;
        if (debut && usage == enUsage && e.debut >= fin && e.debut - fin < 4096) {
            fin = e.fin;
            continue;
        }
        conseiller();
        debut = e.debut;
        fin = e.fin;
        enUsage = usage;
    }
    conseiller();
}

// Random-read advice on every picture before anything reads the program's
// read-only data: a static initialiser reading a constant beside the pictures
// would otherwise bring the folio around it in, pictures and all, before the
// scale in use is known. It reads nothing itself, not even the table.
[[gnu::constructor(101)]] void EcarterImages()
{
    Conseiller(chromacode_images_debut, chromacode_images_fin, MADV_RANDOM);
}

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
    SeparerEchelles(facteur);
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

void PoserIconeFenetre(QWidget *fenetre)
{
    fenetre->setWindowIcon(IconeFenetre());
    // The window system has the icon now: its pages go back to the file,
    // whence a later use reads them again.
    const unsigned char *debut = nullptr;
    const unsigned char *fin = nullptr;
    for (int i = 0; i < NombreImagesEmbarquees; ++i) {
        const ImageEmbarquee &e = ImagesEmbarquees[i];
        if (std::strncmp(e.nom, "icone-", 6) != 0)
            continue;
        if (!debut || e.debut < debut)
            debut = e.debut;
        if (!fin || e.fin > fin)
            fin = e.fin;
    }
    if (debut)
        Conseiller(debut, fin, MADV_DONTNEED);
}

int FacteurPourRatio(qreal ratio)
{
    return std::clamp(int(std::ceil(ratio - 0.01)), 1, 3);
}

} // namespace chromacode
