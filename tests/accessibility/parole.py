#!/usr/bin/python3
"""Plays whole games with the keyboard while Debian's screen reader (Orca)
listens, and checks what it says.

Run inside a private session bus:  dbus-run-session -- /usr/bin/python3 parole.py JEU_DIR [OUT_DIR]
Everything runs privately: an X server, the accessibility bus, speech-dispatcher
with an output module that appends every utterance to a file, Orca, the game.
Each is ended by its own id. OUT_DIR receives the transcript and the logs."""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import commun
from commun import echecs, finir, lancer, verifier

JEU_DIR = sys.argv[1]
SORTIE = sys.argv[2] if len(sys.argv) > 2 else None
ATTENTE = float(os.environ.get("ATTENTE_PAROLE", "40"))  # Orca is slow on a loaded machine
ICI = os.path.dirname(os.path.abspath(__file__))
transcription = []  # (key, [what was said])
# Orca's release: its basic "where am I" reads the focused control with its
# ancestors in Orca 43, the focused control alone (name, role, shortcut,
# description) in Orca 48, where the status bar command gives the game's state.
def version_orca():
    sortie = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout if shutil.which("orca") else ""
    trouvee = re.search(r"(\d+)\.", sortie)
    return int(trouvee.group(1)) if trouvee else 0


VERSION_ORCA = version_orca()
# Marks a screen reader would spell out, which the game never says.
SIGNES = re.compile(r'\.\.\.|["/:()]|(^|\s)-\s')


def attendre(condition, delai=ATTENTE, pas=0.05):
    return commun.attendre(condition, delai, pas)


def francais(dossier):
    """A French locale for Orca, built in the test's folder when the system has none."""
    env = {}
    if not re.search(r"^fr_FR\.utf-?8$", subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout,
                     re.M | re.I):
        chemin = os.path.join(dossier, "locale")
        os.makedirs(chemin)
        subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", os.path.join(chemin, "fr_FR.UTF-8")],
                       check=True, capture_output=True)
        env["LOCPATH"] = chemin
    env.update(LANG="fr_FR.UTF-8", LANGUAGE="fr", LC_ALL="fr_FR.UTF-8")
    return env


def demarrer_son(dossier):
    """The machine's kind of sound server, private, with a null sink, for speech-dispatcher and
    the game: scripts/serveur-son.sh writes where it is once it answers."""
    son = os.path.join(dossier, "son")
    os.makedirs(son)
    lancer(["bash", os.path.join(ICI, "..", "..", "scripts", "serveur-son.sh"), son],
           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = os.path.join(son, "son.env")
    if not attendre(lambda: os.path.exists(env), 60):
        raise SystemExit("no private sound server")
    with open(env) as f:
        for ligne in f.read().splitlines():
            nom, _, valeur = ligne.partition("=")
            if nom and nom != "SERVEUR_SON":
                os.environ[nom] = valeur


def demarrer_parole(dossier, env_fr):
    """speech-dispatcher whose only voice writes each utterance, with the time, to a file.
    It runs in Orca's French locale: it ends at once when its locale is not installed."""
    conf = os.path.join(dossier, "speechd")
    os.makedirs(os.path.join(conf, "modules"))
    journal = os.path.join(dossier, "parole.log")
    open(journal, "w").close()
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write('AddModule "journal" "sd_generic" "journal.conf"\nDefaultModule journal\n'
                'DefaultLanguage "fr"\nAudioOutputMethod "pulse"\n')
    with open(os.path.join(conf, "modules", "journal.conf"), "w") as f:
        f.write('GenericExecuteSynth "%s \'$DATA\' %s"\n' % (os.path.join(ICI, "dire.sh"), journal)
                + 'GenericCmdDependency "espeak-ng"\nAddVoice "fr" "MALE1" "fr"\n'
                'GenericLanguage "fr" "fr" "utf-8"\nDefaultVoice "fr"\n')
    socket = os.path.join(dossier, "speechd.sock")
    os.makedirs(os.path.join(dossier, "speechd-log"))
    lancer(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-S", socket, "-c", "unix_socket",
            "-P", os.path.join(dossier, "speechd.pid"),
            "-L", os.path.join(dossier, "speechd-log")], env=dict(os.environ, **env_fr),
           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not attendre(lambda: os.path.exists(socket)):
        journaux = glob.glob(os.path.join(dossier, "speechd-log", "*"))
        raise SystemExit("speech-dispatcher does not start: "
                         + "".join(open(j, errors="replace").read()[-600:] for j in journaux))
    os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
    return journal


def demarrer_orca(dossier, env):
    """Orca as Debian ships it, in a copy that leaves the other Orcas of this
    user alone (the original ends them) and goes by another process name."""
    with open("/usr/bin/orca") as f:
        source = f.read()
    copie = source.replace("def otherOrcas():", "def otherOrcas():\n    return []\n\ndef _otherOrcas():", 1)
    copie = copie.replace("setProcessName('orca')", "setProcessName('orca-essai')", 1)
    if copie.count("return []") < 1 or "orca-essai" not in copie:
        raise SystemExit("/usr/bin/orca is not the one this test knows")
    chemin = os.path.join(dossier, "orca-essai")
    with open(chemin, "w") as f:
        f.write(copie)
    prefs = os.path.join(dossier, "orca-prefs")
    os.makedirs(prefs)
    debogage = os.path.join(SORTIE or dossier, "orca-debug.txt")
    lancer(["/usr/bin/python3", chemin, "-u", prefs, "--debug-file=" + debogage],
           env=dict(os.environ, **env, HOME=dossier), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Journal:
    """What speech-dispatcher was asked to say, line by line: time, then text."""

    def __init__(self, chemin):
        self.chemin = chemin
        self.lu = 0

    def lignes(self):
        with open(self.chemin, encoding="utf-8", errors="replace") as f:
            tout = f.read().splitlines()
        # Orca ends what it says with a full stop, its key echo with a space.
        return [(t, re.sub(r"\.$", "", x.strip()))
                for t, x in (l.split("\t", 1) for l in tout if "\t" in l)]

    def nouvelles(self):
        lignes = self.lignes()
        nouveau, self.lu = lignes[self.lu:], len(lignes)
        return nouveau

    def attendre(self, motif, delai=ATTENTE):
        """Waits for an utterance that matches, among those said since the last wait."""
        fin = time.monotonic() + delai
        vues = []
        while time.monotonic() < fin:
            for ligne in self.lignes()[self.lu:]:
                self.lu += 1
                vues.append(ligne[1])
                if re.search(motif, ligne[1]):
                    return vues
            time.sleep(0.05)
        return vues + [None]

    def calme(self, duree=0.6, delai=ATTENTE):
        """Waits until nothing new has been said for a while."""
        fin = time.monotonic() + delai
        taille, depuis = -1, time.monotonic()
        while time.monotonic() < fin:
            n = len(self.lignes())
            if n != taille:
                taille, depuis = n, time.monotonic()
            elif time.monotonic() - depuis >= duree:
                return
            time.sleep(0.05)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=30).stdout.strip()


def navigateur(dossier):
    """A stand-in for the desktop's opener, first on the game's PATH: it notes what it was asked to open."""
    bin_ = os.path.join(dossier, "bin")
    os.makedirs(bin_)
    ouverts = os.path.join(dossier, "ouverts.txt")
    with open(os.path.join(bin_, "xdg-open"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> %s\n' % ouverts)
    os.chmod(os.path.join(bin_, "xdg-open"), 0o755)
    return bin_, ouverts


def demarrer_jeu(dossier, bin_):
    # The game from a folder of its own, its clock frozen at 03:25:45.678 UTC: the "Novice" code is 3205.
    jeu = os.path.join(dossier, "jeu")
    shutil.copytree(JEU_DIR, jeu, symlinks=False)
    environnement = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                         TZ="UTC", FAKETIME="2026-01-01 03:25:45.6785",
                         FAKETIME_DONT_FAKE_MONOTONIC="1",
                         LD_PRELOAD=glob.glob("/usr/lib/*/faketime/libfaketime.so.1")[0],
                         QT_LOGGING_RULES="chromacode.parole=true",
                         QT_MESSAGE_PATTERN="%{time boot}\t%{message}",
                         PATH=bin_ + os.pathsep + os.environ["PATH"])
    for nom in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "LC_ALL", "LANGUAGE"):
        environnement.pop(nom, None)
    messages = open(os.path.join(dossier, "jeu.log"), "w")
    lancer([os.path.join(jeu, "Chromacode")], env=environnement, cwd=dossier, stdout=subprocess.DEVNULL,
           stderr=messages)
    return os.path.join(dossier, "jeu.log")


class Partie:
    def __init__(self, journal, fenetre):
        self.journal = journal
        self.fenetre = fenetre

    def touche(self, nom, attendu=None, delai=ATTENTE, plateau=True, calme=True):
        """Presses a key and returns what Orca said: up to the expected words, then until it is quiet.
        The key goes to the board window, or with plateau=False to the active window."""
        if plateau:
            xdotool("windowfocus", "--sync", self.fenetre)
        xdotool("key", "--clearmodifiers", nom)
        dits = []
        if attendu:
            dits = self.journal.attendre(attendu, delai)
            trouve = dits[-1] is not None
            dits = [d for d in dits if d is not None]
            verifier(trouve, "after %s Orca did not say /%s/; it said %r" % (nom, attendu, dits))
        if calme:
            self.journal.calme()
        dits += [l[1] for l in self.journal.nouvelles()]
        transcription.append((nom, dits))
        print("%-10s %s" % (nom, " | ".join(dits)), flush=True)
        return dits

    def dit(self, nom, attendu, plateau=True, calme=True):
        return self.touche(nom, attendu, plateau=plateau, calme=calme)

    def orca(self, nom, touches, attendu):
        """An Orca command: Insert held for the Orca modifier, keys pressed quickly for a double press."""
        xdotool("windowfocus", "--sync", self.fenetre)
        if nom.startswith("Insert"):
            xdotool("keydown", "Insert")
        xdotool("key", "--delay", "80", *touches)
        if nom.startswith("Insert"):
            xdotool("keyup", "Insert")
        dits = self.journal.attendre(attendu)
        trouve = dits[-1] is not None
        dits = [d for d in dits if d is not None]
        verifier(trouve, "after %s Orca did not say /%s/; it said %r" % (nom, attendu, dits))
        self.journal.calme()
        dits += [l[1] for l in self.journal.nouvelles()]
        transcription.append((nom, dits))
        print("%-10s %s" % (nom, " | ".join(dits)), flush=True)
        return dits

    def taper(self, chiffres, attendu):
        """Types a row at 120 ms a key, as a quick typist does, then waits for the expected words."""
        xdotool("windowfocus", "--sync", self.fenetre)
        xdotool("key", "--delay", "120", *chiffres)
        dits = self.journal.attendre(attendu)
        trouve = dits[-1] is not None
        dits = [d for d in dits if d is not None]
        verifier(trouve, "after %s Orca did not say /%s/; it said %r" % (" ".join(chiffres), attendu, dits))
        self.journal.calme()
        dits += [l[1] for l in self.journal.nouvelles()]
        transcription.append((" ".join(chiffres), dits))
        print("%-10s %s" % (" ".join(chiffres), " | ".join(dits)), flush=True)
        return dits


REPONSE = r"^(aucune fiche|\d fiches? \w+.*)$"


def jouer(partie, ouverts):
    j = partie
    # A whole won game: the code 3205 is violet, rouge, bleu, blanc.
    j.dit("2", r"^jaune, trou 1$")
    j.dit("3", r"^rouge, trou 2$")
    j.dit("0", r"^trou 3 laissé vide$")
    j.dit("BackSpace", r"^trou 3 vidé$")
    j.dit("5", r"^vert, trou 3$")
    # The fourth peg: the whole row, once.
    j.dit("6", r"^Rangée complète, jaune, rouge, vert, blanc$")
    j.dit("1", r"^rangée pleine$")
    j.dit("Return", r"^2 fiches noires$")
    # Orca's where am I and status bar: the game's state.
    if VERSION_ORCA < 48:
        j.orca("KP_Enter", ["KP_Enter"], r"Partie en cours, essai 2 sur 10, niveau Novice")
    j.orca("Insert+KP_Enter×2", ["KP_Enter", "KP_Enter"], r"^Partie en cours, essai 2 sur 10, niveau Novice")
    # A row with holes at "Novice" is named so.
    j.dit("1", r"^bleu, trou 1$")
    j.dit("0", r"^trou 2 laissé vide$")
    j.dit("0", r"^trou 3 laissé vide$")
    j.dit("0", r"^Rangée complète, bleu, trou laissé vide, trou laissé vide, trou laissé vide$")
    j.dit("Return", r"^1 fiche blanche, rangée jouée avec 3 trous vides$")
    # The board read again without leaving "Valider": down to the first try, up to the game itself.
    j.dit("Down", r"^Essai 2, bleu, trou vide, trou vide, trou vide, 1 fiche blanche$")
    j.dit("Down", r"^Essai 1, jaune, rouge, vert, blanc, 2 fiches noires$")
    j.dit("Up", r"^Essai 2, bleu")
    j.dit("Up", r"^Essai 3 en cours, trou vide, trou vide, trou vide, trou vide$")
    j.dit("Up", r"^Partie en cours, essai 3 sur 10, niveau Novice$")
    j.taper(["4", "3", "1", "6"], r"^Rangée complète, violet, rouge, bleu, blanc$")
    j.dit("Return", r"^Gagné en 3 essais, violet, rouge, bleu, blanc$")
    verifier("4 fiches noires" in transcription[-1][1], "the winning answer was not said before the end")
    j.dit("1", r"^partie finie$")

    # After the end, from the level selector: the board read, the last text again, Orca's commands.
    j.dit("Tab", r"Novice")
    # Orca says it sentence by sentence.
    tout = ["Gagné en 3 essais, violet, rouge, bleu, blanc", "Essai 1, jaune, rouge, vert, blanc, 2 fiches noires",
            "Essai 2, bleu, trou vide, trou vide, trou vide, 1 fiche blanche",
            "Essai 3, violet, rouge, bleu, blanc, 4 fiches noires"]
    verifier(j.dit("l", "^" + re.escape(tout[-1]) + "$")[-4:] == tout, "L did not read the board")
    # R says it again; where am I cuts it short.
    j.dit("r", "^" + re.escape(tout[0]) + "$", calme=False)
    if VERSION_ORCA < 48:
        j.orca("KP_Enter", ["KP_Enter"], r"Gagné en 3 essais, violet, rouge, bleu, blanc")
    j.orca("Insert+KP_Enter×2", ["KP_Enter", "KP_Enter"], r"^Gagné en 3 essais, violet, rouge, bleu, blanc")

    # The level stepped by arrows, each step a new game, the focus kept there; Enter goes to "Valider".
    j.dit("Down", r"^Nouvelle partie, niveau Expert$")
    j.dit("Down", r"^Nouvelle partie, niveau Commando$")
    j.dit("Up", r"^Nouvelle partie, niveau Expert$")
    j.dit("Return", r"^Valider bouton$")
    # The menu's items are said without their "...". Not the first key: Orca
    # answers the first keys of a new application slowly, and Qt's bridge
    # hands a key it has not had an answer for straight to the window, where
    # no shortcut sees it.
    j.dit("alt+j", r"^Nouvelle partie")
    j.dit("Escape", None)
    j.dit("Escape", r"Valider bouton$")

    # An "Expert" game typed at 120 ms a key, each row as soon as the answer to the last begins:
    # no key is refused, every row is said whole. The code of this clock is 4416.
    for rangee, attendu in ((["1", "2", "3", "5"], r"^Rangée complète, bleu, jaune, rouge, vert$"),
                            (["4", "4", "2", "2"], r"^Rangée complète, violet, violet, jaune, jaune$"),
                            (["4", "4", "1", "6"], r"^Rangée complète, violet, violet, bleu, blanc$")):
        j.taper(rangee, attendu)
        j.dit("Return", REPONSE if rangee[2] != "1" else r"^Gagné en 3 essais", calme=False)
    verifier(not any("vérification en cours" in d for _, dits in transcription for d in dits),
             "a key was refused during a check")

    # About: both links reached with Tab, spoken as links, opened with Enter.
    j.dit("shift+F1", r"^Chromacode, Copyright", calme=False)
    j.dit("Tab", r"^https?://\S+ lien$", plateau=False)
    j.dit("Return", None, plateau=False)
    j.dit("Tab", r"^\S+@\S+ lien$", plateau=False)
    j.dit("Return", None, plateau=False)
    j.dit("Tab", r"^OK bouton$", plateau=False)
    lus = attendre(lambda: os.path.exists(ouverts) and len(open(ouverts).read().split()) >= 2, 10)
    liste = open(ouverts).read().split() if lus else []
    print("stand-in browser was asked to open:", liste, flush=True)
    verifier(len(liste) == 2 and liste[0].startswith("http") and liste[1].startswith("mailto:"),
             "the links did not open: %r" % liste)

    # The rules, read as the window opens, then paragraph by paragraph with the arrows to the last.
    j.dit("F1", r"^Il vous faut deviner", calme=False)
    verifier(transcription[-1][1][-3:-1] == ["Comment jouer", "Chromacode est un jeu de logique"],
             "the rules were not read from their start")
    j.dit("Next", r"^(En mode|Enfin|Pour|Vous|Cliquez|L'ordinateur|1 fiche)", plateau=False)
    j.dit("Prior", r"^Comment jouer$", plateau=False)
    for _ in range(12):
        j.dit("Down", r".", plateau=False, calme=False)
    j.dit("Down", r"^A vous de jouer$", plateau=False)
    # Escape leaves it open; Tab back to "OK", Enter hides it.
    ouvertes = lambda: len(xdotool("search", "--onlyvisible", "--name", commun.TITRE).split())
    j.touche("Escape", plateau=False)
    verifier(ouvertes() == 2, "Escape closed the rules")
    j.touche("Return", plateau=False)
    verifier(attendre(lambda: ouvertes() == 1), "Enter on OK left the rules open")
    # What the game said has no marks that Orca would spell out.
    for _, dits in transcription:
        for d in dits:
            verifier(not SIGNES.search(d) or re.match(r"^https?://|\S+@\S+ lien$", d), "a mark is read out: %r" % d)


# Ended from outside (ctest's time-out), it still ends what it started.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
def delais(log_jeu, journal):
    """From each answer the game gave, as its last key peg dropped, to the start of its speech, in ms."""
    reponse = re.compile(r"^(aucune fiche|\d fiches? (noires?|blanches?).*)$")
    donnees = []
    with open(log_jeu, encoding="utf-8", errors="replace") as f:
        for ligne in f:
            if "\t" in ligne:
                t, texte = ligne.rstrip("\n").split("\t", 1)
                if reponse.match(texte):
                    donnees.append((float(t), texte))
    dits = journal.lignes()
    resultats = []
    for t, texte in donnees:
        suivant = next((float(u) for u, x in dits if float(u) >= t - 0.05 and x == texte), None)
        if suivant is not None:
            resultats.append(round((suivant - t) * 1000))
    return resultats


try:
    dossier = tempfile.mkdtemp()
    env_fr = francais(dossier)
    commun.demarrer_affichage(ATTENTE)
    demarrer_son(dossier)
    journal = Journal(demarrer_parole(dossier, env_fr))
    demarrer_orca(dossier, env_fr)
    if not verifier(attendre(journal.lignes, 60), "Orca never spoke"):
        raise SystemExit(1)
    journal.calme()
    journal.nouvelles()
    bin_, ouverts = navigateur(dossier)
    log_jeu = demarrer_jeu(dossier, bin_)
    fenetre = attendre(lambda: xdotool("search", "--onlyvisible", "--name", commun.TITRE))
    if verifier(fenetre, "no board window"):
        fenetre = fenetre.split()[0]
        # With no window manager the board is active only once it takes the focus.
        xdotool("windowfocus", "--sync", fenetre)
        verifier(journal.attendre(r"Valider bouton$")[-1] is not None, "Orca did not say where the focus is")
        journal.calme()
        journal.nouvelles()
        jouer(Partie(journal, fenetre), ouverts)
        # Each of the game's messages once: a game that spoke by two paths was heard twice in a row.
        with open(log_jeu, encoding="utf-8", errors="replace") as f:
            du_jeu = {l.rstrip("\n").split("\t", 1)[1] for l in f if "\t" in l}
        for nom, dits in transcription:
            verifier(not any(a == b and a in du_jeu for a, b in zip(dits, dits[1:])),
                     "after %s the same words twice: %r" % (nom, dits))
        mesures = delais(log_jeu, journal)
        if mesures:
            print("last key peg to its spoken answer, ms: %s; median %d" % (mesures, sorted(mesures)[len(mesures) // 2]))
finally:
    finir()
    if SORTIE and "dossier" in globals():
        for nom in ("parole.log", "jeu.log", "ouverts.txt"):
            if os.path.exists(os.path.join(dossier, nom)):
                shutil.copy(os.path.join(dossier, nom), os.path.join(SORTIE, nom))
        with open(os.path.join(SORTIE, "transcription.txt"), "w") as f:
            for nom, dits in transcription:
                f.write("%-10s %s\n" % (nom, " | ".join(dits)))
    if "dossier" in globals():
        shutil.rmtree(dossier, ignore_errors=True)

if echecs:
    sys.exit("%d check(s) failed" % len(echecs))
print("all checks passed")
