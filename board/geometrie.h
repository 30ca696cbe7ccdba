#pragma once

// The board geometry: every place at which the board window draws or tests,
// in pixels at 96 dpi, relative to the top-left corner of the picture named.
// This is the only source of board positions.

namespace chromacode::geometrie {

struct Point { int x, y; };
struct Rect {
    int x, y, w, h;
    constexpr bool contient(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// Pictures and their places in the window's client area.
inline constexpr Rect PlateauHaut{4, 4, 273, 76};
inline constexpr Rect PlateauBas{4, 80, 273, 444};
inline constexpr Rect Palette{282, 354, 30, 168};
inline constexpr int HauteurPlateauBas = PlateauBas.h;

inline constexpr int TaillePion = 24;        // code-peg sprite
inline constexpr int TailleFiche = 18;       // key-peg sprite
inline constexpr int LargeurColonne = 33;
inline constexpr int HauteurRangee = 40;
inline constexpr int GaucheTrous = 98;       // left edge of hole column 0

// Hole column c (0..3) spans x 98 + 33c to 130 + 33c; screen row s (0..9)
// spans y 9 + 40s to 48 + 40s, and its game row is 9 - s.
constexpr int ColonneX(int c) { return GaucheTrous + LargeurColonne * c; }
constexpr int RangeeEcran(int r) { return 9 - r; }

// The hit test on the lower board: the column and game row under (x, y).
// Divisions truncate toward zero, so y 0..8 belongs to screen row 0 and
// y 409..443 gives game row -1, which is no row.
struct Case { int colonne, rangee; bool dansColonne; };
constexpr Case TestTrou(int x, int y)
{
    const int c = (x - GaucheTrous) / LargeurColonne;
    const int s = (y - 9) / HauteurRangee;
    return {c, 9 - s, x >= GaucheTrous && c <= 3};
}

// Top-left corner of the peg sprite of hole (c, r) on the lower board.
constexpr Point PositionPion(int c, int r) { return {105 + 33 * c, 378 - 40 * r}; }

// Cell of hole (c, r) and row band of row r: what a removal restores.
constexpr Rect RectangleCase(int c, int r)
{
    return {98 + 33 * c, HauteurPlateauBas - 73 - 40 * r, 33, 40};
}
constexpr Rect RectangleRangee(int r) { return {98, HauteurPlateauBas - 73 - 40 * r, 140, 40}; }

// Top-left corner of the key-peg sprite of slot k (1..4) of row r:
// slot 1 lower left, 2 upper left, 3 lower right, 4 upper right.
constexpr Point PositionFiche(int k, int r)
{
    return {k <= 2 ? 50 : 67, (k % 2 == 1 ? 390 : 373) - 40 * r};
}

// Top-left corner of the peg sprite of code slot k (1..4) on the upper board.
constexpr Point PositionCode(int k) { return {72 + 33 * k, 21}; }

// The cover over the four code slots, on the upper board.
inline constexpr Point PositionCapot{99, 12};
inline constexpr int LargeurCapot = 136;
inline constexpr int HauteurCapot = 53;

// Palette: colour i owns the band y 28i..28i + 27, its sprite sits at (3, 3 + 28i).
inline constexpr int HauteurCasePalette = 28;
constexpr Point PositionPalette(int i) { return {3, 3 + 28 * i}; }
constexpr int CouleurPalette(int y) { return y / HauteurCasePalette; }

// The red square keeps the palette's left edge and frames the selected peg.
inline constexpr int TailleCarreRouge = 30;
constexpr Point PositionCarreRouge(int couleur) { return {Palette.x, Palette.y + HauteurCasePalette * couleur}; }

// Sprite sources on the sprite sheet (203 x 24).
inline constexpr int LargeurPlanche = 203;
inline constexpr int HauteurPlanche = 24;
constexpr Rect SourcePion(int i) { return {24 * i, 0, 24, 24}; }
inline constexpr Rect SourceFicheBlanche{145, 6, 18, 18};
inline constexpr Rect SourceFicheNoire{163, 6, 18, 18};

} // namespace chromacode::geometrie
