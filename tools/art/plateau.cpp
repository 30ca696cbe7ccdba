// The wooden board, drawn whole (273 x 520) and cut into its upper and lower
// pictures, so the two read as one board.

#include "art.h"
#include "bruit.h"
#include "geometrie.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace chromacode::art {

namespace g = chromacode::geometrie;

namespace {

constexpr int Largeur = g::PlateauHaut.w;                       // 273
constexpr int HautHaut = g::PlateauHaut.h;                      // 76
constexpr int Hauteur = g::PlateauHaut.h + g::PlateauBas.h;     // 520

// Centre of the large hole of hole column c and screen row s, in whole-board
// coordinates: 1.5 px up and left of the centre of the peg sprite drawn there.
constexpr double TrouX(int c) { return g::PositionPion(c, 0).x + g::TaillePion / 2 - 1.5; }
constexpr double TrouY(int s) { return HautHaut + g::PositionPion(0, g::RangeeEcran(s)).y + g::TaillePion / 2 - 1.5; }
// Key-peg holes: 1.5 px left of and 1 px above the centre of their sprites.
constexpr double FicheX(int k) { return g::PositionFiche(k, 0).x + g::TailleFiche / 2 - 1.5; }
constexpr double FicheY(int k, int s) { return HautHaut + g::PositionFiche(k, g::RangeeEcran(s)).y + g::TailleFiche / 2 - 1.0; }

constexpr Couleur FondTrou{16, 8, 4};  // the bottom of every hole
constexpr double RayonTrou = 11, RayonFondTrou = 6.5;
constexpr double RayonFiche = 6, RayonFondFiche = 3;

QPainterPath trait(const QPainterPath &ligne, double epaisseur)
{
    QPainterPathStroker s;
    s.setWidth(epaisseur);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(ligne);
}

// A spiral around centre from radius r0 at angle a0 to radius r1 at angle a1
// (radians, y downward, so growing angles turn clockwise on screen).
void spirale(QPainterPath &p, QPointF centre, double r0, double a0, double r1, double a1, bool continuer)
{
    const int pas = 64;
    for (int i = 0; i <= pas; ++i) {
        const double t = double(i) / pas;
        const double a = a0 + (a1 - a0) * t, r = r0 + (r1 - r0) * t;
        const QPointF q = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0 && !continuer)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
}

// Left half of the carved frame around the rows, from the top middle round
// to the bottom middle; the right half is its mirror image.
constexpr double CadreG = 34, CadreD = 240, CadreHaut = 80, CadreBas = 494;
constexpr double Milieu = (CadreG + CadreD) / 2;

QPainterPath demiCadre()
{
    QPainterPath p;
    p.moveTo(Milieu, CadreHaut);
    p.lineTo(CadreG + 10, CadreHaut);
    p.quadTo(CadreG, CadreHaut, CadreG, CadreHaut + 10);
    for (double yt : {165.0, 285.0, 405.0}) {
        // A rounded tab standing out of the side.
        p.lineTo(CadreG, yt - 13);
        p.quadTo(CadreG, yt - 8, CadreG - 5, yt - 8);
        p.arcTo(QRectF(CadreG - 13, yt - 8, 16, 16), 90, 180);
        p.quadTo(CadreG, yt + 8, CadreG, yt + 13);
    }
    p.lineTo(CadreG, CadreBas - 10);
    p.quadTo(CadreG, CadreBas, CadreG + 10, CadreBas);
    p.lineTo(Milieu - 14, CadreBas);
    p.cubicTo(Milieu - 6, CadreBas, Milieu - 4, CadreBas + 8, Milieu, CadreBas + 10);
    return p;
}

// Scrolls: one at the top corner, where the frame starts below the recess,
// and one foot at the bottom corner.
QPainterPath volutes()
{
    QPainterPath p;
    const double pi = std::numbers::pi;
    spirale(p, QPointF(CadreG - 9, 64), 2.0, -pi * 2.6, 9.0, 0, false);
    p.lineTo(CadreG, CadreHaut + 3);
    spirale(p, QPointF(CadreG - 11, CadreBas + 7), 2.2, pi * 2.8, 11.0, 0, false);
    p.lineTo(CadreG, CadreBas - 3);
    return p;
}

// Braces carved left and right of the recess of the upper board.
QPainterPath accolade(double x, double sens)
{
    QPainterPath p;
    const double y0 = 13, y1 = 62, ym = (y0 + y1) / 2, b = 7 * sens;
    p.moveTo(x + b, y0);
    p.quadTo(x, y0, x, y0 + 7);
    p.lineTo(x, ym - 6);
    p.quadTo(x, ym, x - b * 0.8, ym);
    p.quadTo(x, ym, x, ym + 6);
    p.lineTo(x, y1 - 7);
    p.quadTo(x, y1, x + b, y1);
    return p;
}

// A carved rosette: a ring with eight petals.
void rosette(Relief &r, QPointF c, double rayon)
{
    QPainterPath anneau;
    anneau.addEllipse(c, rayon, rayon);
    r.Creuser(trait(anneau, 2.2), 1.3, 1.2);
    const double pi = std::numbers::pi;
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4 + pi / 8;
        QPainterPath petale;
        const QPointF pointe = c + QPointF(std::cos(a), std::sin(a)) * (rayon - 3.5);
        const QPointF cote1 = c + QPointF(std::cos(a + 0.5), std::sin(a + 0.5)) * (rayon * 0.45);
        const QPointF cote2 = c + QPointF(std::cos(a - 0.5), std::sin(a - 0.5)) * (rayon * 0.45);
        petale.moveTo(c);
        petale.quadTo(cote1, pointe);
        petale.quadTo(cote2, c);
        r.Creuser(petale, 1.2, 1.0);
    }
    r.Trou(c.x(), c.y(), 3.0, 1.2, 1.5);
}

Relief sculpter(int n)
{
    Relief r(Largeur, Hauteur, n);

    // Rounded board edges.
    QPainterPath dessus;
    dessus.addRect(QRectF(0, 0, Largeur, Hauteur));
    QPainterPath interieur;
    interieur.addRect(QRectF(3, 3, Largeur - 6, Hauteur - 6));
    r.Creuser(dessus.subtracted(interieur), 1.2, 2.5);

    // Upper board: the recess of the code slots, its braces and a rosette.
    QPainterPath creux;
    creux.addRoundedRect(QRectF(96, 9, 141, 58), 3, 3);
    r.Creuser(creux, 2.2, 1.4);
    r.Creuser(trait(accolade(88, 1), 2.4), 1.3, 1.2);
    r.Creuser(trait(accolade(245, -1), 2.4), 1.3, 1.2);
    rosette(r, QPointF(52, 34), 17);
    for (int k = 1; k <= 4; ++k) {
        const auto pos = g::PositionCode(k);
        r.Trou(pos.x + g::TaillePion / 2 - 1.5, pos.y + g::TaillePion / 2 - 1.5, RayonTrou, RayonFondTrou, 3.0);
    }

    // The frame around the rows.
    QPainterPath cadre = demiCadre();
    cadre.addPath(volutes());
    const QTransform miroir(-1, 0, 0, 1, 2 * Milieu, 0);
    cadre.addPath(miroir.map(cadre));
    r.Creuser(trait(cadre, 2.4), 1.4, 1.2);

    for (int s = 0; s < 10; ++s) {
        // Key-peg panel.
        QPainterPath panneau;
        const double y = FicheY(2, s) - 9;
        panneau.addRoundedRect(QRectF(47, y, 38, 36), 4, 4);
        r.Creuser(panneau, 1.5, 1.3);
        for (int k = 1; k <= 4; ++k)
            r.Trou(FicheX(k), FicheY(k, s), RayonFiche, RayonFondFiche, 2.0);

        // Groove joining the four holes of the row.
        QPainterPath rainure;
        rainure.moveTo(TrouX(0), TrouY(s));
        rainure.lineTo(TrouX(3), TrouY(s));
        r.Creuser(trait(rainure, 8), 1.2, 1.8);
        for (int c = 0; c < 4; ++c)
            r.Trou(TrouX(c), TrouY(s), RayonTrou, RayonFondTrou, 3.0);
    }
    return r;
}

// Orange-brown wood with vertical grain, darker towards the bottom.
Couleur bois(double x, double y)
{
    const double t = y / Hauteur;
    const double clarte = 96 + 127 * std::exp(-y / 150.0);
    const Couleur teinte = melange(Couleur{1.0, 0.50, 0.235}, Couleur{1.0, 0.525, 0.285}, t);
    // Growth rings seen from the side: bands that wander and change width.
    const double deformation = fbm(x * 0.010, y * 0.0026, 4, 11) * 46 + fbm(x * 0.04, y * 0.010, 3, 12) * 7
        + 9 * std::sin(y * 0.011 + x * 0.02);
    const double phase = (x + deformation) * 0.11 + 2.5 * fbm(x * 0.02, y * 0.004, 2, 15);
    const double cerne = phase - std::floor(phase);
    // Late wood: a darker band with a sharp edge on one side.
    const double veine = std::pow(std::max(0.0, std::sin(cerne * std::numbers::pi)), 10)
        * (0.6 + 0.8 * bruit(x * 0.05, y * 0.01, 16));
    const double fibre = bruit(x * 0.9, y * 0.05, 13) - 0.5;
    const double pore = std::max(0.0, bruit(x * 1.3, y * 0.12, 17) - 0.78);
    const double tache = fbm(x * 0.025, y * 0.006, 3, 14);
    const double k = 1.05 - 0.17 * veine + 0.06 * fibre - 0.5 * pore + 0.12 * tache;
    return fois(Couleur{teinte.r * clarte, teinte.g * clarte, teinte.b * clarte}, k);
}

} // namespace

Plateau dessinerPlateau(int n)
{
    const Relief relief = sculpter(n);
    QImage tout(Largeur * n, Hauteur * n, QImage::Format_RGB32);
    for (int y = 0; y < tout.height(); ++y) {
        auto *ligne = reinterpret_cast<QRgb *>(tout.scanLine(y));
        for (int x = 0; x < tout.width(); ++x) {
            const double lx = (x + 0.5) / n, ly = (y + 0.5) / n;
            const Couleur b = bois(lx, ly);
            ligne[x] = versRgb(ombrer(b, relief, x, y, FondTrou));
        }
    }
    // Black outline: 1 px on the top and left, 2 px on the right and bottom.
    for (int y = 0; y < tout.height(); ++y) {
        auto *ligne = reinterpret_cast<QRgb *>(tout.scanLine(y));
        for (int x = 0; x < tout.width(); ++x)
            if (x < n || y < n || x >= (Largeur - 2) * n || y >= (Hauteur - 2) * n)
                ligne[x] = qRgb(0, 0, 0);
    }
    return {tout.copy(0, 0, Largeur * n, HautHaut * n), tout.copy(0, HautHaut * n, Largeur * n, g::PlateauBas.h * n)};
}

} // namespace chromacode::art
