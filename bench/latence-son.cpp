// The delay from a press to its first audible sample at the sound server:
// starts a program, waits for its window, then presses a button in it
// (XTest) and finds the sound in a recording of the server's sink. Presses
// alternate between a closed device (4.5 s of silence before) and an open
// one (1 s after the previous press).
//   latence-son [-n presses] [-x x] [-B from_bottom] [-b button] -- program [args...]
// Prints "ferme_ms=" and "ouvert_ms=" lines, one per press.
#include "enregistreur.h"

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using BoutonFactice = int (*)(Display *, unsigned, Bool, unsigned long);
using MouvementFactice = int (*)(Display *, int, int, int, unsigned long);

void Attendre(Display *dpy, double ms)
{
    const double fin = MaintenantMs() + ms;
    while (MaintenantMs() < fin) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 10);
    }
}

} // namespace

int main(int argc, char **argv)
{
    int presses = 5, x = 121, depuisBas = 57, bouton = 2, i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            return 2;
        if (!std::strcmp(argv[i], "-n"))
            presses = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "-x"))
            x = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "-B"))
            depuisBas = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "-b"))
            bouton = std::atoi(argv[++i]);
        else
            return 2;
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: latence-son [-n presses] [-x x] [-B from_bottom] [-b button] -- program...\n");
        return 2;
    }
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    auto bouton_ = xtst ? reinterpret_cast<BoutonFactice>(dlsym(xtst, "XTestFakeButtonEvent")) : nullptr;
    auto mouvement = xtst ? reinterpret_cast<MouvementFactice>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    Display *dpy = XOpenDisplay(nullptr);
    if (!bouton_ || !mouvement || !dpy) {
        std::fprintf(stderr, "latence-son: needs an X display with XTest (libXtst.so.6)\n");
        return 1;
    }
    Enregistreur enregistreur;
    if (!enregistreur.Demarrer("nul.monitor")) {
        std::fprintf(stderr, "latence-son: no sound server: %s\n", enregistreur.Erreur().c_str());
        return 1;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const pid_t enfant = fork();
    if (enfant == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[i], argv + i);
        _exit(127);
    }
    Window fenetre = 0;
    const double limite = MaintenantMs() + 20000;
    while (!fenetre && MaintenantMs() < limite) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && !ev.xmap.override_redirect && ev.xmap.event == DefaultRootWindow(dpy)) {
                fenetre = ev.xmap.window;
                break;
            }
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 10);
    }
    int code = 0;
    if (!fenetre) {
        std::fprintf(stderr, "latence-son: no window\n");
        code = 1;
    } else {
        // The start's own cue and the device's closing after it.
        Attendre(dpy, 5000);
        XWindowAttributes a;
        XGetWindowAttributes(dpy, fenetre, &a);
        int rx = 0, ry = 0;
        Window enfantX;
        XTranslateCoordinates(dpy, fenetre, DefaultRootWindow(dpy), x, a.height - depuisBas, &rx, &ry, &enfantX);
        mouvement(dpy, DefaultScreen(dpy), rx, ry, 0);
        XSync(dpy, False);
        Attendre(dpy, 200);
        for (int n = 0; n < 2 * presses; ++n) {
            const bool ferme = n % 2 == 0;
            bouton_(dpy, unsigned(bouton), True, 0);
            XFlush(dpy);
            const double t = MaintenantMs();
            bouton_(dpy, unsigned(bouton), False, 0);
            XFlush(dpy);
            Attendre(dpy, ferme ? 1000 : 4500);
            const auto x = enregistreur.Echantillons();
            // First sample above -50 dBFS after the press.
            double latence = -1;
            for (std::size_t k = enregistreur.Indice(t); k < x.size(); ++k)
                if (std::abs(int(x[k])) > 104) {
                    latence = enregistreur.Temps(k) - t;
                    break;
                }
            std::printf("%s_ms=%.2f\n", ferme ? "ferme" : "ouvert", latence);
            std::fflush(stdout);
        }
    }
    kill(enfant, SIGTERM);
    waitpid(enfant, nullptr, 0);
    return code;
}
