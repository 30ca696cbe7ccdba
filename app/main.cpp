// Chromacode: the program entry. Creates the board window, then the
// information window once the board is painted, and runs the event loop
// until the board is closed.
#include "application.h"
#include "aproposweb.h"
#include "identite.h"
#include "plateau.h"
#include "premiereimage.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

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
    // The information window is made once the board is on the screen, off the
    // path to its first picture, or at once when it is asked for before that.
    std::unique_ptr<TForm2> fenetreInfos;
    fenetrePlateau.CreerForm2 = [&fenetreInfos] {
        if (!fenetreInfos)
            fenetreInfos = std::make_unique<TForm2>();
        return fenetreInfos.get();
    };
    ApresPremiereImage(&fenetrePlateau, [&fenetrePlateau] { fenetrePlateau.Form2 = fenetrePlateau.CreerForm2(); });

    // A failure at start-up shows its box first; the board follows once it is closed.
    application.ApresBoites([&fenetrePlateau] { fenetrePlateau.show(); });
    return application.exec();
}
