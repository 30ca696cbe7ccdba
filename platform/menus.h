#pragma once

#include <QString>
#include <QStringList>

class QMenuBar;

namespace chromacode {

// Gives each caption of a list its access key: the first letter that no
// earlier caption of the list has taken. Returns the captions with "&" marks.
QStringList AttribuerTouchesAcces(const QStringList &libelles);

// Assigns access keys to the menus of a menu bar and, within each menu, to its items.
void AttribuerTouchesAcces(QMenuBar *barre);

// The items of a menu bar's menus as a screen reader names them: their
// caption without the access key's mark and without a closing "...", which
// it would spell out.
void NommerPourLecteur(QMenuBar *barre);

} // namespace chromacode
