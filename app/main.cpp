// Chromacode: the program entry. Creates the board window, then the
// information window once the board is painted, and runs the event loop
// until the board is closed.
#include "affichage.h"
#include "codage.h"
#include "application.h"
#include "aproposweb.h"
#include "commande.h"
#include "fildessin.h"
#include "identite.h"
#include "limites.h"
#include "plateau.h"
#include "premiereimage.h"
#include "sondebus.h"
#include "sons.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

using namespace chromacode;

namespace {

// Plays nothing: the board's player when descriptors or address space are too few for sound.
class LecteurMuet : public LecteurSons
{
public:
    void Jouer(Bruitage) override {}
};

int Jouer(int argc, char *argv[], Sonorite sonorite)
{
    // Before the first window: a bus that never answers would freeze it.
    GardeBus gardeBus(SonderBus());
    SurveillerAffichage(argc, argv);
    TApplication application(argc, argv);
    AffichageOuvert();
    gardeBus.ApplicationCreee();
    if (!ArgumentsEpuises(argc, argv))
        return 2;
    DeclarerIdentite();
    // Closing the board window ends the program, whatever else is open.
    application.setQuitOnLastWindowClosed(false);

    // The platform's own texts (key names in menus, box buttons) in French.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&traduction);

    LecteurMuet muet;
    Environnement environnement;
    if (sonorite == Sonorite::Sans)
        environnement.sons = &muet;
    TForm1 fenetrePlateau(environnement);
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

} // namespace

int main(int argc, char *argv[])
{
    switch (LireCommande(argc, argv)) {
    case Commande::Aide:
        AfficherAide();
        return 0;
    case Commande::Version:
        AfficherVersion();
        return 0;
    case Commande::Jouer:
        break;
    }
    PasserEnUtf8();
    IgnorerTubesFermes();
    LimiterArenes();
    long adresses = 0;
    const Sonorite sonoriteAdresses = PreparerAdresses(&adresses);
    if (sonoriteAdresses == Sonorite::Impossible) {
        std::fprintf(stderr,
                     "Chromacode : mémoire adressable trop petite (%ld Kio, il en faut %ld).\n"
                     "Relevez la limite (ulimit -v) puis relancez le jeu.\n",
                     adresses, AdressesMinimalesKio);
        return 1;
    }
    // Under a tight address space the X server's shared memory, mapped for
    // each window's picture, may fail to map, and Qt's X11 platform does not
    // survive that: the pictures then go through the X connection instead.
    if (sonoriteAdresses == Sonorite::Sans)
        setenv("QT_XCB_NO_MITSHM", "1", 0);
    long pile = 0;
    if (!PreparerPile(&pile)) {
        std::fprintf(stderr,
                     "Chromacode : pile trop petite (%ld Kio, il en faut %ld).\n"
                     "Relevez la limite (ulimit -s) puis relancez le jeu.\n",
                     pile, PileMinimaleKio);
        return 1;
    }
    // After the stack: the drawing thread takes the default set there.
    if (!PreparerFilDessin()) {
        std::fputs("Chromacode : impossible de créer un fil d'exécution pour le dessin.\n"
                   "Relevez les limites (ulimit -v, ulimit -u) puis relancez le jeu.\n",
                   stderr);
        return 1;
    }
    int libres = 0, besoin = 0;
    const Sonorite sonoriteDescripteurs = PreparerDescripteurs(&libres, &besoin);
    if (sonoriteDescripteurs == Sonorite::Impossible) {
        std::fprintf(stderr,
                     "Chromacode : trop peu de fichiers ouverts permis (%d libres, il en faut %d).\n"
                     "Relevez la limite (ulimit -n) puis relancez le jeu.\n",
                     libres, besoin);
        return 1;
    }
    // Too little of either for sound: the game plays silently, as it does
    // when a cue cannot be played.
    const Sonorite sonorite = sonoriteAdresses == Sonorite::Avec && sonoriteDescripteurs == Sonorite::Avec
        ? Sonorite::Avec
        : Sonorite::Sans;
    // Memory running out outside every handler: nothing to go on with.
    try {
        return Jouer(argc, argv, sonorite);
    } catch (const std::bad_alloc &) {
        std::fputs("Chromacode : mémoire insuffisante.\n", stderr);
        return 1;
    }
}
