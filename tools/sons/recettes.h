#pragma once

#include "synthese.h"

#include <string>
#include <vector>

namespace chromacode::sons {

// The loudness plan, on 100 ms (EnergieFenetre), in dB of the weighted mean square.
inline constexpr double SonieDiscrete = -24; // placing pegs, key pegs
inline constexpr double SonieMoyenne = -19;  // palette, refusal, removal, the fallback
inline constexpr double SonieAnnonce = -16;  // the bell, the whoosh
inline constexpr double SonieFin = -13;      // game won, game lost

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
