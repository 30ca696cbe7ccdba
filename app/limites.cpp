#include "limites.h"

#include <algorithm>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace chromacode {

namespace {

// The descriptors open now, read from /proc: a few entries, where probing
// every number up to a limit of a million would cost milliseconds.
int DescripteursOuverts(int limite)
{
    if (DIR *dossier = opendir("/proc/self/fd")) {
        int ouverts = 0;
        while (const dirent *entree = readdir(dossier))
            if (entree->d_name[0] != '.')
                ++ouverts;
        closedir(dossier);
        return ouverts - 1; // the folder's own descriptor
    }
    int ouverts = 0;
    for (int d = 0; d < std::min(limite, 4096); ++d)
        if (fcntl(d, F_GETFD) != -1)
            ++ouverts;
    return ouverts;
}

// A handled signal, unlike an ignored one, is reset to its default at exec.
void RienAFaire(int) {}

} // namespace

Sonorite PreparerAdresses(long *kio)
{
    rlimit limite{};
    if (getrlimit(RLIMIT_AS, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) {
        *kio = -1;
        return Sonorite::Avec;
    }
    const auto octets = [](long k) { return rlim_t(k) * 1024; };
    if (limite.rlim_cur < octets(AdressesSonKio) && limite.rlim_max > limite.rlim_cur) {
        rlimit voulue = limite;
        voulue.rlim_cur = limite.rlim_max;
        if (setrlimit(RLIMIT_AS, &voulue) == 0)
            limite = voulue;
    }
    if (limite.rlim_cur == RLIM_INFINITY) {
        *kio = -1;
        return Sonorite::Avec;
    }
    *kio = long(limite.rlim_cur / 1024);
    if (limite.rlim_cur >= octets(AdressesSonKio))
        return Sonorite::Avec;
    return limite.rlim_cur >= octets(AdressesMinimalesKio) ? Sonorite::Sans : Sonorite::Impossible;
}

bool PreparerPile(long *kio)
{
    rlimit limite{};
    if (getrlimit(RLIMIT_STACK, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) {
        *kio = -1;
        return true;
    }
    constexpr rlim_t Voulue = rlim_t(PileVoulueKio) * 1024;
    if (limite.rlim_cur < Voulue && limite.rlim_max > limite.rlim_cur) {
        rlimit voulue = limite;
        voulue.rlim_cur = std::min(limite.rlim_max, Voulue);
        if (setrlimit(RLIMIT_STACK, &voulue) == 0) {
            limite = voulue;
            // Threads take their default stack from the limit seen at start.
            pthread_attr_t attributs;
            if (pthread_attr_init(&attributs) == 0) {
                pthread_attr_setstacksize(&attributs, limite.rlim_cur);
                pthread_setattr_default_np(&attributs);
                pthread_attr_destroy(&attributs);
            }
        }
    }
    *kio = long(limite.rlim_cur / 1024);
    return *kio >= PileMinimaleKio;
}

Sonorite PreparerDescripteurs(int *libres, int *besoin)
{
    rlimit limite{};
    if (getrlimit(RLIMIT_NOFILE, &limite) != 0)
        return Sonorite::Avec;
    if (limite.rlim_cur < rlim_t(DescripteursVoulus)) {
        rlimit voulue = limite;
        voulue.rlim_cur = std::min<rlim_t>(limite.rlim_max, DescripteursVoulus);
        if (voulue.rlim_cur > limite.rlim_cur && setrlimit(RLIMIT_NOFILE, &voulue) == 0)
            limite = voulue;
    }
    const int plafond = int(std::min<rlim_t>(limite.rlim_cur, 1 << 16));
    *libres = plafond - DescripteursOuverts(plafond);
    *besoin = DescripteursJeu;
    if (*libres >= DescripteursSon)
        return Sonorite::Avec;
    return *libres >= DescripteursJeu ? Sonorite::Sans : Sonorite::Impossible;
}

void LimiterArenes()
{
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
}

void IgnorerTubesFermes()
{
    struct sigaction action{};
    action.sa_handler = RienAFaire;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace chromacode
