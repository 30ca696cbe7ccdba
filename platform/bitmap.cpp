#include "bitmap.h"

#include "erreur.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <limits>

namespace chromacode {

namespace {

// Larger files are no picture of a board; refusing them keeps memory bounded.
constexpr qint64 TailleFichierMax = 64 * 1024 * 1024;

qint32 Entier(const QByteArray &octets, int position, int taille)
{
    qint32 valeur = 0;
    for (int i = taille - 1; i >= 0; --i)
        valeur = qint32(quint32(valeur) << 8 | quint8(octets[position + i]));
    return taille == 2 ? qint16(valeur) : valeur;
}

// Checks the headers of a BMP before decoding it: its size when one is
// expected, and for an uncompressed picture that every row lies in the file.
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

QImage LireBmp(const QString &chemin, QSize tailleAttendue, bool *ouvert)
{
    *ouvert = false;
    QFile fichier(chemin);
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
        return {};
    *ouvert = true;
    if (fichier.size() > TailleFichierMax)
        return {};
    // Never more than the cap, whatever size the file claimed.
    QByteArray octets = fichier.read(TailleFichierMax + 1);
    if (octets.size() > TailleFichierMax || !EnteteBmpValide(octets, tailleAttendue))
        return {};
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "bmp");
    lecteur.setAutoDetectImageFormat(false);
    return lecteur.read();
}

// The high-density rendering beside a picture: "name@2x.bmp" for "name.bmp".
QString CheminDense(const QString &chemin, int facteur)
{
    const int point = chemin.lastIndexOf(QLatin1Char('.'));
    const int separateur = chemin.lastIndexOf(QLatin1Char('/'));
    const QString suffixe = QStringLiteral("@%1x").arg(facteur);
    if (point <= separateur)
        return chemin + suffixe;
    return chemin.left(point) + suffixe + chemin.mid(point);
}

} // namespace

TBitmap::TBitmap(int largeur, int hauteur, int facteur)
    : image_(largeur * facteur, hauteur * facteur, QImage::Format_RGB32),
      largeur_(largeur), hauteur_(hauteur), facteur_(facteur)
{
    image_.setDevicePixelRatio(facteur);
    image_.fill(Qt::white);
}

TBitmap::TBitmap(const QImage &image)
    : image_(image.convertToFormat(QImage::Format_RGB32)),
      facteur_(qMax(1, qRound(image.devicePixelRatio())))
{
    image_.setDevicePixelRatio(facteur_);
    largeur_ = image_.width() / facteur_;
    hauteur_ = image_.height() / facteur_;
}

void TBitmap::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    masque_ = QImage();
}

QRgb TBitmap::TransparentColor() const
{
    return image_.pixel(0, image_.height() - 1);
}

void TBitmap::LoadFromFile(const QString &chemin, QSize tailleAttendue)
{
    bool ouvert = false;
    const QImage simple = LireBmp(chemin, tailleAttendue, &ouvert);
    if (!ouvert)
        throw EErreur(MessageOuvertureImpossible(chemin));
    if (simple.isNull() || (tailleAttendue.isValid() && simple.size() != tailleAttendue))
        throw EErreur(MessageImageIncorrecte());

    QImage image;
    if (facteur_ > 1) {
        bool denseOuvert = false;
        image = LireBmp(CheminDense(chemin, facteur_), simple.size() * facteur_, &denseOuvert);
        if (image.size() != simple.size() * facteur_)
            image = simple.scaled(simple.size() * facteur_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
        image = simple;
    }
    image_ = image.convertToFormat(QImage::Format_RGB32);
    image_.setDevicePixelRatio(facteur_);
    largeur_ = simple.width();
    hauteur_ = simple.height();
    modifie();
}

void TBitmap::Draw(int x, int y, const TBitmap &source)
{
    // An opaque picture of the same size over the whole of this one: its
    // pixels, shared until either is drawn on, rather than painted over.
    if (!source.transparent_ && x == 0 && y == 0 && source.facteur_ == facteur_ && source.image_.size() == image_.size()
        && source.image_.format() == image_.format()) {
        image_ = source.image_;
        modifie();
        return;
    }
    QPainter peintre(&image_);
    peintre.drawImage(QPoint(x, y), source.Affichage());
    modifie();
}

void TBitmap::CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine)
{
    const int f = source.facteur_;
    // The whole of this bitmap from a rectangle of its size inside the source,
    // at the same factor: those pixels copied as they are, without a painter.
    if (destination == QRect(0, 0, largeur_, hauteur_) && origine.size() == destination.size() && f == facteur_
        && QRect(0, 0, source.largeur_, source.hauteur_).contains(origine)
        && source.image_.format() == image_.format()) {
        image_ = source.image_.copy(origine.x() * f, origine.y() * f, origine.width() * f, origine.height() * f);
        image_.setDevicePixelRatio(facteur_);
        modifie();
        return;
    }
    QPainter peintre(&image_);
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.drawImage(QRectF(destination), source.image_,
                      QRectF(origine.x() * f, origine.y() * f, origine.width() * f, origine.height() * f));
    modifie();
}

void TBitmap::FillRect(const QRect &rectangle, const QColor &couleur)
{
    QPainter peintre(&image_);
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.fillRect(rectangle, couleur);
    modifie();
}

const QImage &TBitmap::Affichage() const
{
    if (!transparent_)
        return image_;
    if (masque_.isNull()) {
        masque_ = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRgb cle = TransparentColor() | 0xff000000u;
        for (int y = 0; y < masque_.height(); ++y) {
            auto *ligne = reinterpret_cast<QRgb *>(masque_.scanLine(y));
            for (int x = 0; x < masque_.width(); ++x) {
                if (ligne[x] == cle)
                    ligne[x] = 0;
            }
        }
    }
    return masque_;
}

void TBitmap::modifie()
{
    masque_ = QImage();
}

} // namespace chromacode
