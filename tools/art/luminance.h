#pragma once

// How far apart two parts of the art look in lightness: mean relative
// luminance (sRGB, as the WCAG define it) over a set of pixels, and the
// contrast ratio of two such means. Read by the art tests and the benchmark.

#include "geometrie.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace chromacode::luminance {

inline constexpr QRgb ClefPlanche = 0xFF0CCFFF;  // the sprite sheet's key colour

inline double Lineaire(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double Relative(QRgb c)
{
    return 0.2126 * Lineaire(qRed(c)) + 0.7152 * Lineaire(qGreen(c)) + 0.0722 * Lineaire(qBlue(c));
}

// The WCAG contrast ratio of a to b, kept with its direction: above 1 when a
// is the lighter (the WCAG figure is then the ratio itself), below 1 when it
// is the darker (the WCAG figure is then its inverse).
inline double Rapport(double a, double b)
{
    return (a + 0.05) / (b + 0.05);
}

// The drawn pixels of a sprite, relative to its cell.
inline QList<QPoint> Dessines(const QImage &planche, const QRect &source)
{
    QList<QPoint> points;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (planche.pixel(source.x() + x, source.y() + y) != ClefPlanche)
                points.append({x, y});
    return points;
}

inline double Moyenne(const QImage &image, QPoint origine, const QList<QPoint> &points)
{
    double somme = 0;
    for (const QPoint &p : points)
        somme += Relative(image.pixel(origine + p));
    return somme / points.size();
}

// The relative luminances of the pixels, brightest first.
inline QList<double> Triees(const QImage &image, QPoint origine, const QList<QPoint> &points)
{
    QList<double> l;
    for (const QPoint &p : points)
        l.append(Relative(image.pixel(origine + p)));
    std::sort(l.begin(), l.end(), std::greater<>());
    return l;
}

// The body's tone: the median relative luminance.
inline double Mediane(const QImage &image, QPoint origine, const QList<QPoint> &points)
{
    const QList<double> l = Triees(image, origine, points);
    return l[l.size() / 2];
}

// Mean relative luminance of the brightest tenth of the pixels: the highlight.
inline double Eclat(const QImage &image, QPoint origine, const QList<QPoint> &points)
{
    const QList<double> l = Triees(image, origine, points);
    const qsizetype dixieme = std::max<qsizetype>(1, l.size() / 10);
    double somme = 0;
    for (qsizetype i = 0; i < dixieme; ++i)
        somme += l[i];
    return somme / dixieme;
}

// Scale n pictures: the sheet rectangle and board point of the black key peg and
// of slot k of row r.
inline QRect SourceFicheNoire(int n)
{
    const auto s = geometrie::SourceFicheNoire;
    return {s.x * n, s.y * n, s.w * n, s.h * n};
}
inline QPoint Fente(int k, int r, int n)
{
    const auto p = geometrie::PositionFiche(k, r);
    return {p.x * n, p.y * n};
}

} // namespace chromacode::luminance
