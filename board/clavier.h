#pragma once

#include "plateaujeu.h"

#include <QObject>
#include <QWidget>

class QKeyEvent;
class QPushButton;

namespace chromacode {

class TImage;

// A frame around the hole that the next digit fills; shown only to a player
// who plays from the keyboard.
class RepereClavier : public QWidget
{
    Q_OBJECT

public:
    explicit RepereClavier(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The controls of the board window that the keyboard watches.
struct ControlesClavier
{
    QWidget *fenetre;           // takes the keys of play; the keyboard's parent
    QPushButton *valider;
    QPushButton *effacer;
    QWidget *niveau;            // the level selector
    TImage *plateauBas;         // the marker lies over it
    TImage *plateauHaut;
};

// Play from the keyboard: digits 1 to 6 pick a colour and fill the next hole
// of the current row, 0 leaves that hole empty, Backspace takes back the last
// peg (or empty hole) of the row, Enter presses the focused button, Up and
// Down read the rows, L reads the whole board and R says the last text again,
// from anywhere in the window. While a check runs the focus stays on
// "Valider". In the level selector the arrows step from level to level, the
// focus staying there, and Enter goes to "Valider".
class Clavier : public QObject
{
    Q_OBJECT

public:
    Clavier(PlateauJeu &plateau, const ControlesClavier &controles);

    RepereClavier *Repere() const { return repere_; }

signals:
    // Up (+1) or Down (-1): read the next row aloud.
    void RelectureDemandee(int sens);
    void LectureDemandee();
    void RepetitionDemandee();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void PartieCommencee();
    bool Touche(int touche, Qt::KeyboardModifiers modificateurs);
    bool ToucheBouton(QPushButton *bouton, const QKeyEvent &touche);
    bool ToucheNiveau(QObject *element, QKeyEvent *touche);
    void Chiffre(int couleur);
    void Sauter();
    void Reprendre();
    Refus Raison() const;       // why a key that plays is refused now
    bool Jouable() const;
    void Placer();

    PlateauJeu &plateau_;
    ControlesClavier controles_;
    RepereClavier *repere_;
    bool actif_ = false;                 // the keyboard has been used for play
    bool flecheNiveau_ = false;          // an arrow in the level selector is being handled
};

} // namespace chromacode
