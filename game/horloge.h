#pragma once

#include <cstdint>
#include <functional>

namespace chromacode {

// Reads the time of day in milliseconds since midnight; the game re-seeds
// from it. Tests hand in a fixed reading.
using Horloge = std::function<std::uint32_t()>;

// The system clock's time of day in UTC.
std::uint32_t HeureSystemeUtc();

} // namespace chromacode
