#include "art.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace chromacode::art {

QRgb versRgb(Couleur c)
{
    auto octet = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgb(octet(c.r), octet(c.g), octet(c.b));
}

std::vector<float> couverture(const QPainterPath &forme, int largeurPixels, int hauteurPixels, int n)
{
    QImage masque(largeurPixels, hauteurPixels, QImage::Format_ARGB32_Premultiplied);
    masque.fill(Qt::transparent);
    {
        QPainter p(&masque);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(n, n);
        p.fillPath(forme, Qt::white);
    }
    std::vector<float> c(std::size_t(largeurPixels) * hauteurPixels);
    for (int y = 0; y < hauteurPixels; ++y) {
        const auto *ligne = reinterpret_cast<const QRgb *>(masque.constScanLine(y));
        for (int x = 0; x < largeurPixels; ++x)
            c[std::size_t(y) * largeurPixels + x] = qAlpha(ligne[x]) / 255.0f;
    }
    return c;
}

namespace {

// Separable tent filter of radius r pixels, edges clamped.
void adoucir(std::vector<float> &v, int l, int h, double r)
{
    const int portee = static_cast<int>(std::ceil(r)) - 1;
    if (portee < 1)
        return;
    std::vector<double> poids;
    double total = 0;
    for (int i = -portee; i <= portee; ++i) {
        poids.push_back(1.0 - std::abs(i) / r);
        total += poids.back();
    }
    for (double &p : poids)
        p /= total;
    std::vector<float> tmp(v.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            double s = 0;
            for (int i = -portee; i <= portee; ++i)
                s += poids[i + portee] * v[std::size_t(y) * l + std::clamp(x + i, 0, l - 1)];
            tmp[std::size_t(y) * l + x] = float(s);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            double s = 0;
            for (int i = -portee; i <= portee; ++i)
                s += poids[i + portee] * tmp[std::size_t(std::clamp(y + i, 0, h - 1)) * l + x];
            v[std::size_t(y) * l + x] = float(s);
        }
}

} // namespace

Relief::Relief(int largeur, int hauteur, int n)
    : l_(largeur * n), h_(hauteur * n), n_(n), z_(std::size_t(l_) * h_, 0.0), noir_(z_.size(), 0.0)
{
}

void Relief::Creuser(const QPainterPath &forme, double profondeur, double douceur)
{
    // Only the bounding box of the shape, with room for the slope, is touched.
    const QRectF boite = forme.boundingRect().adjusted(-douceur - 1, -douceur - 1, douceur + 1, douceur + 1);
    const int x0 = std::max(0, int(std::floor(boite.left() * n_)));
    const int y0 = std::max(0, int(std::floor(boite.top() * n_)));
    const int x1 = std::min(l_, int(std::ceil(boite.right() * n_)));
    const int y1 = std::min(h_, int(std::ceil(boite.bottom() * n_)));
    if (x1 <= x0 || y1 <= y0)
        return;
    const int l = x1 - x0, h = y1 - y0;
    auto c = couverture(forme.translated(-double(x0) / n_, -double(y0) / n_), l, h, n_);
    adoucir(c, l, h, douceur * n_);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            z_[std::size_t(y + y0) * l_ + x + x0] -= profondeur * c[std::size_t(y) * l + x];
}

void Relief::Trou(double cx, double cy, double rayon, double rayonFond, double profondeur)
{
    const int x0 = std::max(0, int(std::floor((cx - rayon - 1) * n_)));
    const int y0 = std::max(0, int(std::floor((cy - rayon - 1) * n_)));
    const int x1 = std::min(l_, int(std::ceil((cx + rayon + 1) * n_)));
    const int y1 = std::min(h_, int(std::ceil((cy + rayon + 1) * n_)));
    constexpr int S = 4;  // subsamples per axis for the edge of the dark hole
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double px = (x + 0.5) / n_, py = (y + 0.5) / n_;
            const double d = std::hypot(px - cx, py - cy);
            if (d >= rayon)
                continue;
            const double t = std::min(1.0, (rayon - d) / (rayon - rayonFond));
            z_[std::size_t(y) * l_ + x] -= profondeur * t * t * (2 - t);
            int dedans = 0;
            for (int j = 0; j < S; ++j)
                for (int i = 0; i < S; ++i) {
                    const double sx = (x + (i + 0.5) / S) / n_, sy = (y + (j + 0.5) / S) / n_;
                    dedans += (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy) < rayonFond * rayonFond;
                }
            double &nr = noir_[std::size_t(y) * l_ + x];
            nr = std::max(nr, dedans / double(S * S));
        }
}

double Relief::Eclairage(int x, int y) const
{
    const int xg = std::max(0, x - 1), xd = std::min(l_ - 1, x + 1);
    const int yh = std::max(0, y - 1), yb = std::min(h_ - 1, y + 1);
    const double gx = (Altitude(xd, y) - Altitude(xg, y)) * n_ / (xd - xg);
    const double gy = (Altitude(x, yb) - Altitude(x, yh)) * n_ / (yb - yh);
    // Light from the upper left and above.
    constexpr double lx = -0.50, ly = -0.62, lz = 0.60;
    const double norme = std::sqrt(gx * gx + gy * gy + 1.0);
    return (-gx * lx - gy * ly + lz) / (norme * lz);
}

Couleur ombrer(Couleur bois, const Relief &relief, int x, int y, Couleur fond)
{
    const double e = std::clamp(relief.Eclairage(x, y), 0.42, 1.6);
    const double profondeur = std::min(0.0, relief.Altitude(x, y));
    const double creux = std::max(0.7, 1.0 + 0.06 * profondeur);
    Couleur c = fois(bois, e * creux);
    if (e > 1.0)  // lit walls turn paler, not only more saturated
        c = melange(c, Couleur{255, 220, 170}, (e - 1.0) * 0.35);
    return melange(c, fond, relief.Noir(x, y));
}

} // namespace chromacode::art
