// What the board window starts from: the embedded art, read in place, with the
// pixels the generator drew.
#include "art.h"
#include "imagebrute.h"

#include <QtTest>

using namespace chromacode;

class TestDemarrage : public QObject
{
    Q_OBJECT

private slots:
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
                << QStringLiteral("icone-%1").arg(taille) << int(QImage::Format_ARGB32);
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
};

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
