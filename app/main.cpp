// Chromacode: the program entry. Creates the board window, then the
// information window, and runs the event loop until the board is closed.
#include "aproposweb.h"
#include "identite.h"
#include "plateau.h"
#include "premiereimage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

using namespace chromacode;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    DeclarerIdentite();
    // Closing the board window ends the program, whatever else is open.
    application.setQuitOnLastWindowClosed(false);

    // The platform's own texts (key names in menus, box buttons) in French.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&traduction);

    TForm1 fenetrePlateau;
    // The information window stays hidden until asked for: it is made as soon
    // as the board is on the screen, off the path to the board's first picture.
    std::unique_ptr<TForm2> fenetreInfos;
    ApresPremiereImage(&application, [&fenetreInfos] {
        fenetreInfos = std::make_unique<TForm2>();
        Form2 = fenetreInfos.get();
    });

    fenetrePlateau.show();
    return application.exec();
}
