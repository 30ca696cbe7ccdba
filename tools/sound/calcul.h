#pragma once

#include <cmath>

namespace chromacode::sons {

// Sine and exponential built from +, ×, ÷ and exact library calls only (floor,
// ldexp), so the sounds come out bit for bit the same whatever the maths library.

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double Ln2 = 0.69314718055994530942;
inline constexpr double Ln10 = 2.30258509299404568402;

// sin(2π × tours).
inline double Sinus(double tours)
{
    double t = tours - std::floor(tours + 0.5); // [-0.5, 0.5]
    if (t > 0.25)
        t = 0.5 - t; // sin(π − x) = sin x, exact for t in [0.25, 0.5]
    else if (t < -0.25)
        t = -0.5 - t;
    const double x = 2 * Pi * t;
    const double x2 = x * x;
    // Taylor series to x^19: error below 1e-13 on [−π/2, π/2].
    double s = 1;
    for (int k = 9; k >= 1; --k)
        s = 1 - s * x2 / ((2.0 * k) * (2.0 * k + 1));
    return x * s;
}

// cos(2π × tours).
inline double Cosinus(double tours) { return Sinus(tours + 0.25); }

inline double Exp(double x)
{
    if (x < -700)
        return 0;
    const double k = std::floor(x / Ln2 + 0.5);
    const double r = x - k * Ln2; // |r| ≤ ln 2 / 2
    double s = 1;
    for (int n = 18; n >= 1; --n)
        s = 1 + s * r / n;
    return std::ldexp(s, static_cast<int>(k));
}

// 10^(db / 20).
inline double DepuisDecibels(double db) { return Exp(db / 20 * Ln10); }

} // namespace chromacode::sons
