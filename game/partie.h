#pragma once

#include "dimensions.h"
#include "generateur.h"
#include "horloge.h"

#include <array>
#include <cstdint>
#include <string>

namespace chromacode {

enum Niveau : int { Novice = 0, Expert = 1, Commando = 2 };

// What the answer to a try leads to.
enum class Issue { Gagne, Perdu, RangeeSuivante };

// The record of the one game in progress: hidden code, tries, current row,
// picked colour and end-of-game flag, with the rules that change them.
class Partie
{
public:
    explicit Partie(Horloge horloge = HeureSystemeUtc) : horloge(std::move(horloge)) {}

    // Draws a new hidden code at the level and goes back to row 0.
    void TirerCombinaison(int niveau);
    // Empties the four holes of row r.
    void ViderRangee(int r);

    // Scores the current row against the code into Reponse, blacks first.
    void EvaluerEssai();
    // Re-seeds and puts the characters of Reponse in random order.
    void MelangerReponse();
    // Decides the outcome of the scored row and applies it to the record:
    // a win or the last row ends the game, otherwise the next row is emptied.
    Issue Conclure();

    std::string Combinaison;
    std::string Reservoir;
    std::array<std::array<std::int32_t, NombreTrous>, NombreRangees> Essais{};
    std::int32_t Rangee = 0;
    std::int32_t CouleurChoisie = 0;
    bool PartieFinie = false;
    std::string Reponse;

    Generateur generateur;
    Horloge horloge;
};

// True when the code is four symbols allowed at the level.
bool CombinaisonValide(const std::string &code, int niveau);

// The colour index (0..5), or Trou, at slot k (1..4) of a code.
int SymboleCode(const std::string &code, int k);

// The answer read through the rules: the key peg of slot k (1..4), the
// counts of each kind, the last slot that holds one (0: none) and a win.
enum class Fiche { Aucune, Blanche, Noire };
Fiche FicheReponse(const std::string &reponse, int k);
int Noires(const std::string &reponse);
int Blanches(const std::string &reponse);
int DerniereFiche(const std::string &reponse);
bool Gagnante(const std::string &reponse);

} // namespace chromacode
