#include "sons.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <utility>

#include "bibliothequeson.h"
#include "premiereimage.h"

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
bool WavAcceptable(const BibliothequeSon &sdl, const QByteArray &octets)
{
    if (octets.size() < 12 || !octets.startsWith("RIFF") || octets.mid(8, 4) != "WAVE")
        return false;
    int frequenceSortie = 0, canauxSortie = 0;
    Uint16 formatSortie = 0;
    if (!sdl.QuerySpec(&frequenceSortie, &formatSortie, &canauxSortie))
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

Mix_Chunk *Decoder(const BibliothequeSon &sdl, const QByteArray &octets)
{
    if (!WavAcceptable(sdl, octets))
        return nullptr;
    SDL_RWops *flux = sdl.RWFromConstMem(octets.constData(), int(octets.size()));
    return flux ? sdl.LoadWAV_RW(flux, 1) : nullptr;
}

// How long the device stays open after the last cue has ended.
constexpr int SilenceAvantFermeture = 3000;
// How long after a failed opening the next cue tries again.
constexpr qint64 NouvelEssaiApresEchec = 10000;

} // namespace

int DureeSonMs(quint32 octets, qint64 octetsParSeconde)
{
    // In 64 bits: a cue of more than about 24 s would wrap in 32.
    const qint64 ms = qint64(octets) * 1000 / qMax<qint64>(1, octetsParSeconde);
    return int(qMin<qint64>(ms, std::numeric_limits<int>::max() - SilenceAvantFermeture));
}

LecteurSdl::LecteurSdl()
{
    fermeture_.setSingleShot(true);
    QObject::connect(&fermeture_, &QTimer::timeout, &contexte_, [this] {
        if (etat_ != Etat::Ouvert)
            return;
        if (sdl_->Playing(0))
            fermeture_.start(SilenceAvantFermeture);
        else
            fermer();
    });
    ouvrir();
}

LecteurSdl::~LecteurSdl()
{
    enAttente_.clear();
    // An opening under way ends first.
    if (fil_.joinable())
        Ouvert();
    fermer();
}

void LecteurSdl::ouvrir()
{
    etat_ = Etat::Ouverture;
    // Started once the window is on the screen: the loader's lock and the
    // sound server's threads would otherwise hold up its first picture.
    ApresPremiereImage(&contexte_, [this] {
        if (etat_ == Etat::Ouverture && !fil_.joinable())
            demarrer();
    });
}

void LecteurSdl::demarrer()
{
    // Loading the libraries and opening the device may take a while (a sound
    // server to reach, devices to probe); the GUI thread goes on meanwhile.
    fil_ = std::thread([this] {
        bool reussi = false;
        if (const BibliothequeSon *sdl = ChargerBibliothequeSon()) {
            // SDL would turn SIGINT and SIGTERM into events nobody reads; the
            // program keeps the default handling, so a logout or a kill ends it.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            // SDL calls run in a thread of SDL's own, which SDL cleans up after.
            const auto ouverture = [](void *donnees) -> int {
                const auto *sdl = static_cast<const BibliothequeSon *>(donnees);
                if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
                    return 0;
                if (sdl->OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
                    sdl->QuitSubSystem(SDL_INIT_AUDIO);
                    return 0;
                }
                return 1;
            };
            int resultat = 0;
            if (SDL_Thread *fil = sdl->CreateThread(ouverture, "ouverture-son", const_cast<BibliothequeSon *>(sdl)))
                sdl->WaitThread(fil, &resultat);
            reussi = resultat == 1;
            sdl_ = sdl;
        }
        reussi_ = reussi;
        QMetaObject::invokeMethod(&contexte_, [this] { ouvertureTerminee(); }, Qt::QueuedConnection);
    });
}

void LecteurSdl::ouvertureTerminee()
{
    if (etat_ != Etat::Ouverture)
        return;
    if (!fil_.joinable())
        demarrer();
    fil_.join();
    if (!reussi_) {
        // No device: silent; a cue a while later tries again.
        etat_ = Etat::Ferme;
        enAttente_.clear();
        echec_.start();
        return;
    }
    etat_ = Etat::Ouvert;
    sdl_->AllocateChannels(1);
    QFile defaut(QStringLiteral(":/sons/Defaut.wav"));
    if (defaut.open(QIODevice::ReadOnly))
        defaut_ = Decoder(*sdl_, defaut.readAll());
    if (!enAttente_.isEmpty())
        jouerMaintenant(std::exchange(enAttente_, QString()));
}

bool LecteurSdl::Ouvert()
{
    if (etat_ == Etat::Ouverture)
        ouvertureTerminee();
    return etat_ == Etat::Ouvert;
}

void LecteurSdl::fermer()
{
    if (etat_ != Etat::Ouvert)
        return;
    sdl_->HaltChannel(-1);
    for (Mix_Chunk *son : std::as_const(sons_))
        sdl_->FreeChunk(son);
    sons_.clear();
    if (defaut_)
        sdl_->FreeChunk(defaut_);
    defaut_ = nullptr;
    sdl_->CloseAudio();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    etat_ = Etat::Ferme;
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
    Mix_Chunk *son = Decoder(*sdl_, octets);
    if (son)
        sons_.insert(chemin, son);
    return son;
}

void LecteurSdl::Jouer(const QString &chemin)
{
    switch (etat_) {
    case Etat::Ouvert:
        jouerMaintenant(chemin);
        break;
    case Etat::Ouverture:
        enAttente_ = chemin;
        break;
    case Etat::Ferme:
        if (echec_.isValid() && echec_.elapsed() < NouvelEssaiApresEchec)
            break;
        enAttente_ = chemin;
        ouvrir();
        break;
    }
}

void LecteurSdl::jouerMaintenant(const QString &chemin)
{
    Mix_Chunk *son = charger(chemin);
    if (!son)
        son = defaut_;
    if (!son)
        return;
    sdl_->PlayChannelTimed(0, son, 0, -1);
    // Closes the device once the cue has ended and silence has lasted.
    int frequence = 44100, canaux = 2;
    Uint16 format = AUDIO_S16SYS;
    sdl_->QuerySpec(&frequence, &format, &canaux);
    const qint64 octetsParSeconde = qint64(frequence) * canaux * (SDL_AUDIO_BITSIZE(format) / 8);
    fermeture_.start(DureeSonMs(son->alen, octetsParSeconde) + SilenceAvantFermeture);
}

} // namespace chromacode
