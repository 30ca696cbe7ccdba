#!/usr/bin/python3
# Waits until a raw recording (s16le) holds a sample above the noise floor,
# past the byte offset given; prints the wall-clock time (ms) it was seen and
# its place in the recording (ms), or fails after the time-out (s). With
# "calme", waits instead until the recording's last 200 ms are silent. With
# "entier MS", until a whole cue lies past the offset: samples other than
# zero spanning at least MS, then 500 ms of digital silence (what a null sink
# records between cues); prints the recording's length then.
#   entendu.py RECORDING RATE CHANNELS OFFSET TIMEOUT [calme | entier MS]
import os, struct, sys, time

chemin, cadence, canaux, debut, delai = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
fin = time.monotonic() + delai
if sys.argv[6:] == ['calme']:
    fenetre = 2 * canaux * cadence // 5 // 2 * 2
    while time.monotonic() < fin:
        taille = os.path.getsize(chemin) if os.path.exists(chemin) else 0
        if taille - debut >= fenetre:
            with open(chemin, 'rb') as f:
                f.seek(taille - fenetre - taille % 2)
                octets = f.read(fenetre)
            if all(abs(v) <= 64 for (v,) in struct.iter_unpack('<h', octets)):
                print(taille - taille % 2)
                sys.exit(0)
        time.sleep(0.02)
    sys.exit(1)
if sys.argv[6:7] == ['entier']:
    duree = float(sys.argv[7])
    silence = 2 * canaux * cadence // 2
    while time.monotonic() < fin:
        with open(chemin, 'rb') as f:
            f.seek(debut - debut % 2)
            octets = f.read()
        octets = octets[:len(octets) // 2 * 2]
        premier = len(octets) - len(octets.lstrip(b'\0'))
        dernier = len(octets.rstrip(b'\0'))
        if premier < dernier and len(octets) - dernier >= silence \
                and (dernier - premier) / (2 * canaux * cadence) * 1000 >= duree:
            print(debut - debut % 2 + len(octets))
            sys.exit(0)
        time.sleep(0.02)
    sys.exit(1)
position = debut - debut % 2
while time.monotonic() < fin:
    try:
        with open(chemin, 'rb') as f:
            f.seek(position)
            octets = f.read()
    except FileNotFoundError:
        octets = b''
    n = len(octets) // 2
    for i, (v,) in enumerate(struct.iter_unpack('<h', octets[:2 * n])):
        if abs(v) > 64:
            print(f"{time.time() * 1000:.0f} {1000.0 * (position // 2 + i) / canaux / cadence:.1f}")
            sys.exit(0)
    position += 2 * n
    time.sleep(0.02)
sys.exit(1)
