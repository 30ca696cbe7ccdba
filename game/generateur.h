#pragma once

#include <cstdint>

namespace chromacode {

// The game's pseudo-random generator: one 32-bit state, a linear congruential
// step, and draws taken from the high word of state × n.
class Generateur
{
public:
    // Re-seeds from a time of day, in milliseconds since midnight UTC.
    void Randomize(std::uint32_t millisecondesDuJour) { etat = millisecondesDuJour; }

    // A draw in [0, n); advances the state by one step, also for n = 1.
    std::uint32_t Random(std::uint32_t n)
    {
        etat = etat * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(etat) * n) >> 32);
    }

    std::uint32_t etat = 0;
};

// Milliseconds since midnight for a time of day.
constexpr std::uint32_t MillisecondesDuJour(int heure, int minute, int seconde, int milli)
{
    return static_cast<std::uint32_t>(((heure * 60 + minute) * 60 + seconde) * 1000 + milli);
}

} // namespace chromacode
