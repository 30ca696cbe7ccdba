#pragma once

#include "bitmap.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>

namespace chromacode {

// The pictures that travel inside the program, at a whole device factor.
struct ArtPlateau
{
    TBitmap plateauHaut;  // upper board, four empty code slots
    TBitmap plateauBas;   // lower board, no pegs
    TBitmap planche;      // sprite sheet: six pegs and two key pegs
    TBitmap carreRouge;   // the red frame of the selected colour
    TBitmap capot;        // the cover over the hidden code
};

// The embedded art rendered for the factor (1 to 3), read where it lies in
// the program: no copy and no decoding until something draws into it.
ArtPlateau ChargerArt(int facteur);

// One embedded picture by name ("plateau-bas@2x", "icone-32"), over the
// program's own read-only pixels; null when the build embedded no such picture.
QImage ImageEmbarqueeNommee(const QString &nom);

// The window's icon, the brain at every size of the icon set.
QIcon IconeFenetre();

// Gives the window that icon, then lets the memory of its pixels go: the
// window system keeps its own copy.
void PoserIconeFenetre(QWidget *fenetre);

// The whole factor at which to render for a screen's device pixel ratio.
int FacteurPourRatio(qreal ratio);

} // namespace chromacode
