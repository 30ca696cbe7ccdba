#pragma once

#include "bitmap.h"
#include "horloge.h"
#include "image.h"
#include "partie.h"
#include "plateaujeu.h"
#include "sequence.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QMenuBar;
class QPushButton;

namespace chromacode {

enum class Bruitage;
class Clavier;
class LecteurSons;
class Minuterie;
class TForm2;
class TLabel;
class TRadioGroup;

// What the board window takes from outside; tests hand in their own.
struct Environnement
{
    Horloge horloge = HeureSystemeUtc;
    LecteurSons *sons = nullptr;    // not owned; null plays through SDL
    Minuterie *minuterie = nullptr; // not owned; null waits on Qt's timers
    QString repertoireProgramme;    // empty: the executable's own folder
    int facteur = 0;                // art factor; 0 follows the screen
    std::function<void(int)> surPause; // told the length of every pause
};

// The board window: the peg board, the palette, the level selector, the
// try counter and the two buttons, and the game played on them. The mouse,
// the keyboard and the screen reader act on the board through its verbs.
class TForm1 : public QMainWindow, public PlateauJeu
{
    Q_OBJECT

public:
    explicit TForm1(Environnement environnement = {});
    ~TForm1() override;

    // The controls that the program entry and the tests reach, in the order of the layout.
    QMenu *Jeux1 = nullptr;
    QAction *NouvellePartie = nullptr;
    QAction *Quitter = nullptr;
    QMenu *Aide1 = nullptr;
    QAction *Commentjouer1 = nullptr;
    QAction *AproposdeChromacode1 = nullptr;
    TImage *ImagePlateauBas = nullptr;
    TImage *ImagePions = nullptr;
    TImage *CarreRouge = nullptr;
    QPushButton *BoutonOK = nullptr;
    TImage *ImagePlateauHaut = nullptr;
    TRadioGroup *Niveau = nullptr;
    QPushButton *BoutonEffacer = nullptr;
    TLabel *Compteur = nullptr;
    TLabel *Label4 = nullptr;
    TImage *ImageCapot = nullptr;
    // The information window the help commands fill; the program entry hands it in.
    QPointer<TForm2> Form2;
    // Makes the information window when a help command needs it before the
    // program entry has handed it in.
    std::function<TForm2 *()> CreerForm2;

    // Handlers.
    void ImagePionsMouseDown(QObject *Sender, TMouseButton Button, int X, int Y);
    void ImagePlateauBasMouseDown(QObject *Sender, TMouseButton Button, int X, int Y);
    void BoutonOKClick();
    void NouvellePartieClick();
    void AproposdeChromacode1Click();
    void Commentjouer1Click();

    QString RepertoireMedias;

    // Off-screen art, made once at start-up.
    TBitmap PlateauBasVierge;
    TBitmap Pions[NombreCouleurs];
    TBitmap FicheBlanche;
    TBitmap FicheNoire;

    // Play from the keyboard and its marker.
    Clavier *ClavierJeu = nullptr;

    // The round on the board, and whether its check is under way.
    const Partie &PartieJouee() const override { return jeu_; }
    bool VerificationEnCours() const override { return verification_.EnCours(); }

    int Facteur() const { return facteur_; }
    // Renders the whole window again for another whole device factor.
    void ChangerFacteur(int facteur);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;

private:
    // The verbs of the board, once the action is accepted: pick colour i;
    // put the picked colour into hole c of the current row; take hole c's peg
    // out; leave hole c empty on purpose; empty the whole row; refuse, with
    // the refusal's sound; submit the row.
    void ChoisirCouleur(int i) override;
    void PoserPion(int c) override;
    void RetirerPion(int c) override;
    void LaisserVide(int c) override;
    void EffacerRangee();
    void Refuser(Refus refus) override;
    void SoumettreRangee();

    // What the keyboard and the screen reader read, and the focus they move.
    bool CodeCache() const override { return capotPose_; }
    int NiveauChoisi() const override;
    bool FocusSurNiveau() const override;
    void FocusSurValider() override;
    ChangementsPlateau &Changements() override { return changements_; }

    void FormCreate();
    void ImagePlateauBasMouseMove(QObject *Sender, int X, int Y);
    void QuitterClick();
    void NiveauClick();
    void BoutonEffacerClick();
    // Waits d ms inside a check: co_await it; the tick of Timer resumes the check.
    Attente Pause(int d);
    void TimerTimer();

    void CreerDisposition();
    void CreerControles();
    void CreerImages(QWidget *zone);
    void CreerBoutons(QWidget *zone);
    void CreerMenus();
    void RelierGestionnaires();
    void PreparerArt(const TBitmap &plateauBas, const TBitmap &planche);
    TBitmap ChargerPlateauHaut() const; // throws EErreur, changing nothing
    void DessinerCombinaison();
    void DessinerCombinaison(TBitmap haut);
    void JouerSon(Bruitage bruitage);
    void AfficherCompteur();
    bool SurTrouCourant(int x, int y) const;
    void DessinerPalette();
    void PoserArt(const struct ArtPlateau &art);
    TForm2 *Infos();
    Sequence Verifier();         // the steps of "Valider"
    void FinVerification();
    void ViderTrou(int c);
    void ReponseAffichee();
    void Boutons(bool actifs);

    QMenuBar *MainMenu1 = nullptr;
    TImage *ImageBoutons = nullptr;
    Minuterie *Timer = nullptr;     // paces the check: the environment's, or one of Qt's
    QString NumeroVersion;
    QString RepertoireProgramme;
    TBitmap PlateauHautTravail;

    Environnement environnement_;
    Partie jeu_;                 // the round in progress
    std::unique_ptr<LecteurSons> sonsPropres_;
    std::unique_ptr<Minuterie> minuteriePropre_;
    LecteurSons *sons_ = nullptr;
    int facteur_ = 1;
    QString titre_;              // both windows' caption: "Chromacode - Version " and the version
    Sequence verification_;      // the check under way; a new game destroys it
    bool fermetureDemandee_ = false;
    bool capotPose_ = false;     // the cover is drawn on the working upper board
    bool ecranSuivi_ = false;
    ChangementsPlateau changements_;
};

} // namespace chromacode
