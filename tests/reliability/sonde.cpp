/* Whether a window's program answers, as a window manager tells: it sends
 * _NET_WM_PING to window WID again and again for DURATION_MS, each time
 * waiting for the program to send it back, and prints how many pings were
 * answered and the longest wait, in milliseconds:
 *   sonde WID DURATION_MS [TIMEOUT_MS]
 * Exit code 0 when every ping came back, 1 when one waited TIMEOUT_MS
 * (default 20000) in vain: the program no longer answers. */
#include <X11/Xlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long Maintenant(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const Window fenetre = (Window)strtoul(argv[1], NULL, 0);
    const long long duree = atoll(argv[2]), delai = argc > 3 ? atoll(argv[3]) : 20000;
    Display *d = XOpenDisplay(NULL);
    if (!d)
        return 2;
    const Window racine = DefaultRootWindow(d);
    /* The answer goes to the root window. */
    XSelectInput(d, racine, StructureNotifyMask);
    const Atom protocoles = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    long long debut = Maintenant(), pire = 0;
    long numero = 0, repondus = 0;
    while (Maintenant() - debut < duree) {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = fenetre;
        e.xclient.message_type = protocoles;
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)ping;
        e.xclient.data.l[1] = ++numero; /* the "timestamp" that comes back */
        e.xclient.data.l[2] = (long)fenetre;
        const long long envoi = Maintenant();
        XSendEvent(d, fenetre, False, NoEventMask, &e);
        XFlush(d);
        int revenu = 0;
        while (!revenu) {
            const long long reste = delai - (Maintenant() - envoi);
            if (reste <= 0) {
                printf("pings=%ld longest_ms=%lld unanswered_after_ms=%lld\n", repondus, pire, delai);
                XCloseDisplay(d);
                return 1;
            }
            if (!XPending(d)) {
                struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
                poll(&p, 1, (int)(reste < 100 ? reste : 100));
                if (!XPending(d))
                    continue;
            }
            XEvent r;
            XNextEvent(d, &r);
            if (r.type == ClientMessage && r.xclient.message_type == protocoles && (Atom)r.xclient.data.l[0] == ping
                && r.xclient.data.l[1] == numero)
                revenu = 1;
        }
        const long long attente = Maintenant() - envoi;
        if (attente > pire)
            pire = attente;
        ++repondus;
        struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
    printf("pings=%ld longest_ms=%lld\n", repondus, pire);
    XCloseDisplay(d);
    return 0;
}
