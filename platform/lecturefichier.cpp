#include "lecturefichier.h"

#include "chemins.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chromacode {

namespace {

// Closes its descriptor on every way out.
struct Descripteur
{
    int d = -1;
    ~Descripteur()
    {
        if (d >= 0)
            close(d);
    }
};

// A descriptor of the file itself, opened as nothing: no reader for a pipe
// to wait for, no device driver run. Links are followed.
int Reperer(const QString &chemin)
{
    const QByteArray octets = OctetsDuChemin(chemin);
    int d;
    do
        d = open(octets.constData(), O_PATH | O_CLOEXEC);
    while (d < 0 && errno == EINTR);
    return d;
}

bool Regulier(int d, struct stat *etat) { return fstat(d, etat) == 0 && S_ISREG(etat->st_mode); }

} // namespace

bool EstFichierRegulier(const QString &chemin)
{
    Descripteur repere{Reperer(chemin)};
    struct stat etat{};
    return repere.d >= 0 && Regulier(repere.d, &etat);
}

ContenuFichier LireFichier(const QString &chemin, qint64 plafond)
{
    ContenuFichier contenu;
    Descripteur repere{Reperer(chemin)};
    struct stat etat{};
    if (repere.d < 0 || !Regulier(repere.d, &etat))
        return contenu;
    // The very file found, now opened for reading: a rename since changes nothing.
    char lien[32];
    std::snprintf(lien, sizeof lien, "/proc/self/fd/%d", repere.d);
    Descripteur fichier;
    do
        fichier.d = open(lien, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fichier.d < 0 && errno == EINTR);
    // Without /proc, the path again: still never waiting, whatever it is now.
    if (fichier.d < 0 && errno == ENOENT)
        fichier.d = open(OctetsDuChemin(chemin).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Checked again on the open descriptor, which is what will be read.
    if (fichier.d < 0 || !Regulier(fichier.d, &etat))
        return contenu;
    contenu.ouvert = true;
    // What the file holds, checked first: a read allocates what it is asked for.
    if (etat.st_size > plafond)
        return contenu;
    QByteArray octets(qsizetype(etat.st_size), Qt::Uninitialized);
    qsizetype lus = 0;
    while (lus < octets.size()) {
        const ssize_t n = read(fichier.d, octets.data() + lus, size_t(octets.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return contenu; // cut short since, or unreadable: not the file its size said
        lus += n;
    }
    contenu.complet = true;
    contenu.octets = std::move(octets);
    return contenu;
}

} // namespace chromacode
