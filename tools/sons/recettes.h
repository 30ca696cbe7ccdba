#pragma once

#include "synthese.h"

#include <string>
#include <vector>

namespace chromacode::sons {

struct Son {
    std::string fichier;
    Signal signal; // faded, not yet brought to the common loudness
};

// The nine cues of the media folder.
std::vector<Son> SonsDuJeu();
// The fallback heard when a cue cannot be played.
Son SonParDefaut();

} // namespace chromacode::sons
