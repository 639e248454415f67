#!/usr/bin/env python3
"""Write the program's sounds into the folder given. Each must be told from the others over the noise of a shop."""
import math
import pathlib
import struct
import sys
import wave

RATE = 22050
TUNES = {  # (hertz, seconds)
    "alert.wav": [(880, 0.12), (660, 0.12), (880, 0.2)],
    "invalid.wav": [(262, 0.1), (196, 0.2)],
    "newpipegroup.wav": [(523, 0.09), (659, 0.09), (784, 0.2)],
}


def note(hertz, seconds):
    count = int(RATE * seconds)
    for n in range(count):
        phase = 2 * math.pi * hertz * n / RATE
        loudness = min(1, n / 100) * (1 - n / count)
        yield struct.pack("<h", int(14000 * loudness * (math.sin(phase) + 0.3 * math.sin(3 * phase))))


folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name, tune in TUNES.items():
    with wave.open(str(folder / name), "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(b"".join(sample for tone in tune for sample in note(*tone)))
