/* An xdg-activation token, as a launcher asks the compositor for one before
 * it starts a program (the program hands it back when its window shows):
 *   jeton-wayland APP_ID
 * prints the token. WAYLAND_DISPLAY names the compositor. Exit code 0 on
 * success, 1 on failure. */
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static struct xdg_activation_v1 *activation;
static char *jeton;

static void Annonce(void *donnees, struct wl_registry *registre, uint32_t nom, const char *interface,
                    uint32_t version)
{
    (void)donnees;
    (void)version;
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registre, nom, &xdg_activation_v1_interface, 1);
}

static void Retrait(void *donnees, struct wl_registry *registre, uint32_t nom)
{
    (void)donnees;
    (void)registre;
    (void)nom;
}

static const struct wl_registry_listener Ecoute = {Annonce, Retrait};

static void Fait(void *donnees, struct xdg_activation_token_v1 *objet, const char *texte)
{
    (void)donnees;
    (void)objet;
    jeton = strdup(texte);
}

static const struct xdg_activation_token_v1_listener EcouteJeton = {Fait};

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: jeton-wayland APP_ID\n");
        return 1;
    }
    struct wl_display *affichage = wl_display_connect(NULL);
    if (!affichage) {
        fprintf(stderr, "jeton-wayland: no compositor\n");
        return 1;
    }
    struct wl_registry *registre = wl_display_get_registry(affichage);
    wl_registry_add_listener(registre, &Ecoute, NULL);
    wl_display_roundtrip(affichage);
    if (!activation) {
        fprintf(stderr, "jeton-wayland: the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    struct xdg_activation_token_v1 *demande = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(demande, &EcouteJeton, NULL);
    xdg_activation_token_v1_set_app_id(demande, argv[1]);
    xdg_activation_token_v1_commit(demande);
    while (!jeton && wl_display_dispatch(affichage) != -1) {
    }
    if (!jeton) {
        fprintf(stderr, "jeton-wayland: no token\n");
        return 1;
    }
    printf("%s\n", jeton);
    free(jeton);
    xdg_activation_token_v1_destroy(demande);
    xdg_activation_v1_destroy(activation);
    wl_registry_destroy(registre);
    wl_display_roundtrip(affichage);
    wl_display_disconnect(affichage);
    return 0;
}
