#pragma once

#include <QStringList>

namespace chromacode {

// The rules shown by "Comment jouer...", one entry per paragraph.
QStringList LignesRegles();
// The About text shown by "A propos de Chromacode...", one entry per paragraph.
QStringList LignesApropos();

} // namespace chromacode
