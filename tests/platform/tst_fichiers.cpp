// Paths kept as the system's bytes, and reading a file that may be anything.
#include "chemins.h"
#include "erreur.h"
#include "lecturefichier.h"

#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Copies the running executable into the folder `dossier` as `nom`.
bool CopierProgramme(int dossier, const char *nom)
{
    const int source = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    const int copie = openat(dossier, nom, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    bool ok = source >= 0 && copie >= 0;
    char tampon[65536];
    for (ssize_t lus; ok && (lus = read(source, tampon, sizeof tampon)) > 0;)
        ok = write(copie, tampon, size_t(lus)) == lus;
    close(source);
    return close(copie) == 0 && ok;
}

// Runs ./nom --chemin-programme in the folder `dossier` and gives its output.
QByteArray Executer(int dossier, const char *nom)
{
    int tube[2];
    if (pipe2(tube, O_CLOEXEC) != 0)
        return {};
    const pid_t enfant = fork();
    if (enfant == 0) {
        dup2(tube[1], STDOUT_FILENO);
        if (fchdir(dossier) == 0)
            execl(nom, nom, "--chemin-programme", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(tube[1]);
    QByteArray sortie;
    char tampon[4096];
    for (ssize_t lus; (lus = read(tube[0], tampon, sizeof tampon)) > 0;)
        sortie.append(tampon, lus);
    close(tube[0]);
    int statut = 0;
    waitpid(enfant, &statut, 0);
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0 ? sortie : QByteArray("failed");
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

    void cheminProgrammeLong_data()
    {
        QTest::addColumn<QByteArray>("dernier");
        QTest::newRow("plain names") << QByteArray("Chromacode-jeu");
        QTest::newRow("a newline in the last name") << QByteArray("Chroma\ncode");
    }

    // Run from a folder whose path is past PATH_MAX, where the system's link
    // to the executable fails, the program still knows its whole path and title.
    void cheminProgrammeLong()
    {
        QFETCH(QByteArray, dernier);
        QTemporaryDir racine;
        QByteArray attendu = QFile::encodeName(racine.path());
        const QByteArray nom(99, 'd');
        QList<QByteArray> noms(45, nom);
        noms << dernier;
        QList<int> dossiers{open(attendu.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        for (const QByteArray &n : noms) {
            QCOMPARE(mkdirat(dossiers.last(), n.constData(), 0700), 0);
            dossiers << openat(dossiers.last(), n.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(dossiers.last() >= 0);
            attendu += '/' + n;
        }
        attendu += "/Chromacode.bin";
        QVERIFY(attendu.size() > PATH_MAX);
        QVERIFY(CopierProgramme(dossiers.last(), "Chromacode.bin"));
        const QByteArray sortie = Executer(dossiers.last(), "./Chromacode.bin");
        // The deep folders go by hand: Qt removes by whole paths.
        unlinkat(dossiers.last(), "Chromacode.bin", 0);
        for (qsizetype i = noms.size(); i > 0; --i) {
            QCOMPARE(unlinkat(dossiers[i - 1], noms[i - 1].constData(), AT_REMOVEDIR), 0);
            close(dossiers[i]);
        }
        close(dossiers[0]);
        QCOMPARE(sortie, attendu + QByteArray("\0Chromacode", 11));
    }
};

// Run with --chemin-programme, prints the program's path and title, apart.
int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--chemin-programme") == 0) {
        const QByteArray sortie = OctetsDuChemin(CheminProgramme()) + '\0' + TitreApplication().toUtf8();
        return std::fwrite(sortie.constData(), 1, size_t(sortie.size()), stdout) == size_t(sortie.size()) ? 0 : 1;
    }
    TestFichiers essais;
    return QTest::qExec(&essais, argc, argv);
}
#include "tst_fichiers.moc"
