#include "clavier.h"

#include "accessibilite.h"
#include "geometrie.h"
#include "groupe.h"
#include "plateau.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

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

Clavier::Clavier(TForm1 *fenetre) : QObject(fenetre), f_(fenetre)
{
    repere_ = new RepereClavier(f_->ImagePlateauBas->parentWidget());
    f_->installEventFilter(this);
    for (QPushButton *bouton : {f_->BoutonOK, f_->BoutonEffacer})
        bouton->installEventFilter(this);

    connect(f_, &TForm1::PionPose, this, [this](int c) {
        NouvelleRangee();
        Oublier(c);
        ordre_.push_back(c);
        Placer();
    });
    connect(f_, &TForm1::PionRetire, this, [this](int c) {
        NouvelleRangee();
        if (c < 0) {
            ordre_.clear();
            sautes_.fill(false);
        } else {
            Oublier(c);
            // Left empty on purpose: known before anyone hears of the change.
            if (c == saut_) {
                sautes_[std::size_t(c)] = true;
                ordre_.push_back(c);
            }
        }
        Placer();
    });
    // Enter submits the row after every new game, from the menu, its shortcut
    // or the level selector, and after every check.
    connect(f_, &TForm1::PartieCommencee, this, [this] {
        rangee_ = -1;
        NouvelleRangee();
        // A level chosen with an arrow takes the focus after telling of its
        // choice: "Valider" takes it back once that is done.
        if (!f_->Niveau->isAncestorOf(f_->focusWidget()))
            Valider();
        QTimer::singleShot(0, this, [this] { Valider(); });
        Placer();
    });
    connect(f_, &TForm1::VerificationTerminee, this, [this] {
        Valider();
        Placer();
    });
    // A press of the mouse on the board puts the marker away.
    for (TImage *plateau : {f_->ImagePlateauBas, f_->ImagePlateauHaut})
        connect(plateau, &TImage::MouseDown, this, [this] {
            actif_ = false;
            Placer();
        });
}

bool Clavier::GarderFocus()
{
    // A button disabled for a check keeps the focus: nothing moves, so the
    // screen reader stays quiet, no arrow reaches the level selector, and
    // Enter submits the next row once the button is enabled again. Once the
    // game is over, Tab moves on as usual.
    QWidget *focus = f_->focusWidget();
    const bool verification = !f_->Jeu.PartieFinie || f_->VerificationEnCours();
    return verification && (focus == f_->BoutonOK || focus == f_->BoutonEffacer) && !focus->isEnabled();
}

void Clavier::Valider()
{
    if (f_->BoutonOK->isEnabled() && f_->focusWidget() != f_->BoutonOK)
        f_->BoutonOK->setFocus(Qt::OtherFocusReason);
}

bool Clavier::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::EnabledChange && objet == f_->BoutonOK) {
        Placer();
        return false;
    }
    if (evenement->type() != QEvent::KeyPress)
        return false;
    auto *touche = static_cast<QKeyEvent *>(evenement);
    if (objet == f_->BoutonOK || objet == f_->BoutonEffacer) {
        // Enter presses the focused button, as Space does.
        if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)
            && !(touche->modifiers() & ~Qt::KeypadModifier)) {
            static_cast<QPushButton *>(objet)->click();
            return true;
        }
        // Arrows do not walk from the buttons into the level selector, where
        // the next arrow would start a new game; Tab still moves on. Up and
        // Down read the rows of the board aloud.
        switch (touche->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!(touche->modifiers() & ~Qt::KeypadModifier))
                if (auto *annonces = f_->findChild<AnnoncesPlateau *>())
                    annonces->Relire(touche->key() == Qt::Key_Up ? 1 : -1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
        }
    }
    if (objet != f_)
        return false;
    int cle = touche->key();
    const quint32 code = touche->nativeScanCode();
    if (code >= CodeRangeeHaute1 && code < CodeRangeeHaute1 + NombreCouleurs)
        cle = Qt::Key_1 + int(code - CodeRangeeHaute1);
    else if (code == CodeRangeeHaute0)
        cle = Qt::Key_0;
    return Touche(cle, touche->modifiers());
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
    else
        return false;
    return true;
}

bool Clavier::Jouable() const
{
    return !f_->Jeu.PartieFinie && !f_->VerificationEnCours();
}

int Clavier::TrouSuivant() const
{
    if (!Jouable())
        return -1;
    const int r = f_->Jeu.Rangee;
    for (int c = 0; c < NombreTrous; ++c)
        if (f_->Jeu.Essais[r][c] == Trou && !(rangee_ == r && sautes_[std::size_t(c)]))
            return c;
    return -1;
}

void Clavier::Chiffre(int couleur)
{
    NouvelleRangee();
    const int c = TrouSuivant();
    if (c < 0)
        return Refuser(Raison());
    actif_ = true;
    // Exactly a press on the palette, then on the hole.
    f_->ImagePionsMouseDown(f_->ImagePions, TMouseButton::mbLeft, g::Palette.w / 2,
                            g::HauteurCasePalette * couleur + g::HauteurCasePalette / 2);
    f_->PoserPion(c);
}

void Clavier::Sauter()
{
    NouvelleRangee();
    const int c = TrouSuivant();
    if (c < 0)
        return Refuser(Raison());
    actif_ = true;
    // As a right press on the empty hole; the next digit goes to the hole after it.
    saut_ = c;
    f_->RetirerPion(c);
    saut_ = -1;
}

void Clavier::Reprendre()
{
    NouvelleRangee();
    if (!Jouable() || ordre_.empty())
        return Refuser(Jouable() ? QStringLiteral("rangée vide") : Raison());
    actif_ = true;
    f_->RetirerPion(ordre_.back());
}

QString Clavier::Raison() const
{
    return f_->Jeu.PartieFinie     ? QStringLiteral("partie finie")
        : f_->VerificationEnCours() ? QStringLiteral("vérification en cours")
                                    : QStringLiteral("rangée pleine");
}

void Clavier::Refuser(const QString &raison)
{
    f_->ImagePlateauBasMouseDown(f_->ImagePlateauBas, TMouseButton::mbMiddle, 0, 0);
    if (auto *annonces = f_->findChild<AnnoncesPlateau *>())
        annonces->Dire(raison);
}

void Clavier::Oublier(int colonne)
{
    ordre_.erase(std::remove(ordre_.begin(), ordre_.end(), colonne), ordre_.end());
    sautes_[std::size_t(colonne)] = false;
}

void Clavier::NouvelleRangee()
{
    if (rangee_ == f_->Jeu.Rangee)
        return;
    rangee_ = f_->Jeu.Rangee;
    ordre_.clear();
    sautes_.fill(false);
}

void Clavier::Placer()
{
    NouvelleRangee();
    const int c = actif_ && f_->BoutonOK->isEnabled() ? TrouSuivant() : -1;
    if (c < 0) {
        repere_->hide();
        return;
    }
    const g::Rect cellule = g::RectangleCase(c, f_->Jeu.Rangee);
    repere_->move(f_->ImagePlateauBas->pos() + QPoint(cellule.x, cellule.y));
    repere_->raise();
    repere_->show();
}

} // namespace chromacode
