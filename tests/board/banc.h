#pragma once

// A board window on a private program folder, with a fixed clock and a
// sound player that records the cues it is asked to play.

#include "erreur.h"
#include "plateau.h"
#include "etiquette.h"
#include "sons.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace chromacode {

class SonsEnregistres : public LecteurSons
{
public:
    SonsEnregistres() { horloge.start(); }
    void Jouer(const QString &chemin) override
    {
        noms << QFileInfo(chemin).fileName();
        instants << horloge.elapsed();
        chemins << chemin;
    }
    void vider()
    {
        noms.clear();
        instants.clear();
        chemins.clear();
    }

    QStringList noms;
    QStringList chemins;
    QList<qint64> instants;
    QElapsedTimer horloge;
};

struct Banc
{
    explicit Banc(std::uint32_t heure = 0, bool avecImage = true, bool marqueur = false, int facteur = 0)
    {
        QDir(dossier.path()).mkdir(QStringLiteral("Medias"));
        if (avecImage)
            copierImage();
        if (marqueur)
            poserMarqueur();
        // Error boxes are recorded, never shown: a modal box would stall the test.
        precedent_ = DefinirRapporteurErreurs([this](const QString &, const QString &texte) { erreurs << texte; });
        Environnement environnement;
        environnement.horloge = [this] { return heure_; };
        environnement.sons = &sons;
        environnement.repertoireProgramme = dossier.path();
        environnement.facteur = facteur;
        heure_ = heure;
        fenetre = std::make_unique<TForm1>(environnement);
    }

    QString medias() const { return dossier.path() + QStringLiteral("/Medias/"); }
    void copierImage() const
    {
        QFile::copy(QStringLiteral(CHROMACODE_MEDIAS_DIR "/PlateauHaut.bmp"), medias() + "PlateauHaut.bmp");
    }
    void poserMarqueur() const
    {
        QFile marqueur(dossier.path() + QStringLiteral("/Test.txt"));
        marqueur.open(QIODevice::WriteOnly);
    }
    void heure(std::uint32_t ms) { heure_ = ms; }

    ~Banc() { DefinirRapporteurErreurs(std::move(precedent_)); }

    QTemporaryDir dossier;
    SonsEnregistres sons;
    QStringList erreurs;
    std::unique_ptr<TForm1> fenetre;

private:
    std::uint32_t heure_ = 0;
    RapporteurErreurs precedent_;
};

} // namespace chromacode
