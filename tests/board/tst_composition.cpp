// Starting a game and composing a try with the mouse.
#include "banc.h"
#include "art.h"
#include "groupe.h"
#include "outils.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace chromacode;
namespace g = chromacode::geometrie;

namespace {

void Clic(TImage *image, Qt::MouseButton bouton, int x, int y)
{
    QTest::mouseClick(image, bouton, {}, QPoint(x, y));
}

} // namespace

class TestComposition : public QObject
{
    Q_OBJECT

private slots:
    // A left press at (x, y) with the current row set: the column it fills, or -1.
    void testTrou_data()
    {
        QTest::addColumn<int>("rangee");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("colonne");
        QTest::newRow("x 97 refused") << 0 << 97 << 390 << -1;
        QTest::newRow("x 98 hole 0") << 0 << 98 << 390 << 0;
        QTest::newRow("x 130 hole 0") << 0 << 130 << 390 << 0;
        QTest::newRow("x 131 hole 1") << 0 << 131 << 390 << 1;
        QTest::newRow("x 229 hole 3") << 0 << 229 << 390 << 3;
        QTest::newRow("x 230 refused") << 0 << 230 << 390 << -1;
        QTest::newRow("y 368 is row 1") << 0 << 110 << 368 << -1;
        QTest::newRow("y 369 row 0") << 0 << 110 << 369 << 0;
        QTest::newRow("y 408 row 0") << 0 << 110 << 408 << 0;
        QTest::newRow("y 409 no row") << 0 << 110 << 409 << -1;
        QTest::newRow("y 443 no row") << 0 << 110 << 443 << -1;
        QTest::newRow("row 9 from y 0") << 9 << 110 << 0 << 0;
        QTest::newRow("row 9 at y 8") << 9 << 200 << 8 << 3;
        QTest::newRow("row 9 at y 48") << 9 << 200 << 48 << 3;
        QTest::newRow("another row") << 4 << 110 << 390 << -1;
        QTest::newRow("key-peg holes") << 0 << 57 << 390 << -1;
    }

    void testTrou()
    {
        QFETCH(int, rangee);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, colonne);
        Banc banc;
        TForm1 &f = *banc.fenetre;
        banc.AllerARangee(rangee);
        banc.Couleur(2);
        banc.sons.Vider();
        const QImage avant = f.ImagePlateauBas->Picture().Image();
        Clic(f.ImagePlateauBas, Qt::LeftButton, x, y);
        const QImage apres = f.ImagePlateauBas->Picture().Image();
        if (colonne < 0) {
            QCOMPARE(banc.sons.noms, QStringList{"TuutTuut.wav"});
            QCOMPARE(apres, avant);
            QCOMPARE(f.PartieJouee().Essai(rangee), (std::array<std::int32_t, 4>{Trou, Trou, Trou, Trou}));
            return;
        }
        QCOMPARE(banc.sons.noms, QStringList{"Tounc1.wav"});
        QCOMPARE(f.PartieJouee().Pion(colonne, rangee), 2);
        // Only the sprite's square changed, to the sprite over the clean board.
        const g::Point p = g::PositionPion(colonne, rangee);
        const QRect sprite(p.x, p.y, g::TaillePion, g::TaillePion);
        QVERIFY(MemesPixelsHors(apres, avant, sprite));
        QVERIFY(MemesPixels(apres, AvecSprite(f.PlateauBasVierge, f.Pions[2], p), sprite));
    }

    void pionRemplaceEtRetire()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        banc.Couleur(5);
        Clic(f.ImagePlateauBas, Qt::LeftButton, 150, 390);
        banc.Couleur(0);
        Clic(f.ImagePlateauBas, Qt::LeftButton, 150, 390);
        const g::Point p = g::PositionPion(1, 0);
        const QRect sprite(p.x, p.y, g::TaillePion, g::TaillePion);
        QVERIFY(MemesPixels(f.ImagePlateauBas->Picture().Image(), AvecSprite(f.PlateauBasVierge, f.Pions[0], p),
                            sprite));
        QCOMPARE(f.PartieJouee().Pion(1, 0), 0);
        // The same colour again: the board stays, the sound plays, the value is written.
        const QImage avant = f.ImagePlateauBas->Picture().Image();
        banc.sons.Vider();
        Clic(f.ImagePlateauBas, Qt::LeftButton, 140, 380);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), avant);
        QCOMPARE(banc.sons.noms, QStringList{"Tounc1.wav"});
        // A right press takes it out: the cell is the clean board again.
        banc.sons.Vider();
        Clic(f.ImagePlateauBas, Qt::RightButton, 131, 371);
        QCOMPARE(banc.sons.noms, QStringList{"Chouish.wav"});
        QCOMPARE(f.PartieJouee().Pion(1, 0), Trou);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
        // On an empty hole: the sound, nothing else.
        banc.sons.Vider();
        Clic(f.ImagePlateauBas, Qt::RightButton, 131, 371);
        QCOMPARE(banc.sons.noms, QStringList{"Chouish.wav"});
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
    }

    void pressionsRefusees()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        // On the last row, so that the upper board's presses fall where the
        // lower board's figures would put a peg.
        banc.AllerARangee(9);
        banc.sons.Vider();
        const QImage bas = f.ImagePlateauBas->Picture().Image();
        const QImage haut = f.ImagePlateauHaut->Picture().Image();
        Clic(f.ImagePlateauBas, Qt::MiddleButton, 110, 30);
        // The upper board takes no peg, even where the lower board's figures would put one.
        Clic(f.ImagePlateauHaut, Qt::LeftButton, 110, 20);
        Clic(f.ImagePlateauHaut, Qt::RightButton, 110, 20);
        QCOMPARE(banc.sons.noms, QStringList(3, "TuutTuut.wav"));
        // Once the game is over, the lower board takes none either.
        banc.Finir();
        const QImage fin = f.ImagePlateauBas->Picture().Image();
        banc.sons.Vider();
        Clic(f.ImagePlateauBas, Qt::LeftButton, 110, 30);
        Clic(f.ImagePlateauBas, Qt::RightButton, 110, 30);
        QCOMPARE(banc.sons.noms, QStringList(2, "TuutTuut.wav"));
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), fin);
        QCOMPARE(bas, fin);
        QCOMPARE(f.PartieJouee().Essai(9), (std::array<std::int32_t, 4>{Trou, Trou, Trou, Trou}));
    }

    void doubleClicCompteDeuxFois()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        banc.sons.Vider();
        // As the X server delivers it: a click, then the second press as a double-click.
        for (Qt::MouseButton bouton : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mouseClick(f.ImagePlateauBas, bouton, {}, QPoint(110, 390));
            QTest::mouseDClick(f.ImagePlateauBas, bouton, {}, QPoint(110, 390));
        }
        QCOMPARE(banc.sons.noms, (QStringList{"Tounc1.wav", "Tounc1.wav", "Chouish.wav", "Chouish.wav"}));
    }

    void palette_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("couleur");
        QTest::newRow("y 27 colour 0") << int(Qt::LeftButton) << 27 << 0;
        QTest::newRow("y 28 colour 1") << int(Qt::LeftButton) << 28 << 1;
        QTest::newRow("y 167 colour 5") << int(Qt::LeftButton) << 167 << 5;
        QTest::newRow("right button") << int(Qt::RightButton) << 90 << 3;
        QTest::newRow("middle button") << int(Qt::MiddleButton) << 120 << 4;
    }

    void palette()
    {
        QFETCH(int, bouton);
        QFETCH(int, y);
        QFETCH(int, couleur);
        Banc banc;
        TForm1 &f = *banc.fenetre;
        banc.sons.Vider();
        Clic(f.ImagePions, Qt::MouseButton(bouton), 15, y);
        QCOMPARE(f.PartieJouee().CouleurChoisie(), couleur);
        QCOMPARE(banc.sons.noms, couleur ? QStringList{"Pong.wav"} : QStringList{});
        QCOMPARE(f.CarreRouge->pos(), QPoint(282, 354 + 28 * couleur));
        // The selected colour again: silent.
        banc.sons.Vider();
        Clic(f.ImagePions, Qt::MouseButton(bouton), 3, y);
        QVERIFY(banc.sons.noms.isEmpty());
        // A press outside the palette's bands picks nothing.
        f.ImagePionsMouseDown(f.ImagePions, TMouseButton::mbRight, 15, 168);
        f.ImagePionsMouseDown(f.ImagePions, TMouseButton::mbRight, 15, -1);
        QCOMPARE(f.PartieJouee().CouleurChoisie(), couleur);
        QVERIFY(banc.sons.noms.isEmpty());
    }

    void effacerNeToucheQueLaRangee()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        // A peg and its answer on row 2, then a peg on row 4 and key pegs on
        // row 3 drawn straight on the picture; then row 3 composed and cleared.
        banc.AllerARangee(2);
        Clic(f.ImagePlateauBas, Qt::LeftButton, 110, 390 - 40 * 2);
        banc.Valider();
        QCOMPARE(f.PartieJouee().RangeeCourante(), 3);
        const g::Point pion = g::PositionPion(0, 4);
        f.ImagePlateauBas->Draw(pion.x, pion.y, f.Pions[0]);
        for (int k = 1; k <= 4; ++k) {
            const g::Point p = g::PositionFiche(k, 3);
            f.ImagePlateauBas->Draw(p.x, p.y, k % 2 ? f.FicheNoire : f.FicheBlanche);
        }
        const QImage avant = f.ImagePlateauBas->Picture().Image();
        for (int x : {100, 140, 170, 210})
            Clic(f.ImagePlateauBas, Qt::LeftButton, x, 270);
        banc.sons.Vider();
        QTest::mouseClick(f.BoutonEffacer, Qt::LeftButton);
        QCOMPARE(banc.sons.noms, QStringList{"Chouish.wav"});
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), avant);
        QCOMPARE(f.PartieJouee().Essai(3), (std::array<std::int32_t, 4>{Trou, Trou, Trou, Trou}));
        // Once more on the empty row: the sound, nothing visible.
        QTest::mouseClick(f.BoutonEffacer, Qt::LeftButton);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), avant);
    }

    void curseur_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("finie");
        QTest::addColumn<bool>("main");
        QTest::newRow("hole of the row") << 120 << 390 << false << true;
        QTest::newRow("last column edge") << 229 << 369 << false << true;
        QTest::newRow("key-peg holes") << 60 << 390 << false << false;
        QTest::newRow("another row") << 120 << 350 << false << false;
        QTest::newRow("beside the holes") << 240 << 390 << false << false;
        QTest::newRow("game over") << 120 << 390 << true << false;
    }

    void curseur()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, finie);
        QFETCH(bool, main);
        Banc banc;
        TForm1 &f = *banc.fenetre;
        if (finie)
            banc.Finir();
        QTest::mouseMove(f.ImagePlateauBas, QPoint(x, y));
        QMouseEvent mouvement(QEvent::MouseMove, QPointF(x, y), f.ImagePlateauBas->mapToGlobal(QPointF(x, y)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.ImagePlateauBas, &mouvement);
        QCOMPARE(f.ImagePlateauBas->cursor().shape(), main ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QCOMPARE(f.ImagePions->cursor().shape(), Qt::PointingHandCursor);
    }

    void nouvellePartie()
    {
        Banc banc(0, true, false);
        TForm1 &f = *banc.fenetre;
        QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 3 * 28 + 5));
        Clic(f.ImagePlateauBas, Qt::LeftButton, 110, 390);
        banc.Finir();
        QVERIFY(!f.BoutonOK->isEnabled() && !f.BoutonEffacer->isEnabled());
        banc.sons.Vider();
        f.NouvellePartie->trigger();
        QCOMPARE(banc.sons.noms, QStringList{"Zoom.wav"});
        QCOMPARE(QString::fromStdString(f.PartieJouee().Combinaison()), QStringLiteral("0152"));
        QCOMPARE(f.PartieJouee().RangeeCourante(), 0);
        QCOMPARE(f.Compteur->text(), QStringLiteral("01"));
        QVERIFY(f.BoutonOK->isEnabled() && f.BoutonEffacer->isEnabled() && !f.PartieJouee().PartieFinie());
        QCOMPARE(f.PartieJouee().CouleurChoisie(), 3);
        QCOMPARE(f.CarreRouge->pos(), QPoint(282, 354 + 3 * 28));
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
    }

    void changementDeNiveau()
    {
        Banc banc(0);
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(f.windowHandle()));
        Clic(f.ImagePlateauBas, Qt::LeftButton, 110, 390);
        banc.AllerARangee(4);
        banc.sons.Vider();
        // The selected item again starts nothing.
        QTest::mouseClick(f.Niveau->Element(0), Qt::LeftButton);
        QVERIFY(banc.sons.noms.isEmpty());
        QCOMPARE(f.PartieJouee().RangeeCourante(), 4);
        QTest::mouseClick(f.Niveau->Element(2), Qt::LeftButton);
        QCOMPARE(banc.sons.noms, QStringList{"Zoom.wav"});
        QCOMPARE(QString::fromStdString(f.PartieJouee().Combinaison()), QStringLiteral("0061"));
        QCOMPARE(f.PartieJouee().RangeeCourante(), 0);
        QCOMPARE(f.Compteur->text(), QStringLiteral("01"));
        // The arrow keys move the selection, and so start a game at the new level.
        f.Niveau->Element(2)->setFocus();
        QTest::keyClick(f.Niveau->Element(2), Qt::Key_Up);
        QCOMPARE(f.Niveau->ItemIndex(), 1);
        QCOMPARE(QString::fromStdString(f.PartieJouee().Combinaison()), QStringLiteral("0051"));
        QCOMPARE(banc.sons.noms, (QStringList{"Zoom.wav", "Zoom.wav"}));
    }

    void marqueurLaisseLeCodeVisible()
    {
        Banc banc(0, true, true);
        TForm1 &f = *banc.fenetre;
        QTest::mouseClick(f.Niveau->Element(2), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(f.PartieJouee().Combinaison()), QStringLiteral("0061"));
        // The pegs of the code in their slots, the hole's slot left empty.
        TBitmap attendu(g::PlateauHaut.w, g::PlateauHaut.h, f.Facteur());
        attendu.LoadFromFile(banc.Medias() + "PlateauHaut.bmp");
        for (int k : {1, 2, 4}) {
            const g::Point p = g::PositionCode(k);
            attendu.Draw(p.x, p.y, f.Pions[f.PartieJouee().Combinaison()[k - 1] - '0']);
        }
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), attendu.Image());
    }

    // The art follows the screen's ratio, rounded up to a whole factor, and
    // the upper board comes from the matching dense picture when there is one.
    void facteurSuitLEcran()
    {
        Banc banc(0, true, true);
        TForm1 &f = *banc.fenetre;
        const int facteur = FacteurPourRatio(f.screen()->devicePixelRatio());
        QCOMPARE(f.Facteur(), facteur);
        QCOMPARE(f.ImagePlateauBas->Picture().Image().size(), QSize(273, 444) * facteur);
        QCOMPARE(f.Pions[0].Image().size(), QSize(24, 24) * facteur);
        const QString dense = facteur > 1 ? QStringLiteral("PlateauHaut@%1x.bmp").arg(facteur) : "PlateauHaut.bmp";
        QFile::copy(QStringLiteral(CHROMACODE_MEDIAS_DIR "/") + dense, banc.Medias() + dense);
        f.NouvellePartie->trigger();
        QImage attendu(banc.Medias() + dense);
        QVERIFY(!attendu.isNull());
        attendu = attendu.convertToFormat(QImage::Format_RGB32);
        const QImage haut = f.ImagePlateauHaut->Picture().Image();
        // Away from the code slots the upper board is the dense picture itself.
        QVERIFY(MemesPixels(haut, attendu, QRect(0, 0, 90, 76)));
        // Without it, the simple picture enlarged stands in.
        if (facteur > 1) {
            QFile::remove(banc.Medias() + dense);
            f.NouvellePartie->trigger();
            QVERIFY(banc.erreurs.isEmpty());
            QCOMPARE(f.ImagePlateauHaut->Picture().Image().size(), QSize(273, 76) * facteur);
        }
    }

    // Moving to a screen of another factor draws everything again, sharply:
    // the same pictures as a window that played the same moves at that factor.
    void changementDeFacteur()
    {
        const auto jouer = [](TForm1 &f) {
            QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 60));
            QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(110, 390));
            QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(180, 390));
            QTest::mouseClick(f.ImagePlateauBas, Qt::RightButton, {}, QPoint(110, 390));
            f.ImagePlateauBas->Draw(50, 390, f.FicheNoire);
        };
        Banc dense(0, true, false, 2);
        jouer(*dense.fenetre);
        Banc simple(0, true, false, 1);
        TForm1 &f = *simple.fenetre;
        jouer(f);
        f.ChangerFacteur(2);
        QCOMPARE(f.Facteur(), 2);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), dense.fenetre->ImagePlateauBas->Picture().Image());
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), dense.fenetre->ImagePlateauHaut->Picture().Image());
        QCOMPARE(f.ImagePions->Picture().Image(), dense.fenetre->ImagePions->Picture().Image());
        QCOMPARE(f.CarreRouge->pos(), QPoint(282, 354 + 2 * 28));
        // And play goes on at the new factor.
        QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(210, 390));
        QCOMPARE(f.PartieJouee().Essai(0), (std::array<std::int32_t, 4>{Trou, Trou, 2, 2}));
    }

    void marqueurDossierNeComptePas()
    {
        Banc banc;
        QDir(banc.dossier.path()).mkdir("Test.txt");
        TForm1 &f = *banc.fenetre;
        f.NouvellePartie->trigger();
        TBitmap vide(g::PlateauHaut.w, g::PlateauHaut.h, f.Facteur());
        vide.LoadFromFile(banc.Medias() + "PlateauHaut.bmp");
        QVERIFY(f.ImagePlateauHaut->Picture().Image() != vide.Image());
        const g::Point p = g::PositionCode(1);
        QVERIFY(MemesPixels(f.ImagePlateauHaut->Picture().Image(),
                            AvecSprite(vide, f.ImageCapot->Picture(), {99, 12}),
                            QRect(p.x, p.y, g::TaillePion, g::TaillePion)));
    }
};

CHROMACODE_ESSAI_MAIN(TestComposition)
#include "tst_composition.moc"
