/*
 * attente-fenetre: starts a program under an X server with no window manager
 * and times its first top-level window: from just before fork() to the
 * window's MapNotify, and to the moment the program has drawn over at least
 * half of the window (DAMAGE extension, drawing by the program itself, counted
 * from the map on). At both moments it reads the processor time the program's
 * main thread and the whole process have used so far. Then, with the window
 * up, reads the peak resident memory and the processor time and wake-ups of
 * an idle period from /proc, sampling the threads every 20 ms so that one
 * ending during the period still counts, and the shared libraries mapped.
 * With -j, then runs a player script (a whole game, say) with the window's
 * id in ATTENTE_FENETRE and the program's in ATTENTE_PID, and reads the peak
 * memory, the threads born and the processor time it cost.
 *
 * attente-fenetre [-t timeout_s] [-m memory_delay_ms] [-r settle_ms]
 *                 [-i idle_ms] [-j script] [-l log] [-v] -- program [args...]
 *
 * Prints one "key=value" line per figure, times in milliseconds.
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/damageproto.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double maintenant_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* ---- DAMAGE over raw requests: libX11 alone, no libXdamage headers. ---- */

static int damage_opcode, damage_evenement;

/* Damage events reach us through this converter; Xlib drops unknown ones. */
typedef struct {
    int type;
    unsigned long serial;
    Bool send_event;
    Display *display;
    Drawable drawable;
    short x, y;
    unsigned short w, h;
} EvenementDommage;

static Bool convertir_dommage(Display *dpy, XEvent *evenement, xEvent *fil)
{
    const xDamageNotifyEvent *d = (const xDamageNotifyEvent *)fil;
    EvenementDommage *e = (EvenementDommage *)evenement;
    e->type = d->type & 0x7f;
    e->serial = _XSetLastRequestRead(dpy, (xGenericReply *)fil);
    e->send_event = (d->type & 0x80) != 0;
    e->display = dpy;
    e->drawable = d->drawable;
    e->x = d->area.x;
    e->y = d->area.y;
    e->w = d->area.width;
    e->h = d->area.height;
    return True;
}

static int preparer_dommage(Display *dpy)
{
    int erreur;
    if (!XQueryExtension(dpy, DAMAGE_NAME, &damage_opcode, &damage_evenement, &erreur))
        return 0;
    XESetWireToEvent(dpy, damage_evenement + XDamageNotify, convertir_dommage);

    xDamageQueryVersionReq *req;
    xDamageQueryVersionReply rep;
    LockDisplay(dpy);
    req = (xDamageQueryVersionReq *)_XGetRequest(dpy, damage_opcode, sz_xDamageQueryVersionReq);
    req->damageReqType = X_DamageQueryVersion;
    req->majorVersion = DAMAGE_MAJOR;
    req->minorVersion = DAMAGE_MINOR;
    int ok = _XReply(dpy, (xReply *)&rep, 0, xTrue);
    UnlockDisplay(dpy);
    SyncHandle();
    return ok;
}

static void creer_dommage(Display *dpy, Window fenetre)
{
    xDamageCreateReq *req;
    LockDisplay(dpy);
    req = (xDamageCreateReq *)_XGetRequest(dpy, damage_opcode, sz_xDamageCreateReq);
    req->damageReqType = X_DamageCreate;
    req->damage = XAllocID(dpy);
    req->drawable = fenetre;
    req->level = XDamageReportRawRectangles;
    UnlockDisplay(dpy);
    SyncHandle();
}

/* Windows may vanish before our requests reach the server. */
static int ignorer_erreur(Display *dpy, XErrorEvent *e)
{
    (void)dpy;
    (void)e;
    return 0;
}

/* ---- /proc readings ---- */

static long lire_cle_status(const char *chemin, const char *cle)
{
    FILE *f = fopen(chemin, "r");
    if (!f)
        return -1;
    char ligne[256];
    long valeur = -1;
    const size_t n = strlen(cle);
    while (fgets(ligne, sizeof ligne, f)) {
        if (strncmp(ligne, cle, n) == 0 && ligne[n] == ':') {
            valeur = strtol(ligne + n + 1, NULL, 10);
            break;
        }
    }
    fclose(f);
    return valeur;
}

/* utime + stime of the whole process, in clock ticks (exited threads included). */
static long lire_tics(pid_t pid)
{
    char chemin[64], tampon[1024];
    snprintf(chemin, sizeof chemin, "/proc/%d/stat", (int)pid);
    FILE *f = fopen(chemin, "r");
    if (!f)
        return -1;
    size_t n = fread(tampon, 1, sizeof tampon - 1, f);
    fclose(f);
    tampon[n] = 0;
    char *p = strrchr(tampon, ')');
    if (!p)
        return -1;
    /* Fields after the name start at field 3 (state); utime is 14, stime 15. */
    long utime = 0, stime = 0;
    int champ = 2;
    for (char *jeton = strtok(p + 1, " "); jeton; jeton = strtok(NULL, " ")) {
        ++champ;
        if (champ == 14)
            utime = atol(jeton);
        else if (champ == 15) {
            stime = atol(jeton);
            break;
        }
    }
    return utime + stime;
}

#define FILS_MAX 256

typedef struct {
    int tid;
    char nom[32];
    long reveils;     /* voluntary + involuntary context switches */
    long long ns;     /* run time from schedstat */
} Fil;

typedef struct {
    int n;
    Fil fils[FILS_MAX];
    long tics;
} Releve;

static void relever(pid_t pid, Releve *r)
{
    char chemin[128];
    r->n = 0;
    r->tics = lire_tics(pid);
    snprintf(chemin, sizeof chemin, "/proc/%d/task", (int)pid);
    DIR *d = opendir(chemin);
    if (!d)
        return;
    struct dirent *e;
    while ((e = readdir(d)) && r->n < FILS_MAX) {
        if (e->d_name[0] == '.')
            continue;
        Fil *fil = &r->fils[r->n];
        fil->tid = atoi(e->d_name);
        snprintf(chemin, sizeof chemin, "/proc/%d/task/%d/status", (int)pid, fil->tid);
        long v = lire_cle_status(chemin, "voluntary_ctxt_switches");
        long i = lire_cle_status(chemin, "nonvoluntary_ctxt_switches");
        if (v < 0 || i < 0)
            continue;
        fil->reveils = v + i;
        snprintf(chemin, sizeof chemin, "/proc/%d/task/%d/comm", (int)pid, fil->tid);
        FILE *f = fopen(chemin, "r");
        fil->nom[0] = 0;
        if (f) {
            if (fgets(fil->nom, sizeof fil->nom, f))
                fil->nom[strcspn(fil->nom, "\n")] = 0;
            fclose(f);
        }
        for (char *c = fil->nom; *c; ++c)
            if (*c == ' ' || *c == '=')
                *c = '_';
        fil->ns = 0;
        snprintf(chemin, sizeof chemin, "/proc/%d/task/%d/schedstat", (int)pid, fil->tid);
        f = fopen(chemin, "r");
        if (f) {
            if (fscanf(f, "%lld", &fil->ns) != 1)
                fil->ns = 0;
            fclose(f);
        }
        ++r->n;
    }
    closedir(d);
}

/* Processor time of one thread so far, in ms (schedstat: on-CPU nanoseconds). */
static double lire_cpu_fil(pid_t pid, pid_t tid)
{
    char chemin[96];
    snprintf(chemin, sizeof chemin, "/proc/%d/task/%d/schedstat", (int)pid, (int)tid);
    FILE *f = fopen(chemin, "r");
    long long ns = -1;
    if (f) {
        if (fscanf(f, "%lld", &ns) != 1)
            ns = -1;
        fclose(f);
    }
    return ns < 0 ? -1 : ns / 1e6;
}

/* Distinct shared libraries in the process's memory map. */
static int compter_bibliotheques(pid_t pid)
{
    char chemin[64], ligne[4096];
    snprintf(chemin, sizeof chemin, "/proc/%d/maps", (int)pid);
    FILE *f = fopen(chemin, "r");
    if (!f)
        return -1;
    static char vues[1024][256];
    int n = 0;
    while (fgets(ligne, sizeof ligne, f)) {
        const char *nom = strchr(ligne, '/');
        if (!nom || !strstr(nom, ".so"))
            continue;
        char c[256];
        snprintf(c, sizeof c, "%s", nom);
        c[strcspn(c, "\n")] = 0;
        int deja = 0;
        for (int k = 0; k < n && !deja; ++k)
            deja = !strcmp(vues[k], c);
        if (!deja && n < 1024)
            snprintf(vues[n++], sizeof vues[0], "%s", c);
    }
    fclose(f);
    return n;
}

/* Every thread seen during the idle period: its counts at the start (zero for
 * one born during it) and when last seen. */
typedef struct {
    pid_t tid;
    char nom[32];
    long reveils_debut, reveils;
    long long ns_debut, ns;
    int vu;
} Suivi;

static Suivi suivis[FILS_MAX * 4];
static int n_suivis;

static void suivre(const Releve *r, int au_debut)
{
    for (int i = 0; i < n_suivis; ++i)
        suivis[i].vu = 0;
    for (int a = 0; a < r->n; ++a) {
        const Fil *f = &r->fils[a];
        Suivi *s = NULL;
        for (int i = 0; i < n_suivis && !s; ++i)
            if (suivis[i].tid == f->tid)
                s = &suivis[i];
        if (!s) {
            if (n_suivis >= (int)(sizeof suivis / sizeof suivis[0]))
                continue;
            s = &suivis[n_suivis++];
            s->tid = f->tid;
            s->reveils_debut = au_debut ? f->reveils : 0;
            s->ns_debut = au_debut ? f->ns : 0;
        }
        snprintf(s->nom, sizeof s->nom, "%s", f->nom);
        s->reveils = f->reveils;
        s->ns = f->ns;
        s->vu = 1;
    }
}

/* ---- main ---- */

static void usage(void)
{
    fprintf(stderr, "usage: attente-fenetre [-t s] [-m ms] [-r ms] [-i ms] [-j script] [-l log] [-v] -- program [args...]\n");
    exit(2);
}

static pid_t enfant = -1;

static void terminer_enfant(void)
{
    if (enfant <= 0)
        return;
    kill(enfant, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(enfant, NULL, WNOHANG) == enfant) {
            enfant = -1;
            return;
        }
        usleep(10000);
    }
    kill(enfant, SIGKILL);
    waitpid(enfant, NULL, 0);
    enfant = -1;
}

/* Handles the X events that arrive until the deadline (absolute, ms). */
typedef struct {
    Window fenetre;           /* the first mapped top-level window */
    double carte;             /* time of its MapNotify */
    double peint;             /* time it is half drawn over */
    int largeur, hauteur;
    unsigned char *couverture;
    long couverts;
    long dommages;            /* damage events on it after the map */
    long dommages_periode;
    int verbeux;
    double depart;
    pid_t pid;
    double cpu_carte, cpu_peint;               /* main thread, ms */
    double cpu_processus_peint;                /* all threads alive at the paint, ms */
} Etat;

/* Processor time of every thread of the process alive now, in ms. */
static double lire_cpu_processus(pid_t pid)
{
    static Releve r;
    relever(pid, &r);
    long long ns = 0;
    for (int i = 0; i < r.n; ++i)
        ns += r.fils[i].ns;
    return ns / 1e6;
}

static void marquer(Etat *s, int x, int y, int w, int h)
{
    if (!s->couverture)
        return;
    for (int j = y < 0 ? 0 : y; j < y + h && j < s->hauteur; ++j)
        for (int i = x < 0 ? 0 : x; i < x + w && i < s->largeur; ++i) {
            unsigned char *c = &s->couverture[(long)j * s->largeur + i];
            if (!*c) {
                *c = 1;
                ++s->couverts;
            }
        }
}

static void traiter(Display *dpy, Etat *s, double echeance, int jusqu_a_peint)
{
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            const double t = maintenant_ms();
            if (ev.type == CreateNotify) {
                creer_dommage(dpy, ev.xcreatewindow.window);
                XFlush(dpy);
            } else if (ev.type == MapNotify && !s->fenetre && !ev.xmap.override_redirect
                       && ev.xmap.event == DefaultRootWindow(dpy)) {
                s->fenetre = ev.xmap.window;
                s->carte = t;
                s->cpu_carte = lire_cpu_fil(s->pid, s->pid);
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy, s->fenetre, &a)) {
                    s->largeur = a.width;
                    s->hauteur = a.height;
                    s->couverture = static_cast<unsigned char *>(calloc((size_t)a.width * a.height, 1));
                }
                if (s->verbeux)
                    fprintf(stderr, "%8.2f map 0x%lx %dx%d\n", t - s->depart, s->fenetre, s->largeur, s->hauteur);
            } else if (ev.type == damage_evenement + XDamageNotify) {
                const EvenementDommage *d = (const EvenementDommage *)&ev;
                if (s->verbeux)
                    fprintf(stderr, "%8.2f damage 0x%lx %d,%d %dx%d\n", t - s->depart, d->drawable, d->x, d->y, d->w,
                            d->h);
                if (s->fenetre && d->drawable == s->fenetre) {
                    ++s->dommages;
                    ++s->dommages_periode;
                    marquer(s, d->x, d->y, d->w, d->h);
                    if (!s->peint && s->couverts * 2 >= (long)s->largeur * s->hauteur) {
                        s->peint = t;
                        s->cpu_peint = lire_cpu_fil(s->pid, s->pid);
                        s->cpu_processus_peint = lire_cpu_processus(s->pid);
                    }
                }
            }
        }
        if (jusqu_a_peint && s->peint)
            return;
        const double reste = echeance - maintenant_ms();
        if (reste <= 0)
            return;
        if (enfant > 0 && waitpid(enfant, NULL, WNOHANG) == enfant) {
            enfant = -1;
            return;
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, reste > 100 ? 100 : (int)reste + 1);
    }
}

/* Threads of the process ever born so far: the highest thread id seen is no
 * count, so the ids are followed at every reading. */
static int compter_fils_nes(pid_t pid, int *vus, int *n_vus, int max)
{
    char chemin[64];
    snprintf(chemin, sizeof chemin, "/proc/%d/task", (int)pid);
    DIR *d = opendir(chemin);
    if (!d)
        return *n_vus;
    struct dirent *e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        const int tid = atoi(e->d_name);
        int deja = 0;
        for (int k = 0; k < *n_vus && !deja; ++k)
            deja = vus[k] == tid;
        if (!deja && *n_vus < max)
            vus[(*n_vus)++] = tid;
    }
    closedir(d);
    return *n_vus;
}

/* Runs the player script against the window, sampling the threads every
 * 20 ms, then prints the peak memory and what the play cost. */
static void jouer(Display *dpy, Etat *s, const char *script, const char *status)
{
    static int vus[FILS_MAX * 16];
    int n_vus = 0;
    compter_fils_nes(s->pid, vus, &n_vus, FILS_MAX * 16);
    const int fils_avant = n_vus;
    const long tics_avant = lire_tics(s->pid);
    char fenetre[32], pid[32];
    snprintf(fenetre, sizeof fenetre, "%lu", (unsigned long)s->fenetre);
    snprintf(pid, sizeof pid, "%d", (int)s->pid);
    const double debut = maintenant_ms();
    const pid_t j = fork();
    if (j < 0)
        return;
    if (j == 0) {
        close(ConnectionNumber(dpy));
        setenv("ATTENTE_FENETRE", fenetre, 1);
        setenv("ATTENTE_PID", pid, 1);
        execl("/bin/sh", "sh", "-c", script, (char *)NULL);
        _exit(127);
    }
    int etat = 0;
    for (;;) {
        traiter(dpy, s, maintenant_ms() + 20, 0);
        compter_fils_nes(s->pid, vus, &n_vus, FILS_MAX * 16);
        const pid_t fini = waitpid(j, &etat, WNOHANG);
        if (fini == j)
            break;
        if (enfant <= 0) {
            kill(j, SIGTERM);
            waitpid(j, &etat, 0);
            break;
        }
    }
    printf("partie_duree_ms=%.0f\npartie_statut=%d\n", maintenant_ms() - debut,
           WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat));
    if (enfant <= 0) {
        printf("partie_fin=le programme s'est arrete\n");
        return;
    }
    printf("vmhwm_partie_kib=%ld\nvmrss_partie_kib=%ld\npartie_tics_ms=%ld\npartie_fils_nes=%d\n"
           "bibliotheques_partie=%d\n",
           lire_cle_status(status, "VmHWM"), lire_cle_status(status, "VmRSS"),
           (lire_tics(s->pid) - tics_avant) * 1000 / sysconf(_SC_CLK_TCK), n_vus - fils_avant,
           compter_bibliotheques(s->pid));
}

int main(int argc, char **argv)
{
    double delai_max = 20000, delai_memoire = 500, repos = 1000, periode = 0;
    const char *journal = "/dev/null";
    const char *joueur = NULL;
    int verbeux = 0, i = 1;
    for (; i < argc; ++i) {
        if (!strcmp(argv[i], "--")) {
            ++i;
            break;
        }
        if (!strcmp(argv[i], "-v")) {
            verbeux = 1;
            continue;
        }
        if (i + 1 >= argc)
            usage();
        if (!strcmp(argv[i], "-t"))
            delai_max = atof(argv[++i]) * 1000;
        else if (!strcmp(argv[i], "-m"))
            delai_memoire = atof(argv[++i]);
        else if (!strcmp(argv[i], "-r"))
            repos = atof(argv[++i]);
        else if (!strcmp(argv[i], "-i"))
            periode = atof(argv[++i]);
        else if (!strcmp(argv[i], "-l"))
            journal = argv[++i];
        else if (!strcmp(argv[i], "-j"))
            joueur = argv[++i];
        else
            usage();
    }
    if (i >= argc)
        usage();

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "attente-fenetre: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignorer_erreur);
    if (!preparer_dommage(dpy)) {
        fprintf(stderr, "attente-fenetre: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    Etat s{};
    s.verbeux = verbeux;
    s.depart = maintenant_ms();
    enfant = fork();
    if (enfant < 0) {
        perror("fork");
        return 1;
    }
    if (enfant == 0) {
        close(ConnectionNumber(dpy));
        const int sortie = open(journal, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (sortie >= 0) {
            dup2(sortie, 1);
            dup2(sortie, 2);
        }
        /* The start, for programs that time their own steps against it. */
        char depart[32];
        snprintf(depart, sizeof depart, "%.3f", s.depart);
        setenv("ATTENTE_DEPART_MS", depart, 1);
        execvp(argv[i], argv + i);
        _exit(127);
    }
    s.pid = enfant;

    traiter(dpy, &s, s.depart + delai_max, 1);
    if (!s.fenetre || !s.peint) {
        fprintf(stderr, "attente-fenetre: %s: no window %s within %.0f s\n", argv[i], s.fenetre ? "drawn" : "mapped",
                delai_max / 1000);
        terminer_enfant();
        return 1;
    }
    printf("carte_ms=%.2f\npeint_ms=%.2f\n", s.carte - s.depart, s.peint - s.depart);
    /* The start on the monotonic clock, to place profiles recorded against it. */
    printf("depart_mono_ms=%.3f\n", s.depart);
    printf("cpu_principal_carte_ms=%.2f\ncpu_principal_peint_ms=%.2f\ncpu_processus_peint_ms=%.2f\n", s.cpu_carte,
           s.cpu_peint, s.cpu_processus_peint);

    traiter(dpy, &s, s.carte + delai_memoire, 0);
    char chemin[64];
    snprintf(chemin, sizeof chemin, "/proc/%d/status", (int)enfant);
    printf("vmhwm_kib=%ld\nvmrss_kib=%ld\n", lire_cle_status(chemin, "VmHWM"), lire_cle_status(chemin, "VmRSS"));
    printf("bibliotheques=%d\n", compter_bibliotheques(enfant));

    if (periode > 0) {
        static Releve releve;
        traiter(dpy, &s, s.carte + delai_memoire + repos, 0);
        relever(enfant, &releve);
        const long tics_avant = releve.tics;
        n_suivis = 0;
        suivre(&releve, 1);
        s.dommages_periode = 0;
        const double debut = maintenant_ms();
        int biblio_max = compter_bibliotheques(enfant);
        for (double t = debut; t < debut + periode;) {
            t = t + 20 < debut + periode ? t + 20 : debut + periode;
            traiter(dpy, &s, t, 0);
            relever(enfant, &releve);
            suivre(&releve, 0);
        }
        const int b = compter_bibliotheques(enfant);
        biblio_max = b > biblio_max ? b : biblio_max;
        const double duree = maintenant_ms() - debut;
        long reveils = 0;
        long long ns = 0;
        int finis = 0;
        for (int a = 0; a < n_suivis; ++a) {
            const Suivi *f = &suivis[a];
            const long r = f->reveils - f->reveils_debut;
            reveils += r;
            ns += f->ns - f->ns_debut;
            finis += !f->vu;
            if (r > 0)
                printf("fil_%s=%ld\n", f->nom[0] ? f->nom : "?", r);
        }
        printf("repos_duree_ms=%.0f\nrepos_cpu_ms=%.3f\nrepos_tics_ms=%ld\nrepos_reveils=%ld\n"
               "repos_fils=%d\nrepos_fils_finis=%d\nrepos_dommages=%ld\nbibliotheques_max=%d\nvmhwm_fin_kib=%ld\n",
               duree, ns / 1e6, (releve.tics - tics_avant) * 1000 / sysconf(_SC_CLK_TCK), reveils, releve.n, finis,
               s.dommages_periode, biblio_max, lire_cle_status(chemin, "VmHWM"));
    }
    if (joueur && enfant > 0)
        jouer(dpy, &s, joueur, chemin);
    terminer_enfant();
    XCloseDisplay(dpy);
    return 0;
}
