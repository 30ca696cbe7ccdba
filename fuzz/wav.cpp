// Fuzz target: any bytes given to the WAV decoder, for the device's format and
// one other; the result is never more than the cap, and whole frames.
#include "wav.h"

#include <cstdint>
#include <cstdlib>

using namespace chromacode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *donnees, std::size_t taille)
{
    static const FonctionsWav sdl = FonctionsWavLiees();
    static const FormatAudio formats[] = {{44100, AUDIO_S16SYS, 2}, {48000, AUDIO_F32SYS, 1}};
    for (const FormatAudio &format : formats) {
        const std::vector<unsigned char> son = DecoderWav(sdl, {donnees, taille}, format);
        const std::size_t trame = std::size_t(format.canaux) * (SDL_AUDIO_BITSIZE(format.format) / 8);
        if (son.size() > TailleDecodeeMax || son.size() % trame != 0)
            std::abort();
    }
    return 0;
}
