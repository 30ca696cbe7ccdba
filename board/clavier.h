#pragma once

#include <QObject>
#include <QWidget>

#include <array>
#include <vector>

namespace chromacode {

class TForm1;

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

// Play from the keyboard: digits 1 to 6 pick a colour and fill the next hole
// of the current row, 0 leaves that hole empty, Backspace takes back the last
// peg (or empty hole) of the row, Enter presses the focused button, Up and
// Down read the rows. While a check runs the focus stays on "Valider".
class Clavier : public QObject
{
    Q_OBJECT

public:
    explicit Clavier(TForm1 *fenetre);

    // The hole that the next digit fills, or -1 when the row takes no more.
    int TrouSuivant() const;
    // Holes of the current row that the player left empty on purpose.
    bool Saute(int colonne) const { return sautes_[std::size_t(colonne)]; }
    RepereClavier *Repere() const { return repere_; }
    // True when a disabled button holds the focus, which stays there.
    bool GarderFocus();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    bool Touche(int touche, Qt::KeyboardModifiers modificateurs);
    void Chiffre(int couleur);
    void Sauter();
    void Reprendre();
    void Refuser(const QString &raison);
    QString Raison() const;     // why a key that plays is refused now
    void Valider();             // the focus to "Valider" when it can be pressed
    bool Jouable() const;
    void Oublier(int colonne);
    void NouvelleRangee();
    void Placer();

    TForm1 *f_;
    RepereClavier *repere_;
    bool actif_ = false;                 // the keyboard has been used for play
    int rangee_ = -1;                    // the row that ordre_ and sautes_ describe
    std::vector<int> ordre_;             // holes of the row in the order they were filled
    std::array<bool, 4> sautes_{};
    int saut_ = -1;                      // the hole being left empty now
};

} // namespace chromacode
