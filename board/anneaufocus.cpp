#include "anneaufocus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace chromacode {

namespace {

constexpr int Ecart = 1;     // between the control and the ring
constexpr int Epaisseur = 2; // of the ring, in logical pixels

} // namespace

AnneauFocus::AnneauFocus(QWidget *zone) : QWidget(zone)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *focus) { Suivre(focus); });
    // The focus of a window that is not active yet, or no longer, is its own.
    zone->window()->installEventFilter(this);
}

bool AnneauFocus::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::Show || evenement->type() == QEvent::WindowActivate)
        Suivre(static_cast<QWidget *>(objet)->focusWidget());
    if (objet == cible_ && (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize
                            || evenement->type() == QEvent::Hide || evenement->type() == QEvent::Show))
        Placer();
    return false;
}

void AnneauFocus::Suivre(QWidget *focus)
{
    QWidget *zone = parentWidget();
    // The focus in another window leaves the ring where this window's focus is.
    if (!focus || focus->window() != zone->window())
        focus = zone->window()->focusWidget();
    if (focus == this || (focus && !zone->isAncestorOf(focus)))
        focus = nullptr;
    if (cible_ != focus) {
        if (cible_)
            cible_->removeEventFilter(this);
        cible_ = focus;
        if (cible_)
            cible_->installEventFilter(this);
    }
    Placer();
}

void AnneauFocus::Placer()
{
    if (!cible_ || !cible_->isVisible()) {
        hide();
        return;
    }
    const int marge = Ecart + Epaisseur;
    const QRect zone(cible_->mapTo(parentWidget(), QPoint(0, 0)), cible_->size());
    setGeometry(zone.adjusted(-marge, -marge, marge, marge));
    raise();
    show();
    update();
}

void AnneauFocus::paintEvent(QPaintEvent *)
{
    QPainter peintre(this);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(Qt::black);
    const QRect dehors = rect();
    const QRect dedans = dehors.adjusted(Epaisseur, Epaisseur, -Epaisseur, -Epaisseur);
    peintre.setClipRegion(QRegion(dehors).subtracted(QRegion(dedans)));
    peintre.drawRect(dehors);
}

} // namespace chromacode
