#include "image.h"

#include <QMouseEvent>
#include <QPainter>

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
    update();
}

void TImage::SetTransparent(bool transparent)
{
    bitmap_.SetTransparent(transparent);
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TImage::Draw(int x, int y, const TBitmap &source)
{
    bitmap_.Draw(x, y, source);
    update(QRect(x, y, source.Width(), source.Height()));
}

void TImage::CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine)
{
    bitmap_.CopyRect(destination, source, origine);
    update(destination);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (bitmap_.IsEmpty())
        return;
    QPainter peintre(this);
    // Fractional screen factors scale the whole-factor bitmap down smoothly.
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != bitmap_.Facteur());
    peintre.drawImage(QPoint(0, 0), bitmap_.Affichage());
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
