#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace chromacode {

struct BibliothequeSon;

// Plays sound files: asynchronously, each new cue cutting off the one still
// playing; a file that cannot be played gives the default sound instead.
class LecteurSons
{
public:
    virtual ~LecteurSons() = default;
    virtual void Jouer(const QString &chemin) = 0;
};

// How long a cue of so many bytes plays, in milliseconds.
int DureeSonMs(quint32 octets, qint64 octetsParSeconde);

// Samples in the device's format: 44.1 kHz, 16 bits, stereo.
using Echantillons = std::vector<unsigned char>;

struct Peripherique;
struct LienLecteur;

struct ReglagesLecteur
{
    // How long after a failed opening of the device the next one comes.
    std::chrono::milliseconds nouvelEssai{1500};
    // Starts a background step; throws std::system_error when no thread can be
    // made. Tests hand in one that fails.
    std::function<std::thread(std::function<void()>)> lancerFil = [](std::function<void()> travail) {
        return std::thread(std::move(travail));
    };
};

// The sound player over SDL2, mixing its cues itself. The audio device opens
// and closes in the background, so the GUI thread never waits on the sound
// server; it closes once the program has been silent for a while, so an idle
// game wakes nothing. A cut cue fades out over a few milliseconds while the
// new one starts. A device lost to the sound server is opened again at the
// next cue, which it plays. With no audio device, or no thread to open it
// on, the game stays silent and goes on.
class LecteurSdl : public LecteurSons
{
public:
    explicit LecteurSdl(ReglagesLecteur reglages = {});
    ~LecteurSdl() override;

    void Jouer(const QString &chemin) override;
    // Whether the device is open now; never waits.
    bool Ouvert() const;
    // The samples of the last cue handed to the device, for tests.
    std::shared_ptr<const Echantillons> Dernier() const { return dernier_; }

private:
    enum class Etat { Ferme, Ouverture, Ouvert };

    void Ouvrir();
    void OuvertureTerminee(const std::shared_ptr<Peripherique> &peripherique, bool reussi);
    // False when no thread could be made for it: the device then stays open.
    bool Fermer();
    // Whether the sound server has dropped the open device.
    bool Perdu() const;
    void JouerMaintenant(const QString &chemin);
    std::shared_ptr<const Echantillons> Charger(const QString &chemin);
    // Runs `travail` on a new thread once the previous one has ended, so SDL
    // is only ever called from one thread at a time; false, with nothing
    // started, when no thread can be made.
    bool Enchainer(std::function<void()> travail);

    ReglagesLecteur reglages_;
    Etat etat_ = Etat::Ferme;
    const BibliothequeSon *sdl_ = nullptr; // once loaded
    std::shared_ptr<Peripherique> peripherique_;
    std::shared_ptr<const Echantillons> dernier_;
    std::shared_ptr<LienLecteur> lien_;
    std::thread fil_;           // the last background step
    std::future<void> finFil_;  // ready once it has ended
    QString enAttente_;         // the cue asked for before SDL was loaded
    QObject contexte_;          // receives the end of an opening on the GUI thread
    QTimer fermeture_;
    QTimer nouvelEssai_;        // the next opening after a failed one
    QElapsedTimer echec_;       // since the last failed opening
};

} // namespace chromacode
