// In-process figures of the board window: processor time spent while a check
// waits, the accuracy of the check's pauses, and the time and area of the
// repaint after a press on the board.
//
// mesures-plateau [-n runs]
//
// Each run plays a lost game of ten tries and a game won at the first try,
// composing every row by presses on the palette and the holes, then times a
// peg placed, a peg removed and a row cleared. Prints table rows.
#include "plateau.h"
#include "sons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace chromacode;
namespace g = std::chrono;

namespace {

double Maintenant()
{
    return g::duration<double, std::milli>(g::steady_clock::now().time_since_epoch()).count();
}

double TempsProcesseur()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// One thing observed during a check, in time order.
struct Evenement
{
    enum Genre { Pause, Son, Fin } genre;
    double instant;
    int duree = 0; // asked length, for a pause
};

std::vector<Evenement> journal;

// Plays nothing; notes when each cue was asked for.
class SonsMuets : public LecteurSons
{
public:
    void Jouer(Bruitage) override { journal.push_back({Evenement::Son, Maintenant()}); }
};

// Notes when the paint events of one widget have been handled, and what they
// covered, and when the window's update (paint and flush) has been handled.
class Application : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *destinataire, QEvent *evenement) override
    {
        const bool resultat = QApplication::notify(destinataire, evenement);
        if (destinataire == cible && evenement->type() == QEvent::Paint) {
            if (!peintures++)
                peint = Maintenant();
            region += static_cast<QPaintEvent *>(evenement)->region();
        } else if (destinataire == fenetre && evenement->type() == QEvent::UpdateRequest && peintures
                   && affiche == 0) {
            affiche = Maintenant();
        }
        return resultat;
    }

    void Oublier()
    {
        peintures = 0;
        peint = affiche = 0;
        region = QRegion();
    }

    QObject *cible = nullptr;
    QObject *fenetre = nullptr;
    int peintures = 0;
    double peint = 0, affiche = 0;
    QRegion region;
};

Application *app = nullptr;

// Handles events until the widget has been painted and the window flushed,
// then a little longer to catch any further repaint of the same action.
void AttendrePeinture()
{
    const double limite = Maintenant() + 2000;
    while ((app->peintures == 0 || app->affiche == 0) && Maintenant() < limite)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    const double fin = Maintenant() + 30;
    while (Maintenant() < fin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Calmer(int ms = 30)
{
    const double fin = Maintenant() + ms;
    while (Maintenant() < fin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QPoint CentreTrou(int c, int r)
{
    return {98 + 33 * c + 16, 369 - 40 * r + 20};
}

void Presser(QWidget *w, Qt::MouseButton bouton, QPoint p)
{
    QTest::mousePress(w, bouton, {}, p);
    QTest::mouseRelease(w, bouton, {}, p);
}

void Composer(TForm1 &f, const std::array<int, NombreTrous> &essai)
{
    for (int c = 0; c < NombreTrous; ++c) {
        Presser(f.ImagePions, Qt::LeftButton, QPoint(15, 15 + 28 * essai[c]));
        Presser(f.ImagePlateauBas, Qt::LeftButton, CentreTrou(c, f.PartieJouee().RangeeCourante()));
    }
    Calmer(10);
}

std::array<int, NombreTrous> Code(const TForm1 &f)
{
    std::array<int, NombreTrous> code{};
    for (int k = 0; k < NombreTrous; ++k)
        code[k] = f.PartieJouee().Combinaison()[k] - '0';
    return code;
}

struct Verification
{
    double mur = 0, processeur = 0;
};

Verification Valider(TForm1 &f)
{
    journal.clear();
    const double mur = Maintenant();
    const double processeur = TempsProcesseur();
    f.BoutonOKClick();
    // The check runs from the event loop, step by step, until its end.
    while (f.VerificationEnCours())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    Verification v{Maintenant() - mur, TempsProcesseur() - processeur};
    journal.push_back({Evenement::Fin, Maintenant()});
    return v;
}

// The length of each pause: from the moment it is asked for to the next thing
// the check does (a cue, the next pause, or the end of the check).
void RelevePauses(std::map<std::string, std::vector<double>> &ecarts)
{
    for (size_t i = 0; i + 1 < journal.size(); ++i) {
        if (journal[i].genre != Evenement::Pause)
            continue;
        const int d = journal[i].duree;
        const double reel = journal[i + 1].instant - journal[i].instant;
        std::string classe = d == 1200 ? "1200" : d == 500 ? "500" : d == 250 ? "250" : "100-300";
        ecarts[classe].push_back(reel - d);
    }
}

struct Stat
{
    double mediane, min, max;
    size_t n;
};

Stat Statistique(std::vector<double> v)
{
    if (v.empty())
        return {NAN, NAN, NAN, 0};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double m = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {m, v.front(), v.back(), n};
}

void Ligne(const char *nom, const Stat &s, const char *unite, const char *note)
{
    std::printf("%-44s %10.3f %10.3f %10.3f  %-4s %s\n", nom, s.mediane, s.min, s.max, unite, note);
}

struct Repeinte
{
    double peint, affiche;
    QRect rect;
    long pixels;
};

Repeinte Mesurer(const std::function<void()> &action)
{
    Calmer(20);
    app->Oublier();
    const double t0 = Maintenant();
    action();
    AttendrePeinture();
    long pixels = 0;
    for (const QRect &r : app->region)
        pixels += long(r.width()) * r.height();
    return {app->peint - t0, app->affiche - t0, app->region.boundingRect(), pixels};
}

} // namespace

int main(int argc, char *argv[])
{
    int tours = 9;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-n") && i + 1 < argc)
            tours = std::max(1, std::atoi(argv[++i]));
    }

    Application application(argc, argv);
    app = &application;

    QTemporaryDir dossier;
    QDir(dossier.path()).mkdir(QStringLiteral("Medias"));
    QFile::copy(QStringLiteral(CHROMACODE_MEDIAS_DIR "/PlateauHaut.bmp"),
                dossier.path() + QStringLiteral("/Medias/PlateauHaut.bmp"));

    SonsMuets sons;
    Environnement environnement;
    environnement.sons = &sons;
    environnement.repertoireProgramme = dossier.path();
    environnement.facteur = 1;
    environnement.surPause = [](int d) { journal.push_back({Evenement::Pause, Maintenant(), d}); };

    TForm1 f(environnement);
    f.show();
    if (!QTest::qWaitForWindowExposed(&f)) {
        std::fprintf(stderr, "mesures-plateau: the board window was never exposed\n");
        return 1;
    }
    application.cible = f.ImagePlateauBas;
    application.fenetre = &f;
    Calmer(200);

    std::vector<double> parts, murs, processeurs;
    std::map<std::string, std::vector<double>> ecarts;
    std::map<std::string, std::vector<double>> reponses, affichages;
    std::map<std::string, Repeinte> zones;

    for (int tour = 0; tour < tours; ++tour) {
        // A lost game: ten tries with two pegs swapped, four key pegs each.
        f.NouvellePartieClick();
        Calmer();
        double mur = 0, processeur = 0;
        for (int r = 0; r < NombreRangees; ++r) {
            auto essai = Code(f);
            std::swap(essai[0], essai[1]);
            Composer(f, essai);
            const Verification v = Valider(f);
            mur += v.mur;
            processeur += v.processeur;
            RelevePauses(ecarts);
        }
        if (!f.PartieJouee().PartieFinie())
            std::fprintf(stderr, "mesures-plateau: the game did not end after ten tries\n");
        parts.push_back(100 * processeur / mur);
        murs.push_back(mur);
        processeurs.push_back(processeur);

        // A game won at the first try.
        f.NouvellePartieClick();
        Calmer();
        Composer(f, Code(f));
        Valider(f);
        RelevePauses(ecarts);

        // Presses on the board, each timed to its repaint.
        f.NouvellePartieClick();
        Calmer();
        Presser(f.ImagePions, Qt::LeftButton, QPoint(15, 15 + 28 * 2));
        const QPoint trou = CentreTrou(1, 0);
        const std::pair<const char *, std::function<void()>> actions[] = {
            {"pion pose (clic gauche)", [&] { QTest::mousePress(f.ImagePlateauBas, Qt::LeftButton, {}, trou); }},
            {"pion retire (clic droit)", [&] { QTest::mousePress(f.ImagePlateauBas, Qt::RightButton, {}, trou); }},
            {"rangee effacee (Effacer)", [&] {
                 QTest::mouseClick(f.BoutonEffacer, Qt::LeftButton);
             }},
        };
        for (const auto &[nom, action] : actions) {
            if (!std::strcmp(nom, "rangee effacee (Effacer)"))
                Composer(f, {0, 1, 2, 3});
            const Repeinte m = Mesurer(action);
            if (!std::strcmp(nom, "pion pose (clic gauche)"))
                QTest::mouseRelease(f.ImagePlateauBas, Qt::LeftButton, {}, trou);
            else if (!std::strcmp(nom, "pion retire (clic droit)"))
                QTest::mouseRelease(f.ImagePlateauBas, Qt::RightButton, {}, trou);
            reponses[nom].push_back(m.peint);
            affichages[nom].push_back(m.affiche);
            if (!zones.count(nom) || m.pixels > zones[nom].pixels)
                zones[nom] = m;
        }
    }

    const QString plateforme = QGuiApplication::platformName();
    std::printf("# en processus, plateforme %s, %d tours\n", qPrintable(plateforme), tours);
    Ligne("attente: processeur / mur des 10 verifications", Statistique(parts), "%", "cible < 1 %");
    Ligne("  mur des 10 verifications", Statistique(murs), "ms", "");
    Ligne("  processeur des 10 verifications", Statistique(processeurs), "ms", "");
    for (const char *classe : {"1200", "100-300", "500", "250"}) {
        const Stat s = Statistique(ecarts[classe]);
        char nom[64], note[96];
        std::snprintf(nom, sizeof nom, "pause %s ms: reel - demande", classe);
        std::vector<double> absolus;
        for (double e : ecarts[classe])
            absolus.push_back(std::fabs(e));
        const Stat a = Statistique(absolus);
        std::snprintf(note, sizeof note, "%zu pauses, pire |ecart| %.3f; cible med 2, pire 10", s.n, a.max);
        Ligne(nom, s, "ms", note);
    }
    for (const auto &[nom, zone] : zones) {
        char titre[64], note[128];
        std::snprintf(titre, sizeof titre, "reponse %s: peint", nom.c_str());
        const QRect &r = zone.rect;
        std::snprintf(note, sizeof note, "zone %dx%d en (%d,%d), %ld px; cible < 4 ms", r.width(), r.height(), r.x(),
                      r.y(), zone.pixels);
        Ligne(titre, Statistique(reponses[nom]), "ms", note);
        std::snprintf(titre, sizeof titre, "  %s: affiche (vidage)", nom.c_str());
        Ligne(titre, Statistique(affichages[nom]), "ms", "");
    }
    return 0;
}
