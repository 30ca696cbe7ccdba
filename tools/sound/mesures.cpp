// Listening by numbers: for each WAV file given (16-bit PCM, mono or stereo,
// 44.1 kHz), as a stereo stream plays it (a mono file as dual mono): its
// length, peak, loudness in LUFS at its loudest 100 ms and 400 ms and
// integrated (gated), the share of its energy above 8 kHz and under 150 Hz,
// where its envelope peaks and how fast it then decays, the level at which
// its final fade starts (the last 20 ms, or FILE@MS for another length), and
// the envelope itself in 20 ms steps.
//   chromacode-sons-mesures FILE.wav[@MS]...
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

struct Fichier {
    std::vector<Signal> canaux;
    int cadence = 0;
};

Fichier Lire(const std::string &chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    const std::vector<unsigned char> o{std::istreambuf_iterator<char>(f), {}};
    Fichier r;
    int canaux = 0, bits = 0;
    const auto mot = [&o](std::size_t i, int n) {
        std::uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k)
            v = v << 8 | o[i + std::size_t(k)];
        return v;
    };
    for (std::size_t i = 12; i + 8 <= o.size();) {
        const std::uint32_t taille = mot(i + 4, 4);
        const std::string nom(o.begin() + long(i), o.begin() + long(i) + 4);
        if (nom == "fmt " && i + 24 <= o.size()) {
            canaux = int(mot(i + 10, 2));
            r.cadence = int(mot(i + 12, 4));
            bits = int(mot(i + 22, 2));
        } else if (nom == "data" && canaux >= 1 && canaux <= 2 && bits == 16) {
            r.canaux.assign(std::size_t(canaux), {});
            const std::size_t fin = std::min<std::size_t>(o.size(), i + 8 + taille);
            for (std::size_t k = i + 8; k + 2 * std::size_t(canaux) <= fin; k += 2 * std::size_t(canaux))
                for (int c = 0; c < canaux; ++c)
                    r.canaux[std::size_t(c)].push_back(std::int16_t(mot(k + 2 * std::size_t(c), 2)) / 32768.0);
            break;
        }
        i += 8 + taille + (taille & 1);
    }
    if (r.canaux.size() == 1)
        r.canaux.push_back(r.canaux[0]); // dual mono, as the game plays it
    return r;
}

// The share of the energy of x above `haut` Hz (or under `bas` Hz), from
// Hann-windowed 2048-sample frames.
double Part(const Signal &x, double bas, double haut)
{
    constexpr std::size_t n = 2048;
    double part = 0, total = 0;
    for (std::size_t debut = 0; debut < x.size(); debut += n / 2) {
        const std::vector<double> m = Spectre(x, debut, n);
        for (std::size_t k = 1; k < n / 2; ++k) {
            const double p = m[k] * m[k];
            const double f = double(k) * Cadence / n;
            total += p;
            if (f >= haut || f < bas)
                part += p;
        }
    }
    return part / total;
}

double Db(double puissance) { return 10 * std::log10(std::max(puissance, 1e-20)); }

} // namespace

int main(int argc, char **argv)
{
    std::printf("%-30s %7s %7s %7s %7s %7s %7s %7s %6s %7s %7s\n", "son", "ms", "crete", "M100", "M400", "integ",
                ">8kHz", "<150Hz", "pic", "-20dB", "fondu");
    for (int a = 1; a < argc; ++a) {
        std::string chemin = argv[a];
        double fonduMs = 20;
        if (const auto arobase = chemin.rfind('@'); arobase != std::string::npos) {
            fonduMs = std::stod(chemin.substr(arobase + 1));
            chemin.resize(arobase);
        }
        const Fichier f = Lire(chemin);
        if (f.canaux.empty() || f.canaux[0].empty() || f.cadence != Cadence) {
            std::printf("%s: unreadable (16-bit PCM at 44.1 kHz, mono or stereo)\n", chemin.c_str());
            continue;
        }
        Signal mono(f.canaux[0].size());
        double crete = 0;
        for (std::size_t i = 0; i < mono.size(); ++i) {
            mono[i] = (f.canaux[0][i] + f.canaux[1][i]) / 2;
            crete = std::max({crete, std::fabs(f.canaux[0][i]), std::fabs(f.canaux[1][i])});
        }
        // The envelope: the level of each 10 ms block.
        const std::size_t bloc = Cadence / 100;
        const auto niveau = [&](std::size_t debut) {
            double e = 0;
            for (std::size_t n = debut; n < std::min(mono.size(), debut + bloc); ++n)
                e += mono[n] * mono[n];
            return e / double(bloc);
        };
        std::vector<double> enveloppe;
        for (std::size_t i = 0; i < mono.size(); i += bloc)
            enveloppe.push_back(niveau(i));
        const std::size_t pic = std::size_t(std::max_element(enveloppe.begin(), enveloppe.end()) - enveloppe.begin());
        std::size_t chute = pic;
        while (chute < enveloppe.size() && enveloppe[chute] > enveloppe[pic] / 100)
            ++chute;
        // The 10 ms just before the final fade, against the loudest 10 ms.
        const std::size_t fondu = std::size_t(fonduMs * Cadence / 1000);
        const double avantFondu = mono.size() > fondu + bloc ? niveau(mono.size() - fondu - bloc) : enveloppe[pic];
        const std::vector<double> p = PuissanceJouee(f.canaux, f.cadence);
        std::string nom = chemin.substr(chemin.find_last_of('/') + 1);
        std::printf("%-30s %7.1f %7.2f %7.2f %7.2f %7.2f %7.1f %7.1f %6d %7d %7.1f\n", nom.c_str(),
                    1000.0 * double(mono.size()) / Cadence, 20 * std::log10(crete), Lufs(PuissanceFenetre(p, Cadence, 0.1)),
                    Lufs(PuissanceFenetre(p, Cadence, 0.4)), SonieIntegree(p, Cadence), Db(Part(mono, 0, 8000)),
                    Db(Part(mono, 150, 1e9)), int(pic * 10 + 5), int((chute - pic) * 10),
                    Db(avantFondu) - Db(enveloppe[pic]));
        std::printf("  enveloppe dB/20 ms:");
        for (std::size_t i = 0; i < enveloppe.size(); i += 2)
            std::printf(" %.0f", Db(enveloppe[i]) - Db(enveloppe[pic]));
        std::printf("\n");
    }
    return 0;
}
