#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <utility>
#include <vector>

namespace chromacode::sons {

// Magnitude spectrum of a Hann-windowed frame of 2^k samples starting at
// debut, zero past the end: for measuring the cues, not for making them.
inline std::vector<double> Spectre(const std::vector<double> &x, std::size_t debut, std::size_t taille)
{
    std::vector<std::complex<double>> a(taille);
    for (std::size_t n = 0; n < taille; ++n) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(n) / double(taille));
        a[n] = debut + n < x.size() ? x[debut + n] * hann : 0.0;
    }
    for (std::size_t i = 1, j = 0; i < taille; ++i) {
        std::size_t bit = taille >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t longueur = 2; longueur <= taille; longueur <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(longueur));
        for (std::size_t i = 0; i < taille; i += longueur) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < longueur / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + longueur / 2] * wk;
                a[i + k] = u + v;
                a[i + k + longueur / 2] = u - v;
            }
        }
    }
    std::vector<double> m(taille / 2);
    for (std::size_t k = 0; k < m.size(); ++k)
        m[k] = std::abs(a[k]);
    return m;
}

} // namespace chromacode::sons
