#include "identite.h"

#include "erreur.h"

#include <QGuiApplication>

namespace chromacode {

void DeclarerIdentite()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(CHROMACODE_ID));
    // Otherwise the class follows the name the program was started by.
    QCoreApplication::setApplicationName(TitreApplication());
}

} // namespace chromacode
