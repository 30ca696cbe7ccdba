#pragma once

// Drawing of the game's pictures. Every picture is drawn from shapes given in
// the board's pixels at 96 dpi and rendered at n times the pixels (n = 1, 2, 3).

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <vector>

namespace chromacode::art {

struct Couleur {
    double r, g, b;
};

inline Couleur melange(Couleur a, Couleur b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Couleur fois(Couleur a, double k) { return {a.r * k, a.g * k, a.b * k}; }
QRgb versRgb(Couleur c);

// Key colours: the pixels of these colours are left out when a picture is drawn.
inline constexpr QRgb ClefPlanche = 0xFF0CCFFF;    // 12, 207, 255
inline constexpr QRgb ClefCarre = 0xFF00FFFF;      // 0, 255, 255
inline constexpr QRgb ClefCapot = 0xFF36A5FF;      // 54, 165, 255

// Coverage (0..1 per pixel) of a shape drawn antialiased at scale n.
std::vector<float> couverture(const QPainterPath &forme, int largeurPixels, int hauteurPixels, int n);

// A height map of carved wood in logical pixels, lit from the upper left.
class Relief {
public:
    Relief(int largeur, int hauteur, int n);

    // Lowers the inside of the shape by profondeur (negative raises it); the
    // walls slope over about douceur pixels.
    void Creuser(const QPainterPath &forme, double profondeur, double douceur);
    // A countersunk hole: a sloped rim from rayon down to rayonFond, inside which
    // the hole is dark.
    void Trou(double cx, double cy, double rayon, double rayonFond, double profondeur);

    int LargeurPixels() const { return l_; }
    int HauteurPixels() const { return h_; }
    double Altitude(int x, int y) const { return z_[std::size_t(y) * l_ + x]; }
    double Noir(int x, int y) const { return noir_[std::size_t(y) * l_ + x]; }
    // Diffuse light of the surface relative to a flat one (1 on flat wood).
    double Eclairage(int x, int y) const;

private:
    int l_, h_, n_;
    std::vector<double> z_;
    std::vector<double> noir_;
};

// Shades carved wood: light from the relief, darker in the depths, black in holes.
Couleur ombrer(Couleur bois, const Relief &relief, int x, int y, Couleur fond);

struct Plateau {
    QImage haut;  // 273 x 76
    QImage bas;   // 273 x 444
};
Plateau dessinerPlateau(int n);
QImage dessinerPlanche(int n);
QImage dessinerCarreRouge(int n);
QImage dessinerCapot(int n);
QImage dessinerIcone(int taille);
QByteArray iconeSvg();
QImage dessinerApercu(int n);

} // namespace chromacode::art
