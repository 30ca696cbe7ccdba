// The SDL sound player on bad sound files: each returns at once and gives the
// default sound, never a crash; its cues' age, its search for a device and
// its order of drivers. Runs on SDL's dummy audio driver.
#include "fondu.h"
#include "sons.h"
#include "variantes-wav.h"
#include "wav.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace chromacode;

namespace {

// The fixtures, one per case: a case with no fixture of its own does not build.
enum class CasSon {
    Valid, Missing, NoMediaFolder, Empty, RIFFHeaderCut, RandomBytes, TextFile, PictureRenamed,
    ValidSoundPaddedTo1GiB, DataChunkClaims4GiB, CutInItsData, NoChannel, RateOf0Hz, RateOf1Hz, RateOf2Hz,
    RateOf8KHz, MsAdpcmAt5Hz, ImaAdpcmAt3Hz, RIFFButNotWAVE, Folder, SymlinkLoop, DanglingSymlink, NamedPipe, SymlinkToDevZero, Unreadable
};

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

// The samples a cue is played as.
QByteArray Contenu(const std::shared_ptr<const Echantillons> &son)
{
    return son ? QByteArray(reinterpret_cast<const char *>(son->data()), qsizetype(son->size())) : QByteArray();
}

variantes::Octets Octets(const QByteArray &o) { return {o.begin(), o.end()}; }

QByteArray Decode(const QByteArray &octets)
{
    const auto son = DecoderWav(FonctionsWavLiees(),
        {reinterpret_cast<const unsigned char *>(octets.constData()), std::size_t(octets.size())}, FormatLecteur);
    return QByteArray(reinterpret_cast<const char *>(son.data()), qsizetype(son.size()));
}

} // namespace

Q_DECLARE_METATYPE(chromacode::PresenceSon)

class TestLecteur : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("SDL_AUDIODRIVER", "dummy");
        lecteur_ = std::make_unique<LecteurSdl>();
        QTRY_VERIFY(lecteur_->Ouvert());
        defaut_ = Decode(Lire(QStringLiteral(":/sons/Defaut.wav")));
        bon_ = Lire(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav"));
        QVERIFY(!defaut_.isEmpty());
        QVERIFY(Decode(bon_) != defaut_);
    }
    void cleanupTestCase() { lecteur_.reset(); }

    void fichierInjouable_data()
    {
        QTest::addColumn<CasSon>("cas");
        QTest::addColumn<bool>("joueLeFichier");
        QTest::newRow("valid") << CasSon::Valid << true;
        QTest::newRow("missing") << CasSon::Missing << false;
        QTest::newRow("no media folder") << CasSon::NoMediaFolder << false;
        QTest::newRow("empty") << CasSon::Empty << false;
        QTest::newRow("RIFF header cut") << CasSon::RIFFHeaderCut << false;
        QTest::newRow("random bytes") << CasSon::RandomBytes << false;
        QTest::newRow("text file") << CasSon::TextFile << false;
        QTest::newRow("picture renamed") << CasSon::PictureRenamed << false;
        QTest::newRow("valid sound padded to 1 GiB") << CasSon::ValidSoundPaddedTo1GiB << false;
        QTest::newRow("data chunk claims 4 GiB") << CasSon::DataChunkClaims4GiB << false;
        QTest::newRow("cut in its data") << CasSon::CutInItsData << true;
        QTest::newRow("no channel") << CasSon::NoChannel << false;
        QTest::newRow("rate of 0 Hz") << CasSon::RateOf0Hz << false;
        QTest::newRow("rate of 1 Hz") << CasSon::RateOf1Hz << false;
        QTest::newRow("rate of 2 Hz") << CasSon::RateOf2Hz << false;
        QTest::newRow("rate of 8 kHz") << CasSon::RateOf8KHz << true;
        QTest::newRow("MS ADPCM at 5 Hz") << CasSon::MsAdpcmAt5Hz << false;
        QTest::newRow("IMA ADPCM at 3 Hz") << CasSon::ImaAdpcmAt3Hz << false;
        QTest::newRow("RIFF but not WAVE") << CasSon::RIFFButNotWAVE << false;
        QTest::newRow("folder") << CasSon::Folder << false;
        QTest::newRow("symlink loop") << CasSon::SymlinkLoop << false;
        QTest::newRow("dangling symlink") << CasSon::DanglingSymlink << false;
        QTest::newRow("named pipe") << CasSon::NamedPipe << false;
        QTest::newRow("symlink to /dev/zero") << CasSon::SymlinkToDevZero << false;
        QTest::newRow("unreadable") << CasSon::Unreadable << false;
    }

    // Each bad file plays the default sound, at once; a good one plays itself.
    void fichierInjouable()
    {
        QFETCH(bool, joueLeFichier);
        QFETCH(CasSon, cas);
        QTemporaryDir dossier;
        const QString medias = dossier.path() + "/Medias/";
        if (cas != CasSon::NoMediaFolder)
            QVERIFY(QDir(dossier.path()).mkdir("Medias"));
        const QString chemin = medias + "Pong.wav";
        QByteArray attendu = Decode(bon_);
        switch (cas) {
        case CasSon::Valid: {
            Ecrire(chemin, bon_);
            break;
        }
        case CasSon::Empty: {
            Ecrire(chemin, {});
            break;
        }
        case CasSon::RIFFHeaderCut: {
            Ecrire(chemin, bon_.left(20));
            break;
        }
        case CasSon::RandomBytes: {
            QByteArray octets(bon_.size(), Qt::Uninitialized);
            QRandomGenerator hasard(5);
            for (char &o : octets)
                o = char(hasard.bounded(256));
            Ecrire(chemin, octets);
            break;
        }
        case CasSon::TextFile: {
            Ecrire(chemin, "Ceci n'est pas un son.\n");
            break;
        }
        case CasSon::PictureRenamed: {
            Ecrire(chemin, Lire(QStringLiteral(CHROMACODE_MEDIAS_DIR "/PlateauHaut.bmp")));
            break;
        }
        case CasSon::ValidSoundPaddedTo1GiB: {
            Ecrire(chemin, bon_, qint64(1) << 30);
            break;
        }
        case CasSon::DataChunkClaims4GiB: {
            Ecrire(chemin, Wav(44100, QByteArray(8820, '\x10'), 0xfffffff0u));
            break;
        }
        case CasSon::CutInItsData: {
            // What the file still holds is played, as far as it goes.
            const QByteArray coupe = bon_.left(bon_.size() / 2);
            Ecrire(chemin, coupe);
            attendu = Decode(coupe);
            QVERIFY(!attendu.isEmpty() && attendu.size() < Decode(bon_).size());
            break;
        }
        case CasSon::NoChannel: {
            Ecrire(chemin, Wav(44100, QByteArray(8820, '\x10'), 8820, 0));
            break;
        }
        case CasSon::RateOf0Hz: {
            Ecrire(chemin, Wav(0, QByteArray(8820, '\x10'), 8820));
            break;
        }
        case CasSon::RateOf1Hz: {
            Ecrire(chemin, Wav(1, QByteArray(8820, '\x10'), 8820));
            break;
        }
        case CasSon::RateOf2Hz: {
            // Resampled to the device, this would take hundreds of megabytes.
            Ecrire(chemin, Wav(2, QByteArray(8820, '\x10'), 8820));
            break;
        }
        case CasSon::RateOf8KHz: {
            const QByteArray son = Wav(8000, QByteArray(16000, '\x10'), 16000);
            Ecrire(chemin, son);
            attendu = Decode(son);
            break;
        }
        case CasSon::MsAdpcmAt5Hz:
        case CasSon::ImaAdpcmAt3Hz: {
            // A 7 KB file that, resampled, once took a gigabyte.
            const auto x = variantes::Echantillons16(Octets(bon_));
            const auto son = cas == CasSon::MsAdpcmAt5Hz ? variantes::Wav(x, variantes::Codage::MsAdpcm, 5)
                                                          : variantes::Wav(x, variantes::Codage::ImaAdpcm, 3);
            Ecrire(chemin, QByteArray(reinterpret_cast<const char *>(son.data()), qsizetype(son.size())));
            break;
        }
        case CasSon::RIFFButNotWAVE: {
            QByteArray son = bon_;
            son.replace(8, 4, "AVI ");
            Ecrire(chemin, son);
            break;
        }
        case CasSon::Folder: {
            QVERIFY(QDir(medias).mkdir("Pong.wav"));
            break;
        }
        case CasSon::SymlinkLoop: {
            QVERIFY(QFile::link(medias + "b.wav", chemin));
            QVERIFY(QFile::link(chemin, medias + "b.wav"));
            break;
        }
        case CasSon::DanglingSymlink: {
            QVERIFY(QFile::link(medias + "absent.wav", chemin));
            break;
        }
        case CasSon::NamedPipe: {
            QCOMPARE(mkfifo(QFile::encodeName(chemin).constData(), 0644), 0);
            break;
        }
        case CasSon::SymlinkToDevZero: {
            QVERIFY(QFile::link("/dev/zero", chemin));
            break;
        }
        case CasSon::Unreadable: {
            Ecrire(chemin, bon_);
            QVERIFY(QFile::setPermissions(chemin, {}));
            chmod(QFile::encodeName(dossier.path()).constData(), 0755);
            break;
        }
        case CasSon::Missing:
        case CasSon::NoMediaFolder:
            break;
        }
        if (!joueLeFichier)
            attendu = defaut_;

        // Something else first, so that the chunk seen is the one this play chose.
        Ecrire(dossier.path() + "/autre.wav", Wav(22050, QByteArray(4410, '\x20'), 4410));
        lecteur_->JouerFichier(dossier.path() + "/autre.wav");
        const auto avant = lecteur_->Dernier();
        QVERIFY(avant);

        bool sansDroits = false;
        if (cas == CasSon::Unreadable && geteuid() == 0) {
            if (setegid(65534) != 0 || seteuid(65534) != 0)
                QSKIP("running as root and unable to drop privileges: permissions do not stop reads");
            sansDroits = true;
        }
        QElapsedTimer duree;
        duree.start();
        // Twice: a file that failed once is tried again, not remembered.
        lecteur_->JouerFichier(chemin);
        const auto premier = lecteur_->Dernier();
        lecteur_->JouerFichier(chemin);
        const qint64 ms = duree.elapsed();
        if (sansDroits) {
            QCOMPARE(seteuid(0), 0);
            QCOMPARE(setegid(0), 0);
        }
        qInfo("two plays took %lld ms", ms);
        QVERIFY(premier != avant);
        QCOMPARE(Contenu(premier), attendu);
        QCOMPARE(Contenu(lecteur_->Dernier()), attendu);
    }

    // The cues as made are played as their files' samples, byte for byte what
    // SDL's own loader gives; a device of another format does not take them so.
    void echantillonsTels()
    {
        for (const char *nom : FichiersBruitages) {
            QFile fichier(QStringLiteral(CHROMACODE_MEDIAS_DIR "/") + QLatin1String(nom));
            QVERIFY(fichier.open(QIODevice::ReadOnly));
            const QByteArray octets = fichier.readAll();
            const std::span<const unsigned char> o{reinterpret_cast<const unsigned char *>(octets.constData()),
                                                   std::size_t(octets.size())};
            const auto tels = EchantillonsTels(o, FormatLecteur);
            QVERIFY2(!tels.empty(), nom);
            QVERIFY(EchantillonsTels(o, FormatAudio{}).empty());
            SDL_AudioSpec lu{};
            Uint8 *tampon = nullptr;
            Uint32 longueur = 0;
            QVERIFY(SDL_LoadWAV_RW(SDL_RWFromConstMem(o.data(), int(o.size())), 1, &lu, &tampon, &longueur));
            const bool pareil = lu.format == AUDIO_S16LSB && lu.channels == 1 && lu.freq == 44100
                && longueur == tels.size() && std::memcmp(tampon, tels.data(), longueur) == 0;
            SDL_FreeWAV(tampon);
            QVERIFY2(pareil, nom);
        }
    }

    // The fade's gains, made by the compiler, are bit for bit those of the
    // maths library's cosine: a cut cue sounds as it always did.
    void gainsDuFondu()
    {
        for (int i = 0; i < TramesFondu; ++i) {
            const float attendu = float(0.5 + 0.5 * std::cos(M_PI * (i + 1) / (TramesFondu + 1)));
            if (std::memcmp(&attendu, &GainsFondu.gain[i], sizeof attendu) != 0)
                QFAIL(qPrintable(QStringLiteral("trame %1 : %2 au lieu de %3")
                                     .arg(i)
                                     .arg(double(GainsFondu.gain[i]), 0, 'a')
                                     .arg(double(attendu), 0, 'a')));
        }
    }

    void decodage_data()
    {
        using variantes::Codage;
        QTest::addColumn<Codage>("codage");
        QTest::addColumn<quint32>("frequence");
        QTest::addColumn<bool>("joue");
        QTest::newRow("PCM 8 bits") << Codage::Pcm8 << 44100u << true;
        QTest::newRow("PCM 16 bits") << Codage::Pcm16 << 44100u << true;
        QTest::newRow("PCM 24 bits") << Codage::Pcm24 << 44100u << true;
        QTest::newRow("PCM 32 bits") << Codage::Pcm32 << 44100u << true;
        QTest::newRow("float") << Codage::Flottant << 44100u << true;
        QTest::newRow("A-law") << Codage::Alaw << 44100u << true;
        QTest::newRow("mu-law") << Codage::Mulaw << 44100u << true;
        QTest::newRow("MS ADPCM") << Codage::MsAdpcm << 44100u << true;
        QTest::newRow("IMA ADPCM") << Codage::ImaAdpcm << 44100u << true;
        QTest::newRow("extensible") << Codage::Etendu << 44100u << true;
        QTest::newRow("PCM at 8 kHz") << Codage::Pcm16 << 8000u << true;
        QTest::newRow("IMA ADPCM at 8 kHz") << Codage::ImaAdpcm << 8000u << true;
        QTest::newRow("PCM at 999 Hz") << Codage::Pcm16 << 999u << false;
        QTest::newRow("MS ADPCM at 5 Hz") << Codage::MsAdpcm << 5u << false;
        QTest::newRow("IMA ADPCM at 3 Hz") << Codage::ImaAdpcm << 3u << false;
        QTest::newRow("IMA ADPCM at 1 Hz") << Codage::ImaAdpcm << 1u << false;
        QTest::newRow("float at 1 MHz") << Codage::Flottant << 1000000u << false;
    }

    // Every encoding SDL reads plays, converted to the device at its length;
    // absurd rates are refused before SDL sees them, whatever the encoding.
    void decodage()
    {
        QFETCH(variantes::Codage, codage);
        QFETCH(quint32, frequence);
        QFETCH(bool, joue);
        const auto x = variantes::Echantillons16(Octets(bon_));
        QVERIFY(x.size() > 1000);
        const auto fichier = variantes::Wav(x, codage, frequence);
        const auto son = DecoderWav(FonctionsWavLiees(), fichier, FormatAudio{});
        QCOMPARE(!son.empty(), joue);
        if (!joue)
            return;
        // Stereo, 16 bits, at 44.1 kHz; ADPCM pads its last block of 505 frames.
        const double attendues = double(x.size()) * 44100 / frequence;
        const double trames = double(son.size()) / 4;
        QVERIFY2(trames >= attendues - 2 && trames <= attendues + 505.0 * 44100 / frequence + 2, qPrintable(QString::number(trames / attendues)));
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

    // A cue follows its file: one that becomes good is played then; one
    // replaced, rewritten in place or spoilt is read again; one removed
    // gives the default sound.
    void fichierQuiChange()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + "/Zoom.wav";
        const QByteArray autre = Wav(44100, QByteArray(8820, '\x30'), 8820);
        const auto rendreNeuf = [&](qint64 secondes) {
            // Another time of change, as a later write would leave it.
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::ReadWrite));
            QVERIFY(fichier.setFileTime(QDateTime::currentDateTime().addSecs(secondes), QFileDevice::FileModificationTime));
        };
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), defaut_);
        Ecrire(chemin, bon_);
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), Decode(bon_));
        // Replaced by another file of the same name.
        Ecrire(dossier.path() + "/neuf.wav", autre);
        QVERIFY(std::rename(QFile::encodeName(dossier.path() + "/neuf.wav").constData(), QFile::encodeName(chemin).constData()) == 0);
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), Decode(autre));
        // Rewritten in place, same size.
        QByteArray pareil = autre;
        pareil.replace(100, 4, "\x40\x40\x40\x40");
        Ecrire(chemin, pareil);
        rendreNeuf(5);
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), Decode(pareil));
        // Spoilt, then removed.
        Ecrire(chemin, "plus un son");
        rendreNeuf(10);
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), defaut_);
        Ecrire(chemin, bon_);
        rendreNeuf(15);
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), Decode(bon_));
        QVERIFY(QFile::remove(chemin));
        lecteur_->JouerFichier(chemin);
        QCOMPARE(Contenu(lecteur_->Dernier()), defaut_);
    }

    // The device opens without holding up the caller, closes once silence
    // has lasted, and the next cue opens it again and is heard.
    void ouvertureEtFermeture()
    {
        // SDL's audio is one for the process: the shared player steps aside.
        lecteur_.reset();
        {
            LecteurSdl seul;
            seul.JouerFichier(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Tounc1.wav"));
            QTRY_VERIFY(seul.Ouvert());
            QVERIFY(seul.Dernier());
            QTRY_VERIFY_WITH_TIMEOUT(!seul.Ouvert(), 8000);
            QElapsedTimer duree;
            duree.start();
            seul.JouerFichier(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav"));
            QVERIFY(duree.elapsed() < 50);
            QCOMPARE(Contenu(seul.Dernier()), Decode(bon_));
            QTRY_VERIFY(seul.Ouvert());
        }
        lecteur_ = std::make_unique<LecteurSdl>();
        QTRY_VERIFY(lecteur_->Ouvert());
    }

    // With no window at all, a cue asked for while the device is still to
    // open is heard once it has opened by itself, with no one waiting for it.
    void entenduSansFenetre()
    {
        lecteur_.reset();
        {
            LecteurSdl seul;
            seul.JouerFichier(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav"));
            QVERIFY(!seul.Ouvert());
            QTRY_VERIFY_WITH_TIMEOUT(seul.Ouvert(), 5000);
            QTRY_COMPARE(Contenu(seul.Dernier()), Decode(bon_));
        }
        lecteur_ = std::make_unique<LecteurSdl>();
        QTRY_VERIFY(lecteur_->Ouvert());
    }

    // Every cue has an age, and the device is looked for at each cue: with
    // nothing to reach, a cue starts no thread and loads nothing; once
    // something answers, the next cue opens the device, and a cue that the
    // device could not start in time (here an opening that takes 400 ms) is
    // dropped, never played late; the next one plays.
    void ageEtRecherche()
    {
        lecteur_.reset();
        const QString pong = QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav");
        auto present = std::make_shared<std::atomic<bool>>(false);
        auto fils = std::make_shared<std::atomic<int>>(0);
        auto lent = std::make_shared<std::atomic<bool>>(true);
        ReglagesLecteur reglages;
        reglages.ageMax = std::chrono::milliseconds(150);
        reglages.sonder = [present] {
            PresenceSon presence;
            if (*present)
                presence.impose = "dummy";
            return presence;
        };
        reglages.lancerFil = [fils, lent](std::function<void()> travail) {
            ++*fils;
            return std::thread([travail = std::move(travail), lent = lent->load()] {
                if (lent)
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                travail();
            });
        };
        {
            LecteurSdl seul(reglages);
            QTest::qWait(400); // past the start's opening, which finds nothing
            seul.JouerFichier(pong);
            seul.JouerFichier(pong);
            QCOMPARE(fils->load(), 0);
            QVERIFY(!seul.Ouvert());
            *present = true;
            seul.JouerFichier(pong);
            QCOMPARE(fils->load(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(seul.Ouvert(), 3000);
            QTRY_COMPARE(seul.Compte().perimes.load(), 1);
            QCOMPARE(seul.Compte().commences.load(), 0);
            // The drop is told on the log, once, at the next cue.
            QLoggingCategory::setFilterRules(QStringLiteral("chromacode.son.info=true"));
            QTest::ignoreMessage(QtInfoMsg,
                                 QRegularExpression(QStringLiteral("^1 cue\\(s\\) dropped, the last \\d+ ms after its request$")));
            seul.JouerFichier(pong);
            QTRY_COMPARE(seul.Compte().commences.load(), 1);
            QCOMPARE(seul.Compte().perimes.load(), 1);
            QCOMPARE(seul.Pilote(), QByteArray("dummy"));
            QLoggingCategory::setFilterRules(QString());
            *lent = false; // its closing, which the end waits for
        }
        lecteur_ = std::make_unique<LecteurSdl>();
        QTRY_VERIFY(lecteur_->Ouvert());
    }

    // The drivers tried, in order: the one that worked last, then PulseAudio,
    // PipeWire and ALSA, each only where something answers; none of them
    // when the user named the driver.
    void ordreDesPilotes_data()
    {
        QTest::addColumn<PresenceSon>("presence");
        QTest::addColumn<QByteArray>("precedent");
        QTest::addColumn<QByteArrayList>("pilotes");
        const auto p = [](bool pulse, bool pipewire, bool alsa) {
            PresenceSon presence;
            presence.pulse = pulse;
            presence.pipewire = pipewire;
            presence.alsa = alsa;
            return presence;
        };
        PresenceSon impose = p(true, true, true);
        impose.impose = "dummy";
        QTest::newRow("all") << p(true, true, true) << QByteArray() << QByteArrayList{"pulseaudio", "pipewire", "alsa"};
        QTest::newRow("PipeWire alone") << p(false, true, false) << QByteArray() << QByteArrayList{"pipewire"};
        QTest::newRow("PipeWire worked last")
            << p(true, true, true) << QByteArray("pipewire") << QByteArrayList{"pipewire", "pulseaudio", "alsa"};
        QTest::newRow("the last one gone") << p(true, false, true) << QByteArray("pipewire") << QByteArrayList{"pulseaudio", "alsa"};
        QTest::newRow("a device only") << p(false, false, true) << QByteArray("pulseaudio") << QByteArrayList{"alsa"};
        QTest::newRow("nothing") << p(false, false, false) << QByteArray("alsa") << QByteArrayList{};
        QTest::newRow("named by the user") << impose << QByteArray("alsa") << QByteArrayList{};
    }
    void ordreDesPilotes()
    {
        QFETCH(PresenceSon, presence);
        QFETCH(QByteArray, precedent);
        QFETCH(QByteArrayList, pilotes);
        QCOMPARE(presence.Pilotes(precedent), pilotes);
    }

    // No thread for a step of the device (opening, closing): the game goes
    // on silent, nothing is thrown, nothing waits; the next cue after a
    // failed opening tries again, and plays.
    void sansFil()
    {
        lecteur_.reset();
        const QString pong = QStringLiteral(CHROMACODE_MEDIAS_DIR "/Pong.wav");
        auto refuser = std::make_shared<std::atomic<bool>>(true);
        auto essais = std::make_shared<std::atomic<int>>(0);
        ReglagesLecteur reglages;
        reglages.lancerFil = [refuser, essais](std::function<void()> travail) {
            ++*essais;
            if (*refuser)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(travail));
        };
        {
            // Never a thread: silent, and the end does not wait.
            LecteurSdl seul(reglages);
            QTRY_VERIFY(*essais >= 1);
            seul.JouerFichier(pong);
            seul.JouerFichier(pong);
            QVERIFY(!seul.Ouvert());
            QVERIFY(!seul.Dernier());
        }
        {
            // A thread again: the next cue opens the device and is heard.
            LecteurSdl seul(reglages);
            QTRY_VERIFY(*essais >= 2);
            QVERIFY(!seul.Ouvert());
            *refuser = false;
            seul.JouerFichier(pong);
            QTRY_VERIFY_WITH_TIMEOUT(seul.Ouvert(), 3000);
            QCOMPARE(Contenu(seul.Dernier()), Decode(bon_));
            QTRY_COMPARE(seul.Compte().commences.load(), 1);
            // No thread to close it on: it stays open, and plays, until one comes.
            *refuser = true;
            const int avant = *essais;
            QTRY_VERIFY_WITH_TIMEOUT(*essais > avant, 8000);
            QVERIFY(seul.Ouvert());
            seul.JouerFichier(QStringLiteral(CHROMACODE_MEDIAS_DIR "/Tounc1.wav"));
            QVERIFY(Contenu(seul.Dernier()) != Decode(bon_));
            *refuser = false;
            QTRY_VERIFY_WITH_TIMEOUT(!seul.Ouvert(), 8000);
            seul.JouerFichier(pong);
            QTRY_VERIFY(seul.Ouvert());
            // Ends with no thread for its closing: kept open, not waited on.
            // SDL's dummy device then stays taken, so this case comes last.
            *refuser = true;
        }
    }

private:
    std::unique_ptr<LecteurSdl> lecteur_;
    QByteArray defaut_;
    QByteArray bon_;
};

QTEST_GUILESS_MAIN(TestLecteur)
#include "tst_lecteur.moc"
