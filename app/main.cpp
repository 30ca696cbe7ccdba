// Chromacode: the program entry. Creates the board window, then the
// information window, and runs the event loop until the board is closed.
#include "application.h"
#include "aproposweb.h"
#include "identite.h"
#include "plateau.h"

#include <QLibraryInfo>
#include <QTranslator>

using namespace chromacode;

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    DeclarerIdentite();
    // Closing the board window ends the program, whatever else is open.
    application.setQuitOnLastWindowClosed(false);

    // The platform's own texts (key names in menus, box buttons) in French.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&traduction);

    TForm1 fenetrePlateau;
    TForm2 fenetreInfos;
    fenetrePlateau.Form2 = &fenetreInfos;

    // A failure at start-up shows its box first; the board follows once it is closed.
    application.ApresBoites([&fenetrePlateau] { fenetrePlateau.show(); });
    return application.exec();
}
