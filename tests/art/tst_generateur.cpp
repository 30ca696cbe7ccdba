// The generator itself: the same bytes on every run, and the media folder's
// upper board equal to the embedded one.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestGenerateur : public QObject {
    Q_OBJECT

private slots:
    void memesOctetsAChaqueFois();
    void bmpEgalAuPng_data();
    void bmpEgalAuPng();
};

namespace {

bool generer(const QString &art, const QString &medias)
{
    QProcess p;
    p.start(QStringLiteral(GENERATEUR), {art, medias});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestGenerateur::memesOctetsAChaqueFois()
{
    QTemporaryDir a, b;
    QVERIFY(a.isValid() && b.isValid());
    QVERIFY(generer(a.filePath("art"), a.filePath("medias")));
    QVERIFY(generer(b.filePath("art"), b.filePath("medias")));
    for (const QString &sous : {QStringLiteral("art"), QStringLiteral("medias")}) {
        const QStringList fichiers = QDir(a.filePath(sous)).entryList(QDir::Files, QDir::Name);
        QCOMPARE(QDir(b.filePath(sous)).entryList(QDir::Files, QDir::Name), fichiers);
        QVERIFY(!fichiers.isEmpty());
        const QString construit = sous == "art" ? QStringLiteral(ART_DIR) : QStringLiteral(MEDIAS_DIR);
        for (const QString &f : fichiers) {
            const QByteArray octets = lire(a.filePath(sous + '/' + f));
            QVERIFY2(!octets.isEmpty(), qPrintable(f));
            QVERIFY2(octets == lire(b.filePath(sous + '/' + f)), qPrintable(f + " differs between two runs"));
            QVERIFY2(octets == lire(construit + '/' + f), qPrintable(f + " differs from the build's copy"));
        }
    }
}

void TestGenerateur::bmpEgalAuPng_data()
{
    QTest::addColumn<QString>("suffixe");
    QTest::addColumn<int>("n");
    QTest::newRow("1x") << QString() << 1;
    QTest::newRow("2x") << QStringLiteral("@2x") << 2;
    QTest::newRow("3x") << QStringLiteral("@3x") << 3;
}

void TestGenerateur::bmpEgalAuPng()
{
    QFETCH(QString, suffixe);
    QFETCH(int, n);
    const QString chemin = QStringLiteral(MEDIAS_DIR "/PlateauHaut") + suffixe + ".bmp";
    const QByteArray octets = lire(chemin);
    QVERIFY(octets.size() > 54);
    QCOMPARE(octets.left(2), QByteArray("BM"));
    QCOMPARE(int(quint8(octets[28])) | int(quint8(octets[29])) << 8, 24);  // bits per pixel
    const QImage bmp = QImage::fromData(octets, "BMP").convertToFormat(QImage::Format_RGB32);
    const QImage png = QImage(QStringLiteral(ART_DIR "/plateau-haut") + suffixe + ".png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(bmp.size(), QSize(273 * n, 76 * n));
    QVERIFY(bmp == png);
}

QTEST_GUILESS_MAIN(TestGenerateur)
#include "tst_generateur.moc"
