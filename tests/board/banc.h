#pragma once

// A board window on a private program folder, with a fixed clock, a timer
// on a virtual clock and a sound player that records the cues it is asked
// to play and when.

#include "erreur.h"
#include "essai.h"
#include "plateau.h"
#include "etiquette.h"
#include "sons.h"
#include "tempsvirtuel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace chromacode {

class SonsEnregistres : public LecteurSons
{
public:
    // Times the cues on the given clock; without one, in real milliseconds.
    explicit SonsEnregistres(const TempsVirtuel *temps = nullptr) : temps(temps) { horloge.start(); }
    void Jouer(Bruitage bruitage) override
    {
        const QString chemin = Fichier(bruitage);
        noms << QFileInfo(chemin).fileName();
        instants << (temps ? temps->Maintenant() : horloge.elapsed());
        chemins << chemin;
    }
    void Vider()
    {
        noms.clear();
        instants.clear();
        chemins.clear();
    }

    QStringList noms;
    QStringList chemins;
    QList<qint64> instants;
    QElapsedTimer horloge;
    const TempsVirtuel *temps;
};

struct Banc
{
    // With `tempsReel`, the board waits on Qt's timers instead of the virtual clock.
    explicit Banc(std::uint32_t heure = 0, bool avecImage = true, bool marqueur = false, int facteur = 0,
                  bool tempsReel = false)
    {
        QDir(dossier.path()).mkdir(QStringLiteral("Medias"));
        if (avecImage)
            CopierImage();
        if (marqueur)
            PoserMarqueur();
        ApplicationEssai::Instance().Vider();
        Environnement environnement;
        environnement.horloge = [this] { return heure_; };
        environnement.sons = &sons;
        environnement.repertoireProgramme = dossier.path();
        environnement.facteur = facteur;
        if (!tempsReel) {
            environnement.minuterie = &temps;
            sons.temps = &temps;
        }
        heure_ = heure;
        fenetre = std::make_unique<TForm1>(environnement);
    }

    QString Medias() const { return dossier.path() + QStringLiteral("/Medias/"); }
    void CopierImage() const
    {
        QFile::copy(QStringLiteral(CHROMACODE_MEDIAS_DIR "/PlateauHaut.bmp"), Medias() + "PlateauHaut.bmp");
    }
    void PoserMarqueur() const
    {
        QFile marqueur(dossier.path() + QStringLiteral("/Test.txt"));
        marqueur.open(QIODevice::WriteOnly);
    }
    void Heure(std::uint32_t ms) { heure_ = ms; }
    // Presses "Valider" and lets the check run to its end on the virtual clock.
    void Valider()
    {
        QTest::mouseClick(fenetre->BoutonOK, Qt::LeftButton);
        temps.Derouler();
    }

    QTemporaryDir dossier;
    TempsVirtuel temps;
    SonsEnregistres sons;
    QStringList &erreurs = ApplicationEssai::Instance().erreurs; // texts of the error boxes
    std::unique_ptr<TForm1> fenetre;

private:
    std::uint32_t heure_ = 0;
};

} // namespace chromacode
