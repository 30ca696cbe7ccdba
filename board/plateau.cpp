#include "plateau.h"

#include "accessibilite.h"
#include "anneaufocus.h"
#include "application.h"
#include "aproposweb.h"
#include "art.h"
#include "bruitages.h"
#include "centrage.h"
#include "chemins.h"
#include "clavier.h"
#include "erreur.h"
#include "etiquette.h"
#include "geometrie.h"
#include "groupe.h"
#include "lecturefichier.h"
#include "menus.h"
#include "minuterie.h"
#include "polices.h"
#include "premiereimage.h"
#include "rectqt.h"
#include "sons.h"
#include "textes.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace chromacode {

namespace g = geometrie;

namespace {

const QString PlateauHautFichier = QStringLiteral("PlateauHaut.bmp");

QFont Police(const QStringList &familles, int hauteurPixels, QFont::Weight graisse = QFont::Normal)
{
    QFont police;
    police.setFamilies(FamillesInstallees(familles));
    police.setPixelSize(hauteurPixels);
    police.setWeight(graisse);
    police.setStyleHint(QFont::SansSerif);
    return police;
}

TImage *Image(QWidget *parent, const g::Rect &place, GenreImage genre)
{
    auto *image = new TImage(parent);
    image->setGeometry(VersQt(place));
    DecrireImage(image, genre);
    return image;
}

} // namespace

TForm1::TForm1(Environnement environnement)
    : environnement_(std::move(environnement)), jeu_(environnement_.horloge)
{
    sons_ = environnement_.sons;
    if (!sons_) {
        sonsPropres_ = std::make_unique<LecteurSdl>();
        sons_ = sonsPropres_.get();
    }
    InstallerAccessibilite();
    Timer = environnement_.minuterie;
    if (!Timer) {
        minuteriePropre_ = std::make_unique<MinuterieQt>();
        Timer = minuteriePropre_.get();
    }
    CreerDisposition();
    // The icon at every size is for docks and task switchers, not for the
    // window's first picture.
    ApresPremiereImage(this, [this] { PoserIconeFenetre(this); });
    ClavierJeu = new Clavier(*this, {this, BoutonOK, BoutonEffacer, Niveau, ImagePlateauBas, ImagePlateauHaut});
    new AnneauFocus(centralWidget());
    auto *annonces = new AnnoncesPlateau(*this, this);
    connect(ClavierJeu, &Clavier::RelectureDemandee, annonces, &AnnoncesPlateau::Relire);
    connect(ClavierJeu, &Clavier::LectureDemandee, annonces, &AnnoncesPlateau::LireTout);
    connect(ClavierJeu, &Clavier::RepetitionDemandee, annonces, &AnnoncesPlateau::Repeter);
    // A failure during creation is reported before the window shows; the
    // window then opens as its layout gives it.
    Proteger([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    // A check still under way ends here, quietly.
    verification_.QuandFinie({});
    verification_ = {};
}

void TForm1::CreerDisposition()
{
    setWindowTitle(QStringLiteral("Chromacode"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(Police({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")}, 11));

    facteur_ = environnement_.facteur > 0 ? environnement_.facteur
                                          : FacteurPourRatio(screen() ? screen()->devicePixelRatio() : 1.0);

    CreerControles();
    CreerMenus();
    RelierGestionnaires();

    // Fixed size: the client area below the menu bar, not resizable.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Centred on the desktop, frame included, when first shown.
    CentrerAvecCadre(this);
}

// The controls in the order of the layout, which is also their stacking order:
// the pictures and labels, then the buttons and the level selector above them.
void TForm1::CreerControles()
{
    auto *zone = new QWidget(this);
    zone->setFixedSize(g::LargeurClient, g::HauteurClient);
    DecrireTable(zone);
    zone->setAccessibleName(QStringLiteral("Table de jeu"));
    setCentralWidget(zone);
    CreerImages(zone);
    CreerBoutons(zone);
}

void TForm1::CreerImages(QWidget *zone)
{
    ImagePlateauBas = Image(zone, g::PlateauBas, GenreImage::PlateauBas);
    ImagePlateauBas->setMouseTracking(true);

    ImagePlateauHaut = Image(zone, g::PlateauHaut, GenreImage::PlateauHaut);

    Compteur = new TLabel(QString::number(NombreRangees), zone);
    Compteur->setGeometry(VersQt(g::Compteur));
    Compteur->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Compteur->setFont(Police({QStringLiteral("Arial Black"), QStringLiteral("Lato Black"), QStringLiteral("Lato")},
                             32, QFont::Black));
    Compteur->setEnabled(false);
    Compteur->setAccessibleDescription(QStringLiteral("Essai n°"));

    ImageBoutons = Image(zone, g::Planche, GenreImage::Planche);
    ImageBoutons->hide();

    CarreRouge = Image(zone, g::CarreRouge, GenreImage::CarreRouge);
    CarreRouge->SetTransparent(true);
    CarreRouge->SetNet(true);
    CarreRouge->setAttribute(Qt::WA_TransparentForMouseEvents);

    ImagePions = Image(zone, g::Palette, GenreImage::Palette);
    ImagePions->SetTransparent(true);
    ImagePions->setCursor(Qt::PointingHandCursor);

    Label4 = new TLabel(QStringLiteral("Essai n°"), zone);
    Label4->setFont(Police({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, 13));
    Label4->move(g::Label4.x, g::Label4.y);
    Label4->adjustSize();
    Label4->setEnabled(false);

    ImageCapot = Image(zone, g::Capot, GenreImage::Capot);
    ImageCapot->SetTransparent(true);
    PoserArt(ChargerArt(facteur_));
    ImageCapot->hide();
}

// The buttons and the level selector, in the tab order, "Valider" first.
void TForm1::CreerBoutons(QWidget *zone)
{
    BoutonOK = new QPushButton(QStringLiteral("Valider"), zone);
    BoutonOK->setGeometry(VersQt(g::BoutonOK));

    Niveau = new TRadioGroup(QStringLiteral("Niveau"),
                             {QStringLiteral("Novice"), QStringLiteral("Expert"), QStringLiteral("Commando")}, zone);
    Niveau->setGeometry(VersQt(g::Niveau));

    BoutonEffacer = new QPushButton(QStringLiteral("Effacer"), zone);
    BoutonEffacer->setGeometry(VersQt(g::BoutonEffacer));

    for (QPushButton *bouton : {BoutonOK, BoutonEffacer})
        bouton->setAutoDefault(false);
    setTabOrder(BoutonOK, Niveau->Element(0));
    setTabOrder(Niveau->Element(0), Niveau->Element(1));
    setTabOrder(Niveau->Element(1), Niveau->Element(2));
    setTabOrder(Niveau->Element(2), BoutonEffacer);
    BoutonOK->setFocus();
}

void TForm1::CreerMenus()
{
    MainMenu1 = menuBar();
    Jeux1 = MainMenu1->addMenu(QStringLiteral("Jeux"));
    NouvellePartie = Jeux1->addAction(QStringLiteral("Nouvelle partie..."));
    NouvellePartie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Quitter = Jeux1->addAction(QStringLiteral("Quitter"));
    Quitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Aide1 = MainMenu1->addMenu(QStringLiteral("Aide"));
    Commentjouer1 = Aide1->addAction(QStringLiteral("Comment jouer..."));
    Commentjouer1->setShortcut(QKeySequence(Qt::Key_F1));
    AproposdeChromacode1 = Aide1->addAction(QStringLiteral("A propos de Chromacode..."));
    AproposdeChromacode1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    for (QAction *action : {NouvellePartie, Quitter, Commentjouer1, AproposdeChromacode1}) {
        // The commands also act while the information window is active.
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }
    AttribuerTouchesAcces(MainMenu1);
    NommerPourLecteur(MainMenu1);
    MainMenu1->setAccessibleName(QStringLiteral("Menu principal"));
    for (QMenu *menu : {Jeux1, Aide1})
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
}

// Every handler reports its failure with the error box and the program goes on.
void TForm1::RelierGestionnaires()
{
    const auto relier = [this](auto *emetteur, auto signal, void (TForm1::*gestionnaire)()) {
        connect(emetteur, signal, this, Gestionnaire([this, gestionnaire] { (this->*gestionnaire)(); }));
    };
    const auto relierSouris = [this](TImage *image, void (TForm1::*gestionnaire)(QObject *, TMouseButton, int, int)) {
        connect(image, &TImage::MouseDown, this,
                Gestionnaire([this, gestionnaire](QObject *emetteur, TMouseButton bouton, int x, int y) {
                    (this->*gestionnaire)(emetteur, bouton, x, y);
                }));
    };
    relier(NouvellePartie, &QAction::triggered, &TForm1::NouvellePartieClick);
    relier(Quitter, &QAction::triggered, &TForm1::QuitterClick);
    relier(Commentjouer1, &QAction::triggered, &TForm1::Commentjouer1Click);
    relier(AproposdeChromacode1, &QAction::triggered, &TForm1::AproposdeChromacode1Click);
    relierSouris(ImagePions, &TForm1::ImagePionsMouseDown);
    relierSouris(ImagePlateauBas, &TForm1::ImagePlateauBasMouseDown);
    relierSouris(ImagePlateauHaut, &TForm1::ImagePlateauBasMouseDown);
    connect(ImagePlateauBas, &TImage::MouseMove, this,
            Gestionnaire([this](QObject *image, int x, int y) { ImagePlateauBasMouseMove(image, x, y); }));
    relier(BoutonOK, &QPushButton::clicked, &TForm1::BoutonOKClick);
    relier(BoutonEffacer, &QPushButton::clicked, &TForm1::BoutonEffacerClick);
    relier(Niveau, &TRadioGroup::Click, &TForm1::NiveauClick);
}

void TForm1::PoserArt(const ArtPlateau &art)
{
    ImagePlateauBas->SetPicture(art.plateauBas);
    ImagePlateauHaut->SetPicture(art.plateauHaut);
    ImageBoutons->SetPicture(art.planche);
    CarreRouge->SetPicture(art.carreRouge);
    ImageCapot->SetPicture(art.capot);
}

void TForm1::ChangerFacteur(int facteur)
{
    if (facteur == facteur_)
        return;
    facteur_ = facteur;
    const ArtPlateau art = ChargerArt(facteur_);
    ImageBoutons->SetPicture(art.planche);
    CarreRouge->SetPicture(art.carreRouge);
    ImageCapot->SetPicture(art.capot);
    const QImage ancienHaut = PlateauHautTravail.Image();
    PreparerArt(art.plateauBas, art.planche);
    // The working upper board again from its picture file; when the file is
    // gone, the picture in memory enlarged or reduced stands in, silently.
    try {
        DessinerCombinaison();
        if (capotPose_)
            PlateauHautTravail.Draw(g::PositionCapot.x, g::PositionCapot.y, ImageCapot->Picture());
    } catch (const EErreur &) {
        QImage image = ancienHaut.scaled(QSize(g::PlateauHaut.w, g::PlateauHaut.h) * facteur_,
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(facteur_);
        PlateauHautTravail = TBitmap(image);
    }
    ImagePlateauBas->Rejouer(art.plateauBas);
    ImagePlateauHaut->Rejouer(art.plateauHaut);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A screen of another density redraws the board sharply at its factor.
    if (!ecranSuivi_ && windowHandle() && environnement_.facteur == 0) {
        ecranSuivi_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen *ecran) {
            if (ecran)
                ChangerFacteur(FacteurPourRatio(ecran->devicePixelRatio()));
        });
    }
}

void TForm1::FormCreate()
{
    NumeroVersion = QStringLiteral(CHROMACODE_VERSION);
    RepertoireProgramme = environnement_.repertoireProgramme.isEmpty() ? DossierProgramme()
                                                                       : environnement_.repertoireProgramme;
    if (!RepertoireProgramme.endsWith(QLatin1Char('/')))
        RepertoireProgramme += QLatin1Char('/');
    RepertoireMedias = RepertoireProgramme + QStringLiteral("Medias/");
    sons_->Medias(RepertoireMedias);
    titre_ = QStringLiteral("Chromacode - Version ") + NumeroVersion;
    setWindowTitle(titre_);
    // Said without the dash, which a screen reader would name.
    setAccessibleName(QStringLiteral("Chromacode, Version ") + NumeroVersion);
    PreparerArt(ImagePlateauBas->Picture(), ImageBoutons->Picture());
    NouvellePartieClick();
}

void TForm1::PreparerArt(const TBitmap &plateauBas, const TBitmap &planche)
{
    PlateauHautTravail = TBitmap(ImagePlateauHaut->width(), ImagePlateauHaut->height(), facteur_);
    PlateauBasVierge = TBitmap(ImagePlateauBas->width(), ImagePlateauBas->height(), facteur_);
    PlateauBasVierge.Draw(0, 0, plateauBas);

    const QRect plein(0, 0, g::TaillePion, g::TaillePion);
    for (int i = 0; i < NombreCouleurs; ++i) {
        Pions[i] = TBitmap(g::TaillePion, g::TaillePion, facteur_);
        Pions[i].CopyRect(plein, planche, VersQt(g::SourcePion(i)));
        Pions[i].SetTransparent(true);
    }
    const QRect fiche(0, 0, g::TailleFiche, g::TailleFiche);
    FicheBlanche = TBitmap(g::TailleFiche, g::TailleFiche, facteur_);
    FicheBlanche.CopyRect(fiche, planche, VersQt(g::SourceFicheBlanche));
    FicheBlanche.SetTransparent(true);
    FicheNoire = TBitmap(g::TailleFiche, g::TailleFiche, facteur_);
    FicheNoire.CopyRect(fiche, planche, VersQt(g::SourceFicheNoire));
    FicheNoire.SetTransparent(true);

    DessinerPalette();
}

void TForm1::DessinerPalette()
{
    TBitmap palette(g::Palette.w, g::Palette.h, facteur_);
    palette.FillRect(QRect(0, 0, g::Palette.w, g::Palette.h), ImagePions->palette().color(QPalette::Window));
    for (int i = 0; i < NombreCouleurs; ++i) {
        const g::Point p = g::PositionPalette(i);
        palette.Draw(p.x, p.y, Pions[i]);
    }
    ImagePions->SetPicture(palette);
}

void TForm1::JouerSon(Bruitage bruitage)
{
    sons_->Jouer(bruitage);
}

void TForm1::AfficherCompteur()
{
    Compteur->setText((QStringLiteral("00") + QString::number(jeu_.RangeeCourante() + 1)).right(2));
}

TBitmap TForm1::ChargerPlateauHaut() const
{
    TBitmap haut = PlateauHautTravail;
    haut.LoadFromFile(RepertoireMedias + PlateauHautFichier, QSize(g::PlateauHaut.w, g::PlateauHaut.h));
    return haut;
}

void TForm1::DessinerCombinaison()
{
    DessinerCombinaison(ChargerPlateauHaut());
}

void TForm1::DessinerCombinaison(TBitmap haut)
{
    for (int k = 1; k <= NombreTrous; ++k) {
        const int d = SymboleCode(jeu_.Combinaison(), k);
        if (d < Trou) {
            const g::Point p = g::PositionCode(k);
            haut.Draw(p.x, p.y, Pions[d]);
        }
    }
    PlateauHautTravail = std::move(haut);
}

void TForm1::NouvellePartieClick()
{
    JouerSon(Bruitage::Zoom);
    // The upper board's picture is read before anything of the game changes:
    // when it cannot be read, the game in progress stays whole and playable,
    // a check under way included. At start-up there is no game to keep, and
    // the first code is drawn all the same.
    TBitmap haut;
    try {
        haut = ChargerPlateauHaut();
    } catch (const EErreur &) {
        if (jeu_.Combinaison().empty())
            jeu_.TirerCombinaison(NiveauChoisi());
        throw;
    }
    // A check waiting in a pause ends at once: nothing of it reaches the new
    // game, and its end is told once the new game is on the board.
    const Sequence interrompue = std::move(verification_);

    jeu_.Commencer(NiveauChoisi());
    DessinerCombinaison(std::move(haut));
    AfficherCompteur();
    capotPose_ = !EstFichierRegulier(RepertoireProgramme + QStringLiteral("Test.txt"));
    if (capotPose_)
        PlateauHautTravail.Draw(g::PositionCapot.x, g::PositionCapot.y, ImageCapot->Picture());
    ImagePlateauHaut->Draw(0, 0, PlateauHautTravail);
    ImagePlateauBas->Draw(0, 0, PlateauBasVierge);
    Boutons(true);
    emit changements_.PartieCommencee();
}

void TForm1::NiveauClick()
{
    NouvellePartieClick();
}

bool TForm1::SurTrouCourant(int x, int y) const
{
    const g::Case trou = g::TestTrou(x, y);
    return trou.dansColonne && trou.rangee == jeu_.RangeeCourante() && !jeu_.PartieFinie() && !VerificationEnCours();
}

void TForm1::ImagePionsMouseDown(QObject *, TMouseButton, int, int Y)
{
    // Presses that reach the palette from outside it, while the left button
    // is held, pick nothing.
    if (Y < 0 || Y >= g::Palette.h)
        return;
    ChoisirCouleur(g::CouleurPalette(Y));
}

void TForm1::ImagePlateauBasMouseMove(QObject *, int X, int Y)
{
    ImagePlateauBas->setCursor(SurTrouCourant(X, Y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TForm1::ImagePlateauBasMouseDown(QObject *Sender, TMouseButton Button, int X, int Y)
{
    // The upper board takes no pegs.
    const bool surTrou = Sender == ImagePlateauBas && SurTrouCourant(X, Y);
    const int c = g::TestTrou(X, Y).colonne;
    if (surTrou && Button == TMouseButton::mbLeft)
        PoserPion(c);
    else if (surTrou && Button == TMouseButton::mbRight)
        RetirerPion(c);
    else
        Refuser(Refus::Muet);
}

void TForm1::BoutonEffacerClick()
{
    EffacerRangee();
}

void TForm1::BoutonOKClick()
{
    SoumettreRangee();
}

void TForm1::ChoisirCouleur(int i)
{
    if (i == jeu_.CouleurChoisie())
        return;
    JouerSon(Bruitage::Pong);
    jeu_.ChoisirCouleur(i);
    const g::Point p = g::PositionCarreRouge(i);
    CarreRouge->move(p.x, p.y);
    emit changements_.CouleurChangee();
}

void TForm1::PoserPion(int c)
{
    const g::Point p = g::PositionPion(c, jeu_.RangeeCourante());
    ImagePlateauBas->Draw(p.x, p.y, Pions[jeu_.CouleurChoisie()]);
    JouerSon(Bruitage::Tounc1);
    jeu_.Poser(c);
    emit changements_.PionPose(c);
}

void TForm1::RetirerPion(int c)
{
    ViderTrou(c);
    jeu_.Retirer(c);
    emit changements_.PionRetire(c);
}

void TForm1::LaisserVide(int c)
{
    ViderTrou(c);
    jeu_.LaisserVide(c);
    emit changements_.TrouLaisseVide(c);
}

void TForm1::ViderTrou(int c)
{
    JouerSon(Bruitage::Chouish);
    const QRect cellule = VersQt(g::RectangleCase(c, jeu_.RangeeCourante()));
    ImagePlateauBas->CopyRect(cellule, PlateauBasVierge, cellule);
}

void TForm1::EffacerRangee()
{
    JouerSon(Bruitage::Chouish);
    const QRect rangee = VersQt(g::RectangleRangee(jeu_.RangeeCourante()));
    ImagePlateauBas->CopyRect(rangee, PlateauBasVierge, rangee);
    jeu_.EffacerRangee();
    emit changements_.PionRetire(-1);
}

void TForm1::Refuser(Refus refus)
{
    JouerSon(Bruitage::TuutTuut);
    emit changements_.Refuse(refus);
}

void TForm1::SoumettreRangee()
{
    verification_ = Verifier();
    verification_.QuandFinie([this] { FinVerification(); });
    verification_.Conclure();
}

void TForm1::Boutons(bool actifs)
{
    BoutonOK->setEnabled(actifs);
    BoutonEffacer->setEnabled(actifs);
}

int TForm1::NiveauChoisi() const
{
    return Niveau->ItemIndex();
}

bool TForm1::FocusSurNiveau() const
{
    return Niveau->isAncestorOf(focusWidget());
}

void TForm1::FocusSurValider()
{
    if (BoutonOK->isEnabled() && focusWidget() != BoutonOK)
        BoutonOK->setFocus(Qt::OtherFocusReason);
}

// The check is over, answered or ended by a new game.
void TForm1::FinVerification()
{
    // A close asked for during the check takes effect now.
    if (fermetureDemandee_)
        QTimer::singleShot(0, this, &TForm1::close);
    emit changements_.VerificationTerminee();
}

// The check of a try, step by step: each step after a pause runs from the tick
// that ends it, so every other handler runs between the steps as usual. The
// round scores the row and draws the pauses; the check shows and sounds it.
Sequence TForm1::Verifier()
{
    Boutons(false);
    JouerSon(Bruitage::Cloche);
    jeu_.Soumettre();
    emit changements_.VerificationCommencee();
    co_await Pause(1200);
    // The answer is told as its last key peg drops, or at once when it has none.
    const std::string reponse = jeu_.Reponse();
    const int rangee = jeu_.RangeeCourante();
    const int derniere = DerniereFiche(reponse);
    if (derniere == 0)
        ReponseAffichee();
    for (int k = 1; k <= NombreTrous; ++k) {
        const Fiche fiche = FicheReponse(reponse, k);
        if (fiche == Fiche::Aucune)
            continue;
        const bool noire = fiche == Fiche::Noire;
        JouerSon(noire ? Bruitage::Tounc2 : Bruitage::Tounc1);
        const g::Point p = g::PositionFiche(k, rangee);
        ImagePlateauBas->Draw(p.x, p.y, noire ? FicheNoire : FicheBlanche);
        if (k == derniere)
            ReponseAffichee();
        co_await Pause(jeu_.PauseFiche());
    }

    const Issue issue = jeu_.Conclure();
    if (issue == Issue::RangeeSuivante) {
        AfficherCompteur();
        Boutons(true);
        co_return;
    }
    // Won or lost: two sounds, then the code revealed; the buttons stay disabled.
    const bool gagne = issue == Issue::Gagne;
    co_await Pause(gagne ? 500 : 250);
    JouerSon(gagne ? Bruitage::Zoom : Bruitage::Erreur);
    co_await Pause(gagne ? 250 : 1200);
    JouerSon(gagne ? Bruitage::Bravo : Bruitage::Zoom);
    DessinerCombinaison();
    capotPose_ = false;
    ImagePlateauHaut->Draw(0, 0, PlateauHautTravail);
    Boutons(false);
}

void TForm1::ReponseAffichee()
{
    jeu_.DonnerReponse();
    emit changements_.ReponseAffichee(jeu_.RangeeCourante());
}

Attente TForm1::Pause(int d)
{
    if (environnement_.surPause)
        environnement_.surPause(d);
    return Attente(*Timer, d, Gestionnaire([this] { TimerTimer(); }));
}

void TForm1::TimerTimer()
{
    verification_.Reprendre();
}

bool TForm1::focusNextPrevChild(bool next)
{
    // "Valider" disabled under the focus for a check: the focus stays on it.
    // A button disabled for a check keeps the focus: nothing moves, so the
    // screen reader stays quiet, no arrow reaches the level selector, and
    // Enter submits the next row once the button is enabled again. Once the
    // game is over, Tab moves on as usual.
    QWidget *focus = focusWidget();
    const bool verification = !jeu_.PartieFinie() || VerificationEnCours();
    const bool garder = verification && focus && (focus == BoutonOK || focus == BoutonEffacer) && !focus->isEnabled();
    return garder || QMainWindow::focusNextPrevChild(next);
}

void TForm1::QuitterClick()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A check runs to its end, on the screen, before the program ends.
    if (VerificationEnCours()) {
        fermetureDemandee_ = true;
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

TForm2 *TForm1::Infos()
{
    if (!Form2 && CreerForm2)
        Form2 = CreerForm2();
    return Form2;
}

void TForm1::Commentjouer1Click()
{
    if (TForm2 *infos = Infos())
        infos->Afficher(titre_, LignesRegles(), true);
}

void TForm1::AproposdeChromacode1Click()
{
    if (TForm2 *infos = Infos())
        infos->Afficher(titre_, LignesApropos(), false);
}

} // namespace chromacode
