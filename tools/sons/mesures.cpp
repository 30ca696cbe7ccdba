// Listening by numbers: for each WAV file given (16-bit PCM, mono, 44.1 kHz),
// its length, peak, loudness on 100 ms and over the whole, the share of its
// energy above 8 kHz, where its envelope peaks and how fast it then decays,
// and the envelope itself in 20 ms steps.
//   chromacode-sons-mesures FILE.wav...
#include "sonie.h"
#include "spectre.h"
#include "synthese.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace chromacode::sons;

namespace {

Signal Lire(const char *chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    const std::vector<unsigned char> o{std::istreambuf_iterator<char>(f), {}};
    Signal x;
    for (std::size_t i = 12; i + 8 <= o.size();) {
        const std::uint32_t taille = o[i + 4] | o[i + 5] << 8 | o[i + 6] << 16 | std::uint32_t(o[i + 7]) << 24;
        if (std::string(o.begin() + long(i), o.begin() + long(i) + 4) == "data") {
            for (std::size_t k = i + 8; k + 1 < std::min<std::size_t>(o.size(), i + 8 + taille); k += 2)
                x.push_back(std::int16_t(o[k] | o[k + 1] << 8) / 32768.0);
            break;
        }
        i += 8 + taille + (taille & 1);
    }
    return x;
}

// The share of the energy above 8 kHz, from Hann-windowed 2048-sample frames.
double PartAigue(const Signal &x)
{
    constexpr std::size_t n = 2048;
    double aigu = 0, total = 0;
    for (std::size_t debut = 0; debut < x.size(); debut += n / 2) {
        const std::vector<double> m = Spectre(x, debut, n);
        for (std::size_t k = 1; k < n / 2; ++k) {
            const double p = m[k] * m[k];
            total += p;
            if (double(k) * Cadence / n >= 8000)
                aigu += p;
        }
    }
    return aigu / total;
}

double Db(double puissance) { return 10 * std::log10(std::max(puissance, 1e-20)); }

} // namespace

int main(int argc, char **argv)
{
    std::printf("%-14s %7s %8s %9s %9s %8s %8s %8s\n", "son", "ms", "crete", "100ms", "global", ">8kHz", "pic ms",
                "-20dB ms");
    for (int a = 1; a < argc; ++a) {
        const Signal x = Lire(argv[a]);
        if (x.empty()) {
            std::printf("%s: unreadable\n", argv[a]);
            continue;
        }
        double crete = 0;
        for (double v : x)
            crete = std::max(crete, std::fabs(v));
        // The envelope: the level of each 10 ms block.
        const std::size_t bloc = Cadence / 100;
        std::vector<double> enveloppe;
        for (std::size_t i = 0; i < x.size(); i += bloc) {
            double e = 0;
            for (std::size_t n = i; n < std::min(x.size(), i + bloc); ++n)
                e += x[n] * x[n];
            enveloppe.push_back(e / double(bloc));
        }
        const std::size_t pic = std::size_t(std::max_element(enveloppe.begin(), enveloppe.end()) - enveloppe.begin());
        std::size_t chute = pic;
        while (chute < enveloppe.size() && enveloppe[chute] > enveloppe[pic] / 100)
            ++chute;
        std::string nom = argv[a];
        nom = nom.substr(nom.find_last_of('/') + 1);
        std::printf("%-14s %7.1f %8.2f %9.2f %9.2f %8.1f %8d %8d\n", nom.c_str(), 1000.0 * double(x.size()) / Cadence,
                    20 * std::log10(crete), Db(EnergieFenetre(x, Cadence)), Db(EnergieSonore(x, Cadence)),
                    Db(PartAigue(x)), int(pic * 10 + 5), int((chute - pic) * 10));
        std::printf("  enveloppe dB/20 ms:");
        for (std::size_t i = 0; i < enveloppe.size(); i += 2)
            std::printf(" %.0f", Db(enveloppe[i]) - Db(enveloppe[pic]));
        std::printf("\n");
    }
    return 0;
}
