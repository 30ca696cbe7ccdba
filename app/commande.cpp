#include "commande.h"

#include "version.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace chromacode {

Commande LireCommande(int argc, char *argv[])
{
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Commande::Aide;
        version = version || std::strcmp(argv[i], "--version") == 0;
    }
    return version ? Commande::Version : Commande::Jouer;
}

void AfficherAide()
{
    std::fputs("Utilisation : chromacode [--help | --version]\n"
               "Jeu de déduction : trouver en dix essais quatre pions cachés parmi six couleurs.\n"
               "Le jeu demande une session graphique (X11 ou Wayland).\n"
               "\n"
               "  -h, --help     affiche cette aide et quitte\n"
               "      --version  affiche la version et quitte\n"
               "\n"
               "Les options standard de Qt (-platform, -display...) sont aussi acceptées.\n"
               "Code de retour : 0 à la fin du jeu, 1 sans affichage graphique ou sous une\n"
               "limite du système trop basse, 2 pour un argument inconnu.\n",
               stdout);
}

void AfficherVersion()
{
    std::fputs("Chromacode " CHROMACODE_VERSION "\n", stdout);
}

bool ArgumentsEpuises(int argc, char *argv[])
{
    if (argc <= 1)
        return true;
    SignalerArgumentInconnu(argv[1]);
    return false;
}

void SignalerArgumentInconnu(const char *argument)
{
    std::fprintf(stderr, "Chromacode : argument inconnu « %s » (voir chromacode --help).\n", argument);
}

const char *ArgumentEtranger(int argc, char *argv[])
{
    // Qt's options for its applications, its widgets and X11, with one dash or two.
    static const char *const avecValeur[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                             "style", "stylesheet", "display", "name", "geometry", "title",
                                             "visual"};
    static const char *const seules[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};
    for (int i = 1; i < argc; ++i) {
        const char *nom = argv[i];
        if (nom[0] != '-')
            return argv[i];
        nom += nom[1] == '-' ? 2 : 1;
        const std::size_t longueur = std::strcspn(nom, "=");
        const auto est = [nom, longueur](const char *option) {
            return std::strlen(option) == longueur && std::strncmp(nom, option, longueur) == 0;
        };
        if (std::any_of(std::begin(seules), std::end(seules), est) || std::strncmp(nom, "qmljsdebugger=", 14) == 0)
            continue;
        if (!std::any_of(std::begin(avecValeur), std::end(avecValeur), est))
            return argv[i];
        if (nom[longueur] != '=')
            ++i; // its value
    }
    return nullptr;
}

} // namespace chromacode
