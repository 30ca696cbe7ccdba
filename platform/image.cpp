#include "image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chromacode {

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

const TBitmap &TImage::Picture() const
{
    if (journal_.empty())
        return fond_;
    if (!composeAJour_) {
        compose_ = fond_;
        for (const Operation &operation : journal_)
            Appliquer(compose_, operation);
        composeAJour_ = true;
    }
    return compose_;
}

void TImage::SetPicture(const TBitmap &bitmap)
{
    const bool transparent = fond_.Transparent();
    fond_ = bitmap;
    fond_.SetTransparent(transparent);
    journal_.clear();
    compose_ = TBitmap();
    composeAJour_ = true;
    update();
}

void TImage::SetTransparent(bool transparent)
{
    fond_.SetTransparent(transparent);
    composeAJour_ = false;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TImage::SetNet(bool net)
{
    net_ = net;
    update();
}

TImage::Operation TImage::Noter(const TBitmap &source, const QRect &destination, const QRect &origine) const
{
    // The key colour's mask made once, on the source, and shared by the copy.
    source.Affichage();
    return {&source, source, destination, origine};
}

void TImage::Ajouter(Operation operation)
{
    // Opaque pixels over the whole of earlier draws hide them: those go, so
    // that the list stays as short as the picture has places.
    const TBitmap &pixels = operation.pixels;
    const bool opaque = operation.origine.isNull()
                            ? !pixels.Transparent()
                            : operation.origine.size() == operation.destination.size()
                                  && QRect(0, 0, pixels.Width(), pixels.Height()).contains(operation.origine);
    if (opaque)
        std::erase_if(journal_, [&](const Operation &o) { return operation.destination.contains(o.destination); });
    journal_.push_back(std::move(operation));
    composeAJour_ = false;
}

void TImage::Draw(int x, int y, const TBitmap &source)
{
    Ajouter(Noter(source, QRect(x, y, source.Width(), source.Height()), QRect()));
    update(journal_.back().destination);
}

void TImage::CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine)
{
    Ajouter(Noter(source, destination, origine));
    update(destination);
}

void TImage::Appliquer(TBitmap &bitmap, const Operation &operation)
{
    if (operation.origine.isNull())
        bitmap.Draw(operation.destination.x(), operation.destination.y(), operation.pixels);
    else
        bitmap.CopyRect(operation.destination, operation.pixels, operation.origine);
}

void TImage::Rejouer(const TBitmap &base)
{
    const bool transparent = fond_.Transparent();
    fond_ = base;
    fond_.SetTransparent(transparent);
    for (Operation &operation : journal_)
        operation = Noter(*operation.source, operation.destination, operation.origine);
    composeAJour_ = false;
    update();
}

bool TImage::PeindrePieces(QPainter &peintre, const QRegion &region) const
{
    // The picture, then each draw that meets the region, as they land in a
    // copy of the picture: at the picture's own factor, the same pixels. A
    // transparent picture takes its key colour from the whole, drawn as one.
    const int facteur = fond_.Facteur();
    if (fond_.Transparent()
        || std::any_of(journal_.begin(), journal_.end(), [&](const Operation &o) { return o.pixels.Facteur() != facteur; }))
        return false;
    const bool couvert = !journal_.empty() && journal_.front().origine.isNull() && !journal_.front().pixels.Transparent()
                         && journal_.front().destination.contains(QRect(0, 0, fond_.Width(), fond_.Height()));
    if (!couvert)
        peintre.drawImage(QPoint(0, 0), fond_.Image());
    for (const Operation &operation : journal_) {
        if (!region.intersects(operation.destination))
            continue;
        if (operation.origine.isNull()) {
            peintre.drawImage(operation.destination.topLeft(), operation.pixels.Affichage());
            continue;
        }
        const QRect &o = operation.origine;
        peintre.setCompositionMode(QPainter::CompositionMode_Source);
        peintre.drawImage(QRectF(operation.destination), operation.pixels.Image(),
                          QRectF(o.x() * facteur, o.y() * facteur, o.width() * facteur, o.height() * facteur));
        peintre.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return true;
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (fond_.IsEmpty())
        return;
    QPainter peintre(this);
    const bool auFacteur = devicePixelRatioF() == fond_.Facteur();
    if (net_ && !auFacteur) {
        PeindreNet(peintre);
        return;
    }
    if (auFacteur && PeindrePieces(peintre, event->region()))
        return;
    // Fractional screen factors scale the whole-factor picture down smoothly.
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, !auFacteur);
    peintre.drawImage(QPoint(0, 0), Picture().Affichage());
}

namespace {

// The source pixel under the centre of device pixel i of n, s source pixels
// across; counted from the nearer edge, so the mapping is the same from both.
int PixelSource(int i, int n, int s)
{
    const int depuisFin = n - 1 - i;
    return i <= depuisFin ? (2 * i + 1) * s / (2 * n) : s - 1 - (2 * depuisFin + 1) * s / (2 * n);
}

} // namespace

void TImage::PeindreNet(QPainter &peintre)
{
    // The whole device pixels inside the picture's place; equal sides stay equal.
    constexpr qreal Marge = 1e-6;
    const qreal ratio = devicePixelRatioF();
    const QRectF place = peintre.deviceTransform().mapRect(QRectF(rect()));
    const int x0 = int(std::ceil(place.left() - Marge)), y0 = int(std::ceil(place.top() - Marge));
    int largeur = std::min(int(std::floor(width() * ratio + Marge)), int(std::floor(place.right() + Marge)) - x0);
    int hauteur = std::min(int(std::floor(height() * ratio + Marge)), int(std::floor(place.bottom() + Marge)) - y0);
    if (width() == height())
        largeur = hauteur = std::min(largeur, hauteur);
    if (largeur <= 0 || hauteur <= 0)
        return;
    const QImage &source = Picture().Affichage();
    QImage vue(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < hauteur; ++y) {
        const auto *ligneSource = reinterpret_cast<const QRgb *>(source.constScanLine(PixelSource(y, hauteur, source.height())));
        auto *ligne = reinterpret_cast<QRgb *>(vue.scanLine(y));
        for (int x = 0; x < largeur; ++x)
            ligne[x] = ligneSource[PixelSource(x, largeur, source.width())];
    }
    // Drawn one to one on the device pixels found above.
    vue.setDevicePixelRatio(ratio);
    const QPointF coin = peintre.deviceTransform().inverted().map(QPointF(x0, y0));
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
    peintre.drawImage(coin, vue);
}

namespace {

bool Bouton(Qt::MouseButton qt, TMouseButton *bouton)
{
    switch (qt) {
    case Qt::LeftButton: *bouton = TMouseButton::mbLeft; return true;
    case Qt::RightButton: *bouton = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: *bouton = TMouseButton::mbMiddle; return true;
    default: return false;
    }
}

} // namespace

void TImage::mousePressEvent(QMouseEvent *event)
{
    TMouseButton bouton;
    if (!Bouton(event->button(), &bouton))
        return;
    const QPointF p = event->position();
    emit MouseDown(this, bouton, int(std::floor(p.x())), int(std::floor(p.y())));
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    emit MouseMove(this, int(std::floor(p.x())), int(std::floor(p.y())));
}

} // namespace chromacode
