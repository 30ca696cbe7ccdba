#include "partie.h"

#include <algorithm>

namespace chromacode {

void Partie::TirerCombinaison(int niveau)
{
    generateur.Randomize(horloge());
    Reservoir = "012345";
    Combinaison.clear();
    Rangee = 0;
    for (int i = 1; i <= NombreTrous; ++i) {
        switch (niveau) {
        case Novice: {
            // Draws without putting back: the four colours differ.
            const auto p = generateur.Random(7 - i);
            Combinaison += Reservoir[p];
            Reservoir.erase(p, 1);
            break;
        }
        case Expert:
            Combinaison += Reservoir[generateur.Random(6)];
            break;
        default: {
            const auto p = generateur.Random(7);
            Combinaison += p == 6 ? '6' : Reservoir[p];
            break;
        }
        }
    }
}

void Partie::ViderRangee(int r)
{
    Essais[r].fill(Trou);
}

void Partie::EvaluerEssai()
{
    Reponse.clear();
    const std::string sauvegarde = Combinaison;
    std::string essai;
    for (const auto valeur : Essais[Rangee])
        essai += static_cast<char>('0' + valeur);

    // Exact matches are marked on both sides so the colour pass skips them.
    constexpr char Marque = '8';
    for (std::size_t i = 0; i < Combinaison.size(); ++i) {
        if (essai[i] == Combinaison[i]) {
            Reponse += '2';
            Combinaison[i] = Marque;
            essai[i] = Marque;
        }
    }
    const std::size_t longueur = Combinaison.size();
    for (std::size_t i = 0; i < longueur; ++i) {
        const char t = essai[i];
        const auto position = Combinaison.find(t);
        if (position != std::string::npos && t != Marque) {
            Reponse += '1';
            Combinaison.erase(position, 1);
        } else if (position == std::string::npos) {
            Reponse += '0';
        }
    }
    Combinaison = sauvegarde;
}

void Partie::MelangerReponse()
{
    generateur.Randomize(horloge());
    std::string melange;
    for (int j = 1; j <= NombreTrous; ++j) {
        const auto p = generateur.Random(5 - j);
        melange += Reponse[p];
        Reponse.erase(p, 1);
    }
    Reponse = melange;
}

Issue Partie::Conclure()
{
    if (Gagnante(Reponse)) {
        PartieFinie = true;
        return Issue::Gagne;
    }
    if (Rangee >= NombreRangees - 1) {
        PartieFinie = true;
        return Issue::Perdu;
    }
    ++Rangee;
    ViderRangee(Rangee);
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
