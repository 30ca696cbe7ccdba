#pragma once

#include "synthese.h"

#include <string>
#include <vector>

namespace chromacode::sons {

// The loudness plan, on 100 ms (EnergieFenetre), in dB of the weighted mean square.
// Played as dual mono, a cue is 3 dB louder than its file, and meters read
// 0.691 dB below the bare mean square: pegs near the desktop's volume tick.
inline constexpr double SonieDiscrete = -29; // placing pegs, key pegs
inline constexpr double SonieMoyenne = -24;  // palette, refusal, removal, the fallback
inline constexpr double SonieAnnonce = -21;  // the bell, the whoosh
inline constexpr double SonieFin = -21.5;    // game won: on the whole under the desktop's bell; a lost game no louder on any span
inline constexpr double SonieFinPerdue = -22.6;

// Every cue ends with a fade this long (s), once it has died away by itself.
inline constexpr double FonduFinal = 0.02;

struct Son {
    std::string fichier;
    Signal signal; // faded, not yet brought to its loudness
    double sonie;  // dB on 100 ms
};

// The nine cues of the media folder.
std::vector<Son> SonsDuJeu();
// The fallback heard when a cue cannot be played.
Son SonParDefaut();

} // namespace chromacode::sons
