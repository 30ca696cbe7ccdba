#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "bruitages.h"
#include "presenceson.h"

namespace chromacode {

struct BibliothequeSon;

// Plays the game's cues, each read from its file of the media folder:
// asynchronously, each new cue cutting off the one still playing; a file that
// cannot be played gives the default sound instead.
class LecteurSons
{
public:
    virtual ~LecteurSons() = default;
    virtual void Jouer(Bruitage bruitage) = 0;
    // The folder the cues' files are read from, ending with a slash.
    void Medias(const QString &dossier) { medias_ = dossier; }
    QString Fichier(Bruitage bruitage) const { return medias_ + FichierBruitage(bruitage); }

private:
    QString medias_;
};

// How long a cue of so many bytes plays, in milliseconds.
int DureeSonMs(quint32 octets, qint64 octetsParSeconde);

// Memory of whole pages of its own, outside the heap, given back to the
// system as soon as it is freed: the cues live as long as the open device,
// and a heap would keep what they leave behind.
template <typename T>
struct AllocateurPages
{
    using value_type = T;
    AllocateurPages() = default;
    template <typename U>
    AllocateurPages(const AllocateurPages<U> &) noexcept {}
    T *allocate(std::size_t n);
    void deallocate(T *p, std::size_t n) noexcept;
    template <typename U>
    bool operator==(const AllocateurPages<U> &) const noexcept { return true; }
};

// Samples in the device's format (FormatLecteur, wav.h).
using Echantillons = std::vector<unsigned char, AllocateurPages<unsigned char>>;

struct Peripherique;
struct LienLecteur;

struct ReglagesLecteur
{
    // How long after its request a cue may still start. A cue the device
    // could not start by then (a server frozen, slow or reconnecting) is
    // dropped, never played late; so is the rest of one that a stalled
    // device had begun.
    std::chrono::milliseconds ageMax{150};
    // Finds what can be reached before any opening; tests hand in their own.
    std::function<PresenceSon()> sonder = &SonderPresence;
    // Starts a background step; throws std::system_error when no thread can be
    // made. Tests hand in one that fails.
    std::function<std::thread(std::function<void()>)> lancerFil = [](std::function<void()> travail) {
        return std::thread(std::move(travail));
    };
};

// What became of the cues handed to the device, counted by its callback.
struct CompteSons
{
    std::atomic<int> commences = 0; // started
    std::atomic<int> perimes = 0;   // dropped, too old when the device could take them
    std::atomic<qint64> agePerime = 0; // how old the last one dropped was, in nanoseconds
};

// The sound player over SDL2, mixing its cues itself. The audio device opens
// and closes in the background, so the GUI thread never waits on the sound
// server; it closes once the program has been silent for a while, so an idle
// game wakes nothing. A cut cue fades out over a few milliseconds while the
// new one starts. Every cue has an age: one that cannot start soon after its
// request is dropped. Each cue with the device closed looks, without waiting,
// for a server or device to play on (PulseAudio, PipeWire, ALSA, tried in that
// order, the one that worked last first): with none, the game stays silent,
// loads no sound library and starts no thread; one that appears later plays
// the next cue. With no thread to open the device on, the game stays silent
// and goes on.
class LecteurSdl : public LecteurSons
{
public:
    explicit LecteurSdl(ReglagesLecteur reglages = {});
    ~LecteurSdl() override;

    void Jouer(Bruitage bruitage) override;
    // Plays any sound file, as a cue: for tests and benchmarks.
    void JouerFichier(const QString &chemin);
    // Whether the device is open now; never waits.
    bool Ouvert() const;
    // The samples of the last cue handed to the device, for tests.
    std::shared_ptr<const Echantillons> Dernier() const { return dernier_; }
    // The cues started and dropped so far, for tests.
    const CompteSons &Compte() const { return *compte_; }
    // SDL's driver of the open device, empty while none is open.
    QByteArray Pilote() const { return etat_ == Etat::Ouvert ? pilote_ : QByteArray(); }

private:
    enum class Etat { Ferme, Ouverture, Ouvert };

    // Opens the device in the background, the cue `chemin` (if any) to be
    // played first; nothing when no server or device can be reached.
    void Ouvrir(const QString &chemin = {}, qint64 instant = 0);
    void OuvertureTerminee(const std::shared_ptr<Peripherique> &peripherique, const QByteArray &pilote);
    // False when no thread could be made for it: the device then stays open.
    bool Fermer();
    // Whether the sound server has dropped the open device.
    bool Perdu() const;
    // Hands the cue to the device; `instant` is when it was asked for, in
    // nanoseconds of the steady clock.
    void JouerMaintenant(const QString &chemin, qint64 instant);
    std::shared_ptr<const Echantillons> Charger(const QString &chemin);
    // Runs `travail` on a new thread once the previous one has ended, so SDL
    // is only ever called from one thread at a time; false, with nothing
    // started, when no thread can be made.
    bool Enchainer(std::function<void()> travail);
    // Says on the chromacode.son log what was dropped since the last time.
    void SignalerPerimes();

    ReglagesLecteur reglages_;
    Etat etat_ = Etat::Ferme;
    const BibliothequeSon *sdl_ = nullptr; // once loaded
    std::shared_ptr<Peripherique> peripherique_;
    std::shared_ptr<const Echantillons> dernier_;
    std::shared_ptr<LienLecteur> lien_;
    std::shared_ptr<CompteSons> compte_ = std::make_shared<CompteSons>();
    std::thread fil_;           // the last background step
    std::future<void> finFil_;  // ready once it has ended
    QString enAttente_;         // the cue asked for before SDL was loaded
    qint64 enAttenteA_ = 0;     // and when it was asked for (the window's showing, if later)
    QByteArray pilote_;         // SDL's driver that opened the device last
    QObject contexte_;          // receives the end of an opening on the GUI thread
    QTimer fermeture_;
    int perimesSignales_ = 0;
};

} // namespace chromacode
