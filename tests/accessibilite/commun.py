"""What the accessibility tests share: the processes they start and end, waits
for a condition, and checks that are counted rather than fatal."""
import os
import signal
import subprocess
import time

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
