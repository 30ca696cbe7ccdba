#include "menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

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

} // namespace

void AttribuerTouchesAcces(QMenuBar *barre)
{
    Marquer(barre->actions());
    for (QAction *action : barre->actions()) {
        if (QMenu *menu = action->menu())
            Marquer(menu->actions());
    }
}

} // namespace chromacode
