#include "partie.h"

#include <algorithm>

namespace chromacode {

void Partie::Commencer(int niveau)
{
    TirerCombinaison(niveau);
    niveau_ = niveau;
    ViderRangee(0);
    reponses_.fill({});
    partieFinie_ = false;
    enVerification_ = false;
}

void Partie::Poser(int c)
{
    essais_[std::size_t(rangee_)][std::size_t(c)] = couleurChoisie_;
    laisses_[std::size_t(c)] = false;
    Oublier(c);
    ordre_.push_back(c);
}

void Partie::Retirer(int c)
{
    essais_[std::size_t(rangee_)][std::size_t(c)] = Trou;
    laisses_[std::size_t(c)] = false;
    Oublier(c);
}

void Partie::LaisserVide(int c)
{
    Retirer(c);
    laisses_[std::size_t(c)] = true;
    ordre_.push_back(c);
}

void Partie::EffacerRangee()
{
    ViderRangee(rangee_);
}

void Partie::Soumettre()
{
    enVerification_ = true;
    EvaluerEssai();
    MelangerReponse();
}

void Partie::DonnerReponse()
{
    reponses_[std::size_t(rangee_)] = reponse_;
}

int Partie::TrouSuivant() const
{
    if (partieFinie_ || enVerification_)
        return -1;
    for (int c = 0; c < NombreTrous; ++c)
        if (Pion(c, rangee_) == Trou && !LaisseVide(c))
            return c;
    return -1;
}

void Partie::Oublier(int c)
{
    ordre_.erase(std::remove(ordre_.begin(), ordre_.end(), c), ordre_.end());
}

void Partie::TirerCombinaison(int niveau)
{
    generateur_.Randomize(horloge_());
    reservoir_ = "012345";
    combinaison_.clear();
    rangee_ = 0;
    for (int i = 1; i <= NombreTrous; ++i) {
        switch (niveau) {
        case Novice: {
            // Draws without putting back: the four colours differ.
            const auto p = generateur_.Random(7 - i);
            combinaison_ += reservoir_[p];
            reservoir_.erase(p, 1);
            break;
        }
        case Expert:
            combinaison_ += reservoir_[generateur_.Random(6)];
            break;
        default: {
            const auto p = generateur_.Random(7);
            combinaison_ += p == 6 ? '6' : reservoir_[p];
            break;
        }
        }
    }
}

// Row r emptied, and nothing of it left empty on purpose.
void Partie::ViderRangee(int r)
{
    essais_[std::size_t(r)].fill(Trou);
    laisses_.fill(false);
    ordre_.clear();
}

void Partie::EvaluerEssai()
{
    reponse_.clear();
    const std::string sauvegarde = combinaison_;
    std::string essai;
    for (const auto valeur : Essai(rangee_))
        essai += static_cast<char>('0' + valeur);

    // Exact matches are marked on both sides so the colour pass skips them.
    constexpr char Marque = '8';
    for (std::size_t i = 0; i < combinaison_.size(); ++i) {
        if (essai[i] == combinaison_[i]) {
            reponse_ += '2';
            combinaison_[i] = Marque;
            essai[i] = Marque;
        }
    }
    const std::size_t longueur = combinaison_.size();
    for (std::size_t i = 0; i < longueur; ++i) {
        const char t = essai[i];
        const auto position = combinaison_.find(t);
        if (position != std::string::npos && t != Marque) {
            reponse_ += '1';
            combinaison_.erase(position, 1);
        } else if (position == std::string::npos) {
            reponse_ += '0';
        }
    }
    combinaison_ = sauvegarde;
}

void Partie::MelangerReponse()
{
    generateur_.Randomize(horloge_());
    std::string melange;
    for (int j = 1; j <= NombreTrous; ++j) {
        const auto p = generateur_.Random(5 - j);
        melange += reponse_[p];
        reponse_.erase(p, 1);
    }
    reponse_ = melange;
}

Issue Partie::Conclure()
{
    enVerification_ = false;
    if (Gagnante(reponse_)) {
        partieFinie_ = true;
        return Issue::Gagne;
    }
    if (rangee_ >= NombreRangees - 1) {
        partieFinie_ = true;
        return Issue::Perdu;
    }
    ++rangee_;
    ViderRangee(rangee_);
    return Issue::RangeeSuivante;
}

bool CombinaisonValide(const std::string &code, int niveau)
{
    if (code.size() != NombreTrous)
        return false;
    const char plusGrand = niveau == Commando ? '6' : '5';
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > plusGrand)
            return false;
        if (niveau == Novice && code.find(code[i], i + 1) != std::string::npos)
            return false;
    }
    return true;
}

int SymboleCode(const std::string &code, int k)
{
    return code[std::size_t(k - 1)] - '0';
}

Fiche FicheReponse(const std::string &reponse, int k)
{
    switch (reponse[std::size_t(k - 1)]) {
    case '2': return Fiche::Noire;
    case '1': return Fiche::Blanche;
    default: return Fiche::Aucune;
    }
}

int Noires(const std::string &reponse)
{
    return int(std::count(reponse.begin(), reponse.end(), '2'));
}

int Blanches(const std::string &reponse)
{
    return int(std::count(reponse.begin(), reponse.end(), '1'));
}

int DerniereFiche(const std::string &reponse)
{
    const std::size_t fin = reponse.find_last_not_of('0');
    return fin == std::string::npos ? 0 : int(fin) + 1;
}

bool Gagnante(const std::string &reponse)
{
    return reponse == "2222";
}

} // namespace chromacode
