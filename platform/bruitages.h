#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace chromacode {

// The game's sound cues, each a file of the media folder.
enum class Bruitage { Zoom, Pong, TuutTuut, Tounc1, Tounc2, Chouish, Cloche, Erreur, Bravo };

// Their file names, in the order of the enumeration.
inline constexpr std::array<const char *, 9> FichiersBruitages{
    "Zoom.wav", "Pong.wav", "TuutTuut.wav", "Tounc1.wav", "Tounc2.wav",
    "Chouish.wav", "Cloche.wav", "Erreur.wav", "Bravo.wav",
};
static_assert(FichiersBruitages.size() == std::size_t(Bruitage::Bravo) + 1, "one file name per cue");

inline QString FichierBruitage(Bruitage bruitage)
{
    return QString::fromLatin1(FichiersBruitages[std::size_t(bruitage)]);
}

} // namespace chromacode
