// The generated sound files: format, length, clean edges, loudness,
// character, and the same bytes on every run.
#include "calcul.h"
#include "sonie.h"
#include "spectre.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace chromacode::sons;

namespace {

constexpr int Hz = 44100;

const QStringList NomsDuJeu = {"Pong", "TuutTuut", "Chouish", "Tounc1", "Tounc2",
                               "Cloche", "Erreur", "Bravo", "Zoom"};

QString Chemin(const QString &nom)
{
    if (nom == "Defaut")
        return QStringLiteral(CHROMACODE_SON_DEFAUT);
    return QStringLiteral(CHROMACODE_MEDIAS) + '/' + nom + ".wav";
}

QStringList TousLesNoms() { return NomsDuJeu + QStringList{"Defaut"}; }

struct Wav {
    QString probleme; // empty when the file is a valid 16-bit PCM mono WAV at 44.1 kHz
    std::vector<double> x;
    double DureeMs() const { return 1000.0 * static_cast<double>(x.size()) / Hz; }
};

std::uint32_t Mot(const QByteArray &o, qsizetype i, int taille)
{
    std::uint32_t v = 0;
    for (int k = 0; k < taille; ++k)
        v |= std::uint32_t(std::uint8_t(o[i + k])) << (8 * k);
    return v;
}

Wav Lire(const QString &chemin)
{
    Wav w;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {chemin + " cannot be opened", {}};
    const QByteArray o = f.readAll();
    if (o.size() < 12 || o.left(4) != "RIFF" || o.mid(8, 4) != "WAVE")
        return {"no RIFF/WAVE header", {}};
    if (Mot(o, 4, 4) != std::uint32_t(o.size() - 8))
        return {"RIFF size is not the file size − 8", {}};
    bool format = false;
    for (qsizetype i = 12; i + 8 <= o.size();) {
        const QByteArray id = o.mid(i, 4);
        const std::uint32_t taille = Mot(o, i + 4, 4);
        const qsizetype corps = i + 8;
        if (corps + qsizetype(taille) > o.size())
            return {"chunk " + QString(id) + " runs past the end", {}};
        if (id == "fmt ") {
            if (taille < 16 || Mot(o, corps, 2) != 1 || Mot(o, corps + 2, 2) != 1 || Mot(o, corps + 4, 4) != Hz
                || Mot(o, corps + 8, 4) != 2 * Hz || Mot(o, corps + 12, 2) != 2 || Mot(o, corps + 14, 2) != 16)
                return {"format is not PCM, mono, 44100 Hz, 16 bits", {}};
            format = true;
        } else if (id == "data") {
            if (!format)
                return {"data before fmt", {}};
            if (taille % 2)
                return {"odd data size", {}};
            for (qsizetype k = 0; k < qsizetype(taille); k += 2)
                w.x.push_back(std::int16_t(Mot(o, corps + k, 2)) / 32768.0);
            return w;
        }
        i = corps + taille + (taille & 1);
    }
    return {"no data chunk", {}};
}

double Crete(const std::vector<double> &x)
{
    double c = 0;
    for (double v : x)
        c = std::max(c, std::fabs(v));
    return c;
}

double Db(double amplitude) { return 20 * std::log10(amplitude); }

double SonieDb(const std::vector<double> &x) { return 10 * std::log10(EnergieSonore(x, Hz)); }

double SonieFenetreDb(const std::vector<double> &x) { return 10 * std::log10(EnergieFenetre(x, Hz)); }

// As a stereo stream plays a mono cue, on both channels, in LUFS: at its
// loudest `secondes`, or integrated (0).
double SonieJouee(const std::vector<double> &x, double secondes)
{
    const std::vector<double> p = PuissanceJouee({x, x}, Hz);
    return secondes > 0 ? Lufs(PuissanceFenetre(p, Hz, secondes)) : SonieIntegree(p, Hz);
}

// The share of the energy above `haut` Hz or under `bas` Hz, in dB.
double PartDb(const std::vector<double> &x, double bas, double haut)
{
    double part = 0, total = 0;
    for (std::size_t debut = 0; debut < x.size(); debut += 1024) {
        const auto m = Spectre(x, debut, 2048);
        for (std::size_t k = 1; k < m.size(); ++k) {
            const double f = double(k) * Hz / 2048;
            total += m[k] * m[k];
            if (f >= haut || f < bas)
                part += m[k] * m[k];
        }
    }
    return 10 * std::log10(part / total);
}

// Power in third-octave bands from 100 Hz to 16 kHz, over the whole sound.
std::vector<double> Bandes(const std::vector<double> &x)
{
    constexpr std::size_t taille = 2048;
    std::vector<double> bandes(23, 0.0);
    for (std::size_t debut = 0; debut < x.size(); debut += taille / 2) {
        const auto m = Spectre(x, debut, taille);
        for (std::size_t k = 1; k < m.size(); ++k) {
            const double f = double(k) * Hz / taille;
            const int b = int(std::floor(3 * std::log2(f / 100)));
            if (b >= 0 && b < int(bandes.size()))
                bandes[b] += m[k] * m[k];
        }
    }
    return bandes;
}

double Centroide(const std::vector<double> &x)
{
    constexpr std::size_t taille = 2048;
    double somme = 0, poids = 0;
    for (std::size_t debut = 0; debut < x.size(); debut += taille / 2) {
        const auto m = Spectre(x, debut, taille);
        for (std::size_t k = 1; k < m.size(); ++k) {
            somme += double(k) * Hz / taille * m[k] * m[k];
            poids += m[k] * m[k];
        }
    }
    return somme / poids;
}

// Strongest frequency of the 93 ms starting at debut.
double Dominante(const std::vector<double> &x, std::size_t debut)
{
    constexpr std::size_t taille = 4096;
    const auto m = Spectre(x, debut, taille);
    const auto k = std::max_element(m.begin() + 1, m.end()) - m.begin();
    return double(k) * Hz / taille;
}

// First sample at a tenth of the peak, and the end of the last 10 ms block
// within 20 dB of the loudest block.
std::pair<std::size_t, std::size_t> PartieAudible(const std::vector<double> &x)
{
    const double c = Crete(x);
    const std::size_t debut = std::find_if(x.begin(), x.end(), [c](double v) { return std::fabs(v) >= c / 10; })
                              - x.begin();
    constexpr std::size_t bloc = Hz / 100;
    std::vector<double> energies;
    for (std::size_t i = 0; i + bloc <= x.size(); i += bloc) {
        double e = 0;
        for (std::size_t n = i; n < i + bloc; ++n)
            e += x[n] * x[n];
        energies.push_back(e);
    }
    const double seuil = *std::max_element(energies.begin(), energies.end()) / 100;
    std::size_t fin = 0;
    for (std::size_t b = 0; b < energies.size(); ++b)
        if (energies[b] >= seuil)
            fin = (b + 1) * bloc;
    return {debut, fin};
}

// Cosine of the angle between two band spectra: 1 for the same shape.
double Ressemblance(const std::vector<double> &a, const std::vector<double> &b)
{
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

} // namespace

class TestSons : public QObject
{
    Q_OBJECT

    QHash<QString, Wav> sons_;

    const std::vector<double> &Echantillons(const QString &nom) { return sons_[nom].x; }

private slots:
    void initTestCase()
    {
        for (const QString &nom : TousLesNoms())
            sons_.insert(nom, Lire(Chemin(nom)));
    }

    void calculs_data()
    {
        QTest::addColumn<double>("tours");
        QTest::addColumn<double>("exposant");
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("first quadrant") << 0.1 << -0.1;
        QTest::newRow("quarter") << 0.25 << -1.0;
        QTest::newRow("second quadrant") << 0.3 << -2.5;
        QTest::newRow("near half") << 0.49 << -7.3;
        QTest::newRow("half") << 0.5 << 0.35;
        QTest::newRow("three quarters") << 0.75 << 2.0;
        QTest::newRow("negative") << -0.37 << -30.0;
        QTest::newRow("many turns") << 1234.567 << -300.0;
    }

    // The generator's own sine and exponential agree with the library's.
    void calculs()
    {
        QFETCH(double, tours);
        QFETCH(double, exposant);
        QVERIFY(std::fabs(Sinus(tours) - std::sin(2 * M_PI * tours)) < 1e-9);
        QVERIFY(std::fabs(Cosinus(tours) - std::cos(2 * M_PI * tours)) < 1e-9);
        QVERIFY(std::fabs(Exp(exposant) / std::exp(exposant) - 1) < 1e-13);
    }

    void format_data()
    {
        QTest::addColumn<QString>("nom");
        for (const QString &nom : TousLesNoms())
            QTest::newRow(qPrintable(nom)) << nom;
    }

    void format()
    {
        QFETCH(QString, nom);
        const Wav &w = sons_[nom];
        QVERIFY2(w.probleme.isEmpty(), qPrintable(w.probleme));
        QVERIFY(!w.x.empty());
    }

    void duree_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("Pong") << "Pong" << 150.0 << 400.0;
        QTest::newRow("TuutTuut") << "TuutTuut" << 200.0 << 400.0;
        QTest::newRow("Chouish") << "Chouish" << 120.0 << 350.0;
        // Key-peg ticks follow one another 100 ms apart.
        QTest::newRow("Tounc1") << "Tounc1" << 40.0 << 90.0;
        QTest::newRow("Tounc2") << "Tounc2" << 40.0 << 90.0;
        // The bell is followed by a 1.2 s pause, so is the lost game's motif.
        QTest::newRow("Cloche") << "Cloche" << 600.0 << 1200.0;
        QTest::newRow("Erreur") << "Erreur" << 500.0 << 1199.0;
        QTest::newRow("Bravo") << "Bravo" << 1000.0 << 1500.0;
        QTest::newRow("Zoom") << "Zoom" << 400.0 << 600.0;
        QTest::newRow("Defaut") << "Defaut" << 150.0 << 300.0;
    }

    void duree()
    {
        QFETCH(QString, nom);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        const double ms = sons_[nom].DureeMs();
        QVERIFY2(ms >= minimum && ms <= maximum, qPrintable(QString("%1 ms").arg(ms)));
    }

    void sansClic_data() { format_data(); }

    // Starts and ends at zero, rises and dies away smoothly.
    void sansClic()
    {
        QFETCH(QString, nom);
        const auto &x = Echantillons(nom);
        QVERIFY(x.size() > 1000);
        const double crete = Crete(x);
        QVERIFY(std::fabs(x.front()) <= 2 / 32768.0);
        QVERIFY(std::fabs(x.back()) <= 2 / 32768.0);
        const std::size_t bord = Hz / 1000; // 1 ms
        double saut = 0;
        for (std::size_t n = 0; n < bord; ++n) {
            saut = std::max(saut, std::fabs(x[n + 1] - x[n]));
            saut = std::max(saut, std::fabs(x[x.size() - 1 - n] - x[x.size() - 2 - n]));
        }
        QVERIFY2(saut < 0.35 * crete, qPrintable(QString("step %1 of the peak").arg(saut / crete)));
        const std::vector<double> queue(x.end() - 5 * bord, x.end());
        QVERIFY2(Crete(queue) < 0.05 * crete, "still sounding at the end");
    }

    void crete_data() { format_data(); }

    void crete()
    {
        QFETCH(QString, nom);
        const double db = Db(Crete(Echantillons(nom)));
        QVERIFY2(db < -1, qPrintable(QString("peak %1 dBFS").arg(db)));
        QVERIFY2(db > -20, qPrintable(QString("peak %1 dBFS").arg(db)));
    }

    void sonieEtalon_data()
    {
        QTest::addColumn<double>("amplitude");
        QTest::addColumn<double>("silence");
        QTest::addColumn<double>("attendu");
        // A full-scale 997 Hz sine reads −3.01 on broadcast loudness meters,
        // whose scale sits 0.691 dB below the bare weighted mean square.
        QTest::newRow("full-scale sine") << 1.0 << 0.0 << -2.32;
        QTest::newRow("silent tail is gated out") << 1.0 << 1.0 << -2.32;
        QTest::newRow("20 dB down") << 0.1 << 0.0 << -22.32;
    }

    // The measure the generator levels the sounds with.
    void sonieEtalon()
    {
        QFETCH(double, amplitude);
        QFETCH(double, silence);
        QFETCH(double, attendu);
        std::vector<double> x(Hz / 2 + std::size_t(silence * Hz), 0.0);
        for (std::size_t n = 0; n < Hz / 2; ++n)
            x[n] = amplitude * std::sin(2 * M_PI * 997 * double(n) / Hz);
        QVERIFY2(std::fabs(SonieDb(x) - attendu) < 0.05, qPrintable(QString::number(SonieDb(x))));
    }

    void planDeSonie_data()
    {
        QTest::addColumn<QStringList>("plusDiscrets");
        QTest::addColumn<QStringList>("plusForts");
        const QStringList pions = {"Tounc1", "Tounc2"};
        const QStringList gestes = {"Pong", "TuutTuut", "Chouish", "Defaut"};
        const QStringList annonces = {"Cloche", "Zoom"};
        QTest::newRow("pegs below palette, refusal, removal") << pions << gestes;
        QTest::newRow("those below bell and whoosh") << gestes << annonces;
    }

    // Loudness on 100 ms follows the plan, each group at least 2 dB above the
    // one below it.
    void planDeSonie()
    {
        QFETCH(QStringList, plusDiscrets);
        QFETCH(QStringList, plusForts);
        for (const QString &discret : plusDiscrets)
            for (const QString &fort : plusForts) {
                const double a = SonieFenetreDb(Echantillons(discret)), b = SonieFenetreDb(Echantillons(fort));
                QVERIFY2(b - a >= 2, qPrintable(QString("%1 at %2 dB, %3 at %4 dB").arg(discret).arg(a).arg(fort).arg(b)));
            }
    }

    // The end of a game is held to its loudness on the whole, a phrase of more
    // than a second whose loudest 100 ms underrate it: under the desktop's
    // bell (−23.1 to −23.3 LUFS integrated as played, recorded the same way),
    // and no quieter than the bell and whoosh on the whole or on 400 ms.
    void finsSurLeTout_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("won") << "Bravo";
        QTest::newRow("lost") << "Erreur";
    }

    void finsSurLeTout()
    {
        QFETCH(QString, fin);
        const double entier = SonieJouee(Echantillons(fin), 0), m400 = SonieJouee(Echantillons(fin), 0.4);
        QVERIFY2(entier <= -23.2, qPrintable(QString("%1 LUFS integrated").arg(entier)));
        for (const QString &annonce : {QStringLiteral("Cloche"), QStringLiteral("Zoom")}) {
            QVERIFY2(entier >= SonieJouee(Echantillons(annonce), 0),
                     qPrintable(QString("%1 LUFS integrated, %2 %3").arg(entier).arg(annonce).arg(SonieJouee(Echantillons(annonce), 0))));
            QVERIFY2(m400 >= SonieJouee(Echantillons(annonce), 0.4),
                     qPrintable(QString("%1 LUFS on 400 ms, %2 %3").arg(m400).arg(annonce).arg(SonieJouee(Echantillons(annonce), 0.4))));
        }
    }

    // The cues of each group sound equally loud.
    void groupesEgaux_data()
    {
        QTest::addColumn<QStringList>("groupe");
        QTest::newRow("pegs") << QStringList{"Tounc1", "Tounc2"};
        QTest::newRow("palette, refusal, removal") << QStringList{"Pong", "TuutTuut", "Chouish", "Defaut"};
        QTest::newRow("bell and whoosh") << QStringList{"Cloche", "Zoom"};
    }

    void groupesEgaux()
    {
        QFETCH(QStringList, groupe);
        for (const QString &autre : groupe) {
            const double a = SonieFenetreDb(Echantillons(groupe.front())), b = SonieFenetreDb(Echantillons(autre));
            QVERIFY2(std::fabs(a - b) <= 0.3, qPrintable(QString("%1 at %2 dB, %3 at %4 dB").arg(groupe.front()).arg(a).arg(autre).arg(b)));
        }
    }

    // A lost game is never louder than a won one, however long the ear listens.
    void perduPasPlusFort_data()
    {
        QTest::addColumn<double>("secondes");
        QTest::newRow("100 ms") << 0.1;
        QTest::newRow("400 ms") << 0.4;
        QTest::newRow("integrated") << 0.0;
    }

    void perduPasPlusFort()
    {
        QFETCH(double, secondes);
        const double perdu = SonieJouee(Echantillons("Erreur"), secondes), gagne = SonieJouee(Echantillons("Bravo"), secondes);
        QVERIFY2(perdu <= gagne, qPrintable(QString("lost %1 LUFS, won %2 LUFS").arg(perdu).arg(gagne)));
    }

    void sonieJouee_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        // The desktop's own cues, measured the same way: volume tick −29.7,
        // information −26.7, message −19.1, bell −17.1 LUFS on 100 ms.
        QTest::newRow("Tounc1 near the desktop's ticks") << "Tounc1" << -30.0 << -26.0;
        QTest::newRow("Tounc2 near the desktop's ticks") << "Tounc2" << -30.0 << -26.0;
        QTest::newRow("Pong below the desktop's bell") << "Pong" << -26.0 << -19.5;
        QTest::newRow("Bravo below the desktop's bell") << "Bravo" << -21.0 << -17.5;
    }

    // Loudness on 100 ms as the game plays a cue, on both channels.
    void sonieJouee()
    {
        QFETCH(QString, nom);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        const double lufs = SonieJouee(Echantillons(nom), 0.1);
        QVERIFY2(lufs >= minimum && lufs <= maximum, qPrintable(QString("%1 LUFS").arg(lufs)));
    }

    void spectre_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("bas");
        QTest::addColumn<double>("haut");
        // The removal's breath and the whoosh have no hiss; the breath no rumble.
        QTest::newRow("Chouish above 8 kHz") << "Chouish" << 0.0 << 8000.0;
        QTest::newRow("Chouish under 150 Hz") << "Chouish" << 150.0 << 1e9;
        QTest::newRow("Zoom above 8 kHz") << "Zoom" << 0.0 << 8000.0;
    }

    // Almost none of the energy lies in the band: 30 dB below the whole.
    void spectre()
    {
        QFETCH(QString, nom);
        QFETCH(double, bas);
        QFETCH(double, haut);
        const double db = PartDb(Echantillons(nom), bas, haut);
        QVERIFY2(db < -30, qPrintable(QString("%1 dB of the energy").arg(db)));
    }

    void finale_data() { format_data(); }

    // Each cue has died away, 50 dB below its loudest 10 ms, before the
    // last 20 ms fade it out.
    void finale()
    {
        QFETCH(QString, nom);
        const auto &x = Echantillons(nom);
        constexpr std::size_t bloc = Hz / 100, fondu = Hz / 50;
        const auto niveau = [&](std::size_t debut) {
            double e = 0;
            for (std::size_t n = debut; n < debut + bloc; ++n)
                e += x[n] * x[n];
            return e;
        };
        double fort = 0;
        for (std::size_t i = 0; i + bloc <= x.size(); i += bloc)
            fort = std::max(fort, niveau(i));
        QVERIFY(x.size() > fondu + bloc);
        const double db = 10 * std::log10(std::max(niveau(x.size() - fondu - bloc), 1e-30) / fort);
        QVERIFY2(db <= -50, qPrintable(QString("fades out from %1 dB").arg(db)));
    }

    // The whoosh's rise is over by 250 ms, where a won game's fanfare cuts
    // it: its pitch is then where it ends, well above where it started.
    void zoomMonteEn250ms()
    {
        const auto &x = Echantillons("Zoom");
        const auto [debut, fin] = PartieAudible(x);
        const double depart = Centroide({x.begin() + long(debut), x.begin() + long(debut) + 2048});
        const double coupe = Centroide({x.begin() + Hz / 4, x.begin() + Hz / 4 + 2048});
        const double arrivee = Centroide({x.begin() + long(fin) - 2048, x.begin() + long(fin)});
        const QString message = QString("%1 Hz, %2 Hz at 250 ms, %3 Hz at the end").arg(depart).arg(coupe).arg(arrivee);
        QVERIFY2(coupe > 2 * depart, qPrintable(message));
        QVERIFY2(std::fabs(coupe / arrivee - 1) < 0.15, qPrintable(message));
    }

    void enveloppe_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<double>("picMaxMs");
        QTest::addColumn<double>("chuteMaxMs");
        // The cover appears with the whoosh: it is loudest at once.
        QTest::newRow("Zoom peaks as it starts") << "Zoom" << 60.0 << 500.0;
        // Breath and wood die away by themselves before the file ends.
        QTest::newRow("Chouish decays") << "Chouish" << 60.0 << 160.0;
        QTest::newRow("Tounc1 is dry") << "Tounc1" << 10.0 << 25.0;
        QTest::newRow("Pong is short-lived") << "Pong" << 10.0 << 150.0;
    }

    // Where the 10 ms envelope peaks, and how long it then takes to fall 20 dB.
    void enveloppe()
    {
        QFETCH(QString, nom);
        QFETCH(double, picMaxMs);
        QFETCH(double, chuteMaxMs);
        const auto &x = Echantillons(nom);
        constexpr std::size_t bloc = Hz / 100;
        std::vector<double> e;
        for (std::size_t i = 0; i + bloc <= x.size(); i += bloc) {
            double somme = 0;
            for (std::size_t n = i; n < i + bloc; ++n)
                somme += x[n] * x[n];
            e.push_back(somme);
        }
        const std::size_t pic = std::size_t(std::max_element(e.begin(), e.end()) - e.begin());
        std::size_t chute = pic;
        while (chute < e.size() && e[chute] > e[pic] / 100)
            ++chute;
        QVERIFY2(pic * 10.0 <= picMaxMs, qPrintable(QString("peak at %1 ms").arg(pic * 10)));
        QVERIFY2(chute < e.size(), "still within 20 dB of its peak at the end");
        QVERIFY2((chute - pic) * 10.0 <= chuteMaxMs, qPrintable(QString("%1 ms to fall 20 dB").arg((chute - pic) * 10)));
    }

    // No two sounds have both a similar length and a similar spectrum.
    void distincts()
    {
        const QStringList noms = TousLesNoms();
        for (qsizetype i = 0; i < noms.size(); ++i) {
            for (qsizetype j = i + 1; j < noms.size(); ++j) {
                const Wav &a = sons_[noms[i]], &b = sons_[noms[j]];
                const double rapport = std::max(a.DureeMs(), b.DureeMs()) / std::min(a.DureeMs(), b.DureeMs());
                const double ressemblance = Ressemblance(Bandes(a.x), Bandes(b.x));
                QVERIFY2(rapport > 1.25 || ressemblance < 0.8,
                         qPrintable(QString("%1 and %2: lengths ×%3, spectra %4 alike")
                                        .arg(noms[i], noms[j]).arg(rapport).arg(ressemblance)));
            }
        }
    }

    void evolution_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("monte");
        QTest::newRow("won game rises") << "Bravo" << true;
        QTest::newRow("new game sweeps up") << "Zoom" << true;
        QTest::newRow("lost game falls") << "Erreur" << false;
    }

    // Compares the strongest pitch as the sound starts and as it fades.
    void evolution()
    {
        QFETCH(QString, nom);
        QFETCH(bool, monte);
        const auto &x = Echantillons(nom);
        const auto [debut, fin] = PartieAudible(x);
        QVERIFY(fin > debut + 8192);
        const double avant = Dominante(x, debut);
        const double apres = Dominante(x, fin - 4096);
        const QString message = QString("%1 Hz, then %2 Hz").arg(avant).arg(apres);
        if (monte)
            QVERIFY2(apres > 1.3 * avant, qPrintable(message));
        else
            QVERIFY2(apres < avant / 1.3, qPrintable(message));
    }

    // The black key peg's tick is the darker of the two.
    void tounc2PlusSombre()
    {
        const double clair = Centroide(Echantillons("Tounc1"));
        const double sombre = Centroide(Echantillons("Tounc2"));
        QVERIFY2(sombre < 0.7 * clair, qPrintable(QString("%1 Hz against %2 Hz").arg(sombre).arg(clair)));
        QVERIFY(Dominante(Echantillons("Tounc2"), 0) < Dominante(Echantillons("Tounc1"), 0) / 1.5);
    }

    void memesOctets()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QProcess generateur;
        generateur.start(QStringLiteral(CHROMACODE_GENERATEUR_SONS), {dossier.path()});
        QVERIFY(generateur.waitForFinished(60000));
        QCOMPARE(generateur.exitStatus(), QProcess::NormalExit);
        QCOMPARE(generateur.exitCode(), 0);
        for (const QString &nom : TousLesNoms()) {
            QFile construit(Chemin(nom)), refait(dossier.filePath(nom + ".wav"));
            QVERIFY(construit.open(QIODevice::ReadOnly));
            QVERIFY2(refait.open(QIODevice::ReadOnly), qPrintable(nom));
            QVERIFY2(construit.readAll() == refait.readAll(), qPrintable(nom));
        }
    }
};

QTEST_GUILESS_MAIN(TestSons)
#include "tst_sons.moc"
