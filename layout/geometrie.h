#pragma once

// The board geometry: every place at which the board window draws or tests,
// in pixels at 96 dpi, relative to the top-left corner of the picture named,
// and the places of the window's controls. This is the only source of board
// positions. It needs only the game's size, for the art generator draws from it too.

#include "dimensions.h"

namespace chromacode::geometrie {

struct Point { int x, y; };
struct Rect {
    int x, y, w, h;
    constexpr bool Contient(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// The window's client area, below the menu bar.
inline constexpr int LargeurClient = 388;
inline constexpr int HauteurClient = 527;

// Pictures and their places in the window's client area.
inline constexpr Rect PlateauHaut{4, 4, 273, 76};
inline constexpr Rect PlateauBas{4, 80, 273, 444};
inline constexpr Rect Palette{282, 354, 30, 168};
inline constexpr int HauteurPlateauBas = PlateauBas.h;
inline constexpr Rect Planche{37, 104, 204, 24};    // hidden: carries the sprite sheet

// The other controls' places in the client area.
inline constexpr Rect Compteur{340, 216, 41, 41};
inline constexpr Point Label4{286, 232};            // sized to its text
inline constexpr Rect BoutonOK{317, 496, 65, 25};
inline constexpr Rect Niveau{285, 24, 97, 65};
inline constexpr Rect BoutonEffacer{317, 466, 65, 25};

inline constexpr int TaillePion = 24;        // code-peg sprite
inline constexpr int TailleFiche = 18;       // key-peg sprite
inline constexpr int LargeurColonne = 33;
inline constexpr int HauteurRangee = 40;
inline constexpr int GaucheTrous = 98;       // left edge of hole column 0
inline constexpr int HautRangees = 9;        // top edge of screen row 0
inline constexpr int LargeurRangee = 140;    // a row band, a little wider than its four columns

// Hole column c (0..3) spans x 98 + 33c to 130 + 33c; screen row s (0..9)
// spans y 9 + 40s to 48 + 40s, and its game row is 9 - s.
constexpr int ColonneX(int c) { return GaucheTrous + LargeurColonne * c; }
constexpr int RangeeY(int s) { return HautRangees + HauteurRangee * s; }
constexpr int RangeeEcran(int r) { return NombreRangees - 1 - r; }

// The hit test on the lower board: the column and game row under (x, y).
// Divisions truncate toward zero, so y 0..8 belongs to screen row 0 and
// y 409..443 gives game row -1, which is no row.
struct Case { int colonne, rangee; bool dansColonne; };
constexpr Case TestTrou(int x, int y)
{
    const int c = (x - GaucheTrous) / LargeurColonne;
    const int s = (y - HautRangees) / HauteurRangee;
    return {c, RangeeEcran(s), x >= GaucheTrous && c < NombreTrous};
}

// Top-left corner of the peg sprite of hole (c, r) on the lower board:
// (105 + 33c, 378 - 40r).
constexpr Point PositionPion(int c, int r) { return {ColonneX(c) + 7, RangeeY(RangeeEcran(r)) + 9}; }

// Cell of hole (c, r) and row band of row r: what a removal restores. Both
// start at y 371 - 40r, counted from the lower board's bottom edge.
constexpr int HautCase(int r) { return HauteurPlateauBas - 73 - HauteurRangee * r; }
constexpr Rect RectangleCase(int c, int r) { return {ColonneX(c), HautCase(r), LargeurColonne, HauteurRangee}; }
constexpr Rect RectangleRangee(int r) { return {GaucheTrous, HautCase(r), LargeurRangee, HauteurRangee}; }

// Top-left corner of the key-peg sprite of slot k (1..4) of row r:
// slot 1 lower left, 2 upper left, 3 lower right, 4 upper right, at
// x 50 or 67 and y 390 - 40r or 373 - 40r.
inline constexpr int GaucheFiches = 50;
inline constexpr int EcartFiches = 17;
constexpr Point PositionFiche(int k, int r)
{
    return {GaucheFiches + (k <= 2 ? 0 : EcartFiches), RangeeY(RangeeEcran(r)) + (k % 2 == 1 ? 21 : 4)};
}

// What the screen reader outlines of row r: its key-peg block, and the whole
// try from that block to the last hole's band.
inline constexpr int GaucheBlocFiches = 44;
inline constexpr int LargeurBlocFiches = 48;
constexpr Rect RectangleFiches(int r) { return {GaucheBlocFiches, HautCase(r), LargeurBlocFiches, HauteurRangee}; }
constexpr Rect RectangleEssai(int r)
{
    return {GaucheBlocFiches, HautCase(r), GaucheTrous + LargeurRangee - GaucheBlocFiches, HauteurRangee};
}

// Top-left corner of the peg sprite of code slot k (1..4) on the upper board,
// (72 + 33k, 21): the x of hole column k - 1 of the lower board.
constexpr Point PositionCode(int k) { return {PositionPion(k - 1, 0).x, 21}; }

// The cover over the four code slots, on the upper board; the hidden picture
// that carries it lies at Capot in the client area.
inline constexpr Point PositionCapot{99, 12};
inline constexpr int LargeurCapot = 136;
inline constexpr int HauteurCapot = 53;
inline constexpr Rect Capot{71, 136, LargeurCapot, HauteurCapot};

// Palette: colour i owns the band y 28i..28i + 27, its sprite sits at (3, 3 + 28i).
inline constexpr int HauteurCasePalette = 28;
constexpr Rect CasePalette(int i) { return {0, HauteurCasePalette * i, Palette.w, HauteurCasePalette}; }
constexpr Point PositionPalette(int i) { return {3, CasePalette(i).y + 3}; }
constexpr int CouleurPalette(int y) { return y / HauteurCasePalette; }

// The red square keeps the palette's left edge and frames the selected peg.
inline constexpr int TailleCarreRouge = 30;
constexpr Point PositionCarreRouge(int couleur) { return {Palette.x, Palette.y + CasePalette(couleur).y}; }
inline constexpr Rect CarreRouge{Palette.x, Palette.y, TailleCarreRouge, TailleCarreRouge};

// Sprite sources on the sprite sheet (203 x 24).
inline constexpr int LargeurPlanche = 203;
inline constexpr int HauteurPlanche = 24;
constexpr Rect SourcePion(int i) { return {TaillePion * i, 0, TaillePion, TaillePion}; }
inline constexpr Rect SourceFicheBlanche{145, 6, TailleFiche, TailleFiche};
inline constexpr Rect SourceFicheNoire{163, 6, TailleFiche, TailleFiche};

// The functions above, checked against positions written out.
static_assert(PositionPion(3, 0).x == 204 && PositionPion(0, 0).y == 378 && PositionPion(0, 9).y == 18);
static_assert(RectangleCase(1, 0).x == 131 && RectangleCase(0, 0).y == 371 && RectangleCase(0, 9).y == 11);
static_assert(PositionFiche(1, 0).y == 390 && PositionFiche(4, 9).x == 67 && PositionFiche(4, 9).y == 13);
static_assert(PositionCode(1).x == 105 && PositionCode(4).x == 204);

} // namespace chromacode::geometrie
