#pragma once

#include <QByteArray>
#include <QString>

namespace chromacode {

// What reading a media file gave.
struct ContenuFichier
{
    bool ouvert = false;  // a regular file, now open
    bool complet = false; // read whole, and no larger than the cap
    QByteArray octets;    // its bytes when complet
};

// Reads a regular file of at most `plafond` bytes without ever waiting on it:
// a pipe, a device, a folder or a socket, even swapped in at the last moment,
// is refused before it is read, and a device is never opened at all.
ContenuFichier LireFichier(const QString &chemin, qint64 plafond);

// Whether `chemin` names a regular file now (through links), whatever its
// permissions; opens nothing that could wait.
bool EstFichierRegulier(const QString &chemin);

} // namespace chromacode
