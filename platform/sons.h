#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <thread>

struct Mix_Chunk;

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

// The sound player over SDL2_mixer, on one channel. The audio device opens
// in the background, so start-up never waits for it, and closes again once
// the program has been silent for a while, so an idle game wakes nothing.
// Each file is decoded once per opening; with no audio device the game stays
// silent and goes on normally.
class LecteurSdl : public LecteurSons
{
public:
    LecteurSdl();
    ~LecteurSdl() override;

    void Jouer(const QString &chemin) override;
    // Whether the device is open, once an opening under way has ended.
    bool Ouvert();

private:
    enum class Etat { Ferme, Ouverture, Ouvert };

    void ouvrir();
    void demarrer();
    void ouvertureTerminee();
    void fermer();
    void jouerMaintenant(const QString &chemin);
    Mix_Chunk *charger(const QString &chemin);

    Etat etat_ = Etat::Ferme;
    std::thread fil_;
    const BibliothequeSon *sdl_ = nullptr;   // set by the opening thread
    std::atomic<bool> reussi_ = false;
    QString enAttente_;          // the cue asked for while the device opens
    QHash<QString, Mix_Chunk *> sons_;
    Mix_Chunk *defaut_ = nullptr;
    QObject contexte_;           // receives the end of the opening on the GUI thread
    QTimer fermeture_;
    QElapsedTimer echec_;        // since the last failed opening
};

} // namespace chromacode
