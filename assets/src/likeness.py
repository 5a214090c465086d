#!/usr/bin/python3
"""How near a voice pack's letters come to a person saying them, where no recogniser for the
language is at hand. Two measures, each over the 26 letters:

  spectrum distance  the long-term spectrum of the loud parts, in third-octave bands from
                     150 Hz to 6 kHz, each set's levels taken about their mean; the RMS of the
                     differences in dB (lower: the voice's colour nearer the person's)
  jitter             the mean change between one pitch period and the next over their mean,
                     period by period through the voiced stretches, in % (a person's voice
                     wavers; a synthesiser's is steadier, the buzz a parent hears)

Debian's letter recordings for German, French and Spanish come with KLettres' data
(klettres-data: /usr/share/klettres/<language>/alpha/).

Usage: likeness.py LANGUAGE FOLDER...   (FOLDER holds a.WAV ... z.WAV)
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy

RATE = 22050
RECORDINGS = "/usr/share/klettres"
BANDS = [150 * 2 ** (k / 3) for k in range(17)]


def load(path, tmp):
    out = os.path.join(tmp, "take.wav")
    subprocess.run(["sox", "-D", path, "-r", str(RATE), "-c", "1", "-b", "16", out,
                    "highpass", "70"], check=True, capture_output=True)
    with wave.open(out) as w:
        return numpy.frombuffer(w.readframes(w.getnframes()), "<i2") / 32768


def spectrum(x):
    n = 1024
    starts = range(0, len(x) - n, n // 2)
    powers = [numpy.mean(x[i:i + n] ** 2) for i in starts]
    loud = max(powers) * 10 ** (-30 / 10)
    total = numpy.zeros(n // 2 + 1)
    for i, p in zip(starts, powers):
        if p >= loud:
            total += numpy.abs(numpy.fft.rfft(x[i:i + n] * numpy.hanning(n))) ** 2
    f = numpy.fft.rfftfreq(n, 1 / RATE)
    bands = numpy.array([total[(f >= lo) & (f < lo * 2 ** (1 / 3))].sum() for lo in BANDS])
    levels = 10 * numpy.log10(bands / bands.sum() + 1e-12)
    return levels - levels.mean()


def period_changes(x):
    """The relative changes between successive pitch periods, found one period after the
    other by autocorrelation where the sound is voiced."""
    peak = numpy.max(numpy.abs(x))
    shortest, longest = RATE // 500, RATE // 75
    changes, run, at = [], [], 0

    def close(run):
        if len(run) > 3:
            mean = numpy.mean(run)
            changes.extend(abs(b - a) / mean for a, b in zip(run, run[1:])
                           if abs(b - a) < 0.2 * mean)

    while at + 2 * longest < len(x):
        w = x[at:at + 2 * longest] - numpy.mean(x[at:at + 2 * longest])
        energy = numpy.dot(w[:longest], w[:longest])
        if numpy.max(numpy.abs(w)) >= 0.1 * peak:
            ac = numpy.array([numpy.dot(w[:longest], w[k:k + longest])
                              for k in range(shortest, longest)])
            k = int(numpy.argmax(ac))
            if ac[k] >= 0.6 * energy:
                shift = 0.0
                if 0 < k < len(ac) - 1:
                    a, b, c = ac[k - 1], ac[k], ac[k + 1]
                    shift = 0.5 * (a - c) / (a - 2 * b + c)
                period = shortest + k + shift
                run.append(period)
                at += int(round(period))
                continue
        close(run)
        run = []
        at += longest
    close(run)
    return changes


def describe(takes):
    levels = numpy.mean([spectrum(x) for x in takes], axis=0)
    changes = [c for x in takes for c in period_changes(x)]
    return levels, 100 * numpy.mean(changes)


def recordings(language):
    folder = os.path.join(RECORDINGS, language, "alpha")
    if language == "fr":  # named by the letter's place in the alphabet
        return [os.path.join(folder, f"a-{k}.ogg") for k in range(26)]
    return [os.path.join(folder, f"{c}.ogg") for c in "abcdefghijklmnopqrstuvwxyz"]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    language = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        person, person_jitter = describe([load(p, tmp) for p in recordings(language)])
        print(f"{language} person: jitter {person_jitter:.2f} %")
        for folder in sys.argv[2:]:
            levels, jitter = describe([load(os.path.join(folder, f"{c}.WAV"), tmp)
                                       for c in "abcdefghijklmnopqrstuvwxyz"])
            distance = numpy.sqrt(numpy.mean((levels - person) ** 2))
            print(f"{language} {folder}: spectrum distance {distance:.2f} dB, "
                  f"jitter {jitter:.2f} %")


if __name__ == "__main__":
    main()
