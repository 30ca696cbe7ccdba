#include "menus.h"

#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QWindow>

namespace chromacode {

QStringList AttribuerTouchesAcces(const QStringList &libelles)
{
    QSet<QChar> prises;
    QStringList marques;
    for (const QString &libelle : libelles) {
        QString texte = libelle;
        texte.replace(QLatin1Char('&'), QLatin1String("&&"));
        for (int i = 0; i < texte.size(); ++i) {
            const QChar touche = texte.at(i).toUpper();
            if (texte.at(i).isLetterOrNumber() && !prises.contains(touche)) {
                prises.insert(touche);
                texte.insert(i, QLatin1Char('&'));
                break;
            }
        }
        marques << texte;
    }
    return marques;
}

namespace {

void Marquer(const QList<QAction *> &actions)
{
    QStringList libelles;
    for (const QAction *action : actions)
        libelles << action->text();
    const QStringList marques = AttribuerTouchesAcces(libelles);
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(marques[i]);
}

// The property of an item that holds the name a screen reader says.
const char *const ProprieteNomLu = "chromacode-nom-lu";

// An item of a menu, named by that property; otherwise as Qt's own item.
class AccesCommande : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit AccesCommande(QAction *action) : action_(action) {}

    bool isValid() const override { return action_ && Menu(); }
    QObject *object() const override { return action_; }
    QWindow *window() const override { return Menu() ? Menu()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(Menu()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!action_)
            return QString();
        if (t == QAccessible::Name)
            return action_->property(ProprieteNomLu).toString();
        if (t == QAccessible::Accelerator)
            return action_->shortcut().toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        QMenu *menu = Menu();
        if (!menu)
            return {};
        const QRect place = menu->actionGeometry(action_);
        return {menu->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State etat;
        QMenu *menu = Menu();
        if (!action_ || !menu)
            return etat;
        etat.invisible = !action_->isVisible() || !menu->isVisible();
        etat.focusable = true;
        etat.focused = menu->activeAction() == action_;
        etat.disabled = !action_->isEnabled();
        return etat;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &nom) override
    {
        if (nom == pressAction() && action_ && action_->isEnabled()) {
            if (QMenu *menu = Menu())
                menu->hide();
            action_->activate(QAction::Trigger);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QMenu *Menu() const
    {
        if (action_)
            for (QObject *objet : action_->associatedObjects())
                if (auto *menu = qobject_cast<QMenu *>(objet))
                    return menu;
        return nullptr;
    }

    QPointer<QAction> action_;
};

QAccessibleInterface *FabriqueCommandes(const QString &, QObject *objet)
{
    auto *action = qobject_cast<QAction *>(objet);
    return action && action->property(ProprieteNomLu).isValid() ? new AccesCommande(action) : nullptr;
}

} // namespace

void NommerPourLecteur(QMenuBar *barre)
{
    static const bool installee = [] {
        QAccessible::installFactory(FabriqueCommandes);
        return true;
    }();
    Q_UNUSED(installee);
    for (QAction *entree : barre->actions()) {
        if (QMenu *menu = entree->menu())
            for (QAction *action : menu->actions()) {
                // "&&" is a "&" shown; a lone "&" marks the access key.
                QString nom;
                const QString texte = action->text();
                for (qsizetype i = 0; i < texte.size(); ++i)
                    if (texte[i] != QLatin1Char('&') || (++i < texte.size() && texte[i] == QLatin1Char('&')))
                        nom += texte[i];
                    else if (i < texte.size())
                        nom += texte[i];
                if (nom.endsWith(QLatin1String("...")))
                    action->setProperty(ProprieteNomLu, nom.chopped(3).trimmed());
            }
    }
}

void AttribuerTouchesAcces(QMenuBar *barre)
{
    Marquer(barre->actions());
    for (QAction *action : barre->actions()) {
        if (QMenu *menu = action->menu())
            Marquer(menu->actions());
    }
}

} // namespace chromacode
