#pragma once

// A small deterministic noise: integer hashing and value noise, so the grain
// of the wood is the same on every build and every machine.

#include <cmath>
#include <cstdint>

namespace chromacode::art {

inline std::uint32_t hacher(std::int32_t x, std::int32_t y, std::uint32_t graine)
{
    std::uint32_t h = graine * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Uniform in [0, 1) for one lattice point.
inline double alea(std::int32_t x, std::int32_t y, std::uint32_t graine)
{
    return (hacher(x, y, graine) >> 8) * (1.0 / 16777216.0);
}

// Smooth value noise in [0, 1).
inline double bruit(double x, double y, std::uint32_t graine)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = alea(ix, iy, graine), b = alea(ix + 1, iy, graine);
    const double c = alea(ix, iy + 1, graine), d = alea(ix + 1, iy + 1, graine);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal sum of octaves, centred on 0, roughly in [-0.5, 0.5].
inline double fbm(double x, double y, int octaves, std::uint32_t graine)
{
    double somme = 0, amplitude = 0.5, norme = 0;
    for (int o = 0; o < octaves; ++o) {
        somme += amplitude * (bruit(x, y, graine + 101u * o) - 0.5);
        norme += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return somme / norme;
}

} // namespace chromacode::art
