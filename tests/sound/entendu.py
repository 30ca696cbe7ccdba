#!/usr/bin/python3
# Waits until a raw recording (s16le) holds a sample above the noise floor,
# past the byte offset given; prints the wall-clock time (ms) it was seen and
# its place in the recording (ms), or fails after the time-out (s). With
# "calme", waits instead until the recording's last 200 ms are silent.
#   entendu.py RECORDING RATE CHANNELS OFFSET TIMEOUT [calme]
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
