#!/usr/bin/python3
"""The cues heard in a recording of a game, each matched to the file it came from.
Finds each cue's start (a sample above the noise floor after 5 ms of quiet, or
a rise of the short-time level by 12 dB), then the normalised correlation of
40 ms from 8 ms after it (past the fade of a cue it cut) with the same span of
every WAV file of the media folder from its own first sample above the floor,
at the best shift within 1 ms; prints the count per file, the lowest and the
median correlation, and the starts that match no file (correlation < 0.9).
    correlation-partie.py RECORDING.raw MEDIA_FOLDER   (s16le mono 44.1 kHz)"""
import array, glob, math, os, sys, wave

FREQ = 44100
FENETRE = FREQ * 40 // 1000
SAUT = FREQ * 8 // 1000
DECALAGE = FREQ // 1000
SEUIL = 64


def lire_wav(chemin):
    with wave.open(chemin) as w:
        assert w.getframerate() == FREQ and w.getsampwidth() == 2 and w.getnchannels() == 1, chemin
        a = array.array('h', w.readframes(w.getnframes()))
    debut = next((i for i, v in enumerate(a) if abs(v) > SEUIL), 0)
    return a[debut + SAUT:debut + SAUT + FENETRE]


def correlation(x, debut, modele):
    n = min(len(modele), FENETRE)
    meilleure = -1.0
    em = math.sqrt(sum(v * v for v in modele[:n])) or 1
    for d in range(-DECALAGE, DECALAGE + 1, 4):
        p = debut + SAUT + d
        if p < 0 or p + n > len(x):
            continue
        seg = x[p:p + n]
        es = math.sqrt(sum(v * v for v in seg)) or 1
        c = sum(a * b for a, b in zip(seg, modele[:n])) / (es * em)
        meilleure = max(meilleure, c)
    return meilleure


def debuts(x):
    """Starts of cues: after 5 ms of quiet, or where the 2 ms level jumps 12 dB above the 10 ms before."""
    resultats = []
    calme = 0
    pas = FREQ * 2 // 1000
    niveaux = []
    for i in range(0, len(x) - pas, pas):
        niveaux.append(max(abs(v) for v in x[i:i + pas]))
    dernier = -10 ** 9
    for k, n in enumerate(niveaux):
        avant = max(niveaux[max(0, k - 5):k], default=0)
        if n > SEUIL and (calme >= 3 or (avant > 0 and n > 4 * avant and n > 1000)) and k * pas - dernier > FREQ // 20:
            i = k * pas
            while i < (k + 1) * pas and abs(x[i]) <= SEUIL:
                i += 1
            resultats.append(i)
            dernier = k * pas
        calme = calme + 1 if n <= SEUIL else 0
    return resultats


x = array.array('h', open(sys.argv[1], 'rb').read())
modeles = {os.path.basename(f)[:-4]: lire_wav(f) for f in sorted(glob.glob(os.path.join(sys.argv[2], '*.wav')))}
vus = {}
valeurs = []
orphelins = []
for d in debuts(x):
    scores = {nom: correlation(x, d, m) for nom, m in modeles.items()}
    nom = max(scores, key=scores.get)
    if scores[nom] < 0.9:
        orphelins.append((round(1000 * d / FREQ), nom, round(scores[nom], 3)))
        continue
    vus[nom] = vus.get(nom, 0) + 1
    valeurs.append(scores[nom])
valeurs.sort()
print("cues %d matched, %s; correlation min %.4f median %.4f; unmatched starts %d%s" % (
    len(valeurs), ", ".join("%s %d" % kv for kv in sorted(vus.items())),
    valeurs[0] if valeurs else 0, valeurs[len(valeurs) // 2] if valeurs else 0, len(orphelins),
    (": " + " ".join("%d ms (%s %.3f)" % o for o in orphelins[:8])) if orphelins else ""))
