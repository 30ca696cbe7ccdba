#pragma once

// The gain of a fading voice, frame by frame, from 1 down to 0 in a half
// cosine: gain[i] = 0.5 + 0.5 cos(pi (i + 1) / (frames + 1)), rounded to
// float. Computed by the compiler, so that starting the game touches none of
// the maths library's cosine code and tables.
namespace chromacode {

// A cut cue fades out over 8 ms: short enough not to be heard, long enough
// not to click.
inline constexpr int TramesFondu = 44100 * 8 / 1000;

namespace fondu {

// The cosine of x in [0, pi] from its Taylor series, summed from the smallest
// term up; its error is well under the float rounding that follows.
constexpr double Cosinus(double x)
{
    constexpr int Termes = 28;
    double termes[Termes];
    double t = 1;
    const double x2 = x * x;
    for (int k = 0; k < Termes; ++k) {
        termes[k] = t;
        t = -t * x2 / double((2 * k + 1) * (2 * k + 2));
    }
    double somme = 0;
    for (int k = Termes - 1; k >= 0; --k)
        somme += termes[k];
    return somme;
}

struct Table
{
    float gain[TramesFondu];
    constexpr Table() : gain()
    {
        constexpr double Pi = 3.14159265358979323846;
        for (int i = 0; i < TramesFondu; ++i)
            gain[i] = float(0.5 + 0.5 * Cosinus(Pi * (i + 1) / (TramesFondu + 1)));
    }
};

} // namespace fondu

inline constexpr fondu::Table GainsFondu;

} // namespace chromacode
