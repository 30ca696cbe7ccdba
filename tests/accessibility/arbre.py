#!/usr/bin/python3
"""Reads the board window through the accessibility tree (AT-SPI) while a game
is played with the keyboard alone, and listens to what is announced.

Run inside a private session bus:  dbus-run-session -- /usr/bin/python3 arbre.py JEU_DIR [DUMP_DIR]
Starts its own Xvfb, accessibility bus and game, and ends them by their ids."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

import commun
from commun import echecs, finir, lancer, verifier

JEU_DIR = sys.argv[1]
SORTIE = sys.argv[2] if len(sys.argv) > 2 else None
ATTENTE = float(os.environ.get("ATTENTE_ARBRE", "20"))  # generous waits on a loaded machine


def attendre(condition, delai=ATTENTE, pas=0.05):
    return commun.attendre(condition, delai, pas)


def demarrer_jeu():
    # The game from a folder of its own, its clock frozen at 03:25:45.678 UTC: the "Novice" code is 3205.
    dossier = tempfile.mkdtemp()
    shutil.copytree(JEU_DIR, os.path.join(dossier, "jeu"), symlinks=False)
    environnement = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                         SDL_AUDIODRIVER="dummy", TZ="UTC", FAKETIME="2026-01-01 03:25:45.6785",
                         FAKETIME_DONT_FAKE_MONOTONIC="1",
                         LD_PRELOAD=glob.glob("/usr/lib/*/faketime/libfaketime.so.1")[0])
    for nom in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
        environnement.pop(nom, None)
    lancer([os.path.join(dossier, "jeu", "Chromacode")], env=environnement, cwd=dossier,
           stdout=subprocess.DEVNULL)
    return dossier


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=30).stdout.strip()




def pomper(delai=0.05):
    """Handles the accessibility events waiting, for up to delai seconds."""
    contexte = GLib.MainContext.default()
    fin = time.monotonic() + delai
    while True:
        while contexte.pending():
            contexte.iteration(False)
        if time.monotonic() >= fin:
            return
        time.sleep(0.01)


def attendre_evenement(condition, delai=ATTENTE):
    """Waits until an announcement that meets the condition has arrived."""
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        for e in annonces:
            if condition(e):
                return e
        pomper()
    return None


def application():
    bureau = pyatspi.Registry.getDesktop(0)
    for i in range(bureau.childCount):
        app = bureau.getChildAtIndex(i)
        if app is not None and app.name == "Chromacode":
            return app
    return None


def enfants(objet):
    return [objet.getChildAtIndex(i) for i in range(objet.childCount)]


def chercher(objet, condition):
    if condition(objet):
        return objet
    for enfant in enfants(objet):
        trouve = chercher(enfant, condition)
        if trouve is not None:
            return trouve
    return None


# Roles by the library's enumeration, written in one fixed spelling: the
# library's own names change between releases ("push button", then "button").
ROLES = ("application", "frame", "filler", "panel", "list", "list item", "image", "label", "push button",
         "radio button", "combo box", "menu bar", "menu", "popup menu", "menu item", "status bar",
         "notification", "grouping")


def role(objet):
    code = objet.getRole()
    for nom in ROLES:
        if getattr(pyatspi, "ROLE_" + nom.upper().replace(" ", "_")) == code:
            return nom
    return "?" + objet.getRoleName()


def decrire(objet, niveau=0):
    etat = objet.getState()
    etats = [nom for code, nom in ETATS.items() if etat.contains(code)]
    if not etat.contains(pyatspi.STATE_SHOWING):
        etats.append("caché")
    ligne = "  " * niveau + "[%s] « %s »" % (role(objet), objet.name)
    if objet.description:
        ligne += " (%s)" % objet.description
    if etats:
        ligne += " {%s}" % ", ".join(etats)
    lignes = [ligne]
    for enfant in enfants(objet):
        lignes += decrire(enfant, niveau + 1)
    return lignes


def arbre(nom):
    """The tree as the application gives it now, saved for the record."""
    Atspi.Accessible.clear_cache(app)
    texte = "\n".join(decrire(app)) + "\n"
    if SORTIE:
        with open(os.path.join(SORTIE, "14-arbre-%s.txt" % nom), "w") as f:
            f.write(texte)
    return texte


def nom_de(nom_role, debut):
    Atspi.Accessible.clear_cache(app)
    objet = chercher(app, lambda o: role(o) == nom_role and o.name.startswith(debut))
    return objet.name if objet is not None else None


def touches(*noms):
    xdotool("windowfocus", "--sync", fenetre)
    for nom in noms:
        xdotool("key", nom)
        pomper(0)


def noter(evenement):
    try:
        annonces.append((evenement.type, role(evenement.source), evenement.source.name,
                         evenement.source.description))
    except Exception:  # the source may be gone already
        pass


def annonce(role, nom, type_="object:property-change:accessible-name"):
    return attendre_evenement(lambda e: e[0] == type_ and e[1] == role and e[2] == nom)


def jouer():
    global app
    app = attendre(application)
    if not verifier(app is not None, "the game is not on the accessibility bus"):
        return
    # The window's tree is there once the board's rows are.
    verifier(attendre(lambda: nom_de("list item", "Essai 10")), "the board's rows are not in the tree")
    debut = arbre("debut")
    print(debut)
    for ligne in ("[image] « Code caché » (Partie en cours, essai 1 sur 10)",
                  "[list item] « Essai 1 en cours, trou vide, trou vide, trou vide, trou vide » "
                  "(rangée en cours) {actif, choisi}",
                  "[image] « Trou 1, vide » (le prochain chiffre le remplit)",
                  "[label] « 01 » (Essai n°)",
                  "[list item] « bleu » (touche 1) {choisi}",
                  "[list item] « Essai 10, à jouer »",
                  "[push button] « Valider »"):
        verifier(ligne in debut, "at start the tree lacks: " + ligne)

    # Pegs from the keyboard: yellow, red, a hole left empty, green.
    touches("2", "3")
    verifier(annonce("image", "Trou 2, rouge"), "no announcement of the red peg in hole 2")
    verifier(annonce("list item", "Essai 1 en cours, jaune, rouge, trou vide, trou vide"),
             "no announcement of row 1 with two pegs")
    verifier(nom_de("list item", "jaune") == "jaune", "the palette does not read yellow")
    touches("0", "5")
    verifier(annonce("image", "Trou 4, vert"), "no announcement of the green peg in hole 4")
    verifier(nom_de("image", "Trou 3") == "Trou 3, laissé vide", "hole 3 does not read as left empty")
    verifier(nom_de("list item", "Essai 1") == "Essai 1 en cours, jaune, rouge, trou laissé vide, vert",
             "row 1 reads %r" % nom_de("list item", "Essai 1"))

    # The check: the answer is announced when its key peg is down, then the next row.
    touches("Return")
    verifier(annonce("label", "1 fiche noire"), "no announcement of the key pegs")
    verifier(annonce("list item", "Essai 1, jaune, rouge, trou vide, vert, 1 fiche noire"),
             "no announcement of the answer to row 1")
    verifier(annonce("label", "02"), "no announcement of the counter")
    verifier(annonce("list item", "Essai 2 en cours, trou vide, trou vide, trou vide, trou vide"),
             "no announcement of row 2")
    apres = arbre("apres-essai")
    verifier("[list item] « Essai 2 en cours, trou vide, trou vide, trou vide, trou vide » "
             "(rangée en cours) {actif, choisi}" in apres, "row 2 is not the current row after the check")
    verifier("[list item] « Essai 1, jaune, rouge, trou vide, vert, 1 fiche noire »" in apres,
             "row 1 does not read its answer after the check")

    # The code 3205 (violet, red, blue, white): four black key pegs, the code revealed.
    touches("4", "3", "1", "6", "Return")
    verifier(annonce("image", "Code violet, rouge, bleu, blanc"), "no announcement of the revealed code")
    verifier(annonce("image", "Code violet, rouge, bleu, blanc", "object:property-change:accessible-description"),
             "no announcement of the end of the game")
    fin = arbre("fin")
    for ligne in ("[image] « Code violet, rouge, bleu, blanc » (Partie gagnée en 2 essais)",
                  "[list item] « Essai 2, violet, rouge, bleu, blanc, 4 fiches noires »",
                  "[list] « Essais » (Partie gagnée en 2 essais)"):
        verifier(ligne in fin, "at the end the tree lacks: " + ligne)
    if SORTIE:
        with open(os.path.join(SORTIE, "14-annonces.txt"), "w") as f:
            f.write("".join("%s [%s] « %s » %s\n" % e for e in annonces))


annonces = []
app = None
try:
    commun.demarrer_affichage(ATTENTE)
    import gi  # noqa: E402  (the accessibility bus must run first)
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib  # noqa: E402
    import pyatspi  # noqa: E402
    ETATS = {pyatspi.STATE_ACTIVE: "actif", pyatspi.STATE_SELECTED: "choisi", pyatspi.STATE_FOCUSED: "focus"}
    # Listening before the game starts: it learns of the listeners as it comes up.
    for type_ in ("object:property-change:accessible-name", "object:property-change:accessible-description",
                  "object:state-changed:selected"):
        pyatspi.Registry.registerEventListener(noter, type_)
    dossier = demarrer_jeu()
    fenetre = attendre(lambda: xdotool("search", "--onlyvisible", "--name", commun.TITRE))
    if verifier(fenetre, "no board window"):
        fenetre = fenetre.split()[0]
        jouer()
finally:
    finir()
    if "dossier" in globals():
        shutil.rmtree(dossier, ignore_errors=True)

if echecs:
    sys.exit("%d check(s) failed" % len(echecs))
print("all checks passed")
