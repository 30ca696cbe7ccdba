// What the board window starts from: the embedded art, read in place, with the
// pixels the generator drew; the fonts of the layout, looked up among the
// installed families only, looking exactly as the full family lists do; and
// the work left until the first picture is on the screen; the sound files
// that its cues name.
#include "art.h"
#include "bruitages.h"
#include "imagebrute.h"
#include "polices.h"
#include "premiereimage.h"

#include <QDir>
#include <QFontInfo>
#include <QPainter>
#include <QtTest>

using namespace chromacode;

namespace {

// A window that counts its paints.
class Fenetre : public QWidget
{
public:
    int peintures = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++peintures; }
};

} // namespace

class TestDemarrage : public QObject
{
    Q_OBJECT

private slots:
    // Work asked for before the window shows runs once its first paint has
    // been done, never before, and not at all when its context is gone; work
    // asked for later runs at the next turn of the event loop.
    void travailApresPremiereImage()
    {
        Fenetre fenetre;
        fenetre.resize(100, 100);
        int peinturesVues = -1;
        QObject contexte;
        ApresPremiereImage(&contexte, [&] { peinturesVues = fenetre.peintures; });
        bool perdu = false;
        {
            QObject disparu;
            ApresPremiereImage(&disparu, [&] { perdu = true; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(peinturesVues, -1);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QTRY_VERIFY(peinturesVues >= 0);
        QCOMPARE(peinturesVues, 1);
        QVERIFY(!perdu);

        bool ensuite = false;
        ApresPremiereImage(&contexte, [&] { ensuite = true; });
        QVERIFY(!ensuite);
        QCoreApplication::processEvents();
        QVERIFY(ensuite);
    }

    // The cues name the sound files of the media folder, each its own.
    void bruitagesDesMedias()
    {
        QStringList noms;
        for (const char *nom : FichiersBruitages)
            noms << QString::fromLatin1(nom);
        noms.sort();
        QCOMPARE(QDir(QStringLiteral(CHROMACODE_MEDIAS_DIR)).entryList({QStringLiteral("*.wav")}, QDir::Files,
                                                                        QDir::Name),
                 noms);
        QCOMPARE(FichierBruitage(Bruitage::Tounc2), QStringLiteral("Tounc2.wav"));
    }

    void artEmbarque_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("format");
        for (const char *image : {"plateau-haut", "plateau-bas", "planche", "carre-rouge", "capot"})
            for (const char *echelle : {"", "@2x", "@3x"})
                QTest::newRow(qPrintable(QString::fromLatin1(image) + echelle))
                    << QString::fromLatin1(image) + echelle << int(QImage::Format_RGB32);
        for (int taille : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QStringLiteral("icone-%1").arg(taille)))
                << QStringLiteral("icone-%1").arg(taille) << int(QImage::Format_ARGB32_Premultiplied);
    }

    // Every embedded picture has the pixels of its PNG, in the format it is
    // drawn with, and lies where the program carries it: nothing was copied.
    void artEmbarque()
    {
        QFETCH(QString, nom);
        QFETCH(int, format);
        const QImage embarquee = ImageEmbarqueeNommee(nom);
        const QImage png = QImage(QStringLiteral(ART_DIR "/") + nom + ".png").convertToFormat(QImage::Format(format));
        QVERIFY(!png.isNull());
        QCOMPARE(embarquee.format(), QImage::Format(format));
        QCOMPARE(embarquee.size(), png.size());
        QVERIFY(embarquee == png);
        const auto *pixels = embarquee.constBits();
        bool enPlace = false;
        for (int i = 0; i < NombreImagesEmbarquees; ++i)
            enPlace |= pixels > ImagesEmbarquees[i].debut && pixels < ImagesEmbarquees[i].fin;
        QVERIFY(enPlace);
    }

    // The window's icon draws every size from the embedded pixels, not a converted copy.
    void iconeEnPlace()
    {
        const QIcon icone = IconeFenetre();
        for (int taille : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icone.pixmap(QSize(taille, taille)).toImage();
            QCOMPARE(image.size(), QSize(taille, taille));
            bool enPlace = false;
            for (int i = 0; i < NombreImagesEmbarquees; ++i)
                enPlace |= image.constBits() > ImagesEmbarquees[i].debut && image.constBits() < ImagesEmbarquees[i].fin;
            QVERIFY2(enPlace, qPrintable(QString::number(taille)));
        }
    }

    void artAuFacteur_data()
    {
        QTest::addColumn<int>("facteur");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }

    void artAuFacteur()
    {
        QFETCH(int, facteur);
        const ArtPlateau art = ChargerArt(facteur);
        const std::pair<const TBitmap *, QSize> attendus[] = {
            {&art.plateauHaut, {273, 76}}, {&art.plateauBas, {273, 444}}, {&art.planche, {203, 24}},
            {&art.carreRouge, {30, 30}}, {&art.capot, {136, 53}}};
        for (const auto &[bitmap, taille] : attendus) {
            QCOMPARE(QSize(bitmap->Width(), bitmap->Height()), taille);
            QCOMPARE(bitmap->Facteur(), facteur);
            QCOMPARE(bitmap->Image().size(), taille * facteur);
        }
        QVERIFY(ImageEmbarqueeNommee(QStringLiteral("plateau-bas@4x")).isNull());
    }

    void polices_data()
    {
        QTest::addColumn<QStringList>("familles");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("graisse");
        QTest::addColumn<QString>("texte");
        QTest::newRow("window") << QStringList{"MS Sans Serif", "DejaVu Sans", "Sans Serif"} << 11
                                << int(QFont::Normal) << QStringLiteral("Valider Effacer Niveau Novice Commando Jeux");
        QTest::newRow("counter") << QStringList{"Arial Black", "Lato Black", "Lato"} << 32 << int(QFont::Black)
                                 << QStringLiteral("01 02 03 04 05 06 07 08 09 10");
        QTest::newRow("try label") << QStringList{"Arial", "Liberation Sans"} << 13 << int(QFont::Normal)
                                   << QStringLiteral("Essai n°");
        QTest::newRow("information window") << QStringList{"MS Sans Serif", "Sans Serif"} << 11 << int(QFont::Normal)
                                            << QStringLiteral("Comment jouer... https://é@ OK");
    }

    // The families kept give the very face and pixels of the whole list.
    void polices()
    {
        QFETCH(QStringList, familles);
        QFETCH(int, pixels);
        QFETCH(int, graisse);
        QFETCH(QString, texte);
        const auto police = [&](const QStringList &f) {
            QFont p;
            p.setFamilies(f);
            p.setPixelSize(pixels);
            p.setWeight(QFont::Weight(graisse));
            p.setStyleHint(QFont::SansSerif);
            return p;
        };
        const QStringList retenues = FamillesInstallees(familles);
        // The family the layout names first is installed on no Debian system.
        QVERIFY(!retenues.isEmpty());
        QVERIFY(!retenues.contains(familles.first()));
        const QFont complete = police(familles), courte = police(retenues);
        QCOMPARE(QFontInfo(courte).family(), QFontInfo(complete).family());
        QCOMPARE(QFontInfo(courte).styleName(), QFontInfo(complete).styleName());
        const auto rendu = [&](const QFont &p) {
            QImage image(400, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter peintre(&image);
            peintre.setFont(p);
            peintre.drawText(image.rect(), Qt::AlignRight | Qt::AlignTop, texte);
            return image;
        };
        QVERIFY(rendu(courte) == rendu(complete));
    }

    void famillesInstallees_data()
    {
        QTest::addColumn<QStringList>("familles");
        QTest::addColumn<QStringList>("retenues");
        QTest::newRow("missing ones left out, order kept")
            << QStringList{"Pas Installee", "Liberation Sans", "Autre Absente", "DejaVu Sans"}
            << QStringList{"Liberation Sans", "DejaVu Sans"};
        QTest::newRow("case does not matter") << QStringList{"dejavu sans"} << QStringList{"dejavu sans"};
        QTest::newRow("none installed: the whole list")
            << QStringList{"Pas Installee", "Autre Absente"} << QStringList{"Pas Installee", "Autre Absente"};
    }

    void famillesInstallees()
    {
        QFETCH(QStringList, familles);
        QFETCH(QStringList, retenues);
        QCOMPARE(FamillesInstallees(familles), retenues);
    }
};

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
