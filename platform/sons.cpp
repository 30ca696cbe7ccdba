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

// Decoded sounds are converted to the device's format; beyond this size a
// cue is refused.
constexpr qint64 TailleDecodeeMax = 64 * 1024 * 1024;

quint32 Mot(const QByteArray &octets, qint64 position, int taille)
{
    quint32 valeur = 0;
    for (int i = taille - 1; i >= 0; --i)
        valeur = valeur << 8 | quint8(octets[position + i]);
    return valeur;
}

// Reads the format of a RIFF WAVE file before SDL decodes it. Decoding
// resamples to the device's rate, so a small file at a rate of a few hertz
// would grow thousands of times over; such files are refused.
bool WavAcceptable(const QByteArray &octets)
{
    if (octets.size() < 12 || !octets.startsWith("RIFF") || octets.mid(8, 4) != "WAVE")
        return false;
    int frequenceSortie = 0, canauxSortie = 0;
    Uint16 formatSortie = 0;
    if (!Mix_QuerySpec(&frequenceSortie, &formatSortie, &canauxSortie))
        return false;
    const qint64 octetsParTrame = qint64(canauxSortie) * (SDL_AUDIO_BITSIZE(formatSortie) / 8);
    quint32 frequence = 0;
    quint32 bloc = 0;
    for (qint64 position = 12; position + 8 <= octets.size();) {
        const QByteArray nom = octets.mid(position, 4);
        const qint64 taille = Mot(octets, position + 4, 4);
        if (nom == "fmt " && taille >= 16 && position + 8 + 16 <= octets.size()) {
            frequence = Mot(octets, position + 12, 4);
            bloc = Mot(octets, position + 20, 2);
        } else if (nom == "data") {
            if (frequence == 0 || bloc == 0)
                return false;
            const qint64 donnees = qMin(taille, octets.size() - position - 8);
            const double trames = double(donnees / bloc) * frequenceSortie / frequence;
            return trames * octetsParTrame <= double(TailleDecodeeMax);
        }
        position += 8 + taille + (taille & 1);
    }
    return false;
}

Mix_Chunk *Decoder(const QByteArray &octets)
{
    if (!WavAcceptable(octets))
        return nullptr;
    SDL_RWops *flux = SDL_RWFromConstMem(octets.constData(), int(octets.size()));
    return flux ? Mix_LoadWAV_RW(flux, 1) : nullptr;
}

} // namespace

LecteurSdl::LecteurSdl()
{
    // SDL would turn SIGINT and SIGTERM into events nobody reads; the program
    // keeps the default handling, so a logout or a kill ends it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
    // Never more than the cap, whatever size the file claimed.
    const QByteArray octets = fichier.read(TailleSonMax + 1);
    if (octets.size() > TailleSonMax)
        return nullptr;
    Mix_Chunk *son = Decoder(octets);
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
