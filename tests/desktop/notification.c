/* Start-up notification on X11 as a launcher sees it: optionally announces a
 * launch ("new:" message), then prints every start-up message sent to the
 * root window, one a line, until it reads "remove:" for that id or the time
 * runs out (exit code 1).
 *   notification [--nouveau] ID SECONDS */
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static void envoyer(Display *d, Window expediteur, const char *message)
{
    Atom debut = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    Atom suite = XInternAtom(d, "_NET_STARTUP_INFO", False);
    size_t longueur = strlen(message) + 1; /* the final NUL ends the message */
    for (size_t fait = 0; fait < longueur; fait += 20) {
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = expediteur;
        e.xclient.message_type = fait == 0 ? debut : suite;
        e.xclient.format = 8;
        size_t n = longueur - fait < 20 ? longueur - fait : 20;
        memcpy(e.xclient.data.b, message + fait, n);
        XSendEvent(d, DefaultRootWindow(d), False, PropertyChangeMask, &e);
    }
    XFlush(d);
}

int main(int argc, char **argv)
{
    int nouveau = argc > 1 && strcmp(argv[1], "--nouveau") == 0;
    if (argc != 3 + nouveau) {
        fprintf(stderr, "usage: notification [--nouveau] ID SECONDS\n");
        return 2;
    }
    const char *id = argv[1 + nouveau];
    double delai = atof(argv[2 + nouveau]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "notification: no display\n");
        return 2;
    }
    Window racine = DefaultRootWindow(d);
    XSelectInput(d, racine, PropertyChangeMask);
    Window expediteur = XCreateSimpleWindow(d, racine, -100, -100, 1, 1, 0, 0, 0);
    Atom debut = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    Atom suite = XInternAtom(d, "_NET_STARTUP_INFO", False);
    if (nouveau) {
        char message[512];
        snprintf(message, sizeof message, "new: ID=\"%s\" NAME=\"Chromacode\" SCREEN=%d", id,
                 DefaultScreen(d));
        envoyer(d, expediteur, message);
    }
    printf("ready\n");
    fflush(stdout);

    char attendu[512];
    snprintf(attendu, sizeof attendu, "ID=\"%s\"", id);
    char tampon[4096];
    size_t rempli = 0;
    struct timespec t0, t;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != ClientMessage || e.xclient.format != 8)
                continue;
            if (e.xclient.message_type == debut)
                rempli = 0;
            else if (e.xclient.message_type != suite)
                continue;
            for (int i = 0; i < 20 && rempli + 1 < sizeof tampon; ++i) {
                char c = e.xclient.data.b[i];
                if (c == '\0') {
                    tampon[rempli] = '\0';
                    printf("%s\n", tampon);
                    fflush(stdout);
                    /* Either quoting form of the id is the same id. */
                    int pour_nous = strstr(tampon, attendu) != NULL
                                    || (strstr(tampon, "ID=") && strstr(tampon, id));
                    if (strncmp(tampon, "remove:", 7) == 0 && pour_nous) {
                        XCloseDisplay(d);
                        return 0;
                    }
                    rempli = 0;
                    break;
                }
                tampon[rempli++] = c;
            }
        }
        clock_gettime(CLOCK_MONOTONIC, &t);
        double reste = delai - ((t.tv_sec - t0.tv_sec) + (t.tv_nsec - t0.tv_nsec) / 1e9);
        if (reste <= 0) {
            XCloseDisplay(d);
            return 1;
        }
        /* Block on the connection until an event comes or the time is up. */
        fd_set lecture;
        FD_ZERO(&lecture);
        FD_SET(ConnectionNumber(d), &lecture);
        struct timeval tv = {(time_t)reste, (suseconds_t)((reste - (time_t)reste) * 1e6)};
        select(ConnectionNumber(d) + 1, &lecture, NULL, NULL, &tv);
    }
}
