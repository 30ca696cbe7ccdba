// capture-fenetres DIR: grabs the board window as it opens and with a row of
// pegs placed, and the information window with the rules and with the About
// text, to PNG files in DIR, on whatever platform Qt runs on (offscreen too).
// Built from two trees, it shows whether a change leaves every pixel as it was.
#include "aproposweb.h"
#include "plateau.h"
#include "sons.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

#include <cstdio>

using namespace chromacode;

namespace {

class SonsMuets : public LecteurSons
{
public:
    void Jouer(Bruitage) override {}
};

bool Enregistrer(QWidget &fenetre, const QDir &dossier, const char *nom)
{
    QTest::qWait(50);
    const bool ok = fenetre.grab().save(dossier.filePath(QString::fromLatin1(nom) + ".png"));
    if (!ok)
        std::fprintf(stderr, "capture-fenetres: cannot write %s\n", nom);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: capture-fenetres DIR\n");
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&traduction);

    SonsMuets sons;
    Environnement environnement;
    environnement.horloge = [] { return 12345678u; };
    environnement.sons = &sons;
    environnement.repertoireProgramme = QStringLiteral(CHROMACODE_JEU_DIR);
    TForm1 plateau(environnement);
    TForm2 infos;
    plateau.Form2 = &infos;
    plateau.show();
    if (!QTest::qWaitForWindowExposed(&plateau))
        return 1;
    bool ok = Enregistrer(plateau, dossier, "plateau-depart");

    // Yellow, red, violet and green in the first row, at the bottom.
    for (int c = 0; c < 4; ++c) {
        plateau.ImagePionsMouseDown(plateau.ImagePions, TMouseButton::mbLeft, 15, 28 * (c + 1) + 14);
        plateau.ImagePlateauBasMouseDown(plateau.ImagePlateauBas, TMouseButton::mbLeft, 98 + 33 * c + 16, 369 + 20);
    }
    ok &= Enregistrer(plateau, dossier, "plateau-pions");

    plateau.Commentjouer1Click();
    if (!QTest::qWaitForWindowExposed(&infos))
        return 1;
    ok &= Enregistrer(infos, dossier, "infos-regles");
    plateau.AproposdeChromacode1Click();
    ok &= Enregistrer(infos, dossier, "infos-apropos");
    return ok ? 0 : 1;
}
