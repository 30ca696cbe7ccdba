#pragma once

#include <QHash>
#include <QString>

#include <memory>

struct Mix_Chunk;

namespace chromacode {

// Plays sound files: asynchronously, each new cue cutting off the one still
// playing; a file that cannot be played gives the default sound instead.
class LecteurSons
{
public:
    virtual ~LecteurSons() = default;
    virtual void Jouer(const QString &chemin) = 0;
};

// The sound player over SDL2_mixer, on one channel. Each file is decoded
// once; with no audio device the game stays silent and goes on normally.
class LecteurSdl : public LecteurSons
{
public:
    LecteurSdl();
    ~LecteurSdl() override;

    void Jouer(const QString &chemin) override;
    bool Ouvert() const { return ouvert_; }

private:
    Mix_Chunk *charger(const QString &chemin);

    bool ouvert_ = false;
    QHash<QString, Mix_Chunk *> sons_;
    Mix_Chunk *defaut_ = nullptr;
};

} // namespace chromacode
