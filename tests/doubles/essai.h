#pragma once

// The test program's application object: error boxes are recorded, never
// shown, since a modal box would stall the test.

#include "application.h"

#include <QtTest>

namespace chromacode {

class ApplicationEssai : public TApplication
{
public:
    ApplicationEssai(int &argc, char **argv)
        : TApplication(argc, argv, [this](const QString &titre, const QString &texte) {
              titres << titre;
              erreurs << texte;
              boites << titre << texte;
          })
    {
    }
    static ApplicationEssai &Instance() { return *static_cast<ApplicationEssai *>(QCoreApplication::instance()); }

    void Vider()
    {
        titres.clear();
        erreurs.clear();
        boites.clear();
    }

    QStringList titres;
    QStringList erreurs;
    QStringList boites; // caption and text of each box, in turn
};

} // namespace chromacode

// QTEST_MAIN with the recording application object.
#define CHROMACODE_ESSAI_MAIN(Classe)                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        chromacode::ApplicationEssai application(argc, argv);                                                          \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                               \
        Classe essai;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&essai, argc, argv);                                                                       \
    }
