#pragma once

#include "calcul.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace chromacode::sons {

// The ear's frequency weighting of broadcast loudness meters: a +4 dB shelf
// above ~1.7 kHz and a 38 Hz high-pass.
inline std::vector<double> Ponderer(const std::vector<double> &x, double cadence)
{
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double operator()(double x0)
        {
            const double y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x0, y2 = y1, y1 = y0;
            return y0;
        }
    };
    const auto tangente = [](double angle) {
        return Sinus(angle / (2 * Pi)) / Cosinus(angle / (2 * Pi));
    };

    double k = tangente(Pi * 1681.974450955533 / cadence);
    double q = 0.7071752369554196;
    const double vh = DepuisDecibels(3.999843853973347);
    const double vb = DepuisDecibels(3.999843853973347 * 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad plateau{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                   2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = tangente(Pi * 38.13547087602444 / cadence);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad passeHaut{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};

    std::vector<double> y;
    y.reserve(x.size());
    for (double v : x)
        y.push_back(passeHaut(plateau(v)));
    return y;
}

// Loudness of a short sound: the weighted mean energy of the 10 ms blocks
// that lie within 20 dB of the loudest one, so that the silent tail of a
// decay does not count.
// Returns a mean square (1 = a full-scale square wave); samples are in [−1, 1].
inline double EnergieSonore(const std::vector<double> &x, double cadence)
{
    const std::vector<double> y = Ponderer(x, cadence);
    const std::size_t taille = static_cast<std::size_t>(cadence / 100);
    std::vector<double> blocs;
    for (std::size_t debut = 0; debut < y.size(); debut += taille) {
        const std::size_t fin = std::min(y.size(), debut + taille);
        double somme = 0;
        for (std::size_t n = debut; n < fin; ++n)
            somme += y[n] * y[n];
        blocs.push_back(somme / static_cast<double>(fin - debut));
    }
    if (blocs.empty())
        return 0;
    const double seuil = *std::max_element(blocs.begin(), blocs.end()) / 100;
    double somme = 0;
    int compte = 0;
    for (double e : blocs) {
        if (e >= seuil) {
            somme += e;
            ++compte;
        }
    }
    return somme / compte;
}

// How loud a cue sounds at its loudest: the weighted mean square over the
// loudest 100 ms (in steps of 10 ms), silence counted past a shorter sound's
// end, as the ear sums a short sound over about a tenth of a second.
inline double EnergieFenetre(const std::vector<double> &x, double cadence)
{
    const std::vector<double> y = Ponderer(x, cadence);
    const std::size_t fenetre = static_cast<std::size_t>(cadence / 10);
    const std::size_t pas = static_cast<std::size_t>(cadence / 100);
    double meilleure = 0;
    for (std::size_t debut = 0; debut == 0 || debut + fenetre <= y.size() + pas; debut += pas) {
        double somme = 0;
        for (std::size_t n = debut; n < std::min(y.size(), debut + fenetre); ++n)
            somme += y[n] * y[n];
        meilleure = std::max(meilleure, somme / static_cast<double>(fenetre));
        if (debut + fenetre >= y.size())
            break;
    }
    return meilleure;
}

// Loudness as a stream plays it: the weighted power summed over its
// channels (a mono cue is played on both), sample by sample.
inline std::vector<double> PuissanceJouee(const std::vector<std::vector<double>> &canaux, double cadence)
{
    std::vector<double> p(canaux.empty() ? 0 : canaux[0].size(), 0.0);
    for (const std::vector<double> &c : canaux) {
        const std::vector<double> y = Ponderer(c, cadence);
        for (std::size_t i = 0; i < std::min(y.size(), p.size()); ++i)
            p[i] += y[i] * y[i];
    }
    return p;
}

// The loudest span of `secondes` of that power, in 10 ms steps, silence
// counted past the end.
inline double PuissanceFenetre(const std::vector<double> &p, double cadence, double secondes)
{
    const auto n = static_cast<std::size_t>(cadence * secondes), pas = static_cast<std::size_t>(cadence / 100);
    double meilleure = 0;
    for (std::size_t debut = 0; debut == 0 || debut + n <= p.size() + pas; debut += pas) {
        double s = 0;
        for (std::size_t i = debut; i < std::min(p.size(), debut + n); ++i)
            s += p[i];
        meilleure = std::max(meilleure, s / static_cast<double>(n));
        if (debut + n >= p.size())
            break;
    }
    return meilleure;
}

// Loudness units of a summed weighted mean square.
inline double Lufs(double puissance) { return -0.691 + 10 * std::log10(std::max(puissance, 1e-20)); }

// Integrated loudness, in LUFS: 400 ms blocks every 100 ms (at least one,
// silence past the end), gated at −70 LUFS and then 10 LU below their mean.
inline double SonieIntegree(const std::vector<double> &p, double cadence)
{
    const auto n = static_cast<std::size_t>(cadence * 0.4), pas = static_cast<std::size_t>(cadence * 0.1);
    std::vector<double> blocs;
    for (std::size_t debut = 0; debut == 0 || debut + n <= p.size(); debut += pas) {
        double s = 0;
        for (std::size_t i = debut; i < std::min(p.size(), debut + n); ++i)
            s += p[i];
        blocs.push_back(s / static_cast<double>(n));
    }
    const auto moyenne = [&](double seuil) {
        double s = 0;
        int k = 0;
        for (double b : blocs)
            if (Lufs(b) > seuil)
                s += b, ++k;
        return k ? s / k : 0.0;
    };
    return Lufs(moyenne(Lufs(moyenne(-70)) - 10));
}

} // namespace chromacode::sons
