#include "commande.h"

#include "version.h"

#include <cstdio>
#include <cstring>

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
    std::fprintf(stderr, "Chromacode : argument inconnu « %s » (voir chromacode --help).\n", argv[1]);
    return false;
}

} // namespace chromacode
