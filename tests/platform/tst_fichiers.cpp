// Paths kept as the system's bytes, and reading a file that may be anything.
#include "chemins.h"
#include "lecturefichier.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace chromacode;

namespace {

void Ecrire(const QByteArray &chemin, const QByteArray &octets)
{
    const int d = open(chemin.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(d >= 0);
    QCOMPARE(write(d, octets.constData(), size_t(octets.size())), ssize_t(octets.size()));
    close(d);
}

} // namespace

class TestFichiers : public QObject
{
    Q_OBJECT

private slots:
    void octetsDuChemin_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("affiche");
        QTest::newRow("ASCII") << QByteArray("/tmp/jeu/") << QStringLiteral("/tmp/jeu/");
        QTest::newRow("UTF-8") << QByteArray("/tmp/\xc3\xa9t\xc3\xa9/") << QStringLiteral("/tmp/été/");
        QTest::newRow("0xff") << QByteArray("/tmp/bad-\xff/") << QStringLiteral("/tmp/bad-\uFFFD/");
        QTest::newRow("Latin-1") << QByteArray("/tmp/\xe9t\xe9/") << QStringLiteral("/tmp/\uFFFDt\uFFFD/");
        QTest::newRow("UTF-8 of a surrogate") << QByteArray("/a\xed\xb2\x80") << QStringLiteral("/a\uFFFD\uFFFD\uFFFD");
        QTest::newRow("overlong slash") << QByteArray("/a\xc0\xaf") << QStringLiteral("/a\uFFFD\uFFFD");
        QTest::newRow("cut sequence at the end") << QByteArray("/a\xe2\x82") << QStringLiteral("/a\uFFFD\uFFFD");
        QTest::newRow("four bytes") << QByteArray("/\xf0\x9f\x8e\xb2") << QStringLiteral("/\U0001F3B2");
        QTest::newRow("above U+10FFFF") << QByteArray("/\xf4\x90\x80\x80") << QStringLiteral("/\uFFFD\uFFFD\uFFFD\uFFFD");
    }

    // Every byte string comes back whole, and shows its stray bytes as U+FFFD.
    void octetsDuChemin()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, affiche);
        const QString chemin = CheminDepuisOctets(octets);
        QCOMPARE(OctetsDuChemin(chemin), octets);
        QCOMPARE(CheminAffiche(chemin), affiche);
    }

    void lireFichier_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<bool>("ouvert");
        QTest::addColumn<bool>("complet");
        QTest::newRow("regular") << "regular" << true << true;
        QTest::newRow("as large as the cap") << "cap" << true << true;
        QTest::newRow("one byte over the cap") << "over" << true << false;
        QTest::newRow("link to a regular file") << "link" << true << true;
        QTest::newRow("named pipe") << "fifo" << false << false;
        QTest::newRow("link to a named pipe") << "fifo link" << false << false;
        QTest::newRow("folder") << "folder" << false << false;
        QTest::newRow("link to /dev/zero") << "/dev/zero" << false << false;
        QTest::newRow("link to /dev/ptmx") << "/dev/ptmx" << false << false;
        QTest::newRow("missing") << "missing" << false << false;
        QTest::newRow("in a folder not named in UTF-8") << "latin1" << true << true;
    }

    // Only a regular file under the cap is read, and nothing ever waits.
    void lireFichier()
    {
        QFETCH(QString, sorte);
        QFETCH(bool, ouvert);
        QFETCH(bool, complet);
        QTemporaryDir dossier;
        const QByteArray racine = QFile::encodeName(dossier.path());
        QByteArray chemin = racine + "/f";
        const QByteArray contenu(100, 'x');
        qint64 plafond = 100;
        if (sorte == "regular" || sorte == "cap") {
            Ecrire(chemin, contenu);
        } else if (sorte == "over") {
            Ecrire(chemin, contenu);
            plafond = 99;
        } else if (sorte == "link") {
            Ecrire(racine + "/g", contenu);
            QCOMPARE(symlink("g", chemin.constData()), 0);
        } else if (sorte == "fifo") {
            QCOMPARE(mkfifo(chemin.constData(), 0644), 0);
        } else if (sorte == "fifo link") {
            QCOMPARE(mkfifo((racine + "/g").constData(), 0644), 0);
            QCOMPARE(symlink("g", chemin.constData()), 0);
        } else if (sorte == "folder") {
            QCOMPARE(mkdir(chemin.constData(), 0755), 0);
        } else if (sorte.startsWith("/dev/")) {
            QCOMPARE(symlink(sorte.toLatin1().constData(), chemin.constData()), 0);
        } else if (sorte == "latin1") {
            QCOMPARE(mkdir((racine + "/\xe9t\xe9").constData(), 0755), 0);
            chemin = racine + "/\xe9t\xe9/f";
            Ecrire(chemin, contenu);
        }
        const ContenuFichier lu = LireFichier(CheminDepuisOctets(chemin), plafond);
        QCOMPARE(lu.ouvert, ouvert);
        QCOMPARE(lu.complet, complet);
        QCOMPARE(lu.octets, complet ? contenu : QByteArray());
        QCOMPARE(EstFichierRegulier(CheminDepuisOctets(chemin)), ouvert);
        // A folder that Qt cannot name, left for Qt to remove otherwise.
        if (sorte == "latin1") {
            unlink(chemin.constData());
            rmdir((racine + "/\xe9t\xe9").constData());
        }
    }
};

QTEST_APPLESS_MAIN(TestFichiers)
#include "tst_fichiers.moc"
