#pragma once

#include <QObject>
#include <QString>

class QAccessibleEvent;
class QAccessibleInterface;
class QWidget;

namespace chromacode {

class Annonceur;
class PlateauJeu;

// Colour names as a screen reader speaks them, by colour index.
QString NomCouleur(int couleur);

// Makes the board's pictures readable by assistive technology: the rows of
// tries with their holes and key pegs, the palette, the upper board. Installed
// once, before the first board window is made.
void InstallerAccessibilite();

// What a picture of the board window is to a screen reader; told once, as
// the picture is made. The board window implements PlateauJeu.
enum class GenreImage { PlateauBas, PlateauHaut, Palette, CarreRouge, Planche, Capot };
void DecrireImage(QWidget *image, GenreImage genre);
// The widget that holds the board window's controls: named by where the game stands.
void DecrireTable(QWidget *table);

// Tells assistive technology what changes on the board as it changes.
class AnnoncesPlateau : public QObject
{
    Q_OBJECT

public:
    AnnoncesPlateau(PlateauJeu &plateau, QWidget *fenetre);

    // The interfaces of one row, one hole (c 0..3) and one row's key pegs.
    QAccessibleInterface *Rangee(int r) const;
    QAccessibleInterface *TrouAcces(int c, int r) const;
    QAccessibleInterface *Fiches(int r) const;
    QAccessibleInterface *CouleurAcces(int i) const;

    // Says a short text through the screen reader, the focus left where it is.
    void Dire(const QString &texte);
    // Reads one row to the player: sens -1 goes down to earlier tries, +1 up;
    // above the last row played comes the state of the game.
    void Relire(int sens);
    // Reads where the game stands and every row played, at any time.
    void LireTout();
    // Says the last text again.
    void Repeter();

signals:
    // Every event as it goes to assistive technology.
    void Annoncee(QAccessibleEvent *evenement);

private:
    // What each change of the board tells.
    void Relier();
    void PionPose(int c);
    void PionRetire(int c);
    void TrouLaisseVide(int c);
    void CouleurChangee();
    void ReponseAffichee(int r);
    void VerificationTerminee();
    void PartieCommencee();
    void DireRangee(const QString &changement);
    void SituationChangee();
    // Whether the events are heard: by a screen reader, or by a listener of
    // Annoncee. With nobody, the interfaces are not even looked up; a reader
    // that comes later reads the names as they stand.
    bool Ecoute() const;
    void Annoncer(QAccessibleEvent &evenement);
    void Annoncer(QAccessibleInterface *element, int type);
    void NomChange(QAccessibleInterface *element);
    void RangeeChange(int r, int colonne);
    QWidget *Image(GenreImage genre) const;

    PlateauJeu &plateau_;
    QWidget *fenetre_;
    Annonceur *parole_ = nullptr;
    int relue_ = -1;             // the row read last, -1: start from the current row
    int rangeeComplete_ = -1;    // the current row, once it was said complete
    QString reponseAttendue_;    // the answer, said when the next row takes keys
    QString dernier_;            // the last text said
};

} // namespace chromacode
