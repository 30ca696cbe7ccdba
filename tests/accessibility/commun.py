"""What the accessibility tests share: the processes they start and end, waits
for a condition, and checks that are counted rather than fatal."""
import os
import re
import signal
import subprocess
import time

# The board window's title, as xdotool searches for it: the version is the
# build's, which ctest hands the tests.
TITRE = "^Chromacode - Version " + re.escape(os.environ["CHROMACODE_VERSION"]) + "$"

lances = []
echecs = []


def lancer(arguments, **options):
    # Each in a process group of its own, so that what it starts in turn
    # (the accessibility bus and registry, speech) ends with it.
    p = subprocess.Popen(arguments, start_new_session=True, **options)
    lances.append(p)
    return p


def finir():
    for p in reversed(lances):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(p.pid, sig)
            except ProcessLookupError:
                break
            try:
                p.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                pass
        # libfaketime removes its shared memory only at a normal exit.
        for nom in ("faketime_shm_%d", "sem.faketime_sem_%d"):
            try:
                os.remove("/dev/shm/" + nom % p.pid)
            except FileNotFoundError:
                pass


def attendre(condition, delai, pas=0.05):
    fin = time.monotonic() + delai
    while True:
        valeur = condition()
        if valeur or time.monotonic() > fin:
            return valeur
        time.sleep(pas)


def verifier(condition, message):
    if not condition:
        echecs.append(message)
        print("ÉCHEC :", message, flush=True)
    return condition


def demarrer_affichage(delai):
    """A private X server (it picks a free display and writes its number), then
    the accessibility bus, waited for up to delai seconds."""
    lecture, ecriture = os.pipe()
    lancer(["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
           pass_fds=[ecriture], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(ecriture)
    numero = b""
    while not numero.endswith(b"\n"):
        octet = os.read(lecture, 1)
        if not octet:
            raise SystemExit("Xvfb gave no display number")
        numero += octet
    os.environ["DISPLAY"] = ":" + numero.decode().strip()
    # Its settings in memory, never in the user's own (dconf).
    lancer(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stdout=subprocess.DEVNULL,
           stderr=subprocess.DEVNULL, env=dict(os.environ, GSETTINGS_BACKEND="memory"))
    pret = attendre(lambda: subprocess.run(
        ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0, delai)
    if not pret:
        raise SystemExit("the accessibility bus does not start")
