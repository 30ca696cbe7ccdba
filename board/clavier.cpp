#include "clavier.h"

#include "geometrie.h"
#include "image.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace chromacode {

namespace g = geometrie;

namespace {

// X keyboard codes of the top row's keys 1 to 6 and 0, whatever the layout
// prints on them (on a French keyboard: & é " ' ( - and à without Shift).
constexpr int CodeRangeeHaute1 = 10;
constexpr int CodeRangeeHaute0 = 19;

} // namespace

RepereClavier::RepereClavier(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Repère du trou suivant"));
    resize(g::LargeurColonne, g::HauteurRangee);
    hide();
}

void RepereClavier::paintEvent(QPaintEvent *)
{
    // White on black, seen on light and dark wood alike; the peg inside stays clear.
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QRectF cadre = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    peintre.setPen(QPen(Qt::black, 3));
    peintre.drawRoundedRect(cadre, 4, 4);
    peintre.setPen(QPen(Qt::white, 1));
    peintre.drawRoundedRect(cadre, 4, 4);
}

Clavier::Clavier(PlateauJeu &plateau, const ControlesClavier &controles)
    : QObject(controles.fenetre), plateau_(plateau), controles_(controles)
{
    repere_ = new RepereClavier(controles_.plateauBas->parentWidget());
    controles_.fenetre->installEventFilter(this);
    for (QPushButton *bouton : {controles_.valider, controles_.effacer})
        bouton->installEventFilter(this);
    for (QWidget *element : controles_.niveau->findChildren<QWidget *>())
        if (element->focusPolicy() != Qt::NoFocus)
            element->installEventFilter(this);

    ChangementsPlateau *changements = &plateau_.Changements();
    // The marker follows the next hole as the row fills and empties, and
    // goes away for a check.
    for (auto changement : {&ChangementsPlateau::PionPose, &ChangementsPlateau::TrouLaisseVide,
                            &ChangementsPlateau::PionRetire})
        connect(changements, changement, this, &Clavier::Placer);
    connect(changements, &ChangementsPlateau::VerificationCommencee, this, &Clavier::Placer);
    connect(changements, &ChangementsPlateau::PartieCommencee, this, &Clavier::PartieCommencee);
    connect(changements, &ChangementsPlateau::VerificationTerminee, this, [this] {
        plateau_.FocusSurValider();
        Placer();
    });
    // A press of the mouse on the board puts the marker away.
    for (TImage *image : {controles_.plateauBas, controles_.plateauHaut})
        connect(image, &TImage::MouseDown, this, [this] {
            actif_ = false;
            Placer();
        });
}

// Enter submits the row after every new game, from the menu, its shortcut or
// the level selector, and after every check.
void Clavier::PartieCommencee()
{
    // A level stepped to with an arrow keeps the focus, so that the next
    // arrow steps on. A level clicked takes the focus as the mouse presses
    // it: "Valider" takes it back once that is done.
    if (!flecheNiveau_) {
        if (!plateau_.FocusSurNiveau())
            plateau_.FocusSurValider();
        QTimer::singleShot(0, this, [this] { plateau_.FocusSurValider(); });
    }
    Placer();
}

bool Clavier::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() != QEvent::KeyPress)
        return false;
    auto *touche = static_cast<QKeyEvent *>(evenement);
    if (objet == controles_.valider || objet == controles_.effacer)
        return ToucheBouton(static_cast<QPushButton *>(objet), *touche);
    if (controles_.niveau->isAncestorOf(qobject_cast<QWidget *>(objet)))
        return ToucheNiveau(objet, touche);
    if (objet != controles_.fenetre)
        return false;
    int cle = touche->key();
    const quint32 code = touche->nativeScanCode();
    if (code >= CodeRangeeHaute1 && code < CodeRangeeHaute1 + NombreCouleurs)
        cle = Qt::Key_1 + int(code - CodeRangeeHaute1);
    else if (code == CodeRangeeHaute0)
        cle = Qt::Key_0;
    return Touche(cle, touche->modifiers());
}

bool Clavier::ToucheBouton(QPushButton *bouton, const QKeyEvent &touche)
{
    const bool seule = !(touche.modifiers() & ~Qt::KeypadModifier);
    switch (touche.key()) {
    // Enter presses the focused button, as Space does.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!seule)
            return false;
        bouton->click();
        return true;
    // Arrows do not walk from the buttons into the level selector, where the
    // next arrow would start a new game; Tab still moves on. Up and Down read
    // the rows of the board aloud.
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (seule)
            emit RelectureDemandee(touche.key() == Qt::Key_Up ? 1 : -1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool Clavier::ToucheNiveau(QObject *element, QKeyEvent *touche)
{
    if (touche->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (touche->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        plateau_.FocusSurValider();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The selector moves and checks the next level itself; the new game
        // it starts knows that an arrow asked for it.
        flecheNiveau_ = true;
        element->event(touche);
        flecheNiveau_ = false;
        return true;
    }
    default:
        return false;
    }
}

bool Clavier::Touche(int cle, Qt::KeyboardModifiers modificateurs)
{
    if (modificateurs & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (cle >= Qt::Key_1 && cle < Qt::Key_1 + NombreCouleurs)
        Chiffre(cle - Qt::Key_1);
    else if (cle == Qt::Key_0)
        Sauter();
    else if (cle == Qt::Key_Backspace && !(modificateurs & Qt::ShiftModifier))
        Reprendre();
    else if (cle == Qt::Key_L && !(modificateurs & Qt::KeypadModifier))
        emit LectureDemandee();
    else if (cle == Qt::Key_R && !(modificateurs & Qt::KeypadModifier))
        emit RepetitionDemandee();
    else
        return false;
    return true;
}

bool Clavier::Jouable() const
{
    return !plateau_.PartieJouee().PartieFinie() && !plateau_.VerificationEnCours();
}

void Clavier::Chiffre(int couleur)
{
    const int c = plateau_.PartieJouee().TrouSuivant();
    if (c < 0)
        return plateau_.Refuser(Raison());
    actif_ = true;
    plateau_.ChoisirCouleur(couleur);
    plateau_.PoserPion(c);
}

void Clavier::Sauter()
{
    const int c = plateau_.PartieJouee().TrouSuivant();
    if (c < 0)
        return plateau_.Refuser(Raison());
    actif_ = true;
    // The next digit goes to the hole after it.
    plateau_.LaisserVide(c);
}

void Clavier::Reprendre()
{
    const int dernier = plateau_.PartieJouee().DernierTrou();
    if (!Jouable() || dernier < 0)
        return plateau_.Refuser(Jouable() ? Refus::RangeeVide : Raison());
    actif_ = true;
    plateau_.RetirerPion(dernier);
}

Refus Clavier::Raison() const
{
    return plateau_.PartieJouee().PartieFinie() ? Refus::PartieFinie
        : plateau_.VerificationEnCours()      ? Refus::VerificationEnCours
                                              : Refus::RangeePleine;
}

void Clavier::Placer()
{
    // The round takes no peg during a check nor after the game's end.
    const int c = actif_ ? plateau_.PartieJouee().TrouSuivant() : -1;
    if (c < 0) {
        repere_->hide();
        return;
    }
    const g::Rect cellule = g::RectangleCase(c, plateau_.PartieJouee().RangeeCourante());
    repere_->move(controles_.plateauBas->pos() + QPoint(cellule.x, cellule.y));
    repere_->raise();
    repere_->show();
}

} // namespace chromacode
