// Whether a sound server is reachable, as a cue asks before loading anything:
// only a socket someone listens on counts, whatever else lies at its path.
#include "presenceson.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace chromacode;

namespace {

// A Unix socket bound at the path; listening or not.
int Prise(const QByteArray &chemin, bool ecoute)
{
    const int prise = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path, chemin.constData(), std::size_t(chemin.size()));
    if (prise < 0 || ::bind(prise, reinterpret_cast<const sockaddr *>(&adresse), sizeof adresse) != 0
        || (ecoute && ::listen(prise, 1) != 0))
        qFatal("no socket at %s", chemin.constData());
    return prise;
}

} // namespace

class TestPresence : public QObject
{
    Q_OBJECT

private slots:
    void serveurJoignable_data()
    {
        QTest::addColumn<QString>("la");
        QTest::addColumn<bool>("joignable");
        QTest::newRow("nothing there") << "rien" << false;
        QTest::newRow("a plain file") << "fichier" << false;
        QTest::newRow("a folder") << "dossier" << false;
        QTest::newRow("a socket nobody listens on") << "sourde" << false;
        QTest::newRow("a server's socket") << "serveur" << true;
    }

    void serveurJoignable()
    {
        QFETCH(QString, la);
        QFETCH(bool, joignable);
        QTemporaryDir dossier;
        const QByteArray chemin = QFile::encodeName(dossier.filePath(la));
        int prise = -1;
        if (la == QLatin1String("fichier")) {
            QFile fichier(QString::fromLocal8Bit(chemin));
            QVERIFY(fichier.open(QIODevice::WriteOnly));
        } else if (la == QLatin1String("dossier")) {
            QVERIFY(QDir().mkdir(QString::fromLocal8Bit(chemin)));
        } else if (la != QLatin1String("rien")) {
            prise = Prise(chemin, la == QLatin1String("serveur"));
        }
        qunsetenv("SDL_AUDIODRIVER");
        qputenv("PULSE_SERVER", "unix:" + chemin);
        qputenv("PIPEWIRE_REMOTE", chemin);
        const PresenceSon presence = SonderPresence();
        QCOMPARE(presence.pulse, joignable);
        QCOMPARE(presence.pipewire, joignable);
        if (prise >= 0)
            ::close(prise);
    }
};

QTEST_GUILESS_MAIN(TestPresence)
#include "tst_presence.moc"
