#include "bibliothequeson.h"

#include <dlfcn.h>

namespace chromacode {

namespace {

template <typename Fonction>
bool Resoudre(void *bibliotheque, const char *nom, Fonction &fonction)
{
    fonction = reinterpret_cast<Fonction>(dlsym(bibliotheque, nom));
    return fonction != nullptr;
}

// ALSA's error handler: nothing. Without a sound device the player stays
// silent, and so does the terminal.
void Muet(const char *, int, const char *, int, const char *, ...) {}

// ALSA's library reports every device it fails to open on the terminal, and
// SDL tries the default device when no sound server answers. The handler is
// set in the copy of the library that SDL will use, the only one loaded.
void FaireTaireAlsa()
{
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Gestionnaire = void (*)(const char *, int, const char *, int, const char *, ...);
    if (auto poser = reinterpret_cast<int (*)(Gestionnaire)>(dlsym(alsa, "snd_lib_error_set_handler")))
        poser(&Muet);
}

bool Charger(BibliothequeSon &b)
{
    FaireTaireAlsa();
    // Stays loaded until the process ends.
    void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl)
        return false;
    return Resoudre(sdl, "SDL_RWFromConstMem", b.RWFromConstMem) && Resoudre(sdl, "SDL_LoadWAV_RW", b.LoadWAV_RW)
        && Resoudre(sdl, "SDL_FreeWAV", b.FreeWAV) && Resoudre(sdl, "SDL_BuildAudioCVT", b.BuildAudioCVT)
        && Resoudre(sdl, "SDL_ConvertAudio", b.ConvertAudio) && Resoudre(sdl, "SDL_SetHint", b.SetHint)
        && Resoudre(sdl, "SDL_AudioInit", b.AudioInit) && Resoudre(sdl, "SDL_AudioQuit", b.AudioQuit)
        && Resoudre(sdl, "SDL_GetCurrentAudioDriver", b.GetCurrentAudioDriver)
        && Resoudre(sdl, "SDL_CreateThread", b.CreateThread) && Resoudre(sdl, "SDL_WaitThread", b.WaitThread)
        && Resoudre(sdl, "SDL_OpenAudioDevice", b.OpenAudioDevice)
        && Resoudre(sdl, "SDL_PauseAudioDevice", b.PauseAudioDevice)
        && Resoudre(sdl, "SDL_CloseAudioDevice", b.CloseAudioDevice)
        && Resoudre(sdl, "SDL_GetAudioDeviceStatus", b.GetAudioDeviceStatus);
}

} // namespace

const BibliothequeSon *ChargerBibliothequeSon()
{
    static BibliothequeSon bibliotheque;
    static const bool chargee = Charger(bibliotheque);
    return chargee ? &bibliotheque : nullptr;
}

} // namespace chromacode
