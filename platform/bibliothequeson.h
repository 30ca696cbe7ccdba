#pragma once

#include <SDL.h>

#include "wav.h"

namespace chromacode {

// The entry points of SDL2 that the sound player uses. SDL is loaded on
// first use rather than linked, so start-up maps neither it nor the sound
// server's client libraries before the window shows.
struct BibliothequeSon : FonctionsWav
{
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_AudioInit) AudioInit;
    decltype(&::SDL_AudioQuit) AudioQuit;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    decltype(&::SDL_CreateThread) CreateThread;
    decltype(&::SDL_WaitThread) WaitThread;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
};

// Loads SDL once; null when it is missing. Safe from any thread.
const BibliothequeSon *ChargerBibliothequeSon();

} // namespace chromacode
