#include "lecturebmp.h"

#include "lecturefichier.h"

#include <QBuffer>
#include <QImageReader>

#include <limits>

namespace chromacode {

namespace {

qint32 Entier(const QByteArray &octets, int position, int taille)
{
    qint32 valeur = 0;
    for (int i = taille - 1; i >= 0; --i)
        valeur = qint32(quint32(valeur) << 8 | quint8(octets[position + i]));
    return taille == 2 ? qint16(valeur) : valeur;
}

// A cut file would otherwise decode as a picture with its last rows missing.
bool EnteteBmpValide(const QByteArray &octets, QSize tailleAttendue)
{
    constexpr int TailleEntetes = 14 + 40;
    if (octets.size() < TailleEntetes || !octets.startsWith("BM"))
        return false;
    const qint64 debutPixels = quint32(Entier(octets, 10, 4));
    const qint32 largeur = Entier(octets, 18, 4);
    const qint32 hauteur = Entier(octets, 22, 4);
    const int bits = Entier(octets, 28, 2);
    const qint32 compression = Entier(octets, 30, 4);
    if (largeur <= 0 || hauteur == 0 || hauteur == std::numeric_limits<qint32>::min())
        return false;
    if (tailleAttendue.isValid() && QSize(largeur, qAbs(hauteur)) != tailleAttendue)
        return false;
    constexpr qint32 SansCompression = 0, Masques = 3;
    if (compression == SansCompression || compression == Masques) {
        const qint64 pas = (qint64(largeur) * bits + 31) / 32 * 4;
        if (debutPixels + pas * qAbs(qint64(hauteur)) > octets.size())
            return false;
    }
    return true;
}

} // namespace

QImage DecoderBmp(const QByteArray &octets, QSize tailleAttendue)
{
    if (!EnteteBmpValide(octets, tailleAttendue))
        return {};
    QByteArray copie = octets;
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "bmp");
    lecteur.setAutoDetectImageFormat(false);
    return lecteur.read();
}

QImage LireBmp(const QString &chemin, QSize tailleAttendue, bool *ouvert)
{
    const ContenuFichier contenu = LireFichier(chemin, TailleFichierMax);
    *ouvert = contenu.ouvert;
    if (!contenu.complet)
        return {};
    return DecoderBmp(contenu.octets, tailleAttendue);
}

} // namespace chromacode
