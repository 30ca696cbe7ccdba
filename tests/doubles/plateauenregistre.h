#pragma once

// A board that records the verbs asked of it and plays them on a round of
// its own, for the keyboard and the screen reader to act on without a window.

#include "plateaujeu.h"

#include <QStringList>

namespace chromacode {

class PlateauEnregistre : public PlateauJeu
{
public:
    PlateauEnregistre() : jeu([] { return 0u; }) { jeu.Commencer(Novice); }

    const Partie &PartieJouee() const override { return jeu; }
    bool VerificationEnCours() const override { return verification; }
    bool CodeCache() const override { return true; }
    int NiveauChoisi() const override { return Novice; }
    bool FocusSurNiveau() const override { return false; }
    void FocusSurValider() override {}
    void ChoisirCouleur(int i) override
    {
        verbes << QStringLiteral("couleur %1").arg(i);
        jeu.ChoisirCouleur(i);
    }
    void PoserPion(int c) override
    {
        verbes << QStringLiteral("poser %1").arg(c);
        jeu.Poser(c);
        emit changements.PionPose(c);
    }
    void RetirerPion(int c) override
    {
        verbes << QStringLiteral("retirer %1").arg(c);
        jeu.Retirer(c);
        emit changements.PionRetire(c);
    }
    void LaisserVide(int c) override
    {
        verbes << QStringLiteral("laisser %1").arg(c);
        jeu.LaisserVide(c);
        emit changements.TrouLaisseVide(c);
    }
    void Refuser(Refus refus) override
    {
        static const char *const Noms[] = {"muet", "partie finie", "vérification", "pleine", "vide"};
        verbes << QStringLiteral("refus ") + QString::fromUtf8(Noms[int(refus)]);
    }
    ChangementsPlateau &Changements() override { return changements; }

    Partie jeu;
    bool verification = false;  // the board's check under way; the round is submitted alongside
    QStringList verbes;
    ChangementsPlateau changements;
};

} // namespace chromacode
