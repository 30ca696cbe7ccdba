#include "annonce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>

namespace chromacode {

Q_LOGGING_CATEGORY(lcParole, "chromacode.parole", QtWarningMsg)

namespace {

// The status bar that holds the notification, and the notification itself.
class AccesAnnonce : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

QAccessibleInterface *Fabrique(const QString &classe, QObject *objet)
{
    auto *widget = qobject_cast<QWidget *>(objet);
    if (!widget)
        return nullptr;
    if (classe == QLatin1String("chromacode::Annonceur"))
        return new AccesAnnonce(widget, QAccessible::StatusBar);
    if (widget->objectName() == QLatin1String("notification") && qobject_cast<Annonceur *>(widget->parent()))
        return new AccesAnnonce(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

Annonceur::Annonceur(QWidget *fenetre) : QWidget(fenetre)
{
    static const bool installee = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    Q_UNUSED(installee);
    // Nothing to see or press: no size, no painting, no mouse, no focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    notification_ = new QWidget(this);
    notification_->setObjectName(QStringLiteral("notification"));
    notification_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notification_->setFocusPolicy(Qt::NoFocus);
    notification_->setGeometry(0, 0, 0, 0);
    notification_->hide();
}

void Annonceur::Dire(const QString &texte)
{
    qCDebug(lcParole).noquote() << texte;
    if (!window()->isVisible())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // One path only: Orca (45.2 and later) says an announcement as it stands,
    // where a notification shown would be said again, after the word
    // "notification". The hidden notification keeps the text for readers.
    notification_->setAccessibleName(texte);
    QAccessibleAnnouncementEvent annonce(notification_, texte);
    QAccessible::updateAccessibility(&annonce);
#else
    // Shown again only when a screen reader may listen: showing a widget
    // asks the X server where the pointer is, a round trip for nobody.
    const bool lu = QAccessible::isActive();
    if (lu)
        notification_->hide();
    notification_->setAccessibleName(texte);
    if (lu)
        notification_->show();
#endif
    emit Dit(texte);
}

} // namespace chromacode
