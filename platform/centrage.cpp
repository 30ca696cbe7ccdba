#include "centrage.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace chromacode {

namespace {

// How long after the first showing a window manager's frame may still arrive.
constexpr int AttenteCadreMs = 5000;

QMargins Marges(const QWidget *fenetre)
{
    const QWindow *w = fenetre->windowHandle();
    return w ? w->frameMargins() : QMargins();
}

QMargins MargesSupposees(QWidget *fenetre)
{
    if (const QMargins propres = Marges(fenetre); !propres.isNull())
        return propres;
    for (const QWidget *autre : QApplication::topLevelWidgets())
        if (autre != fenetre && autre->isVisible() && !Marges(autre).isNull())
            return Marges(autre);
    return {};
}

// The frame's place that centres it, with these margins around the window.
QPoint PlaceCadre(const QWidget *fenetre, const QMargins &marges)
{
    const QScreen *ecran = fenetre->screen();
    if (!ecran)
        return fenetre->pos();
    return CoinCentre(fenetre->size().grownBy(marges), ecran->availableGeometry());
}

// Watches the first showing of a window: once its frame is known, and if it
// differs from the one supposed, centres the window again with it.
class Recentrage : public QObject
{
public:
    Recentrage(QWidget *fenetre, const QMargins &supposees, QPoint demandee)
        : QObject(fenetre), fenetre_(fenetre), supposees_(supposees), demandee_(demandee)
    {
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (objet != fenetre_)
            return false;
        if (event->type() == QEvent::Show && !montree_) {
            montree_ = true;
            // A frame that has not come by then never will.
            QTimer::singleShot(AttenteCadreMs, this, [this] { deleteLater(); });
            // Some platforms know the frame as soon as the window exists.
            Verifier();
        } else if (montree_ && (event->type() == QEvent::Move || event->type() == QEvent::Expose
                                || event->type() == QEvent::WindowActivate)) {
            // Queued: the move of the reparenting comes before the frame's extents.
            QTimer::singleShot(0, this, &Recentrage::Verifier);
        }
        return false;
    }

private:
    void Verifier()
    {
        if (!fenetre_ || termine_)
            return;
        const QMargins reelles = Marges(fenetre_);
        if (reelles.isNull())
            return;
        termine_ = true;
        deleteLater();
        if (reelles == supposees_)
            return;
        // Platforms take the position asked for the frame's or the client
        // area's; anywhere else, the window has been moved meanwhile.
        if (!AuMemeEndroit(fenetre_->frameGeometry().topLeft()) && !AuMemeEndroit(fenetre_->geometry().topLeft()))
            return;
        fenetre_->move(PlaceCadre(fenetre_, reelles));
    }

    // At a fractional scale the place read back is the device pixels' place
    // rounded to logical pixels, the frame's margins rounded apart: a pixel
    // off from the one asked on either axis is still the place asked.
    bool AuMemeEndroit(QPoint lue) const
    {
        const QPoint ecart = lue - demandee_;
        return std::abs(ecart.x()) <= 1 && std::abs(ecart.y()) <= 1;
    }

    QPointer<QWidget> fenetre_;
    QMargins supposees_;
    QPoint demandee_;
    bool montree_ = false;
    bool termine_ = false;
};

} // namespace

QPoint CoinCentre(const QSize &cadre, const QRect &bureau)
{
    return {bureau.left() + std::max(0, (bureau.width() - cadre.width()) / 2),
            bureau.top() + std::max(0, (bureau.height() - cadre.height()) / 2)};
}

void CentrerAvecCadre(QWidget *fenetre)
{
    // A window's position is its frame's (Qt asks the window manager for
    // north-west gravity), so the frame lands there whatever it turns out to be.
    const QMargins supposees = MargesSupposees(fenetre);
    const QPoint cadre = PlaceCadre(fenetre, supposees);
    fenetre->move(cadre);
    if (!fenetre->isVisible())
        new Recentrage(fenetre, supposees, cadre);
}

} // namespace chromacode
