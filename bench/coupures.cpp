// Cuts between cues as the sound server plays them: each pair is played
// through the game's player, the second cue cutting the first after the delay
// of the game, and recorded. The cut is found where the new cue's first 30 ms
// match the recording best; then the largest second difference of the
// recording from 2 ms before the cut to 12 ms after (the fade included),
// against the largest one inside the new cue's own file and inside either
// file, and against the same window of a mix made offline: the old cue
// faded out over 8 ms on top of the new one, as a click-free cut would
// sound (full scale = 1).
//   coupures MEDIAS_FOLDER [rounds]
#include "enregistreur.h"
#include "sons.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace chromacode;

namespace {

std::vector<int16_t> LireWav(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray o = f.readAll();
    const qsizetype i = o.indexOf("data");
    std::vector<int16_t> x;
    for (qsizetype k = i + 8; i >= 0 && k + 1 < o.size(); k += 2)
        x.push_back(int16_t(quint8(o[k]) | quint8(o[k + 1]) << 8));
    return x;
}

double SecondeDifferenceMax(const std::vector<int16_t> &x, std::size_t debut, std::size_t fin)
{
    double m = 0;
    for (std::size_t k = std::max<std::size_t>(debut, 1); k + 1 < std::min(fin, x.size()); ++k)
        m = std::max(m, std::fabs(double(x[k + 1]) - 2 * double(x[k]) + double(x[k - 1])) / 32768);
    return m;
}

// Where the recording holds the start of `son`, searched from `debut` on.
std::size_t Alignement(const std::vector<int16_t> &x, const std::vector<int16_t> &son, std::size_t debut,
                       std::size_t etendue)
{
    const std::size_t n = std::min<std::size_t>(son.size(), Enregistreur::Frequence * 30 / 1000);
    double meilleur = -1;
    std::size_t position = debut;
    for (std::size_t o = debut; o < debut + etendue && o + n < x.size(); ++o) {
        double produit = 0, energie = 0;
        for (std::size_t i = 0; i < n; ++i) {
            produit += double(x[o + i]) * son[i];
            energie += double(x[o + i]) * x[o + i];
        }
        const double score = produit / std::sqrt(energie + 1);
        if (score > meilleur)
            meilleur = score, position = o;
    }
    return position;
}

void Attendre(int ms)
{
    QTimer minuterie;
    minuterie.setSingleShot(true);
    minuterie.start(ms);
    while (minuterie.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: coupures MEDIAS_FOLDER [rounds]\n");
        return 2;
    }
    const QString medias = QString::fromLocal8Bit(argv[1]) + '/';
    const int tours = argc > 2 ? std::atoi(argv[2]) : 10;
    struct Coupure { const char *premier, *second; int apresMs; };
    // The delays of the game: the win's Bravo 250 ms after Zoom; repeated
    // presses and key pegs a tenth of a second apart, or faster.
    const Coupure coupures[] = {{"Zoom", "Bravo", 250}, {"Pong", "Pong", 80}, {"TuutTuut", "TuutTuut", 60},
                                {"Chouish", "Tounc1", 60}};
    Enregistreur enregistreur;
    if (!enregistreur.Demarrer("nul.monitor")) {
        std::fprintf(stderr, "coupures: no sound server: %s\n", enregistreur.Erreur().c_str());
        return 1;
    }
    LecteurSdl lecteur;
    Attendre(1500);
    std::printf("%-22s %8s %8s %8s %8s %8s %8s  %s\n", "coupure", "mediane", "min", "max", "second", "les deux",
                "ideal", "rapports (mediane) au second, aux deux, a l'ideal");
    for (const Coupure &c : coupures) {
        std::vector<double> pas, ideaux;
        const auto second = LireWav(medias + c.second + ".wav");
        const auto premier = LireWav(medias + c.premier + ".wav");
        const double reference = SecondeDifferenceMax(second, 0, second.size());
        const double deux = std::max(reference, SecondeDifferenceMax(premier, 0, premier.size()));
        for (int t = 0; t < tours; ++t) {
            const double debut = MaintenantMs();
            lecteur.JouerFichier(medias + c.premier + ".wav");
            // Spread the cut over the device's buffer period.
            Attendre(c.apresMs + t % 7);
            const double coupe = MaintenantMs();
            lecteur.JouerFichier(medias + c.second + ".wav");
            Attendre(600);
            const auto x = enregistreur.Echantillons();
            const std::size_t ms = Enregistreur::Frequence / 1000;
            const std::size_t k = Alignement(x, second, enregistreur.Indice(coupe - 5), 100 * ms);
            pas.push_back(SecondeDifferenceMax(x, k - 2 * ms, k + 12 * ms));
            // The same moment mixed offline, from where the first cue was found.
            const std::size_t j = Alignement(x, premier, enregistreur.Indice(debut - 5), 100 * ms);
            std::vector<int16_t> melange;
            for (std::size_t n = k - 3 * ms; n < k + 13 * ms; ++n) {
                const std::size_t a = n - j;
                const double fondu = n < k ? 1 : n - k >= 8 * ms ? 0 : 0.5 + 0.5 * std::cos(M_PI * double(n - k) / (8.0 * ms));
                const double v = (a < premier.size() ? premier[a] * fondu : 0) + (n >= k && n - k < second.size() ? second[n - k] : 0);
                melange.push_back(int16_t(std::clamp(v, -32768.0, 32767.0)));
            }
            ideaux.push_back(SecondeDifferenceMax(melange, ms, melange.size() - ms));
            Attendre(200);
        }
        std::sort(pas.begin(), pas.end());
        std::sort(ideaux.begin(), ideaux.end());
        const double mediane = pas[pas.size() / 2], ideal = ideaux[ideaux.size() / 2];
        std::printf("%-22s %8.4f %8.4f %8.4f %8.4f %8.4f %8.4f  %.2f %.2f %.2f\n",
                    (std::string(c.second) + " sur " + c.premier).c_str(), mediane, pas.front(), pas.back(), reference,
                    deux, ideal, mediane / reference, mediane / deux, mediane / ideal);
    }
    return 0;
}
