#pragma once

#include "partie.h"

#include <QObject>

namespace chromacode {

// Why the board refuses an action. The mouse's refusals go unsaid: a press
// off the holes that take a peg now is answered by the sound alone.
enum class Refus { Muet, PartieFinie, VerificationEnCours, RangeePleine, RangeeVide };

// What changes on the board, as it changes.
class ChangementsPlateau : public QObject
{
    Q_OBJECT

signals:
    void PionPose(int colonne);
    void PionRetire(int colonne);       // -1: the whole row
    void TrouLaisseVide(int colonne);   // emptied on purpose
    void CouleurChangee();
    void PartieCommencee();
    void VerificationCommencee();       // the row submitted, "Valider" and "Effacer" disabled
    void ReponseAffichee(int rangee);   // the last key peg of the row's answer is down
    void VerificationTerminee();
    void Refuse(Refus refus);
};

// The board as the keyboard and the screen reader know it: the round it
// shows, what else they read, the actions they ask for, and the changes they
// are told of. The actions are taken as asked: whoever asks has checked that
// the board takes them.
class PlateauJeu
{
public:
    virtual const Partie &PartieJouee() const = 0;
    // True from "Valider" until its answer has been shown.
    virtual bool VerificationEnCours() const = 0;
    // The cover hides the code on the upper board.
    virtual bool CodeCache() const = 0;
    virtual int NiveauChoisi() const = 0;
    // The focus is in the level selector.
    virtual bool FocusSurNiveau() const = 0;
    // The focus to "Valider" when it can be pressed and is elsewhere.
    virtual void FocusSurValider() = 0;

    virtual void ChoisirCouleur(int couleur) = 0;
    virtual void PoserPion(int colonne) = 0;
    virtual void RetirerPion(int colonne) = 0;
    virtual void LaisserVide(int colonne) = 0;
    virtual void Refuser(Refus refus) = 0;

    virtual ChangementsPlateau &Changements() = 0;

protected:
    ~PlateauJeu() = default;
};

} // namespace chromacode
