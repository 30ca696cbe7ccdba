/* What the suite needs from X that xdotool 3.20160805 cannot do:
 *   outilx11 fermer WID      asks window WID to close, as a window manager's
 *                            close box does (WM_DELETE_WINDOW client message)
 *   outilx11 capture WID     prints what window WID (or "root", the whole
 *                            screen) shows as a binary PPM picture; the same
 *                            as "import -window WID", ten times faster
 * DISPLAY names the server. Exit code 0 on success, 1 on failure. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Fermer(Display *d, Window w)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(d, w, False, NoEventMask, &e))
        return 1;
    XSync(d, False);
    return 0;
}

static int Capture(Display *d, Window w)
{
    XWindowAttributes attributs;
    if (!XGetWindowAttributes(d, w, &attributs) || attributs.map_state != IsViewable)
        return 1;
    XImage *image = XGetImage(d, w, 0, 0, (unsigned)attributs.width, (unsigned)attributs.height, AllPlanes, ZPixmap);
    if (!image)
        return 1;
    printf("P6\n%d %d\n255\n", image->width, image->height);
    unsigned char *ligne = (unsigned char *)malloc(3 * (size_t)image->width);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            ligne[3 * x] = (unsigned char)((p & image->red_mask) >> 16);
            ligne[3 * x + 1] = (unsigned char)((p & image->green_mask) >> 8);
            ligne[3 * x + 2] = (unsigned char)(p & image->blue_mask);
        }
        fwrite(ligne, 3, (size_t)image->width, stdout);
    }
    free(ligne);
    XDestroyImage(image);
    return 0;
}

int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "outilx11: no X display\n");
        return 1;
    }
    int resultat = 1;
    if (argc == 3 && strcmp(argv[1], "fermer") == 0)
        resultat = Fermer(d, (Window)strtoul(argv[2], NULL, 0));
    else if (argc == 3 && strcmp(argv[1], "capture") == 0)
        resultat = Capture(d, strcmp(argv[2], "root") == 0 ? DefaultRootWindow(d)
                                                           : (Window)strtoul(argv[2], NULL, 0));
    else
        fprintf(stderr, "usage: outilx11 fermer WID | outilx11 capture WID\n");
    XCloseDisplay(d);
    return resultat;
}
