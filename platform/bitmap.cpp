#include "bitmap.h"

#include "chemins.h"
#include "erreur.h"
#include "lecturebmp.h"

#include <QPainter>

namespace chromacode {

namespace {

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
        throw EErreur(MessageOuvertureImpossible(CheminAffiche(chemin)));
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
    Modifie();
}

void TBitmap::Draw(int x, int y, const TBitmap &source)
{
    // An opaque picture of the same size over the whole of this one: its
    // pixels, shared until either is drawn on, rather than painted over.
    if (!source.transparent_ && x == 0 && y == 0 && source.facteur_ == facteur_ && source.image_.size() == image_.size()
        && source.image_.format() == image_.format()) {
        image_ = source.image_;
        Modifie();
        return;
    }
    QPainter peintre(&image_);
    peintre.drawImage(QPoint(x, y), source.Affichage());
    Modifie();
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
        Modifie();
        return;
    }
    QPainter peintre(&image_);
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.drawImage(QRectF(destination), source.image_,
                      QRectF(origine.x() * f, origine.y() * f, origine.width() * f, origine.height() * f));
    Modifie();
}

void TBitmap::FillRect(const QRect &rectangle, const QColor &couleur)
{
    QPainter peintre(&image_);
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.fillRect(rectangle, couleur);
    Modifie();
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

void TBitmap::Modifie()
{
    masque_ = QImage();
}

} // namespace chromacode
