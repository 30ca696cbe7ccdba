// Writes the game's sound cues, and the fallback sound, as WAV files.
#include "recettes.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace chromacode::sons;

namespace {

bool Ecrire(const fs::path &dossier, Son son)
{
    if (!Normaliser(son.signal, son.sonie)) {
        std::cerr << "chromacode-sons: " << son.fichier << " would peak above -1 dBFS\n";
        return false;
    }
    const auto octets = FichierWav(EnPcm16(son.signal));
    const fs::path chemin = dossier / son.fichier;
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie.write(reinterpret_cast<const char *>(octets.data()), static_cast<std::streamsize>(octets.size()));
    sortie.close();
    if (!sortie) {
        std::cerr << "chromacode-sons: cannot write " << chemin << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: chromacode-sons FOLDER [FALLBACK_FOLDER]\n"
                     "Writes the nine cues into FOLDER and Defaut.wav into FALLBACK_FOLDER (default FOLDER).\n";
        return 2;
    }
    const fs::path dossier = argv[1];
    const fs::path dossierDefaut = argc == 3 ? argv[2] : argv[1];
    std::error_code erreur;
    fs::create_directories(dossier, erreur);
    fs::create_directories(dossierDefaut, erreur);

    bool ok = true;
    for (Son &son : SonsDuJeu())
        ok = Ecrire(dossier, std::move(son)) && ok;
    ok = Ecrire(dossierDefaut, SonParDefaut()) && ok;
    return ok ? 0 : 1;
}
