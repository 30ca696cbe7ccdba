#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chromacode::sons {

inline constexpr int Cadence = 44100;

// Samples at Cadence, full scale ±1.
using Signal = std::vector<double>;

std::size_t Echantillons(double secondes);
Signal Silence(double secondes);

// One sine component: rises, decays or holds, then dies away; its pitch may
// start off the mark and glide in, sweep by octaves, or waver.
struct Partiel {
    double debut = 0;          // s
    double duree = 1;          // s, from debut to the end of the release
    double frequence = 440;    // Hz, once the glide has settled
    double amplitude = 1;
    double attaque = 0.001;    // s, raised-cosine rise
    double relache = 0.01;     // s, raised-cosine fall ending at debut + duree
    double amortissement = 0;  // s, time constant of the exponential decay; 0 holds
    double glissement = 0;     // starting pitch offset, as a fraction of frequence
    double tempsGlissement = 0.005; // s, time constant of that offset
    double balayage = 0;       // octaves per second
    double vibrato = 0;        // depth, as a fraction of the pitch
    double frequenceVibrato = 5; // Hz
};

void Ajouter(Signal &signal, const Partiel &partiel);

// The same note with harmonics 1, 2, 3... of the given amplitudes; harmonic n
// decays (1 + (n − 1) × eclat) times faster than the first.
void AjouterHarmoniques(Signal &signal, Partiel note, const std::vector<double> &amplitudes, double eclat);

// Deterministic white noise, uniform in [−1, 1).
class Bruit
{
public:
    explicit Bruit(std::uint32_t graine) : etat_(graine) {}
    double Suivant();

private:
    std::uint32_t etat_;
};

// State-variable filter (trapezoidal integration): stable while its
// frequency moves from one sample to the next.
class FiltreVariable
{
public:
    struct Sorties {
        double passeBas, passeBande, passeHaut;
    };
    Sorties Filtrer(double entree, double frequence, double q);

private:
    double ic1_ = 0, ic2_ = 0;
};

// Raised-cosine fades over the first and last given times; the first and
// last samples become exactly zero.
void Fondre(Signal &signal, double entree, double sortie);

// Scales to the loudness given, in dB on 100 ms (EnergieFenetre). Returns
// false when the peak would then reach −1 dBFS.
bool Normaliser(Signal &signal, double sonieDb);

std::vector<std::int16_t> EnPcm16(const Signal &signal);

// A whole RIFF/WAVE file: 16-bit PCM, mono, Cadence.
std::vector<unsigned char> FichierWav(const std::vector<std::int16_t> &pcm);

} // namespace chromacode::sons
