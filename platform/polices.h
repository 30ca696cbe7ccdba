#pragma once

#include <QStringList>

namespace chromacode {

// The families of the list that are installed, in their order; the whole list
// when none is. A font asked for by this list looks the same as one asked for
// by the whole list, but Qt no longer searches for the missing families
// (aliases, fallbacks) each time a font of the list is first used.
QStringList FamillesInstallees(const QStringList &familles);

} // namespace chromacode
