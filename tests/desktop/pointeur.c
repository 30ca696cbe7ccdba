/* A pointer for a wlroots compositor whose seat has none (headless sway):
 *   pointeur-wayland W H X Y [BUTTON]
 * moves the pointer to (X, Y) of a W x H output and, with BUTTON (1 left,
 * 2 middle, 3 right), presses and releases that button there. Goes through
 * the wlr virtual-pointer protocol; WAYLAND_DISPLAY names the compositor.
 * Exit code 0 on success, 1 on failure. */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static struct zwlr_virtual_pointer_manager_v1 *gestionnaire;

static void Annonce(void *donnees, struct wl_registry *registre, uint32_t nom, const char *interface,
                    uint32_t version)
{
    (void)donnees;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        gestionnaire = wl_registry_bind(registre, nom, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void Retrait(void *donnees, struct wl_registry *registre, uint32_t nom)
{
    (void)donnees;
    (void)registre;
    (void)nom;
}

static const struct wl_registry_listener Ecoute = {Annonce, Retrait};

static uint32_t Instant(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    if (argc != 5 && argc != 6) {
        fprintf(stderr, "usage: pointeur-wayland W H X Y [BUTTON]\n");
        return 1;
    }
    const uint32_t largeur = (uint32_t)atoi(argv[1]), hauteur = (uint32_t)atoi(argv[2]);
    const uint32_t x = (uint32_t)atoi(argv[3]), y = (uint32_t)atoi(argv[4]);
    const int bouton = argc == 6 ? atoi(argv[5]) : 0;
    /* Linux input codes: BTN_LEFT, BTN_MIDDLE, BTN_RIGHT. */
    const uint32_t codes[] = {0, 0x110, 0x112, 0x111};
    if (bouton < 0 || bouton > 3) {
        fprintf(stderr, "pointeur-wayland: button %d\n", bouton);
        return 1;
    }

    struct wl_display *affichage = wl_display_connect(NULL);
    if (!affichage) {
        fprintf(stderr, "pointeur-wayland: no Wayland compositor\n");
        return 1;
    }
    struct wl_registry *registre = wl_display_get_registry(affichage);
    wl_registry_add_listener(registre, &Ecoute, NULL);
    wl_display_roundtrip(affichage);
    if (!gestionnaire) {
        fprintf(stderr, "pointeur-wayland: the compositor has no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointeur = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(gestionnaire, NULL);

    zwlr_virtual_pointer_v1_motion_absolute(pointeur, Instant(), x, y, largeur, hauteur);
    zwlr_virtual_pointer_v1_frame(pointeur);
    wl_display_roundtrip(affichage);
    if (bouton) {
        /* The client sees the pointer enter before the press. */
        usleep(50000);
        zwlr_virtual_pointer_v1_button(pointeur, Instant(), codes[bouton], WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointeur);
        wl_display_roundtrip(affichage);
        usleep(20000);
        zwlr_virtual_pointer_v1_button(pointeur, Instant(), codes[bouton], WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointeur);
        wl_display_roundtrip(affichage);
    }
    zwlr_virtual_pointer_v1_destroy(pointeur);
    zwlr_virtual_pointer_manager_v1_destroy(gestionnaire);
    wl_registry_destroy(registre);
    wl_display_roundtrip(affichage);
    wl_display_disconnect(affichage);
    return 0;
}
