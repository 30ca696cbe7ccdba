#pragma once

#include "bitmap.h"
#include "horloge.h"
#include "image.h"
#include "partie.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace chromacode {

class Clavier;
class LecteurSons;
class TForm2;
class TLabel;
class TRadioGroup;

// What the board window takes from outside; tests hand in their own.
struct Environnement
{
    Horloge horloge = HeureSystemeUtc;
    LecteurSons *sons = nullptr;   // not owned; null plays through SDL
    QString repertoireProgramme;   // empty: the executable's own folder
    int facteur = 0;               // art factor; 0 follows the screen
    std::function<void(int)> surPause; // told the length of every pause
};

// The board window: the peg board, the palette, the level selector, the
// try counter and the two buttons, and the game played on them.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(Environnement environnement = {});
    ~TForm1() override;

    // Controls, in the order of the layout.
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Jeux1 = nullptr;
    QAction *NouvellePartie = nullptr;
    QAction *Quitter = nullptr;
    QMenu *Aide1 = nullptr;
    QAction *Commentjouer1 = nullptr;
    QAction *AproposdeChromacode1 = nullptr;
    TImage *ImagePlateauBas = nullptr;
    TImage *ImageBoutons = nullptr;
    TImage *ImagePions = nullptr;
    TImage *CarreRouge = nullptr;
    QPushButton *BoutonOK = nullptr;
    TImage *ImagePlateauHaut = nullptr;
    TRadioGroup *Niveau = nullptr;
    QPushButton *BoutonEffacer = nullptr;
    TLabel *Compteur = nullptr;
    TLabel *Label4 = nullptr;
    TImage *ImageCapot = nullptr;
    QTimer *Timer = nullptr;

    // Handlers.
    void FormCreate();
    void ImagePionsMouseDown(QObject *Sender, TMouseButton Button, int X, int Y);
    void ImagePlateauBasMouseDown(QObject *Sender, TMouseButton Button, int X, int Y);
    void BoutonOKClick();
    void NouvellePartieClick();
    void ImagePlateauBasMouseMove(QObject *Sender, int X, int Y);
    void QuitterClick();
    void AproposdeChromacode1Click();
    void Commentjouer1Click();
    void NiveauClick();
    void BoutonEffacerClick();
    void Pause(int d);
    void TimerTimer();

    // The game in progress and the board's own state.
    Partie Jeu;
    QString NumeroVersion;
    QString RepertoireProgramme;
    QString RepertoireMedias;
    bool DelaiEcoule = false;

    // Off-screen art, made once at start-up.
    TBitmap PlateauHautTravail;
    TBitmap PlateauBasVierge;
    TBitmap Pions[NombreCouleurs];
    TBitmap FicheBlanche;
    TBitmap FicheNoire;

    // Play from the keyboard and its marker.
    Clavier *ClavierJeu = nullptr;

    // A left, or right, press on hole c of the current row, once accepted.
    void PoserPion(int c);
    void RetirerPion(int c);

    // True from "Valider" until its answer has been shown.
    bool VerificationEnCours() const { return verifications_ > 0; }
    // The cover hides the code on the upper board.
    bool CodeCache() const { return capotPose_; }
    int Facteur() const { return facteur_; }
    // Renders the whole window again for another whole device factor.
    void ChangerFacteur(int facteur);

signals:
    // What changes on the board, for the keyboard and for assistive technology.
    void PionPose(int colonne);
    void PionRetire(int colonne);   // -1: the whole row
    void CouleurChangee();
    void PartieCommencee();
    void ReponseAffichee(int rangee); // the last key peg of the row's answer is down
    void VerificationTerminee();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreerDisposition();
    void PreparerArt(const TBitmap &plateauBas, const TBitmap &planche);
    void DessinerCombinaison();
    void JouerSon(const QString &nom);
    void AfficherCompteur();
    bool SurTrouCourant(int x, int y) const;
    void DessinerPalette();
    void PoserArt(const struct ArtPlateau &art);

    Environnement environnement_;
    std::unique_ptr<LecteurSons> sonsPropres_;
    LecteurSons *sons_ = nullptr;
    int facteur_ = 1;
    // Counts new games, so that a check sees one start during its pauses.
    int numeroPartie_ = 0;
    int verifications_ = 0;
    bool fermetureDemandee_ = false;
    bool capotPose_ = false;     // the cover is drawn on the working upper board
    bool ecranSuivi_ = false;
    std::vector<QEventLoop *> pauses_;
};

} // namespace chromacode
