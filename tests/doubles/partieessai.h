#pragma once

// Rounds set up through their own verbs: a code drawn on purpose and a game
// played to its end.

#include "partie.h"

#include <cstdint>
#include <string>

namespace chromacode {

// The first time of day from midnight at which a new game at the level draws
// `code`; ~0 when none does.
inline std::uint32_t HeureDuCode(const std::string &code, int niveau)
{
    std::uint32_t heure = 0;
    Partie partie([&heure] { return heure; });
    for (; heure < 86'400'000u; ++heure) {
        partie.TirerCombinaison(niveau);
        if (partie.Combinaison() == code)
            return heure;
    }
    return ~0u;
}

// The lowest level at which `code` can be drawn.
inline int NiveauDuCode(const std::string &code)
{
    return CombinaisonValide(code, Novice) ? Novice : CombinaisonValide(code, Expert) ? Expert : Commando;
}

// Fills the current row with `essai` (a colour or Trou per hole, Trou left empty on purpose).
inline void PoserRangee(Partie &partie, const Trous &essai)
{
    for (int c = 0; c < NombreTrous; ++c) {
        if (essai[std::size_t(c)] == Trou) {
            partie.LaisserVide(c);
        } else {
            partie.ChoisirCouleur(essai[std::size_t(c)]);
            partie.Poser(c);
        }
    }
}

// Submits the current row and gives its answer at once, as a check does.
inline Issue Repondre(Partie &partie)
{
    partie.Soumettre();
    partie.DonnerReponse();
    return partie.Conclure();
}

// Submits rows as they are until the game ends.
inline void FinirPartie(Partie &partie)
{
    while (!partie.PartieFinie())
        Repondre(partie);
}

} // namespace chromacode
