#pragma once

#include "dimensions.h"
#include "generateur.h"
#include "horloge.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chromacode {

enum Niveau : int { Novice = 0, Expert = 1, Commando = 2 };

// What the answer to a try leads to.
enum class Issue { Gagne, Perdu, RangeeSuivante };

// The four holes of a row: a colour index each, or Trou.
using Trous = std::array<std::int32_t, NombreTrous>;

// One round: the hidden code, the tries and their answers, the current row,
// the picked colour, the holes left empty on purpose and the end of the game,
// with the rules that change them. A view draws from it and acts through its
// verbs; the verbs take what they are given, the caller having checked that
// the round takes it now (TrouSuivant, PartieFinie, EnVerification).
class Partie
{
public:
    explicit Partie(Horloge horloge = HeureSystemeUtc) : horloge_(std::move(horloge)) {}

    // A new game at the level: a new code, row 0 empty, no answer, nothing
    // left empty; the picked colour stays.
    void Commencer(int niveau);
    void ChoisirCouleur(int couleur) { couleurChoisie_ = couleur; }
    // The picked colour into hole c of the current row.
    void Poser(int c);
    // Hole c of the current row emptied.
    void Retirer(int c);
    // Hole c of the current row emptied on purpose: the next peg goes past it.
    void LaisserVide(int c);
    // The four holes of the current row emptied.
    void EffacerRangee();
    // The row submitted: scored and its answer shuffled; the check is under
    // way until Conclure.
    void Soumettre();
    // The answer of the submitted row is on the board: kept for reading.
    void DonnerReponse();
    // The pause after a key peg drops, in ms, drawn from the game's generator.
    int PauseFiche() { return 100 * int(generateur_.Random(3) + 1); }
    // Decides the outcome of the scored row and applies it to the record:
    // a win or the last row ends the game, otherwise the next row is emptied.
    Issue Conclure();

    // The steps of the rules the verbs are made of.
    // Draws a new hidden code at the level and goes back to row 0.
    void TirerCombinaison(int niveau);
    // Scores the current row against the code into Reponse, blacks first.
    void EvaluerEssai();
    // Re-seeds and puts the characters of Reponse in random order.
    void MelangerReponse();

    const std::string &Combinaison() const { return combinaison_; }
    const std::string &Reservoir() const { return reservoir_; }
    int Niveau() const { return niveau_; }
    int RangeeCourante() const { return rangee_; }
    int CouleurChoisie() const { return couleurChoisie_; }
    // The pegs of row r; a row above the current one still holds what an
    // earlier game left there: it reads as empty.
    const Trous &Essai(int r) const { return essais_[std::size_t(r)]; }
    int Pion(int c, int r) const { return Essai(r)[std::size_t(c)]; }
    // The answer of the last row submitted, as it was shuffled.
    const std::string &Reponse() const { return reponse_; }
    // The answer given to row r; empty while it has none.
    const std::string &ReponseDonnee(int r) const { return reponses_[std::size_t(r)]; }
    // Row r's answer has been given in this game.
    bool Repondue(int r) const { return !ReponseDonnee(r).empty(); }
    // Hole c of the current row was left empty on purpose.
    bool LaisseVide(int c) const { return laisses_[std::size_t(c)]; }
    // The first hole of the current row neither filled nor left empty, or -1
    // when the row takes no more or the round takes no peg now.
    int TrouSuivant() const;
    // The hole of the current row filled or left empty last, -1: none.
    int DernierTrou() const { return ordre_.empty() ? -1 : ordre_.back(); }
    bool PartieFinie() const { return partieFinie_; }
    bool EnVerification() const { return enVerification_; }
    std::uint32_t EtatGenerateur() const { return generateur_.etat; }

private:
    void ViderRangee(int r);
    void Oublier(int c);

    std::string combinaison_;
    std::string reservoir_;
    std::array<Trous, NombreRangees> essais_{};
    std::array<std::string, NombreRangees> reponses_{};
    std::array<bool, NombreTrous> laisses_{};
    std::vector<int> ordre_;     // holes of the current row in the order they were filled or left empty
    int niveau_ = Novice;
    std::int32_t rangee_ = 0;
    std::int32_t couleurChoisie_ = 0;
    bool partieFinie_ = false;
    bool enVerification_ = false;
    std::string reponse_;

    Generateur generateur_;
    Horloge horloge_;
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
