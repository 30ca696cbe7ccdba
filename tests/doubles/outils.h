#pragma once

// Small helpers shared by the board window tests.

#include "bitmap.h"
#include "geometrie.h"
#include "rectqt.h"

#include <QImage>
#include <QRect>

namespace chromacode {

// The device pixels under a logical rectangle of a picture.
inline QRect EnPixels(const QImage &image, const QRect &zone)
{
    const int f = qRound(image.devicePixelRatio());
    return {zone.x() * f, zone.y() * f, zone.width() * f, zone.height() * f};
}

// True when two pictures agree on every pixel of the logical rectangle.
inline bool MemesPixels(const QImage &a, const QImage &b, const QRect &logique)
{
    const QRect zone = EnPixels(a, logique);
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// True when two pictures agree everywhere outside the logical rectangle.
inline bool MemesPixelsHors(const QImage &a, const QImage &b, const QRect &logique)
{
    const QRect zone = EnPixels(a, logique);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!zone.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The clean board with one sprite drawn over it, as the board should then look.
inline QImage AvecSprite(const TBitmap &fond, const TBitmap &sprite, geometrie::Point p)
{
    TBitmap resultat = fond;
    resultat.Draw(p.x, p.y, sprite);
    return resultat.Image();
}

} // namespace chromacode
