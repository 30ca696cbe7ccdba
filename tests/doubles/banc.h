#pragma once

// A board window on a private program folder, with a fixed clock, a timer
// on a virtual clock and a sound player that records the cues it is asked
// to play and when; the round set up through the window's own controls.

#include "erreur.h"
#include "geometrie.h"
#include "essai.h"
#include "plateau.h"
#include "etiquette.h"
#include "groupe.h"
#include "partieessai.h"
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

    // Composes a try with real presses: palette, then the hole; Trou leaves the hole as it is.
    void Composer(const std::array<int, 4> &couleurs)
    {
        for (int c = 0; c < 4; ++c) {
            if (couleurs[std::size_t(c)] == Trou)
                continue;
            Couleur(couleurs[std::size_t(c)]);
            const geometrie::Point p = geometrie::PositionPion(c, fenetre->PartieJouee().RangeeCourante());
            QTest::mouseClick(fenetre->ImagePlateauBas, Qt::LeftButton, {}, QPoint(p.x + 12, p.y + 12));
        }
    }
    // Picks colour i on the palette.
    void Couleur(int i) { QTest::mouseClick(fenetre->ImagePions, Qt::LeftButton, {}, QPoint(15, 28 * i + 14)); }
    // Submits rows as they are until row r is the current one, or the game ends.
    void AllerARangee(int r)
    {
        while (fenetre->PartieJouee().RangeeCourante() < r && !fenetre->PartieJouee().PartieFinie())
            Valider();
    }
    // Submits rows as they are until the game ends.
    void Finir()
    {
        while (!fenetre->PartieJouee().PartieFinie())
            Valider();
    }
    // A new game whose hidden code is `code`, at the lowest level that draws
    // it: the clock is set to a time that draws it, then set back.
    void Code(const std::string &code)
    {
        const int niveau = NiveauDuCode(code);
        if (fenetre->Niveau->ItemIndex() != niveau)
            QTest::mouseClick(fenetre->Niveau->Element(niveau), Qt::LeftButton);
        const std::uint32_t heure = heure_;
        heure_ = HeureDuCode(code, niveau);
        fenetre->NouvellePartieClick();
        heure_ = heure;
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
