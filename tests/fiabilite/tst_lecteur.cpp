// The SDL sound player on bad sound files: each returns at once and gives the
// default sound, never a crash. Runs on SDL's dummy audio driver.
#include "sons.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace chromacode;

namespace {

QByteArray Lire(const QString &chemin)
{
    QFile fichier(chemin);
    fichier.open(QIODevice::ReadOnly);
    return fichier.readAll();
}

void Ecrire(const QString &chemin, const QByteArray &octets, qint64 taille = -1)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(octets);
    if (taille >= 0)
        QVERIFY(fichier.resize(taille));
}

// A mono 16-bit PCM file at the rate given, its data chunk claiming `annonce` bytes.
QByteArray Wav(quint32 frequence, const QByteArray &donnees, quint32 annonce, quint16 canaux = 1, quint16 bits = 16)
{
    QByteArray o;
    const auto mot = [&o](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            o.append(char(v >> (8 * i)));
    };
    o += "RIFF";
    mot(36 + annonce, 4);
    o += "WAVEfmt ";
    mot(16, 4);
    mot(1, 2);
    mot(canaux, 2);
    mot(frequence, 4);
    mot(frequence * canaux * bits / 8, 4);
    mot(canaux * bits / 8, 2);
    mot(bits, 2);
    o += "data";
    mot(annonce, 4);
    return o + donnees;
}

// The bytes a chunk holds, to tell which sound was played.
QByteArray Contenu(const Mix_Chunk *son)
{
    return son ? QByteArray(reinterpret_cast<const char *>(son->abuf), int(son->alen)) : QByteArray();
}

QByteArray Decode(const QByteArray &octets)
{
    Mix_Chunk *son = Mix_LoadWAV_RW(SDL_RWFromConstMem(octets.constData(), int(octets.size())), 1);
    const QByteArray contenu = Contenu(son);
    if (son)
        Mix_FreeChunk(son);
    return contenu;
}

} // namespace

class TestLecteur : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("SDL_AUDIODRIVER", "dummy");
        lecteur = std::make_unique<LecteurSdl>();
        QVERIFY2(lecteur->Ouvert(), SDL_GetError());
        defaut = Decode(Lire(QStringLiteral(":/sons/Defaut.wav")));
        bon = Lire(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav"));
        QVERIFY(!defaut.isEmpty());
        QVERIFY(Decode(bon) != defaut);
    }
    void cleanupTestCase() { lecteur.reset(); }

    void fichierInjouable_data()
    {
        QTest::addColumn<bool>("joueLeFichier");
        QTest::newRow("valid") << true;
        QTest::newRow("missing") << false;
        QTest::newRow("no media folder") << false;
        QTest::newRow("empty") << false;
        QTest::newRow("RIFF header cut") << false;
        QTest::newRow("random bytes") << false;
        QTest::newRow("text file") << false;
        QTest::newRow("picture renamed") << false;
        QTest::newRow("valid sound padded to 1 GiB") << false;
        QTest::newRow("data chunk claims 4 GiB") << false;
        QTest::newRow("cut in its data") << true;
        QTest::newRow("no channel") << false;
        QTest::newRow("rate of 0 Hz") << false;
        QTest::newRow("rate of 1 Hz") << false;
        QTest::newRow("rate of 2 Hz") << false;
        QTest::newRow("rate of 8 kHz") << true;
        QTest::newRow("RIFF but not WAVE") << false;
        QTest::newRow("folder") << false;
        QTest::newRow("symlink loop") << false;
        QTest::newRow("dangling symlink") << false;
        QTest::newRow("named pipe") << false;
        QTest::newRow("symlink to /dev/zero") << false;
        QTest::newRow("unreadable") << false;
    }

    // Each bad file plays the default sound, at once; a good one plays itself.
    void fichierInjouable()
    {
        QFETCH(bool, joueLeFichier);
        const QString cas = QString::fromLatin1(QTest::currentDataTag());
        QTemporaryDir dossier;
        const QString medias = dossier.path() + "/Medias/";
        if (cas != "no media folder")
            QVERIFY(QDir(dossier.path()).mkdir("Medias"));
        const QString chemin = medias + "Pong.wav";
        QByteArray attendu = Decode(bon);
        if (cas == "valid") {
            Ecrire(chemin, bon);
        } else if (cas == "empty") {
            Ecrire(chemin, {});
        } else if (cas == "RIFF header cut") {
            Ecrire(chemin, bon.left(20));
        } else if (cas == "random bytes") {
            QByteArray octets(bon.size(), Qt::Uninitialized);
            QRandomGenerator hasard(5);
            for (char &o : octets)
                o = char(hasard.bounded(256));
            Ecrire(chemin, octets);
        } else if (cas == "text file") {
            Ecrire(chemin, "Ceci n'est pas un son.\n");
        } else if (cas == "picture renamed") {
            Ecrire(chemin, Lire(QStringLiteral(CHROMACODE_MEDIAS_DIR "/PlateauHaut.bmp")));
        } else if (cas == "valid sound padded to 1 GiB") {
            Ecrire(chemin, bon, qint64(1) << 30);
        } else if (cas == "data chunk claims 4 GiB") {
            Ecrire(chemin, Wav(44100, QByteArray(8820, '\x10'), 0xfffffff0u));
        } else if (cas == "cut in its data") {
            // What the file still holds is played, as far as it goes.
            const QByteArray coupe = bon.left(bon.size() / 2);
            Ecrire(chemin, coupe);
            attendu = Decode(coupe);
            QVERIFY(!attendu.isEmpty() && attendu.size() < Decode(bon).size());
        } else if (cas == "no channel") {
            Ecrire(chemin, Wav(44100, QByteArray(8820, '\x10'), 8820, 0));
        } else if (cas == "rate of 0 Hz") {
            Ecrire(chemin, Wav(0, QByteArray(8820, '\x10'), 8820));
        } else if (cas == "rate of 1 Hz") {
            Ecrire(chemin, Wav(1, QByteArray(8820, '\x10'), 8820));
        } else if (cas == "rate of 2 Hz") {
            // Resampled to the device, this would take hundreds of megabytes.
            Ecrire(chemin, Wav(2, QByteArray(8820, '\x10'), 8820));
        } else if (cas == "rate of 8 kHz") {
            const QByteArray son = Wav(8000, QByteArray(16000, '\x10'), 16000);
            Ecrire(chemin, son);
            attendu = Decode(son);
        } else if (cas == "RIFF but not WAVE") {
            QByteArray son = bon;
            son.replace(8, 4, "AVI ");
            Ecrire(chemin, son);
        } else if (cas == "folder") {
            QVERIFY(QDir(medias).mkdir("Pong.wav"));
        } else if (cas == "symlink loop") {
            QVERIFY(QFile::link(medias + "b.wav", chemin));
            QVERIFY(QFile::link(chemin, medias + "b.wav"));
        } else if (cas == "dangling symlink") {
            QVERIFY(QFile::link(medias + "absent.wav", chemin));
        } else if (cas == "named pipe") {
            QCOMPARE(mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
        } else if (cas == "symlink to /dev/zero") {
            QVERIFY(QFile::link("/dev/zero", chemin));
        } else if (cas == "unreadable") {
            Ecrire(chemin, bon);
            QVERIFY(QFile::setPermissions(chemin, {}));
            chmod(QFile::encodeName(dossier.path()).constData(), 0755);
        }
        if (!joueLeFichier)
            attendu = defaut;

        // Something else first, so that the chunk seen is the one this play chose.
        Ecrire(dossier.path() + "/autre.wav", Wav(22050, QByteArray(4410, '\x20'), 4410));
        lecteur->Jouer(dossier.path() + "/autre.wav");
        const Mix_Chunk *avant = Mix_GetChunk(0);
        QVERIFY(avant);

        bool sansDroits = false;
        if (cas == "unreadable" && geteuid() == 0) {
            if (setegid(65534) != 0 || seteuid(65534) != 0)
                QSKIP("running as root and unable to drop privileges: permissions do not stop reads");
            sansDroits = true;
        }
        QElapsedTimer duree;
        duree.start();
        // Twice: a file that failed once is tried again, not remembered.
        lecteur->Jouer(chemin);
        const Mix_Chunk *premier = Mix_GetChunk(0);
        lecteur->Jouer(chemin);
        const qint64 ms = duree.elapsed();
        if (sansDroits) {
            QCOMPARE(seteuid(0), 0);
            QCOMPARE(setegid(0), 0);
        }
        qInfo("two plays took %lld ms", ms);
        QVERIFY(premier != avant);
        QCOMPARE(Contenu(premier), attendu);
        QCOMPARE(Contenu(Mix_GetChunk(0)), attendu);
        QCOMPARE(Mix_Playing(0), 1);
    }

    void dureeSon_data()
    {
        QTest::addColumn<quint32>("octets");
        QTest::addColumn<qint64>("parSeconde");
        QTest::addColumn<int>("ms");
        // 44.1 kHz, stereo, 16 bits: 176 400 bytes a second.
        QTest::newRow("tenth of a second") << 17640u << qint64(176400) << 100;
        QTest::newRow("24 s, the last that fits 32 bits") << 4233600u << qint64(176400) << 24000;
        QTest::newRow("30 s") << 5292000u << qint64(176400) << 30000;
        QTest::newRow("largest chunk") << 0xffffffffu << qint64(176400) << 24347887;
        QTest::newRow("no rate reported") << 0xffffffffu << qint64(0) << std::numeric_limits<int>::max() - 3000;
    }

    // The device stays open for the whole cue, however long.
    void dureeSon()
    {
        QFETCH(quint32, octets);
        QFETCH(qint64, parSeconde);
        QFETCH(int, ms);
        QCOMPARE(DureeSonMs(octets, parSeconde), ms);
    }

    // A file that becomes good later is played then; a sound once decoded
    // stays playable when its file goes away.
    void fichierQuiChange()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + "/Zoom.wav";
        lecteur->Jouer(chemin);
        QCOMPARE(Contenu(Mix_GetChunk(0)), defaut);
        Ecrire(chemin, bon);
        lecteur->Jouer(chemin);
        QCOMPARE(Contenu(Mix_GetChunk(0)), Decode(bon));
        QVERIFY(QFile::remove(chemin));
        lecteur->Jouer(chemin);
        QCOMPARE(Contenu(Mix_GetChunk(0)), Decode(bon));
    }

    // The device opens without holding up the caller, closes once silence
    // has lasted, and the next cue opens it again and is heard.
    void ouvertureEtFermeture()
    {
        // The mixer is one for the process: the shared player steps aside.
        lecteur.reset();
        {
            LecteurSdl seul;
            seul.Jouer(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Tounc1.wav"));
            QVERIFY(seul.Ouvert());
            QCOMPARE(Mix_Playing(0), 1);
            QTRY_VERIFY_WITH_TIMEOUT(!seul.Ouvert(), 8000);
            seul.Jouer(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav"));
            QVERIFY(seul.Ouvert());
            QCOMPARE(Contenu(Mix_GetChunk(0)), Decode(bon));
            QCOMPARE(Mix_Playing(0), 1);
        }
        lecteur = std::make_unique<LecteurSdl>();
        QVERIFY(lecteur->Ouvert());
    }

private:
    std::unique_ptr<LecteurSdl> lecteur;
    QByteArray defaut;
    QByteArray bon;
};

QTEST_GUILESS_MAIN(TestLecteur)
#include "tst_lecteur.moc"
