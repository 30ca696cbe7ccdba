#pragma once

#include "bitmap.h"

#include <QString>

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

// Loads the embedded art rendered for the factor (1 to 3).
ArtPlateau ChargerArt(int facteur);

// The whole factor at which to render for a screen's device pixel ratio.
int FacteurPourRatio(qreal ratio);

} // namespace chromacode
