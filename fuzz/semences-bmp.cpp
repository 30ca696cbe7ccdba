// Writes small BMP files of the upper board's size at 1x, 2x and 3x in the
// encodings a BMP reader meets (palettes of 1, 4 and 8 bits, run lengths,
// 16 and 32 bits with masks, rows top-down): seeds for fuzz_bitmap.
//   semences-bmp <folder>
#include "geometrie.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Octets = std::vector<std::uint8_t>;

void Mot(Octets &o, std::uint32_t v, int taille)
{
    for (int i = 0; i < taille; ++i)
        o.push_back(std::uint8_t(v >> (8 * i)));
}

// Uncompressed rows of a simple pattern, or runs of two colours with the
// end-of-line and end-of-picture marks of the run-length formats.
Octets Pixels(int largeur, int hauteur, int bits, int compression)
{
    Octets p;
    if (compression == 1 || compression == 2) {
        const int parRun = 200;
        for (int y = 0; y < hauteur; ++y) {
            for (int x = 0; x < largeur; x += parRun) {
                const int n = largeur - x < parRun ? largeur - x : parRun;
                p.push_back(std::uint8_t(n));
                p.push_back(std::uint8_t(compression == 1 ? (y & 1) : 0x10));
            }
            p.push_back(0);
            p.push_back(0);
        }
        p.push_back(0);
        p.push_back(1);
        return p;
    }
    const int pas = (largeur * bits + 31) / 32 * 4;
    for (int y = 0; y < hauteur; ++y)
        for (int i = 0; i < pas; ++i)
            p.push_back(std::uint8_t((i * 7 + y * 13) & 0xff));
    return p;
}

Octets Bmp(int largeur, int hauteur, int bits, int compression, bool basEnHaut)
{
    const int couleurs = bits <= 8 ? 1 << bits : 0;
    const bool masques = compression == 3;
    const Octets pixels = Pixels(largeur, hauteur, bits, compression);
    const std::uint32_t debut = 14 + 40 + (masques ? 12 : 0) + 4 * couleurs;
    Octets o;
    o.push_back('B');
    o.push_back('M');
    Mot(o, debut + std::uint32_t(pixels.size()), 4);
    Mot(o, 0, 4);
    Mot(o, debut, 4);
    Mot(o, 40, 4);
    Mot(o, std::uint32_t(largeur), 4);
    Mot(o, std::uint32_t(basEnHaut ? -hauteur : hauteur), 4);
    Mot(o, 1, 2);
    Mot(o, std::uint32_t(bits), 2);
    Mot(o, std::uint32_t(compression), 4);
    Mot(o, std::uint32_t(pixels.size()), 4);
    Mot(o, 3780, 4);
    Mot(o, 3780, 4);
    Mot(o, std::uint32_t(couleurs), 4);
    Mot(o, 0, 4);
    if (masques) {
        if (bits == 16) {
            Mot(o, 0xf800, 4);
            Mot(o, 0x07e0, 4);
            Mot(o, 0x001f, 4);
        } else {
            Mot(o, 0xff0000, 4);
            Mot(o, 0x00ff00, 4);
            Mot(o, 0x0000ff, 4);
        }
    }
    for (int c = 0; c < couleurs; ++c)
        Mot(o, std::uint32_t(c * 0x010203) & 0xffffff, 4);
    o.insert(o.end(), pixels.begin(), pixels.end());
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const struct { const char *nom; int bits, compression; bool basEnHaut; } formes[] = {
        {"1bit", 1, 0, false}, {"4bits", 4, 0, false}, {"8bits", 8, 0, false}, {"rle8", 8, 1, false},
        {"rle4", 4, 2, false}, {"16bits-masques", 16, 3, false}, {"24bits-haut-en-bas", 24, 0, true},
        {"32bits-masques", 32, 3, false},
    };
    for (int facteur = 1; facteur <= 3; ++facteur) {
        for (const auto &f : formes) {
            const Octets o = Bmp(chromacode::geometrie::PlateauHaut.w * facteur,
                                 chromacode::geometrie::PlateauHaut.h * facteur, f.bits, f.compression, f.basEnHaut);
            std::ofstream fichier(std::string(argv[1]) + "/" + f.nom + "@" + std::to_string(facteur) + "x.bmp",
                                  std::ios::binary);
            fichier.write(reinterpret_cast<const char *>(o.data()), std::streamsize(o.size()));
            if (!fichier)
                return 1;
        }
    }
    return 0;
}
