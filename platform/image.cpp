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
    journal_.clear();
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
    const Operation operation{&source, QRect(x, y, source.Width(), source.Height()), QRect()};
    // An opaque draw over the whole picture hides everything drawn before it.
    if (!source.Transparent() && operation.destination.contains(QRect(0, 0, bitmap_.Width(), bitmap_.Height())))
        journal_.clear();
    journal_.push_back(operation);
    appliquer(operation);
    update(operation.destination);
}

void TImage::CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine)
{
    journal_.push_back({&source, destination, origine});
    appliquer(journal_.back());
    update(destination);
}

void TImage::appliquer(const Operation &operation)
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
        appliquer(operation);
    update();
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
