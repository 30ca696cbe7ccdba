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

bool Charger(BibliothequeSon &b)
{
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
