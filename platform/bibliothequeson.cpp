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
    // The mixer brings SDL2 with it, and its handle finds SDL2's functions
    // too; both stay loaded until the process ends.
    void *mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!mixer)
        return false;
    return Resoudre(mixer, "SDL_SetHint", b.SetHint) && Resoudre(mixer, "SDL_InitSubSystem", b.InitSubSystem)
        && Resoudre(mixer, "SDL_QuitSubSystem", b.QuitSubSystem) && Resoudre(mixer, "SDL_CreateThread", b.CreateThread)
        && Resoudre(mixer, "SDL_WaitThread", b.WaitThread) && Resoudre(mixer, "SDL_RWFromConstMem", b.RWFromConstMem)
        && Resoudre(mixer, "Mix_OpenAudio", b.OpenAudio) && Resoudre(mixer, "Mix_CloseAudio", b.CloseAudio)
        && Resoudre(mixer, "Mix_QuerySpec", b.QuerySpec)
        && Resoudre(mixer, "Mix_AllocateChannels", b.AllocateChannels)
        && Resoudre(mixer, "Mix_LoadWAV_RW", b.LoadWAV_RW) && Resoudre(mixer, "Mix_FreeChunk", b.FreeChunk)
        && Resoudre(mixer, "Mix_PlayChannelTimed", b.PlayChannelTimed)
        && Resoudre(mixer, "Mix_Playing", b.Playing) && Resoudre(mixer, "Mix_HaltChannel", b.HaltChannel);
}

} // namespace

const BibliothequeSon *ChargerBibliothequeSon()
{
    static BibliothequeSon bibliotheque;
    static const bool chargee = Charger(bibliotheque);
    return chargee ? &bibliotheque : nullptr;
}

} // namespace chromacode
