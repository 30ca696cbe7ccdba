#pragma once

#include <SDL.h>

#include <cstddef>
#include <span>
#include <vector>

namespace chromacode {

// Sound files beyond this size are not cues of the game; they are refused
// rather than decoded into memory.
inline constexpr std::size_t TailleWavMax = 16 * 1024 * 1024;
// Decoded and converted samples beyond this size are refused too, whatever
// the file's own size: a few kilobytes of ADPCM at a rate of a few hertz
// would otherwise grow to gigabytes.
inline constexpr std::size_t TailleDecodeeMax = 64 * 1024 * 1024;

// The entry points of SDL2 that decoding needs. The game loads SDL at run
// time (bibliothequeson.h); a program linked with SDL uses FonctionsWavLiees.
struct FonctionsWav
{
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&::SDL_FreeWAV) FreeWAV;
    decltype(&::SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&::SDL_ConvertAudio) ConvertAudio;
};

// The format of the samples handed to the audio device.
struct FormatAudio
{
    int frequence = 44100;                // frames per second
    SDL_AudioFormat format = AUDIO_S16SYS; // SDL's sample type
    int canaux = 2;                       // samples per frame, interleaved
};

// The sound player's device format, in which it keeps its cues once decoded:
// 44.1 kHz, 16 bits, mono, as the cues are made; the sound server spreads it
// over the speakers. Stereo would double the memory the cues take, for nothing.
inline constexpr FormatAudio FormatLecteur{44100, AUDIO_S16SYS, 1};

// The data chunk's samples, whole frames, when the file already holds them in
// `format` (16-bit PCM at its rate and channels, as the game's cues are made):
// they play as they are, with no decoding. Empty otherwise.
std::span<const unsigned char> EchantillonsTels(std::span<const unsigned char> octets, const FormatAudio &format);

// Reads a RIFF WAVE file (PCM, float, A-law, mu-law, MS or IMA ADPCM) and
// converts it once to the device's format. Empty when the file is refused:
// not a WAVE file, an absurd rate, more than the caps, or SDL's own refusal.
// Needs no audio device and no initialised SDL subsystem.
std::vector<unsigned char> DecoderWav(
    const FonctionsWav &sdl,               // SDL's loader and converter
    std::span<const unsigned char> octets, // the whole file as read from disk
    const FormatAudio &sortie);            // the format of the result

// SDL's functions for a program linked with SDL2 (tests, fuzz targets).
inline FonctionsWav FonctionsWavLiees()
{
    return {&::SDL_RWFromConstMem, &::SDL_LoadWAV_RW, &::SDL_FreeWAV, &::SDL_BuildAudioCVT, &::SDL_ConvertAudio};
}

} // namespace chromacode
