#pragma once

// A board that records the verbs asked of it and plays them on a game record,
// for the keyboard and the screen reader to act on without a window.

#include "plateaujeu.h"

#include <QStringList>

#include <array>

namespace chromacode {

class PlateauEnregistre : public PlateauJeu
{
public:
    PlateauEnregistre() { jeu.ViderRangee(0); }

    const Partie &PartieJouee() const override { return jeu; }
    bool VerificationEnCours() const override { return verification; }
    bool CodeCache() const override { return true; }
    int NiveauChoisi() const override { return 0; }
    int RangeeRepondue() const override { return -1; }
    bool LaisseVide(int c) const override { return laisses[std::size_t(c)]; }
    int TrouSuivant() const override
    {
        for (int c = 0; c < NombreTrous && !jeu.PartieFinie && !verification; ++c)
            if (jeu.Essais[0][c] == Trou && !laisses[std::size_t(c)])
                return c;
        return -1;
    }
    void ChoisirCouleur(int i) override
    {
        verbes << QStringLiteral("couleur %1").arg(i);
        jeu.CouleurChoisie = i;
    }
    void PoserPion(int c) override
    {
        verbes << QStringLiteral("poser %1").arg(c);
        jeu.Essais[0][c] = jeu.CouleurChoisie;
        emit changements.PionPose(c);
    }
    void RetirerPion(int c) override
    {
        verbes << QStringLiteral("retirer %1").arg(c);
        jeu.Essais[0][c] = Trou;
        laisses[std::size_t(c)] = false;
        emit changements.PionRetire(c);
    }
    void LaisserVide(int c) override
    {
        verbes << QStringLiteral("laisser %1").arg(c);
        laisses[std::size_t(c)] = true;
        emit changements.TrouLaisseVide(c);
    }
    void Refuser(Refus refus) override
    {
        static const char *const Noms[] = {"muet", "partie finie", "vérification", "pleine", "vide"};
        verbes << QStringLiteral("refus ") + QString::fromUtf8(Noms[int(refus)]);
    }
    ChangementsPlateau &Changements() override { return changements; }

    Partie jeu;
    bool verification = false;
    std::array<bool, NombreTrous> laisses{};
    QStringList verbes;
    ChangementsPlateau changements;
};

} // namespace chromacode
