// Checking a try: the timed answer, the next row, winning, losing, and what
// may happen while a check waits.
#include "banc.h"
#include "erreur.h"
#include "groupe.h"
#include "outils.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <sys/stat.h>

using namespace chromacode;
namespace g = chromacode::geometrie;

namespace {

const std::uint32_t Matin = MillisecondesDuJour(3, 25, 45, 678);

struct BancVerification : Banc
{
    explicit BancVerification(std::uint32_t heure = Matin, bool marqueur = false)
        : Banc(heure, true, marqueur)
    {
    }

    void Valider()
    {
        sons.Vider();
        Banc::Valider();
    }
};

} // namespace

class TestVerification : public QObject
{
    Q_OBJECT

private slots:
    void fichesUneParUne()
    {
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        banc.Code("1123");
        banc.sons.Vider();
        banc.Composer({1, 2, 1, 1});
        QList<bool> boutonsPendant;
        // Watch the buttons while the check waits.
        std::function<void()> sonde = [&] {
            boutonsPendant << (f.BoutonOK->isEnabled() || f.BoutonEffacer->isEnabled());
            banc.temps.Apres(50, sonde);
        };
        banc.temps.Apres(50, sonde);
        banc.sons.Vider();
        const qint64 debut = banc.temps.Maintenant();
        const QImage avant = f.ImagePlateauBas->Picture().Image();
        banc.Valider();
        const qint64 duree = banc.temps.Maintenant() - debut;

        QCOMPARE(QString::fromStdString(f.PartieJouee().Reponse()), QStringLiteral("1120"));
        QCOMPARE(banc.sons.noms, (QStringList{"Cloche.wav", "Tounc1.wav", "Tounc1.wav", "Tounc2.wav"}));
        // Bell, 1200 ms, then white (200 ms), white (100 ms), black (100 ms).
        const QList<qint64> &t = banc.sons.instants;
        QVERIFY2(t[1] - t[0] >= 1199, qPrintable(QString::number(t[1] - t[0])));
        QVERIFY(t[2] - t[1] >= 199);
        QVERIFY(t[3] - t[2] >= 99);
        QVERIFY(duree >= 1599);
        QVERIFY(!boutonsPendant.isEmpty() && !boutonsPendant.contains(true));

        // Key pegs in slots 1 to 3 of row 0, slot 4 empty; nothing else changed.
        TBitmap attendu(g::PlateauBas.w, g::PlateauBas.h, f.Facteur());
        attendu.Draw(0, 0, TBitmap(avant));
        const TBitmap *fiches[] = {&f.FicheBlanche, &f.FicheBlanche, &f.FicheNoire};
        for (int k = 1; k <= 3; ++k) {
            const g::Point p = g::PositionFiche(k, 0);
            attendu.Draw(p.x, p.y, *fiches[k - 1]);
        }
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), attendu.Image());
        QCOMPARE(f.PartieJouee().RangeeCourante(), 1);
        QCOMPARE(f.Compteur->text(), QStringLiteral("02"));
        QCOMPARE(f.PartieJouee().Essai(1), (std::array<std::int32_t, 4>{Trou, Trou, Trou, Trou}));
        QVERIFY(f.BoutonOK->isEnabled() && f.BoutonEffacer->isEnabled());
        QCOMPARE(f.PartieJouee().Combinaison(), std::string("1123"));
    }

    void longueursDesPauses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("essai");
        QTest::addColumn<QList<int>>("pauses");
        QTest::addColumn<QStringList>("sons");
        QTest::newRow("answer 2110 at 03:25:45.678") << "1123" << "1211" << QList<int>{1200, 200, 100, 100}
                                                     << QStringList{"Cloche.wav", "Tounc1.wav", "Tounc1.wav", "Tounc2.wav"};
        QTest::newRow("nothing: straight to the next row") << "0123" << "6666" << QList<int>{1200}
                                                           << QStringList{"Cloche.wav"};
        QTest::newRow("a win") << "0123" << "0123" << QList<int>{1200, 200, 100, 100, 200, 500, 250}
                               << QStringList{"Cloche.wav", "Tounc2.wav", "Tounc2.wav", "Tounc2.wav",
                                              "Tounc2.wav", "Zoom.wav", "Bravo.wav"};
    }

    void longueursDesPauses()
    {
        QFETCH(QString, code);
        QFETCH(QString, essai);
        QFETCH(QList<int>, pauses);
        QFETCH(QStringList, sons);
        QList<int> demandees;
        Banc banc(Matin);
        // A second window on the same folder reports its pauses.
        Environnement e;
        TempsVirtuel temps;
        SonsEnregistres enregistres(&temps);
        // The code drawn at its own time, the check at 03:25:45.678.
        const std::string combinaison = code.toStdString();
        const int niveau = NiveauDuCode(combinaison);
        std::uint32_t heure = HeureDuCode(combinaison, niveau);
        e.horloge = [&heure] { return heure; };
        e.sons = &enregistres;
        e.minuterie = &temps;
        e.repertoireProgramme = banc.dossier.path();
        e.facteur = 1;
        e.surPause = [&](int d) { demandees << d; };
        TForm1 f(e);
        if (niveau != Novice)
            QTest::mouseClick(f.Niveau->Element(niveau), Qt::LeftButton);
        QCOMPARE(f.PartieJouee().Combinaison(), combinaison);
        heure = Matin;
        for (int c = 0; c < 4; ++c) {
            if (essai[c].digitValue() == Trou)
                continue;
            QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 28 * essai[c].digitValue() + 14));
            const g::Point p = g::PositionPion(c, 0);
            QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(p.x + 12, p.y + 12));
        }
        enregistres.Vider();
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        temps.Derouler();
        QCOMPARE(demandees, pauses);
        QCOMPARE(f.PartieJouee().Reponse().size(), size_t(4));
        QCOMPARE(enregistres.noms, sons);
    }

    void partieGagneeAuDernierEssai()
    {
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        banc.Code("5230");
        banc.AllerARangee(9);
        banc.Composer({5, 2, 3, 0});
        const QString compteur = f.Compteur->text();
        banc.Valider();
        QVERIFY(f.PartieJouee().PartieFinie());
        QCOMPARE(banc.sons.noms.mid(banc.sons.noms.size() - 2), (QStringList{"Zoom.wav", "Bravo.wav"}));
        const auto &t = banc.sons.instants;
        QVERIFY(t[t.size() - 1] - t[t.size() - 2] >= 249);
        QVERIFY(!f.BoutonOK->isEnabled() && !f.BoutonEffacer->isEnabled());
        QCOMPARE(f.Compteur->text(), compteur);
        // The code is revealed: the picture file with the four pegs and no cover.
        TBitmap revele(g::PlateauHaut.w, g::PlateauHaut.h, f.Facteur());
        revele.LoadFromFile(banc.Medias() + "PlateauHaut.bmp");
        for (int k = 1; k <= 4; ++k) {
            const g::Point p = g::PositionCode(k);
            revele.Draw(p.x, p.y, f.Pions[f.PartieJouee().Combinaison()[k - 1] - '0']);
        }
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), revele.Image());
        // From now on every press on the board is refused.
        banc.sons.Vider();
        const QImage bas = f.ImagePlateauBas->Picture().Image();
        QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(110, 30));
        QTest::mouseClick(f.ImagePlateauBas, Qt::RightButton, {}, QPoint(110, 30));
        QCOMPARE(banc.sons.noms, (QStringList{"TuutTuut.wav", "TuutTuut.wav"}));
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), bas);
    }

    void partiePerdueApresDixEssais()
    {
        BancVerification banc(0);
        TForm1 &f = *banc.fenetre;
        banc.Code("0123");
        for (int essai = 1; essai <= 10; ++essai) {
            QCOMPARE(f.Compteur->text(), QStringLiteral("%1").arg(essai, 2, 10, QLatin1Char('0')));
            banc.Composer({4, 4, 4, 4});
            banc.Valider();
        }
        QVERIFY(f.PartieJouee().PartieFinie());
        QCOMPARE(f.PartieJouee().RangeeCourante(), 9);
        QCOMPARE(f.Compteur->text(), QStringLiteral("10"));
        QCOMPARE(banc.sons.noms, (QStringList{"Cloche.wav", "Erreur.wav", "Zoom.wav"}));
        const auto &t = banc.sons.instants;
        QVERIFY(t[2] - t[1] >= 1199);
        QVERIFY(!f.BoutonOK->isEnabled() && !f.BoutonEffacer->isEnabled());
        banc.sons.Vider();
        QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(110, 30));
        QCOMPARE(banc.sons.noms, QStringList{"TuutTuut.wav"});
    }

    void nouvellePartiePendantUneVerification_data()
    {
        QTest::addColumn<int>("apres");
        QTest::addColumn<bool>("parNiveau");
        QTest::newRow("Ctrl+N in the first pause") << 600 << false;
        QTest::newRow("Ctrl+N between key pegs") << 1300 << false;
        QTest::newRow("level change in the win pauses") << 1950 << true;
    }

    void nouvellePartiePendantUneVerification()
    {
        QFETCH(int, apres);
        QFETCH(bool, parNiveau);
        BancVerification banc(Matin);
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(f.windowHandle()));
        banc.Code("0123");
        banc.Composer({0, 1, 2, 3});
        std::string nouveauCode;
        QImage basNouveau, hautNouveau;
        banc.temps.Apres(apres, [&] {
            banc.Heure(0);
            if (parNiveau)
                QTest::mouseClick(f.Niveau->Element(1), Qt::LeftButton);
            else
                QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
            nouveauCode = f.PartieJouee().Combinaison();
            basNouveau = f.ImagePlateauBas->Picture().Image();
            hautNouveau = f.ImagePlateauHaut->Picture().Image();
            banc.sons.Vider();
        });
        banc.Valider();
        QVERIFY(!nouveauCode.empty());
        // Nothing of the old check reached the new game.
        QVERIFY(banc.sons.noms.isEmpty());
        QCOMPARE(f.PartieJouee().Combinaison(), nouveauCode);
        QCOMPARE(f.PartieJouee().RangeeCourante(), 0);
        QVERIFY(!f.PartieJouee().PartieFinie());
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), basNouveau);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), hautNouveau);
        QVERIFY(f.BoutonOK->isEnabled() && f.BoutonEffacer->isEnabled());
        QCOMPARE(f.Compteur->text(), QStringLiteral("01"));
        QVERIFY(!f.VerificationEnCours());
    }

    void pressionsRefuseesPendantUneVerification()
    {
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        banc.Code("0123");
        banc.Composer({4, 4, 4, 4});
        QStringList pendant;
        std::array<std::int32_t, 4> rangee{};
        banc.temps.Apres(400, [&] {
            banc.sons.Vider();
            QTest::mouseClick(f.ImagePlateauBas, Qt::RightButton, {}, QPoint(110, 390));
            QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(150, 390));
            QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 60));
            pendant = banc.sons.noms;
            rangee = f.PartieJouee().Essai(0);
        });
        const QImage avant = f.ImagePlateauBas->Picture().Image();
        banc.Valider();
        QCOMPARE(pendant, (QStringList{"TuutTuut.wav", "TuutTuut.wav", "Pong.wav"}));
        QCOMPARE(rangee, (std::array<std::int32_t, 4>{4, 4, 4, 4}));
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), avant);
        QCOMPARE(f.PartieJouee().CouleurChoisie(), 2);
    }

    void fermetureAttendLaFinDeLaVerification()
    {
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(f.windowHandle()));
        banc.Code("0123");
        banc.Composer({0, 1, 2, 3});
        bool visiblePendant = false;
        banc.temps.Apres(300, [&] {
            f.close();
            visiblePendant = f.isVisible();
        });
        banc.Valider();
        QVERIFY(visiblePendant);
        // The whole check ran: all four key pegs, the win and the reveal.
        QCOMPARE(banc.sons.noms.last(), QStringLiteral("Bravo.wav"));
        QCOMPARE(banc.sons.noms.count("Tounc2.wav"), 4);
        QTRY_VERIFY(!f.isVisible());
    }

    // The window goes while a check waits: the check ends with it, and no
    // tick is left to call into the window.
    void fenetreDetruitePendantUneVerification()
    {
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        banc.Code("0123");
        banc.Composer({0, 1, 2, 3});
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Avancer(1300);
        QVERIFY(f.VerificationEnCours());
        QVERIFY(banc.temps.Arme());
        banc.fenetre.reset();
        QVERIFY(!banc.temps.Arme());
    }

    void revelationSansImage()
    {
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        banc.Code("0123");
        banc.Composer({0, 1, 2, 3});
        const QImage haut = f.ImagePlateauHaut->Picture().Image();
        QFile::remove(banc.Medias() + "PlateauHaut.bmp");
        banc.Valider();
        QCOMPARE(banc.erreurs, QStringList{"Impossible d'ouvrir le fichier " + banc.Medias() + "PlateauHaut.bmp."});
        QVERIFY(f.PartieJouee().PartieFinie());
        QVERIFY(!f.BoutonOK->isEnabled() && !f.BoutonEffacer->isEnabled());
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), haut);
        QVERIFY(!f.VerificationEnCours());
        // A new game fails the same way until the file is back, then recovers.
        f.NouvellePartie->trigger();
        QCOMPARE(banc.erreurs.size(), 2);
        QVERIFY(!f.BoutonOK->isEnabled());
        banc.CopierImage();
        f.NouvellePartie->trigger();
        QCOMPARE(banc.erreurs.size(), 2);
        QVERIFY(f.BoutonOK->isEnabled() && !f.PartieJouee().PartieFinie());
    }


    // A new game whose upper board cannot be read leaves the game in progress
    // whole: after the box, the same code, tries, counter and boards, and the
    // next Enter (or the check under way) answers the current row against
    // that code, on that row.
    void nouvellePartieRatee_data()
    {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<bool>("pendantVerification");
        QTest::addColumn<QString>("message");
        const QString ouverture = QStringLiteral("Impossible d'ouvrir le fichier %1PlateauHaut.bmp.");
        QTest::newRow("moved") << "moved" << false << ouverture;
        QTest::newRow("fifo") << "fifo" << false << ouverture;
        QTest::newRow("truncated") << "truncated" << false << "Image bitmap incorrecte.";
        QTest::newRow("moved during a check") << "moved" << true << ouverture;
    }

    void nouvellePartieRatee()
    {
        QFETCH(QString, panne);
        QFETCH(bool, pendantVerification);
        QFETCH(QString, message);
        BancVerification banc;
        TForm1 &f = *banc.fenetre;
        banc.Code("0123");
        for (const std::array<int, 4> &essai : {std::array{0, 1, 2, 4}, std::array{5, 1, 2, 3}}) {
            banc.Composer(essai);
            banc.Valider();
        }
        banc.Composer({3, 2, 1, 0});
        QCOMPARE(f.Compteur->text(), QStringLiteral("03"));
        const auto lignes = [&f] {
            std::vector<Trous> essais;
            for (int r = 0; r < NombreRangees; ++r)
                essais.push_back(f.PartieJouee().Essai(r));
            return essais;
        };
        const auto essais = lignes();
        const QImage haut = f.ImagePlateauHaut->Picture().Image();
        const QImage bas = f.ImagePlateauBas->Picture().Image();

        const QString image = banc.Medias() + "PlateauHaut.bmp";
        if (panne == "moved") {
            QVERIFY(QFile::rename(image, banc.Medias() + "PlateauHaut.bmp.bak"));
        } else if (panne == "fifo") {
            QVERIFY(QFile::remove(image));
            QCOMPARE(::mkfifo(QFile::encodeName(image).constData(), 0600), 0);
        } else {
            QFile fichier(image);
            QVERIFY(fichier.resize(fichier.size() / 2));
        }
        if (pendantVerification) {
            QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
            banc.temps.Avancer(1300);
            QVERIFY(f.VerificationEnCours());
        }
        banc.sons.Vider();
        f.NouvellePartie->trigger();

        QCOMPARE(banc.erreurs, QStringList{QString(message).replace("%1", banc.Medias())});
        QCOMPARE(banc.sons.noms.value(0), QStringLiteral("Zoom.wav"));
        QCOMPARE(f.VerificationEnCours(), pendantVerification);
        QCOMPARE(f.PartieJouee().Combinaison(), std::string("0123"));
        QCOMPARE(f.PartieJouee().RangeeCourante(), 2);
        QVERIFY(lignes() == essais);
        QCOMPARE(f.Compteur->text(), QStringLiteral("03"));
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), haut);
        if (!pendantVerification) {
            QCOMPARE(f.ImagePlateauBas->Picture().Image(), bas);
            QVERIFY(f.BoutonOK->isEnabled() && f.BoutonEffacer->isEnabled());
            QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        }
        banc.temps.Derouler();

        // Four white key pegs on row 2, nothing drawn over rows 0 and 1.
        QCOMPARE(Blanches(f.PartieJouee().Reponse()), 4);
        QCOMPARE(f.PartieJouee().RangeeCourante(), 3);
        QCOMPARE(f.Compteur->text(), QStringLiteral("04"));
        QVERIFY(!f.PartieJouee().PartieFinie() && f.BoutonOK->isEnabled());
        QCOMPARE(banc.erreurs.size(), 1);
        const int haut1 = g::RectangleRangee(1).y, bas0 = g::RectangleRangee(0).y + g::RectangleRangee(0).h;
        const QRect rangees01(0, haut1 * f.Facteur(), g::PlateauBas.w * f.Facteur(), (bas0 - haut1) * f.Facteur());
        QCOMPARE(f.ImagePlateauBas->Picture().Image().copy(rangees01), bas.copy(rangees01));
    }

};

CHROMACODE_ESSAI_MAIN(TestVerification)
#include "tst_verification.moc"
