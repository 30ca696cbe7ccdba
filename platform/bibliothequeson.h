#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

namespace chromacode {

// The entry points of SDL2 and SDL2_mixer that the sound player uses. The
// libraries are loaded on first use rather than linked: with their decoders
// they pull in some forty libraries, which would all be mapped before the
// window could show.
struct BibliothequeSon
{
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_CreateThread) CreateThread;
    decltype(&::SDL_WaitThread) WaitThread;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_HaltChannel) HaltChannel;
};

// Loads the libraries once; null when they are missing. Safe from any thread.
const BibliothequeSon *ChargerBibliothequeSon();

} // namespace chromacode
