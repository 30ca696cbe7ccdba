#include "image.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chromacode {

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImage::SetPicture(const TBitmap &bitmap)
{
    const bool transparent = bitmap_.Transparent();
    bitmap_ = bitmap;
    bitmap_.SetTransparent(transparent);
    journal_.clear();
    update();
}

void TImage::SetTransparent(bool transparent)
{
    bitmap_.SetTransparent(transparent);
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TImage::SetNet(bool net)
{
    net_ = net;
    update();
}

void TImage::Draw(int x, int y, const TBitmap &source)
{
    const Operation operation{&source, QRect(x, y, source.Width(), source.Height()), QRect()};
    // An opaque draw over the whole picture hides everything drawn before it.
    if (!source.Transparent() && operation.destination.contains(QRect(0, 0, bitmap_.Width(), bitmap_.Height())))
        journal_.clear();
    journal_.push_back(operation);
    Appliquer(operation);
    update(operation.destination);
}

void TImage::CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine)
{
    journal_.push_back({&source, destination, origine});
    Appliquer(journal_.back());
    update(destination);
}

void TImage::Appliquer(const Operation &operation)
{
    if (operation.origine.isNull())
        bitmap_.Draw(operation.destination.x(), operation.destination.y(), *operation.source);
    else
        bitmap_.CopyRect(operation.destination, *operation.source, operation.origine);
}

void TImage::Rejouer(const TBitmap &base)
{
    const bool transparent = bitmap_.Transparent();
    bitmap_ = base;
    bitmap_.SetTransparent(transparent);
    for (const Operation &operation : journal_)
        Appliquer(operation);
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (bitmap_.IsEmpty())
        return;
    QPainter peintre(this);
    if (net_ && devicePixelRatioF() != bitmap_.Facteur()) {
        PeindreNet(peintre);
        return;
    }
    // Fractional screen factors scale the whole-factor bitmap down smoothly.
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != bitmap_.Facteur());
    peintre.drawImage(QPoint(0, 0), bitmap_.Affichage());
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
    const QImage &source = bitmap_.Affichage();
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
