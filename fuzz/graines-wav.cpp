// Writes the WAV fuzz target's seed corpus: the game's cues as they are, and
// short pieces of them in every encoding SDL reads, with odd chunks.
//   chromacode-graines-wav OUTPUT_FOLDER [MEDIAS_FOLDER DEFAULT_SOUND]
// (by default the build's own media folder and default sound)
#include "variantes-wav.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

using namespace chromacode::variantes;
namespace fs = std::filesystem;

namespace {

Octets Lire(const fs::path &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void Ecrire(const fs::path &chemin, const Octets &o)
{
    std::ofstream f(chemin, std::ios::binary);
    f.write(reinterpret_cast<const char *>(o.data()), std::streamsize(o.size()));
}

// The same file with a chunk of odd size and its pad byte before "fmt ".
Octets AvecBlocImpair(Octets o)
{
    Octets bloc;
    Bloc(bloc, "LIST", {'I', 'N', 'F'});
    o.insert(o.begin() + 12, bloc.begin(), bloc.end());
    const std::uint32_t taille = std::uint32_t(o.size() - 8);
    for (int i = 0; i < 4; ++i)
        o[4 + i] = static_cast<unsigned char>(taille >> (8 * i));
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_FOLDER [MEDIAS_FOLDER DEFAULT_SOUND]\n";
        return 2;
    }
    const fs::path sortie = argv[1];
    const fs::path medias = argc == 4 ? argv[2] : CHROMACODE_MEDIAS_DIR;
    fs::create_directories(sortie);
    std::vector<fs::path> sons = {argc == 4 ? argv[3] : CHROMACODE_SON_DEFAUT};
    for (const char *nom : {"Pong", "TuutTuut", "Chouish", "Tounc1", "Tounc2", "Cloche", "Erreur", "Bravo", "Zoom"})
        sons.push_back(medias / (std::string(nom) + ".wav"));
    const struct { Codage codage; const char *nom; } codages[] = {
        {Codage::Pcm8, "pcm8"}, {Codage::Pcm16, "pcm16"}, {Codage::Pcm24, "pcm24"}, {Codage::Pcm32, "pcm32"},
        {Codage::Flottant, "float"}, {Codage::Alaw, "alaw"}, {Codage::Mulaw, "mulaw"},
        {Codage::MsAdpcm, "ms-adpcm"}, {Codage::ImaAdpcm, "ima-adpcm"}, {Codage::Etendu, "extensible"}};
    for (const fs::path &son : sons) {
        const Octets o = Lire(son);
        if (o.empty()) {
            std::cerr << son << " is missing or empty\n";
            return 1;
        }
        Ecrire(sortie / son.filename(), o);
        auto x = Echantillons16(o);
        // Short pieces keep the fuzzer's inputs small.
        x.resize(std::min<std::size_t>(x.size(), 1500));
        const std::string base = son.stem().string();
        for (const auto &[codage, nom] : codages)
            Ecrire(sortie / (base + "-" + nom + ".wav"), Wav(x, codage, 22050));
        Ecrire(sortie / (base + "-bloc-impair.wav"), AvecBlocImpair(Wav(x, Codage::Pcm16, 8000)));
    }
    return 0;
}
