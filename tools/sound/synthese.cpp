#include "synthese.h"

#include "calcul.h"
#include "sonie.h"

#include <algorithm>
#include <cmath>

namespace chromacode::sons {

namespace {

// −1 dBFS.
constexpr double CreteMaximale = 0.8912509381337456;

// 0 → 0, 1 → 1, smooth at both ends.
double Montee(double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const double s = Sinus(x / 4);
    return s * s;
}

} // namespace

std::size_t Echantillons(double secondes)
{
    return static_cast<std::size_t>(std::floor(secondes * Cadence + 0.5));
}

Signal Silence(double secondes) { return Signal(Echantillons(secondes), 0.0); }

void Ajouter(Signal &signal, const Partiel &p)
{
    const std::size_t debut = Echantillons(p.debut);
    const std::size_t fin = std::min(signal.size(), debut + Echantillons(p.duree));
    double phase = 0;
    for (std::size_t n = debut; n < fin; ++n) {
        const double t = static_cast<double>(n - debut) / Cadence;
        double f = p.frequence;
        if (p.glissement != 0)
            f *= 1 + p.glissement * Exp(-t / p.tempsGlissement);
        if (p.balayage != 0)
            f *= Exp(p.balayage * Ln2 * t);
        if (p.vibrato != 0)
            f *= 1 + p.vibrato * Sinus(p.frequenceVibrato * t);
        double enveloppe = Montee(t / p.attaque) * Montee((p.duree - t) / p.relache);
        if (p.amortissement > 0)
            enveloppe *= Exp(-t / p.amortissement);
        signal[n] += p.amplitude * enveloppe * Sinus(phase);
        phase += f / Cadence;
        phase -= std::floor(phase);
    }
}

void AjouterHarmoniques(Signal &signal, Partiel note, const std::vector<double> &amplitudes, double eclat)
{
    const Partiel base = note;
    for (std::size_t i = 0; i < amplitudes.size(); ++i) {
        note.frequence = base.frequence * static_cast<double>(i + 1);
        if (note.frequence >= Cadence / 2.0)
            break;
        note.amplitude = base.amplitude * amplitudes[i];
        note.amortissement = base.amortissement / (1 + static_cast<double>(i) * eclat);
        Ajouter(signal, note);
    }
}

double Bruit::Suivant()
{
    etat_ = etat_ * 1664525u + 1013904223u;
    return static_cast<double>(etat_ >> 8) / (1 << 23) - 1;
}

FiltreVariable::Sorties FiltreVariable::Filtrer(double v0, double frequence, double q)
{
    const double angle = frequence / Cadence / 2; // π f / fs, in turns
    const double g = Sinus(angle) / Cosinus(angle);
    const double k = 1 / q;
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = v0 - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, v0 - k * v1 - v2};
}

void Fondre(Signal &signal, double entree, double sortie)
{
    if (signal.empty())
        return;
    const std::size_t n = signal.size();
    const double ne = std::max<double>(1, static_cast<double>(Echantillons(entree)));
    const double ns = std::max<double>(1, static_cast<double>(Echantillons(sortie)));
    for (std::size_t i = 0; i < n; ++i) {
        const double avant = static_cast<double>(i);
        const double apres = static_cast<double>(n - 1 - i);
        signal[i] *= Montee(avant / ne) * Montee(apres / ns);
    }
}

bool Normaliser(Signal &signal, double sonieDb)
{
    const double energie = EnergieFenetre(signal, Cadence);
    if (energie <= 0)
        return false;
    const double gain = DepuisDecibels(sonieDb) / std::sqrt(energie);
    double crete = 0;
    for (double &x : signal) {
        x *= gain;
        crete = std::max(crete, std::fabs(x));
    }
    return crete < CreteMaximale;
}

std::vector<std::int16_t> EnPcm16(const Signal &signal)
{
    std::vector<std::int16_t> pcm;
    pcm.reserve(signal.size());
    for (double x : signal) {
        const double mis = std::floor(std::clamp(x, -1.0, 1.0) * 32767 + 0.5);
        pcm.push_back(static_cast<std::int16_t>(mis));
    }
    return pcm;
}

std::vector<unsigned char> FichierWav(const std::vector<std::int16_t> &pcm)
{
    std::vector<unsigned char> octets;
    const auto texte = [&](const char *s) {
        for (int i = 0; i < 4; ++i)
            octets.push_back(static_cast<unsigned char>(s[i]));
    };
    const auto mot = [&](std::uint32_t v, int taille) {
        for (int i = 0; i < taille; ++i)
            octets.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const auto donnees = static_cast<std::uint32_t>(pcm.size() * 2);
    texte("RIFF");
    mot(36 + donnees, 4);
    texte("WAVE");
    texte("fmt ");
    mot(16, 4);
    mot(1, 2); // PCM
    mot(1, 2); // mono
    mot(Cadence, 4);
    mot(Cadence * 2, 4);
    mot(2, 2);
    mot(16, 2);
    texte("data");
    mot(donnees, 4);
    for (std::int16_t s : pcm)
        mot(static_cast<std::uint16_t>(s), 2);
    return octets;
}

} // namespace chromacode::sons
