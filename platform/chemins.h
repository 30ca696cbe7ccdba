#pragma once

#include <QByteArray>
#include <QString>

namespace chromacode {

// A path's bytes kept whole in a QString: valid UTF-8 decodes as usual and
// every other byte b becomes the lone surrogate U+DC00 + b, so a folder named
// in Latin-1 (or any bytes) opens again exactly as the system named it.
QString CheminDepuisOctets(const QByteArray &octets);
QByteArray OctetsDuChemin(const QString &chemin);

// The path as a player reads it: each byte that is not UTF-8 shown as U+FFFD.
QString CheminAffiche(const QString &chemin);

// The running executable's full path, from the system's own link to it;
// empty when the system does not tell.
QString CheminProgramme();

// The executable's folder, ending with '/'.
QString DossierProgramme();

} // namespace chromacode
