#include "sons.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace chromacode {

namespace {

// Sound files beyond this size are not cues of the game; they are refused
// rather than decoded into memory.
constexpr qint64 TailleSonMax = 16 * 1024 * 1024;

Mix_Chunk *Decoder(const QByteArray &octets)
{
    if (octets.isEmpty())
        return nullptr;
    SDL_RWops *flux = SDL_RWFromConstMem(octets.constData(), int(octets.size()));
    return flux ? Mix_LoadWAV_RW(flux, 1) : nullptr;
}

} // namespace

LecteurSdl::LecteurSdl()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(1);
    ouvert_ = true;
    QFile defaut(QStringLiteral(":/sons/Defaut.wav"));
    if (defaut.open(QIODevice::ReadOnly))
        defaut_ = Decoder(defaut.readAll());
}

LecteurSdl::~LecteurSdl()
{
    if (!ouvert_)
        return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk *son : std::as_const(sons_))
        Mix_FreeChunk(son);
    if (defaut_)
        Mix_FreeChunk(defaut_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk *LecteurSdl::charger(const QString &chemin)
{
    if (Mix_Chunk *son = sons_.value(chemin))
        return son;
    QFile fichier(chemin);
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly) || fichier.size() > TailleSonMax)
        return nullptr;
    Mix_Chunk *son = Decoder(fichier.readAll());
    if (son)
        sons_.insert(chemin, son);
    return son;
}

void LecteurSdl::Jouer(const QString &chemin)
{
    if (!ouvert_)
        return;
    Mix_Chunk *son = charger(chemin);
    if (!son)
        son = defaut_;
    if (son)
        Mix_PlayChannel(0, son, 0);
}

} // namespace chromacode
