// End-to-end tests: a copy of the installed game runs in a private Xvfb with
// no window manager and plays into the null sink of a private sound server
// (PipeWire where it is installed, PulseAudio otherwise). The tests
// press real keys and buttons with xdotool and judge only what a player sees
// and hears: screenshots, window titles, the exit code and the recorded sound.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <signal.h>
#include <sys/prctl.h>

namespace {

const QString TitrePlateau = QStringLiteral("Chromacode - Version " CHROMACODE_VERSION);
const QString MotifPlateau = QLatin1Char('^') + QString(TitrePlateau).replace(QLatin1Char('.'), QLatin1String("\\.")) + QLatin1Char('$');
const QString MotifBoite = QStringLiteral("^Chromacode$");
constexpr int HauteurClient = 527;
constexpr int Frequence = 44100;
// More than a sound takes from the game's call to the recording, under load.
constexpr int DelaiEnregistrementMs = 300;

// Places on the board window, in client coordinates (below the menu bar).
namespace ecran {
QPoint Palette(int i) { return {297, 369 + 28 * i}; }
QRect PastillePalette(int i) { return {294, 366 + 28 * i, 6, 6}; }
QPoint Trou(int c, int r) { return {121 + 33 * c, 470 - 40 * r}; }
QRect PastilleTrou(int c, int r) { return {118 + 33 * c, 467 - 40 * r, 6, 6}; }
QRect Cellule(int c, int r) { return {102 + 33 * c, 451 - 40 * r, 33, 40}; }
// Key-peg slot k (1..4) of row r: 1 lower left, 2 upper left, 3 lower right, 4 upper right.
QRect Fiche(int k, int r) { return {(k <= 2 ? 54 : 71) + 4, (k % 2 ? 470 : 453) - 40 * r + 4, 10, 10}; }
QRect PastilleCode(int k) { return {85 + 33 * k, 34, 6, 6}; }
const QRect PlateauBas{4, 80, 273, 444};
const QRect Compteur{340, 216, 41, 41};
const QRect Valider{317, 496, 65, 25};
const QRect Effacer{317, 466, 65, 25};
const QPoint Expert{300, 62};
const QPoint PlateauHaut{40, 40};
const QPoint Neutre{330, 300};
} // namespace ecran

int Luminance(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

double EcartMoyen(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1e9;
    double somme = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            somme += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return somme / (3.0 * a.width() * a.height());
}

int LuminanceMin(const QImage &image)
{
    int m = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            m = std::min(m, Luminance(image.pixel(x, y)));
    return m;
}

int LuminanceMoyenne(const QImage &image)
{
    long somme = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            somme += Luminance(image.pixel(x, y));
    return int(somme / (image.width() * image.height()));
}

// A line of text as ink: the pixels far from the background, which is the
// colour of the top-left pixel.
QList<QList<bool>> Encre(const QImage &zone)
{
    const int fond = Luminance(zone.pixel(0, 0));
    QList<QList<bool>> encre(zone.height(), QList<bool>(zone.width()));
    for (int y = 0; y < zone.height(); ++y)
        for (int x = 0; x < zone.width(); ++x)
            encre[y][x] = std::abs(Luminance(zone.pixel(x, y)) - fond) > 30;
    return encre;
}

// Splits a line of text into its glyphs: runs of columns that hold ink.
QList<QList<QList<bool>>> Glyphes(const QImage &zone)
{
    const QList<QList<bool>> encre = Encre(zone);
    QList<QList<QList<bool>>> glyphes;
    int debut = -1;
    for (int x = 0; x <= zone.width(); ++x) {
        bool colonne = false;
        for (int y = 0; x < zone.width() && y < zone.height(); ++y)
            colonne = colonne || encre[y][x];
        if (colonne && debut < 0)
            debut = x;
        if (!colonne && debut >= 0) {
            QList<QList<bool>> glyphe;
            for (const QList<bool> &ligne : encre)
                glyphe.append(ligne.mid(debut, x - debut));
            glyphes.append(glyphe);
            debut = -1;
        }
    }
    return glyphes;
}

// How far two glyphs differ in shape: the share of their ink that does not
// overlap, at the best shift of up to a pixel (text lands on sub-pixel places).
double EcartForme(const QList<QList<bool>> &a, const QList<QList<bool>> &b)
{
    const auto encre = [](const QList<QList<bool>> &g, int x, int y) {
        return y >= 0 && y < g.size() && x >= 0 && x < g[y].size() && g[y][x];
    };
    const int hauteur = int(std::max(a.size(), b.size()));
    const int largeur = int(std::max(a.value(0).size(), b.value(0).size()));
    double meilleur = 1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int differents = 0, total = 0;
            for (int y = -1; y <= hauteur; ++y)
                for (int x = -1; x <= largeur; ++x) {
                    const bool p = encre(a, x, y), q = encre(b, x + dx, y + dy);
                    differents += p != q;
                    total += p || q;
                }
            if (total > 0)
                meilleur = std::min(meilleur, double(differents) / total);
        }
    return meilleur;
}

// A recording of the null sink's monitor, 16-bit mono at 44.1 kHz.
struct Son
{
    QList<qint16> echantillons;

    // Loudness (RMS) of each 10 ms window.
    QList<double> Enveloppe() const
    {
        QList<double> e;
        const int n = Frequence / 100;
        for (qsizetype debut = 0; debut + n <= echantillons.size(); debut += n) {
            double s = 0;
            for (int i = 0; i < n; ++i)
                s += double(echantillons[debut + i]) * echantillons[debut + i];
            e.append(std::sqrt(s / n));
        }
        return e;
    }

    struct Attaque { int debutMs, dureeMs; };

    // Sounds as a listener counts them: a rise above a loud level, ended when
    // the level falls back near silence (-32 and -50 dBFS). A sound still
    // ringing at depuisMs is not counted.
    QList<Attaque> Attaques(int depuisMs = 0) const
    {
        constexpr double Fort = 850, Silence = 110;
        const QList<double> e = Enveloppe();
        QList<Attaque> attaques;
        bool actif = depuisMs / 10 < e.size() && e[depuisMs / 10] >= Silence;
        for (int i = depuisMs / 10; i < e.size(); ++i) {
            if (!actif && e[i] > Fort) {
                actif = true;
                attaques.append({i * 10, 0});
            } else if (actif && e[i] < Silence) {
                actif = false;
            }
            if (actif && !attaques.isEmpty())
                attaques.back().dureeMs = i * 10 - attaques.back().debutMs + 10;
        }
        return attaques;
    }

    // Whether the last dureeMs of the recording are near silence: what was
    // heard before has ended, and reached the recording whole.
    bool Calme(int dureeMs = 100) const
    {
        const QList<double> e = Enveloppe();
        const qsizetype n = dureeMs / 10;
        if (e.size() < n)
            return false;
        return std::all_of(e.end() - n, e.end(), [](double v) { return v < 200; });
    }

    // Whether the recording goes on past debutMs for as long as the reference
    // lasts, with room for the lags Ressemblance tries: heard whole, even
    // where it died away to silence before its file ends.
    bool Contient(int debutMs, const QList<qint16> &reference) const
    {
        return echantillons.size() >= qsizetype(debutMs) * Frequence / 1000 + Frequence / 25 + reference.size();
    }

    // Best normalised correlation between the recording from debutMs on and
    // a reference sound, over 40 ms of lag either side. Under load the sound
    // server may run dry for a moment, and a few milliseconds of silence delay
    // the rest of the sound, or skip a few milliseconds of it once it is fed
    // again: from that best lag on, each 20 ms piece of the reference may lie
    // up to 10 ms later or earlier than the piece before.
    double Ressemblance(const QList<qint16> &reference, int debutMs) const
    {
        const auto produits = [&](qsizetype decalage, qsizetype debut, qsizetype fin, double &produit,
                                  double &energie) {
            produit = energie = 0;
            for (qsizetype i = debut; i < fin; ++i) {
                const double v = echantillons[decalage + i];
                produit += v * reference[i];
                energie += v * v;
            }
        };
        const qsizetype centre = qsizetype(debutMs) * Frequence / 1000;
        const qsizetype marge = Frequence / 25;
        double energieRef = 0;
        for (qint16 v : reference)
            energieRef += double(v) * v;
        double meilleure = -1;
        qsizetype lag = -1;
        for (qsizetype decalage = std::max<qsizetype>(0, centre - marge); decalage <= centre + marge; ++decalage) {
            if (decalage + reference.size() > echantillons.size())
                break;
            double produit, energie;
            produits(decalage, 0, reference.size(), produit, energie);
            if (energie > 0 && produit / std::sqrt(energie * energieRef) > meilleure) {
                meilleure = produit / std::sqrt(energie * energieRef);
                lag = decalage;
            }
        }
        if (lag < 0)
            return 0;
        const qsizetype piece = Frequence / 50, glisse = Frequence / 100;
        double produitTotal = 0, energieTotale = 0;
        for (qsizetype debut = 0; debut < reference.size(); debut += piece) {
            const qsizetype fin = std::min(debut + piece, reference.size());
            double meilleur = -1, produitPris = 0, energiePrise = 0;
            qsizetype pris = lag;
            for (qsizetype decalage = std::max<qsizetype>(0, lag - glisse);
                 decalage <= lag + glisse && decalage + fin <= echantillons.size(); ++decalage) {
                double produit, energie;
                produits(decalage, debut, fin, produit, energie);
                const double score = energie > 0 ? produit / std::sqrt(energie) : 0;
                if (score > meilleur) {
                    meilleur = score;
                    pris = decalage;
                    produitPris = produit;
                    energiePrise = energie;
                }
            }
            produitTotal += produitPris;
            energieTotale += energiePrise;
            lag = pris;
        }
        return energieTotale > 0 ? std::max(meilleure, produitTotal / std::sqrt(energieTotale * energieRef)) : meilleure;
    }
};

// The first channel of a 16-bit PCM WAV file.
QList<qint16> LireWav(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octets = f.readAll();
    int canaux = 1;
    for (qsizetype p = 12; p + 8 <= octets.size();) {
        const QByteArray id = octets.mid(p, 4);
        const quint32 taille = qFromLittleEndian<quint32>(octets.constData() + p + 4);
        if (id == "fmt ")
            canaux = qFromLittleEndian<quint16>(octets.constData() + p + 10);
        if (id == "data") {
            QList<qint16> s;
            const char *d = octets.constData() + p + 8;
            for (quint32 i = 0; i + 2 * canaux <= taille && p + 8 + i + 2 <= octets.size(); i += 2 * canaux)
                s.append(qFromLittleEndian<qint16>(d + i));
            return s;
        }
        p += 8 + taille + (taille & 1);
    }
    return {};
}

// A server or game started by the suite dies with it, even when ctest's
// timeout kills the suite.
void LierAuTest(QProcess &p)
{
    p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

struct Options
{
    bool codeVisible = false;         // "Test.txt" beside the executable
    bool sansMedias = false;
    QStringList sonsRetires;
    bool horlogeFigee = false;        // UTC time of day 03:25:45.678: "Novice" code 3205
    bool parLienSymbolique = false;   // started through a symlink from another folder
    bool enregistrer = false;         // the sound server's output recorded from before the start
};

} // namespace

class TestBoutEnBout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void partieGagnee();
    void partiePerdue();
    void appuisRefuses();
    void pionRetireEtEffacer();
    void niveauEtNouvellePartie();
    void fenetreInformations();
    void boiteErreurSansMedias();
    void fermetures();
    void lancementParLienSymbolique();
    void sonsDeLaVerification();
    void sonDeRemplacement();
    void partieAuClavier();

private:
    // Tools and servers.
    QString Outil(const QString &nom);
    QByteArray Executer(const QString &programme, const QStringList &arguments, int *code = nullptr,
                        int delaiMs = 15000);
    QByteArray Xdotool(const QStringList &arguments, int *code = nullptr);
    QStringList Fenetres(const QString &motif);
    QString AttendreFenetre(const QString &motif, const QStringList &exclues = {}, int delaiMs = 20000);
    QImage Capture(const QString &fenetre);
    QString GarderEcran(const QString &message);
    QString Lire(const QImage &vue);
    QString EtatJeu() const;

    // The game under test.
    bool Demarrer(const Options &options = {});
    void Arreter();
    QImage Ecran();
    QImage Zone(const QImage &image, const QRect &client) const { return image.copy(client.translated(0, menu_)); }
    QImage Reference(const QRect &client) const { return depart_.copy(client.translated(0, menuDepart_)); }
    void Cliquer(const QPoint &client, int bouton = 1);
    void Survoler(const QPoint &client);
    void Touche(const QString &touche, const QString &fenetre = {});
    bool AttendreEcran(const std::function<bool(const QImage &)> &condition, int delaiMs = 10000);
    bool Inchange(const QImage &image, int dureeMs);
    QImage EcranStable();
    QImage CaptureStable(const QString &fenetre);
    bool BoutonsInactifs(const QImage &image) const;
    bool AttendreFin(int delaiMs);

    // What the screen shows.
    int CouleurSous(const QImage &image, const QRect &pastille) const;
    QList<int> CodeAffiche(const QImage &image) const;
    QString FicheEn(const QImage &image, int rangee) const;
    QString LireCompteur(const QImage &image) const;

    // Sound.
    void DebuterEnregistrement();
    int MarqueMs() const;
    Son Enregistrement() const;
    bool AttendreSon(const std::function<bool(const Son &)> &condition, int delaiMs = 10000);
    Son FinirEnregistrement();
    bool AttendreCueDepart();
    // What the game has said on its standard error so far.
    QByteArray Journal() const;
    // Picks colour `couleur` in the palette and waits until its cue has been
    // heard whole (quiet after it, as long as `modele` past its start);
    // where it starts in the recording, -1 when nothing came.
    int CouleurEntendue(int couleur, const QList<qint16> &modele);

    QString xdotool_, parec_, pactl_, tesseract_, libfaketime_;
    QTemporaryDir serveurs_;
    QProcess xvfb_, pulse_; // pulse_: the sound server's script
    QString display_;
    QProcessEnvironment environnementJeu_;
    QString journalJeu_; // the game's standard error

    // Reference pictures from a plain start-up: counter "01", clean board, enabled buttons.
    QImage depart_;
    int menuDepart_ = 0;
    QList<QList<bool>> glyphe0_, glyphe1_;

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<QProcess> jeu_;
    QString fenetre_;
    int menu_ = 0;
    QImage dernierEcran_;
    int echecs_ = 0;

    std::unique_ptr<QProcess> parec_p_;
    QString fichierSon_;
};

#define EXIGER(condition, message)                                                                                  \
    do {                                                                                                            \
        if (!(condition))                                                                                           \
            QFAIL(qPrintable(GarderEcran(message)));                                                                \
    } while (false)

QString TestBoutEnBout::Outil(const QString &nom)
{
    const QString chemin = QStandardPaths::findExecutable(nom);
    if (chemin.isEmpty())
        qFatal("Missing tool: %s (scripts/deps.sh test installs it)", qPrintable(nom));
    return chemin;
}

QByteArray TestBoutEnBout::Executer(const QString &programme, const QStringList &arguments, int *code, int delaiMs)
{
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(delaiMs)) {
        p.kill();
        p.waitForFinished();
        if (code)
            *code = -1;
        return {};
    }
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

QByteArray TestBoutEnBout::Xdotool(const QStringList &arguments, int *code)
{
    return Executer(xdotool_, arguments, code);
}

QStringList TestBoutEnBout::Fenetres(const QString &motif)
{
    const QString sortie = QString::fromUtf8(Xdotool({"search", "--onlyvisible", "--name", motif}));
    return sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestBoutEnBout::AttendreFenetre(const QString &motif, const QStringList &exclues, int delaiMs)
{
    QElapsedTimer t;
    t.start();
    do {
        for (const QString &id : Fenetres(motif))
            if (!exclues.contains(id))
                return id;
        QThread::msleep(50);
    } while (t.elapsed() < delaiMs);
    return {};
}

QImage TestBoutEnBout::Capture(const QString &fenetre)
{
    const QImage image = QImage::fromData(Executer(QStringLiteral(OUTILX11), {"capture", fenetre}), "PPM");
    return image.convertToFormat(QImage::Format_RGB32);
}

QString TestBoutEnBout::GarderEcran(const QString &message)
{
    QDir().mkpath(QStringLiteral(ECHECS_DIR));
    const QString chemin = QStringLiteral(ECHECS_DIR "/%1-%2.png")
                               .arg(QString::fromLatin1(QTest::currentTestFunction()))
                               .arg(++echecs_);
    // The whole screen shows boxes and second windows too; the board alone if that fails.
    const QImage tout = Capture(QStringLiteral("root"));
    (tout.isNull() ? dernierEcran_ : tout).save(chemin);
    if (!dernierEcran_.isNull())
        dernierEcran_.save(QString(chemin).replace(QStringLiteral(".png"), QStringLiteral("-plateau.png")));
    return message + QStringLiteral(" (screenshot: ") + chemin + QLatin1Char(')');
}

// The text that a window shows, as OCR reads it.
QString TestBoutEnBout::Lire(const QImage &vue)
{
    // Tesseract reads small print best at three times its size.
    const QString image = dossier_->path() + QStringLiteral("/lecture.png");
    vue.scaled(vue.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(image);
    return QString::fromUtf8(Executer(tesseract_, {image, "-", "--psm", "6"}, nullptr, 60000));
}

void TestBoutEnBout::initTestCase()
{
    // One thread for OCR: with one per core, beside a build and other tests it took over 15 s.
    qputenv("OMP_THREAD_LIMIT", "1");
    xdotool_ = Outil(QStringLiteral("xdotool"));
    parec_ = Outil(QStringLiteral("parec"));
    pactl_ = Outil(QStringLiteral("pactl"));
    tesseract_ = Outil(QStringLiteral("tesseract"));
    const QString xvfb = Outil(QStringLiteral("Xvfb"));
    for (const QString &dossier : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString chemin = QStringLiteral("/usr/lib/") + dossier + QStringLiteral("/faketime/libfaketime.so.1");
        if (QFileInfo::exists(chemin))
            libfaketime_ = chemin;
    }
    QVERIFY2(!libfaketime_.isEmpty(), "Missing libfaketime (package faketime)");
    QVERIFY2(QFileInfo(QStringLiteral(OUTILX11)).isExecutable(), OUTILX11);
    QVERIFY2(QFileInfo(QStringLiteral(JEU_DIR "/Chromacode")).isExecutable(), JEU_DIR "/Chromacode");
    QVERIFY(serveurs_.isValid());

    // Xvfb picks a free display and writes its number on the descriptor named by -displayfd.
    LierAuTest(xvfb_);
    xvfb_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    QVERIFY2(xvfb_.waitForStarted(), "Xvfb does not start");
    QElapsedTimer t;
    t.start();
    while (!xvfb_.canReadLine() && t.elapsed() < 10000)
        xvfb_.waitForReadyRead(200);
    display_ = QStringLiteral(":") + QString::fromLatin1(xvfb_.readLine()).trimmed();
    QVERIFY2(display_.size() > 1, "Xvfb gave no display number");
    qputenv("DISPLAY", display_.toLatin1());

    // The machine's own kind of sound server, private, with a null sink "nul":
    // the shell library's ServeurSonPrive, through a script that writes where
    // the server is and ends it when it is ended itself (also when this test
    // dies: it gets SIGTERM then).
    const QString d = serveurs_.path();
    QDir().mkpath(d + QStringLiteral("/run"));
    QFile::setPermissions(d + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (d + QStringLiteral("/run")).toLocal8Bit());
    pulse_.setStandardOutputFile(d + QStringLiteral("/serveur-son.log"));
    pulse_.setStandardErrorFile(d + QStringLiteral("/serveur-son.log"));
    pulse_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    pulse_.start(QStringLiteral("bash"), {QStringLiteral(SERVEUR_SON), d});
    QVERIFY2(pulse_.waitForStarted(), "the sound server's script does not start");
    const QString env = d + QStringLiteral("/son.env");
    for (t.restart(); !QFileInfo::exists(env) && pulse_.state() == QProcess::Running && t.elapsed() < 60000;)
        QThread::msleep(50);
    QFile variables(env);
    if (!variables.open(QIODevice::ReadOnly)) {
        QFile journal(d + QStringLiteral("/serveur-son.log"));
        journal.open(QIODevice::ReadOnly);
        QFAIL(qPrintable(QStringLiteral("no private sound server: ") + QString::fromLocal8Bit(journal.readAll())));
    }
    for (const QByteArray &ligne : variables.readAll().split('\n')) {
        const qsizetype egal = ligne.indexOf('=');
        if (egal > 0)
            qputenv(ligne.left(egal).constData(), ligne.mid(egal + 1));
    }
    qInfo("sound server: %s", qgetenv("SERVEUR_SON").constData());

    environnementJeu_ = QProcessEnvironment::systemEnvironment();
    environnementJeu_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *nom : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                            "LD_PRELOAD", "FAKETIME", "SDL_AUDIODRIVER", "SERVEUR_SON"})
        environnementJeu_.remove(QString::fromLatin1(nom));

    // Reference pictures from a plain start-up.
    QVERIFY(Demarrer());
    depart_ = dernierEcran_;
    menuDepart_ = menu_;
    const auto chiffres = Glyphes(Zone(depart_, ecran::Compteur));
    EXIGER(chiffres.size() == 2, QStringLiteral("the counter does not show two glyphs"));
    glyphe0_ = chiffres[0];
    glyphe1_ = chiffres[1];
    Arreter();
}

void TestBoutEnBout::cleanupTestCase()
{
    Arreter();
    for (QProcess *p : {&pulse_, &xvfb_}) {
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}

void TestBoutEnBout::cleanup()
{
    if (parec_p_)
        FinirEnregistrement();
    // What was heard, beside the screenshots: 16-bit mono at 44.1 kHz.
    if (QTest::currentTestFailed() && !fichierSon_.isEmpty() && QFileInfo::exists(fichierSon_)) {
        QDir().mkpath(QStringLiteral(ECHECS_DIR));
        QFile::copy(fichierSon_, QStringLiteral(ECHECS_DIR "/%1-son.raw")
                                     .arg(QString::fromLatin1(QTest::currentTestFunction())));
    }
    fichierSon_.clear();
    Arreter();
}

// Copies the installed layout into a fresh folder, starts the game from it and
// waits until the board window shows and its picture settles.
bool TestBoutEnBout::Demarrer(const Options &options)
{
    dossier_ = std::make_unique<QTemporaryDir>();
    const QString jeu = dossier_->path() + QStringLiteral("/jeu");
    QDir().mkpath(jeu + QStringLiteral("/Medias"));
    QFile::copy(QStringLiteral(JEU_DIR "/Chromacode"), jeu + QStringLiteral("/Chromacode"));
    if (!options.sansMedias) {
        QDirIterator medias(QStringLiteral(JEU_DIR "/Medias"), QDir::Files);
        while (medias.hasNext()) {
            const QFileInfo f(medias.next());
            if (!options.sonsRetires.contains(f.fileName()))
                QFile::copy(f.filePath(), jeu + QStringLiteral("/Medias/") + f.fileName());
        }
    } else {
        QDir(jeu + QStringLiteral("/Medias")).removeRecursively();
    }
    if (options.codeVisible) {
        QFile test(jeu + QStringLiteral("/Test.txt"));
        test.open(QIODevice::WriteOnly);
    }

    QString programme = jeu + QStringLiteral("/Chromacode");
    QString travail = dossier_->path();
    if (options.parLienSymbolique) {
        travail = dossier_->path() + QStringLiteral("/ailleurs");
        QDir().mkpath(travail);
        QFile::link(programme, travail + QStringLiteral("/lien-vers-jeu"));
        programme = QStringLiteral("./lien-vers-jeu");
    }

    if (options.enregistrer) {
        DebuterEnregistrement();
        if (!parec_p_)
            return false;
    }
    QProcessEnvironment env = environnementJeu_;
    if (options.horlogeFigee) {
        env.insert(QStringLiteral("LD_PRELOAD"), libfaketime_);
        env.insert(QStringLiteral("FAKETIME"), QStringLiteral("2026-01-01 03:25:45.6785"));
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    }
    jeu_ = std::make_unique<QProcess>();
    jeu_->setWorkingDirectory(travail);
    // What the game says goes to a file, passed on to the test's output once
    // it ends; its sound log tells each cue it dropped, too late to start.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("chromacode.son.info=true"));
    journalJeu_ = travail + QStringLiteral("/jeu.log");
    jeu_->setProcessEnvironment(env);
    jeu_->setStandardErrorFile(journalJeu_);
    jeu_->setStandardOutputFile(QProcess::nullDevice());
    LierAuTest(*jeu_);
    jeu_->start(programme, {});
    if (!jeu_->waitForStarted()) {
        qWarning("The game does not start: %s", qPrintable(jeu_->errorString()));
        return false;
    }
    if (options.sansMedias)
        return true;
    if ((fenetre_ = AttendreFenetre(MotifPlateau)).isEmpty()) {
        qWarning("No board window; the game %s", qPrintable(EtatJeu()));
        return false;
    }
    return !EcranStable().isNull();
}

QString TestBoutEnBout::EtatJeu() const
{
    if (!jeu_ || jeu_->state() == QProcess::NotRunning)
        return jeu_ && jeu_->exitStatus() == QProcess::NormalExit
            ? QStringLiteral("ended with exit code %1").arg(jeu_->exitCode())
            : QStringLiteral("crashed");
    return QStringLiteral("is running");
}

void TestBoutEnBout::Arreter()
{
    if (!jeu_)
        return;
    // SDL turns SIGTERM into a quit request that nobody reads: only SIGKILL ends the game.
    if (jeu_->state() != QProcess::NotRunning) {
        const qint64 pid = jeu_->processId();
        jeu_->kill();
        jeu_->waitForFinished(5000);
        // libfaketime removes its shared memory only at a normal exit.
        for (const char *nom : {"/dev/shm/faketime_shm_%1", "/dev/shm/sem.faketime_sem_%1"})
            QFile::remove(QString::fromLatin1(nom).arg(pid));
    }
    QElapsedTimer t;
    t.start();
    while ((!Fenetres(MotifPlateau).isEmpty() || !Fenetres(MotifBoite).isEmpty()) && t.elapsed() < 3000)
        QThread::msleep(50);
    jeu_.reset();
    if (QFile journal(journalJeu_); journal.open(QIODevice::ReadOnly)) {
        const QByteArray texte = journal.readAll();
        fwrite(texte.constData(), 1, std::size_t(texte.size()), stderr);
    }
    journalJeu_.clear();
    dossier_.reset();
    fenetre_.clear();
}

QImage TestBoutEnBout::Ecran()
{
    dernierEcran_ = Capture(fenetre_);
    return dernierEcran_;
}

// Waits for the board window's picture to settle; learns the menu bar's height.
QImage TestBoutEnBout::EcranStable()
{
    QElapsedTimer t;
    t.start();
    QImage avant;
    while (t.elapsed() < 8000) {
        QThread::msleep(150);
        const QImage image = Ecran();
        if (!image.isNull() && image == avant && image.height() > HauteurClient) {
            menu_ = image.height() - HauteurClient;
            return image;
        }
        avant = image;
    }
    return {};
}

void TestBoutEnBout::Survoler(const QPoint &client)
{
    Xdotool({"mousemove", "--window", fenetre_, QString::number(client.x()), QString::number(client.y() + menu_)});
}

void TestBoutEnBout::Cliquer(const QPoint &client, int bouton)
{
    Xdotool({"mousemove", "--window", fenetre_, QString::number(client.x()), QString::number(client.y() + menu_),
             "click", QString::number(bouton)});
}

void TestBoutEnBout::Touche(const QString &touche, const QString &fenetre)
{
    const QString cible = fenetre.isEmpty() ? fenetre_ : fenetre;
    Xdotool({"windowfocus", "--sync", cible});
    Xdotool({"key", touche});
}

bool TestBoutEnBout::AttendreEcran(const std::function<bool(const QImage &)> &condition, int delaiMs)
{
    QElapsedTimer t;
    t.start();
    do {
        const QImage image = Ecran();
        if (!image.isNull() && condition(image))
            return true;
        QThread::msleep(40);
    } while (t.elapsed() < delaiMs);
    return false;
}

// Watches the board for dureeMs, for a change that must not come: false at the
// first picture that differs from image.
bool TestBoutEnBout::Inchange(const QImage &image, int dureeMs)
{
    QElapsedTimer t;
    t.start();
    do {
        if (Ecran() != image)
            return false;
        QThread::msleep(40);
    } while (t.elapsed() < dureeMs);
    return Ecran() == image;
}

// A window's picture once two grabs in a row are the same.
QImage TestBoutEnBout::CaptureStable(const QString &fenetre)
{
    QElapsedTimer t;
    t.start();
    QImage avant = Capture(fenetre);
    while (t.elapsed() < 10000) {
        QThread::msleep(40);
        const QImage image = Capture(fenetre);
        if (!image.isNull() && image == avant)
            return image;
        avant = image;
    }
    return avant;
}

// Both buttons show their caption in grey instead of black, as disabled ones do.
bool TestBoutEnBout::BoutonsInactifs(const QImage &image) const
{
    return LuminanceMin(Zone(image, ecran::Valider)) > LuminanceMin(Reference(ecran::Valider)) + 40
        && LuminanceMin(Zone(image, ecran::Effacer)) > LuminanceMin(Reference(ecran::Effacer)) + 40;
}

bool TestBoutEnBout::AttendreFin(int delaiMs)
{
    return jeu_->waitForFinished(delaiMs) || jeu_->state() == QProcess::NotRunning;
}

// The palette colour whose peg shows in the patch, or -1.
int TestBoutEnBout::CouleurSous(const QImage &image, const QRect &pastille) const
{
    const QImage zone = Zone(image, pastille);
    for (int i = 0; i < 6; ++i)
        if (EcartMoyen(zone, Zone(image, ecran::PastillePalette(i))) < 4)
            return i;
    return -1;
}

QList<int> TestBoutEnBout::CodeAffiche(const QImage &image) const
{
    QList<int> code;
    for (int k = 1; k <= 4; ++k)
        code.append(CouleurSous(image, ecran::PastilleCode(k)));
    return code;
}

// The key pegs of a row, slot by slot: 'N' black, 'B' white, '.' none.
QString TestBoutEnBout::FicheEn(const QImage &image, int rangee) const
{
    QString fiches;
    for (int k = 1; k <= 4; ++k) {
        const QImage zone = Zone(image, ecran::Fiche(k, rangee));
        if (EcartMoyen(zone, Reference(ecran::Fiche(k, rangee))) < 2)
            fiches += QLatin1Char('.');
        else
            fiches += LuminanceMoyenne(zone) < 90 ? QLatin1Char('N') : QLatin1Char('B');
    }
    return fiches;
}

// The counter's digits, as far as the start-up picture taught them ("0", "1").
QString TestBoutEnBout::LireCompteur(const QImage &image) const
{
    QString texte;
    for (const auto &g : Glyphes(Zone(image, ecran::Compteur))) {
        if (EcartForme(g, glyphe0_) < 0.3)
            texte += QLatin1Char('0');
        else if (EcartForme(g, glyphe1_) < 0.3)
            texte += QLatin1Char('1');
        else
            texte += QLatin1Char('?');
    }
    return texte;
}

void TestBoutEnBout::DebuterEnregistrement()
{
    fichierSon_ = dossier_->path() + QStringLiteral("/son.raw");
    parec_p_ = std::make_unique<QProcess>();
    parec_p_->setStandardOutputFile(fichierSon_);
    LierAuTest(*parec_p_);
    parec_p_->start(parec_, {"-d", "nul.monitor", "--latency-msec=10", "--format=s16le", "--rate=44100",
                             "--channels=1", "--raw"});
    QVERIFY2(parec_p_->waitForStarted(), "parec does not start");
    QElapsedTimer t;
    t.start();
    while (QFileInfo(fichierSon_).size() < Frequence * 2 / 5 && t.elapsed() < 5000)
        QThread::msleep(20);
    QVERIFY2(QFileInfo(fichierSon_).size() > 0, "parec records nothing");
}

// The moment reached by the recording, in milliseconds from its start.
int TestBoutEnBout::MarqueMs() const
{
    return int(QFileInfo(fichierSon_).size() / 2 * 1000 / Frequence);
}

// The recording so far, while it goes on.
Son TestBoutEnBout::Enregistrement() const
{
    Son son;
    QFile f(fichierSon_);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray octets = f.readAll();
        son.echantillons.resize(octets.size() / 2);
        for (qsizetype i = 0; i < son.echantillons.size(); ++i)
            son.echantillons[i] = qFromLittleEndian<qint16>(octets.constData() + 2 * i);
    }
    return son;
}

bool TestBoutEnBout::AttendreSon(const std::function<bool(const Son &)> &condition, int delaiMs)
{
    QElapsedTimer t;
    t.start();
    do {
        if (condition(Enregistrement()))
            return true;
        QThread::msleep(40);
    } while (t.elapsed() < delaiMs);
    return false;
}

// The start's cue plays once the device is open, which may be late: it is
// heard to its end first, or it would be taken for the next sound. A cue
// that the device could not start within 150 ms of asking is dropped, and
// under heavy load opening the device may take longer: after 10 s with
// nothing heard, no start's cue can come any more.
bool TestBoutEnBout::AttendreCueDepart()
{
    if (AttendreSon([](const Son &s) { return !s.Attaques().isEmpty() && s.Calme(); }))
        return true;
    const Son son = Enregistrement();
    if (!son.Attaques().isEmpty() || !son.Calme()) {
        qWarning("the start's cue was heard but did not end");
        return false;
    }
    // Unheard, it must be a cue the game chose to drop: its log says so at the
    // next cue or when the device closes, 3 s after opening.
    QElapsedTimer t;
    t.start();
    while (!Journal().contains(" cue(s) dropped, ")) {
        if (t.elapsed() > 5000) {
            qWarning("the start's cue was never heard, and the game dropped no cue");
            return false;
        }
        QThread::msleep(100);
    }
    qInfo("the start's cue was not heard: the game dropped it, too late to start");
    return true;
}

QByteArray TestBoutEnBout::Journal() const
{
    QFile journal(journalJeu_);
    return journal.open(QIODevice::ReadOnly) ? journal.readAll() : QByteArray();
}

int TestBoutEnBout::CouleurEntendue(int couleur, const QList<qint16> &modele)
{
    const int marque = MarqueMs();
    Cliquer(ecran::Palette(couleur));
    if (!AttendreSon([&](const Son &s) {
            const QList<Son::Attaque> a = s.Attaques(marque);
            return !a.isEmpty() && s.Calme() && s.Contient(a.first().debutMs, modele);
        }))
        return -1;
    return Enregistrement().Attaques(marque).first().debutMs;
}

Son TestBoutEnBout::FinirEnregistrement()
{
    Son son;
    if (!parec_p_)
        return son;
    ::kill(pid_t(parec_p_->processId()), SIGINT);
    if (!parec_p_->waitForFinished(3000)) {
        parec_p_->kill();
        parec_p_->waitForFinished();
    }
    parec_p_.reset();
    return Enregistrement();
}

// With the code on show, the player reads it, composes it with the palette and
// the holes, and wins: four black key pegs, the code, both buttons disabled.
void TestBoutEnBout::partieGagnee()
{
    QVERIFY(Demarrer({.codeVisible = true}));
    const QImage debut = dernierEcran_;
    const QList<int> code = CodeAffiche(debut);
    EXIGER(!code.contains(-1), QStringLiteral("the code pegs do not match palette colours"));
    const QImage valider = Zone(debut, ecran::Valider), effacer = Zone(debut, ecran::Effacer);

    for (int c = 0; c < 4; ++c) {
        Cliquer(ecran::Palette(code[c]));
        Cliquer(ecran::Trou(c, 0));
    }
    EXIGER(AttendreEcran([&](const QImage &e) {
               for (int c = 0; c < 4; ++c)
                   if (CouleurSous(e, ecran::PastilleTrou(c, 0)) != code[c])
                       return false;
               return true;
           }),
           QStringLiteral("the composed row does not show the code"));
    Cliquer(ecran::Valider.center());
    Survoler(ecran::Neutre);
    EXIGER(AttendreEcran([&](const QImage &e) { return FicheEn(e, 0) == QStringLiteral("NNNN"); }, 5000),
           QStringLiteral("no four black key pegs"));
    // The win's sequence (500 ms, 250 ms) ends with the code shown and the buttons disabled.
    EXIGER(AttendreEcran([&](const QImage &e) { return CodeAffiche(e) == code && BoutonsInactifs(e); }),
           QStringLiteral("the code is not shown, or a button still looks enabled, after the win"));
    const QImage fin = dernierEcran_;
    EXIGER(Zone(fin, ecran::Compteur) == Reference(ecran::Compteur), QStringLiteral("the counter moved after a win"));
    for (const auto &[bouton, actif] : {std::pair{ecran::Valider, valider}, std::pair{ecran::Effacer, effacer}}) {
        const QImage inactif = Zone(fin, bouton);
        // A disabled button shows its caption in grey instead of black.
        EXIGER(LuminanceMin(inactif) > LuminanceMin(actif) + 40,
               QStringLiteral("a button still looks enabled after the win"));
    }
    // A disabled "Valider" does nothing: no check, whose key pegs would show after 1200 ms.
    Cliquer(ecran::Valider.center());
    Survoler(ecran::Neutre);
    EXIGER(Inchange(fin, 1500), QStringLiteral("the screen changed after a press on the disabled button"));
}

// Ten wrong tries with a frozen clock (code 3205): the counter reaches "10",
// the tenth check reveals the code and disables the buttons.
void TestBoutEnBout::partiePerdue()
{
    QVERIFY(Demarrer({.horlogeFigee = true}));
    const QImage debut = dernierEcran_;
    EXIGER(CodeAffiche(debut) == QList<int>({-1, -1, -1, -1}), QStringLiteral("the code is not covered"));
    Cliquer(ecran::Palette(1)); // colour 1 is not in the code: no key peg
    for (int r = 0; r < 10; ++r) {
        const QImage avant = Ecran();
        for (int c = 0; c < 4; ++c)
            Cliquer(ecran::Trou(c, r));
        EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(3, r)) == 1; }),
               QStringLiteral("the row %1 was not composed").arg(r));
        Cliquer(ecran::Valider.center());
        if (r == 9)
            break;
        EXIGER(AttendreEcran([&](const QImage &e) { return Zone(e, ecran::Compteur) != Zone(avant, ecran::Compteur); },
                             4000),
               QStringLiteral("the counter did not move after try %1").arg(r + 1));
        EXIGER(FicheEn(dernierEcran_, r) == QStringLiteral("...."), QStringLiteral("key pegs for a wrong try"));
    }
    EXIGER(LireCompteur(dernierEcran_) == QStringLiteral("10"), QStringLiteral("the counter does not read 10"));
    Survoler(ecran::Neutre);
    EXIGER(AttendreEcran([&](const QImage &e) { return CodeAffiche(e) == QList<int>({3, 2, 0, 5}); }, 5000),
           QStringLiteral("the code 3205 is not revealed after the tenth try"));
    EXIGER(AttendreEcran([&](const QImage &e) { return BoutonsInactifs(e); }),
           QStringLiteral("a button still looks enabled after the loss"));
    const QImage fin = dernierEcran_;
    EXIGER(LireCompteur(fin) == QStringLiteral("10"), QStringLiteral("the counter does not read 10 after the loss"));
    // No further peg goes anywhere.
    Cliquer(ecran::Trou(0, 9));
    Survoler(ecran::Neutre);
    EXIGER(Inchange(fin, 400), QStringLiteral("a peg went in after the loss"));
}

// Presses that the game refuses leave every pixel as it was.
void TestBoutEnBout::appuisRefuses()
{
    QVERIFY(Demarrer());
    const struct { const char *nom; QPoint ou; int bouton; } cas[] = {
        {"middle button on a hole of the current row", ecran::Trou(1, 0), 2},
        {"left press on a hole of another row", ecran::Trou(2, 1), 1},
        {"left press on the upper board", ecran::PlateauHaut, 1},
        {"right press on a hole of another row", ecran::Trou(0, 5), 3},
    };
    for (const auto &c : cas) {
        Survoler(c.ou);
        const QImage avant = EcranStable();
        Cliquer(c.ou, c.bouton);
        EXIGER(Inchange(avant, 400), QStringLiteral("the screen changed after a %1").arg(QLatin1String(c.nom)));
    }
    // The left button on the current row is taken: the refusals were the button's and the row's.
    Cliquer(ecran::Trou(1, 0));
    EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(1, 0)) == 0; }),
           QStringLiteral("a left press on the current row placed no peg"));
}

// The right button takes one peg out; "Effacer" empties the row: the board
// is then pixel-equal to the clean board.
void TestBoutEnBout::pionRetireEtEffacer()
{
    QVERIFY(Demarrer());
    const QImage propre = dernierEcran_;
    Cliquer(ecran::Palette(4));
    for (int c : {0, 1, 3})
        Cliquer(ecran::Trou(c, 0));
    EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(3, 0)) == 4; }),
           QStringLiteral("the pegs were not placed"));
    Cliquer(ecran::Trou(1, 0), 3);
    EXIGER(AttendreEcran([&](const QImage &e) {
               return Zone(e, ecran::Cellule(1, 0)) == Zone(propre, ecran::Cellule(1, 0));
           }),
           QStringLiteral("the cell is not clean after the right press"));
    EXIGER(CouleurSous(dernierEcran_, ecran::PastilleTrou(0, 0)) == 4
               && CouleurSous(dernierEcran_, ecran::PastilleTrou(3, 0)) == 4,
           QStringLiteral("the right press took out other pegs"));
    // A peg put back into the emptied hole shows again.
    Cliquer(ecran::Trou(1, 0));
    EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(1, 0)) == 4; }),
           QStringLiteral("no peg in the emptied hole"));

    Cliquer(ecran::Effacer.center());
    EXIGER(AttendreEcran([&](const QImage &e) {
               return Zone(e, ecran::PlateauBas) == Zone(propre, ecran::PlateauBas);
           }),
           QStringLiteral("the board is not clean after Effacer"));
}

// A level change and Ctrl+N in the middle of a game clear the board and put
// the counter back to "01".
void TestBoutEnBout::niveauEtNouvellePartie()
{
    QVERIFY(Demarrer());
    const QImage propre = dernierEcran_;
    const QImage compteur01 = Reference(ecran::Compteur);
    EXIGER(Zone(propre, ecran::Compteur) == compteur01, QStringLiteral("the counter does not read 01 at start"));

    const std::function<void()> surLaPartie[] = {
        [&] { Cliquer(ecran::Expert); },
        [&] { Touche(QStringLiteral("ctrl+n")); },
    };
    for (const auto &action : surLaPartie) {
        Cliquer(ecran::Palette(2));
        Cliquer(ecran::Trou(0, 0));
        Cliquer(ecran::Valider.center());
        EXIGER(AttendreEcran([&](const QImage &e) { return Zone(e, ecran::Compteur) != compteur01; }, 4000),
               QStringLiteral("the counter did not move after the first try"));
        Cliquer(ecran::Trou(2, 1));
        EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(2, 1)) == 2; }),
               QStringLiteral("no peg on the second row"));
        action();
        EXIGER(AttendreEcran([&](const QImage &e) {
                   return Zone(e, ecran::PlateauBas) == Zone(propre, ecran::PlateauBas)
                       && Zone(e, ecran::Compteur) == compteur01;
               }),
               QStringLiteral("the board is not clean with counter 01 after a new game"));
    }
}

// F1 and Shift+F1 open the information window, a second window with the
// board's title, on the rules or the About text; Enter hides it.
void TestBoutEnBout::fenetreInformations()
{
    QVERIFY(Demarrer());
    const struct { QString touche, texte; } cas[] = {
        {QStringLiteral("F1"), QStringLiteral("Comment jouer")},
        {QStringLiteral("shift+F1"), QStringLiteral("Copyright")},
    };
    for (const auto &[touche, texte] : cas) {
        Touche(touche);
        const QString infos = AttendreFenetre(MotifPlateau, {fenetre_}, 5000);
        EXIGER(!infos.isEmpty(), QStringLiteral("no information window after %1").arg(touche));
        EXIGER(QString::fromUtf8(Xdotool({"getwindowname", infos})).trimmed() == TitrePlateau,
               QStringLiteral("the information window has another title"));
        const QString lu = Lire(CaptureStable(infos));
        EXIGER(lu.contains(texte), QStringLiteral("after %1 the information window reads \"%2\"").arg(touche, lu));
        Touche(QStringLiteral("Return"), infos);
        QElapsedTimer t;
        t.start();
        while (Fenetres(MotifPlateau).contains(infos) && t.elapsed() < 3000)
            QThread::msleep(50);
        EXIGER(Fenetres(MotifPlateau) == QStringList{fenetre_},
               QStringLiteral("the information window did not hide on Enter"));
    }
}

// With no Medias folder an error box titled "Chromacode" names the missing
// picture before the board shows; after OK the board opens with counter "10".
void TestBoutEnBout::boiteErreurSansMedias()
{
    QVERIFY(Demarrer({.sansMedias = true}));
    const QString boite = AttendreFenetre(MotifBoite);
    EXIGER(!boite.isEmpty(), QStringLiteral("no error box; the game ") + EtatJeu());
    EXIGER(Fenetres(MotifPlateau).isEmpty(), QStringLiteral("the board shows before the error box is closed"));

    const QString lu = Lire(CaptureStable(boite));
    // OCR puts spaces where the letters are wide apart, and reads the box's
    // icon, beside the text, as a sign of its own ("©" for Qt 6.8's): the
    // text is compared without either.
    QString texte = lu;
    texte.remove(QRegularExpression(QStringLiteral("[^\\w'./-]")));
    const QString attendu = QStringLiteral("Impossibled'ouvrirlefichier") + QDir::tempPath() + QLatin1Char('/');
    const QString fin = QStringLiteral("/jeu/Medias/PlateauHaut.bmp.");
    // The temporary folder's random letters are left out: OCR may take an l for an I.
    EXIGER(texte.contains(attendu) && texte.contains(fin),
           QStringLiteral("the error box reads \"%1\"").arg(lu.trimmed()));

    Touche(QStringLiteral("Return"), boite);
    fenetre_ = AttendreFenetre(MotifPlateau);
    EXIGER(!fenetre_.isEmpty(), QStringLiteral("no board after OK"));
    EXIGER(Fenetres(MotifBoite).isEmpty(), QStringLiteral("the error box is still there"));
    const QImage plateau = EcranStable();
    EXIGER(LireCompteur(plateau) == QStringLiteral("10"), QStringLiteral("the counter does not read 10"));
}

// Ctrl+Q and the close box end the program with exit code 0; a close during
// a check waits until the check has been answered.
void TestBoutEnBout::fermetures()
{
    QVERIFY(Demarrer());
    Touche(QStringLiteral("ctrl+q"));
    EXIGER(AttendreFin(5000), QStringLiteral("Ctrl+Q does not end the game"));
    QCOMPARE(jeu_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(jeu_->exitCode(), 0);
    Arreter();

    QVERIFY(Demarrer());
    int code = -1;
    Executer(QStringLiteral(OUTILX11), {"fermer", fenetre_}, &code);
    QCOMPARE(code, 0);
    EXIGER(AttendreFin(5000), QStringLiteral("the close box does not end the game"));
    QCOMPARE(jeu_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(jeu_->exitCode(), 0);
    Arreter();

    QVERIFY(Demarrer());
    QElapsedTimer depuisAppui;
    depuisAppui.start();
    Cliquer(ecran::Valider.center());
    // The check has begun once both buttons are disabled.
    EXIGER(AttendreEcran([&](const QImage &e) { return BoutonsInactifs(e); }),
           QStringLiteral("Valider started no check"));
    Executer(QStringLiteral(OUTILX11), {"fermer", fenetre_}, &code);
    QCOMPARE(code, 0);
    EXIGER(AttendreFin(10000), QStringLiteral("the close asked for during a check never happened"));
    // The answer comes after the bell's pause of 1200 ms: the game cannot end sooner.
    EXIGER(depuisAppui.elapsed() >= 1200, QStringLiteral("a close during a check ended the game %1 ms after the press")
                                               .arg(depuisAppui.elapsed()));
    QCOMPARE(jeu_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(jeu_->exitCode(), 0);
    Arreter();

    // A logout or a kill ends the game: nothing swallows SIGTERM.
    QVERIFY(Demarrer());
    jeu_->terminate();
    EXIGER(AttendreFin(5000), QStringLiteral("SIGTERM does not end the game"));
}

// Started through a symlink from another working folder, the game finds its
// Medias and "Test.txt" beside the real executable.
void TestBoutEnBout::lancementParLienSymbolique()
{
    QVERIFY(Demarrer({.codeVisible = true, .parLienSymbolique = true}));
    EXIGER(Fenetres(MotifBoite).isEmpty(), QStringLiteral("an error box came up"));
    EXIGER(!CodeAffiche(dernierEcran_).contains(-1), QStringLiteral("the code is not shown"));
    EXIGER(Zone(dernierEcran_, ecran::PlateauBas) == Reference(ecran::PlateauBas),
           QStringLiteral("the lower board differs from a normal start"));
    Touche(QStringLiteral("ctrl+q"));
    EXIGER(AttendreFin(5000), QStringLiteral("Ctrl+Q does not end the game"));
    QCOMPARE(jeu_->exitCode(), 0);
}

// Under heavy load the sound server may garble a cue: a few ms of it lost or
// delayed again and again (underruns), or cut once its device stalls. What a
// cue is told by is then heard again, up to three times; a game that plays
// the wrong sound, or none, fails all three.
constexpr int EcoutesMax = 3;

// "Valider" rings the bell; then one tick per key peg: two black and one
// white give three ticks, and the screen shows the same pegs.
void TestBoutEnBout::sonsDeLaVerification()
{
    QVERIFY(Demarrer({.codeVisible = true, .enregistrer = true}));
    const QList<int> code = CodeAffiche(dernierEcran_);
    EXIGER(!code.contains(-1), QStringLiteral("the code pegs do not match palette colours"));
    QVERIFY(AttendreCueDepart());
    int absente = 0;
    while (code.contains(absente))
        ++absente;
    // Two right places, the last code colour in a wrong place, one colour not in the code.
    const int essai[] = {code[0], code[1], code[3], absente};

    const QList<qint16> pong = LireWav(QStringLiteral(JEU_DIR "/Medias/Pong.wav"));
    const QList<qint16> cloche_wav = LireWav(QStringLiteral(JEU_DIR "/Medias/Cloche.wav"));
    // A real change of colour (away from the first, then back and forth),
    // heard as Pong; heard whole, as the next sound would cut it: quiet, and
    // its file's length past its start (it dies away to near silence well
    // before its file ends).
    const int couleurs[] = {essai[0] == 0 ? 1 : essai[0], essai[0] == 0 || essai[0] == 1 ? 2 : 1};
    double ressemblancePong = 0;
    for (int ecoute = 0; ecoute < EcoutesMax && ressemblancePong <= 0.9; ++ecoute) {
        const int debut = CouleurEntendue(couleurs[ecoute % 2], pong);
        QVERIFY2(debut >= 0, "the change of colour made no sound");
        const Son son = Enregistrement();
        ressemblancePong = son.Ressemblance(pong, debut);
        qInfo("the change of colour is like Pong.wav to %.3f", ressemblancePong);
    }
    QVERIFY2(ressemblancePong > 0.9, qPrintable(QStringLiteral("the change of colour is like Pong.wav to %1 only")
                                                    .arg(ressemblancePong)));

    // The same try on the next row while the check's sounds were garbled.
    QString alterations;
    for (int rangee = 0; rangee < EcoutesMax; ++rangee) {
        for (int c = 0; c < 4; ++c) {
            Cliquer(ecran::Palette(essai[c]));
            Cliquer(ecran::Trou(c, rangee));
        }
        EXIGER(AttendreEcran(
                   [&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(3, rangee)) == absente; }),
               QStringLiteral("the try was not composed"));
        // The cues of the pegs have ended: the next sound is the bell's. The last
        // one may still be on its way to the recording when its peg shows.
        QVERIFY2(AttendreSon([](const Son &s) { return s.Calme(DelaiEnregistrementMs); }),
                 "the cues of the pegs go on");
        const QImage compteur = Zone(dernierEcran_, ecran::Compteur);
        const int validerMs = MarqueMs();
        Cliquer(ecran::Valider.center());
        EXIGER(AttendreEcran([&](const QImage &e) { return Zone(e, ecran::Compteur) != compteur; }),
               QStringLiteral("the check did not end"));
        // The last tick came before the counter moved; it is recorded once silence follows it.
        QVERIFY2(AttendreSon([](const Son &s) { return s.Calme(DelaiEnregistrementMs); }), "the ticks go on");
        const Son son = Enregistrement();
        QString fiches = FicheEn(dernierEcran_, rangee);
        std::sort(fiches.begin(), fiches.end());
        EXIGER(fiches == QStringLiteral(".BNN"),
               QStringLiteral("the key pegs read %1").arg(FicheEn(dernierEcran_, rangee)));

        const QList<Son::Attaque> apres = son.Attaques(validerMs);
        QVERIFY2(!apres.isEmpty(), "Valider makes no sound");
        const Son::Attaque cloche = apres.first();
        const double ressemblanceCloche = son.Ressemblance(cloche_wav, cloche.debutMs);
        QList<int> tics;
        for (const Son::Attaque &a : apres.mid(1))
            tics.append(a.debutMs - cloche.debutMs);
        QStringList instants;
        for (int t : tics)
            instants.append(QString::number(t));
        qInfo("row %d: the bell %d ms after the press, %d ms long, like the bell to %.3f, like Pong.wav to %.3f; "
              "ticks after it at (ms): %s", rangee, cloche.debutMs - validerMs, cloche.dureeMs, ressemblanceCloche,
              son.Ressemblance(pong, cloche.debutMs), qPrintable(instants.join(' ')));
        QStringList ecarts;
        if (cloche.debutMs - validerMs >= 400)
            ecarts.append(QStringLiteral("the bell came %1 ms after the press").arg(cloche.debutMs - validerMs));
        if (cloche.dureeMs <= 500)
            ecarts.append(QStringLiteral("the bell lasts %1 ms").arg(cloche.dureeMs));
        if (ressemblanceCloche <= 0.9)
            ecarts.append(QStringLiteral("the sound of Valider is like the bell to %1 only").arg(ressemblanceCloche));
        if (tics.size() != 3)
            ecarts.append(QStringLiteral("ticks after the bell at (ms): ") + instants.join(' '));
        else if (tics.first() < 1100)
            ecarts.append(QStringLiteral("first tick %1 ms after the bell").arg(tics.first()));
        if (ecarts.isEmpty())
            return;
        alterations += QStringLiteral("row %1: %2; ").arg(rangee).arg(ecarts.join(QStringLiteral(", ")));
    }
    QFAIL(qPrintable(alterations));
}

// A sound file gone from Medias: the change of colour plays the built-in
// fallback sound instead of silence, and the game goes on.
void TestBoutEnBout::sonDeRemplacement()
{
    QVERIFY(Demarrer({.sonsRetires = {QStringLiteral("Pong.wav")}, .enregistrer = true}));
    QVERIFY(AttendreCueDepart());
    const QList<qint16> repli = LireWav(QStringLiteral(SON_DEFAUT));
    double defaut = 0, pong = 0;
    int couleur = 0;
    for (int ecoute = 0; ecoute < EcoutesMax && defaut <= 0.9; ++ecoute) {
        couleur = ecoute % 2 == 0 ? 3 : 4;
        // Heard whole: it too dies away before its file ends.
        const int debut = CouleurEntendue(couleur, repli);
        QVERIFY2(debut >= 0, "the change of colour made no sound");
        const Son son = Enregistrement();
        defaut = son.Ressemblance(repli, debut);
        pong = son.Ressemblance(LireWav(QStringLiteral(JEU_DIR "/Medias/Pong.wav")), debut);
        qInfo("likeness to the fallback sound %.3f, to Pong %.3f", defaut, pong);
    }
    QVERIFY2(defaut > 0.9, qPrintable(QStringLiteral("likeness to the fallback sound %1, to Pong %2")
                                          .arg(defaut).arg(pong)));
    FinirEnregistrement();
    // The game still answers: a peg of the new colour goes in.
    Cliquer(ecran::Trou(0, 0));
    EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(0, 0)) == couleur; }),
           QStringLiteral("no peg after the fallback sound"));
    QVERIFY(jeu_->state() == QProcess::Running);
}

// A whole game with the keyboard alone: digits place the pegs (top row and
// keypad), 0 leaves a hole empty, Enter submits; a frame shows the next hole.
void TestBoutEnBout::partieAuClavier()
{
    // The frozen clock's "Novice" code is 3205: violet, red, blue, white.
    QVERIFY(Demarrer({.horlogeFigee = true}));
    const QImage propre = dernierEcran_;
    Touche(QStringLiteral("2"));
    EXIGER(AttendreEcran([&](const QImage &e) { return CouleurSous(e, ecran::PastilleTrou(0, 0)) == 1; }),
           QStringLiteral("the key 2 placed no yellow peg in the first hole"));
    EXIGER(Zone(dernierEcran_, ecran::Cellule(1, 0)) != Zone(propre, ecran::Cellule(1, 0))
               && Zone(dernierEcran_, ecran::PastilleTrou(1, 0)) == Zone(propre, ecran::PastilleTrou(1, 0)),
           QStringLiteral("no frame around the next hole, or something in it"));
    for (const char *touche : {"3", "0", "5"})
        Touche(QString::fromLatin1(touche));
    EXIGER(AttendreEcran([&](const QImage &e) {
               return CouleurSous(e, ecran::PastilleTrou(1, 0)) == 2 && CouleurSous(e, ecran::PastilleTrou(3, 0)) == 4
                   && Zone(e, ecran::Cellule(2, 0)) == Zone(propre, ecran::Cellule(2, 0));
           }),
           QStringLiteral("the keys 3, 0, 5 did not give red, an empty hole, green"));
    // The row is full: no frame is left on the board.
    EXIGER(Zone(dernierEcran_, ecran::Cellule(2, 0)) == Zone(propre, ecran::Cellule(2, 0)),
           QStringLiteral("a frame is left on the full row"));

    Touche(QStringLiteral("Return"));
    EXIGER(AttendreEcran([&](const QImage &e) { return Zone(e, ecran::Compteur) != Reference(ecran::Compteur); },
                         6000),
           QStringLiteral("Enter did not submit the row"));
    const QImage compteur02 = Zone(dernierEcran_, ecran::Compteur);
    QString fiches = FicheEn(dernierEcran_, 0);
    std::sort(fiches.begin(), fiches.end());
    EXIGER(fiches == QStringLiteral("...N"), QStringLiteral("the first row's key pegs read %1").arg(fiches));

    // The next row from the keypad, submitted with Enter at once: the focus is back on "Valider".
    for (const char *touche : {"KP_4", "KP_3", "KP_1", "KP_6", "KP_Enter"})
        Touche(QString::fromLatin1(touche));
    EXIGER(AttendreEcran([&](const QImage &e) {
               return CodeAffiche(e) == QList<int>({3, 2, 0, 5}) && BoutonsInactifs(e);
           }),
           QStringLiteral("the code is not revealed after the winning row"));
    const QImage fin = dernierEcran_;
    EXIGER(FicheEn(fin, 1) == QStringLiteral("NNNN"), QStringLiteral("the second row's key pegs read %1")
                                                          .arg(FicheEn(fin, 1)));
    for (int c = 0; c < 4; ++c)
        EXIGER(CouleurSous(fin, ecran::PastilleTrou(c, 1)) == QList<int>({3, 2, 0, 5})[c],
               QStringLiteral("hole %1 of the second row holds another colour").arg(c));
    EXIGER(Zone(fin, ecran::Compteur) == compteur02, QStringLiteral("the counter does not read 02 after the win"));
    // After the end a digit places nothing, and the arrows change no level.
    for (const char *touche : {"1", "Down", "Down"})
        Touche(QString::fromLatin1(touche));
    EXIGER(Inchange(fin, 400), QStringLiteral("a key changed the board after the win"));
    // Ctrl+N: a new game, and Enter submits its first row at once.
    Touche(QStringLiteral("ctrl+n"));
    // The keyboard player keeps the frame, on the new game's first hole.
    EXIGER(AttendreEcran([&](const QImage &e) {
               return Zone(e, ecran::Compteur) == Reference(ecran::Compteur) && FicheEn(e, 1) == QStringLiteral("....")
                   && CouleurSous(e, ecran::PastilleTrou(0, 1)) == -1;
           }),
           QStringLiteral("Ctrl+N did not start a new game"));
    Touche(QStringLiteral("Return"));
    EXIGER(AttendreEcran([&](const QImage &e) { return Zone(e, ecran::Compteur) == compteur02; }, 6000),
           QStringLiteral("Enter did not submit the first row of the new game"));
}

QTEST_GUILESS_MAIN(TestBoutEnBout)
#include "tst_e2e.moc"
