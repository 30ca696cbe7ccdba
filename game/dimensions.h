#pragma once

#include <cstdint>

namespace chromacode {

// The size of a game, which the board and its art are drawn to.
constexpr int NombreRangees = 10;
constexpr int NombreTrous = 4;
constexpr int NombreCouleurs = 6;
// An empty hole in a try; as the character '6', a hole that is part of the code.
constexpr std::int32_t Trou = 6;

} // namespace chromacode
