#!/usr/bin/python3
"""Makes the program's speech and sound files with espeak-ng and sox.

Every file ends up 16-bit PCM mono at 22050 Hz, starts at once (leading silence cut away),
ends in a short fade so that it does not click, and peaks at -1 dBFS. Each spoken letter and
number is checked against the phonemes espeak-ng says it will speak, so a voice or dictionary
change that turns "A" into "uh" stops the build instead of reaching a child.

Usage: make_sounds.py OUTDIR
"""

import array
import math
import os
import subprocess
import sys
import tempfile
import wave

RATE = 22050
PEAK = 10 ** (-1 / 20)          # -1 dBFS
START_DB = -45                  # quieter than this at the start counts as silence
END_DB = -55
FADE_OUT_S = 0.025
PRE_ROLL_S = 0.001              # kept before the first loud sample, well inside 5 ms

# A clear, friendly, slightly slow voice.
VOICE = "en-us+f3"
PITCH = 66
SPEED = 135

# file, text, phonemes espeak-ng must report for it (None: a sentence, not checked),
# pitch and speed when they differ from the voice's.
SPEECH = [
    ("a.WAV", "A", "'eI"), ("b.WAV", "B", "b'i:"), ("c.WAV", "C", "s'i:"),
    ("d.WAV", "D", "d'i:"), ("e.WAV", "E", "'i:"), ("f.WAV", "F", "'Ef"),
    ("g.WAV", "G", "dZ'i:"), ("h.WAV", "H", "'eItS"), ("i.WAV", "I", "'aI"),
    ("j.WAV", "J", "dZ'eI"), ("k.WAV", "K", "k'eI"), ("l.WAV", "L", "'El"),
    ("m.WAV", "M", "'Em"), ("n.WAV", "N", "'En"), ("o.WAV", "O", "'oU"),
    ("p.WAV", "P", "p'i:"), ("q.WAV", "Q", "kj'u:"), ("r.WAV", "R", "'A@"),
    ("s.WAV", "S", "'Es"), ("t.WAV", "T", "t'i:"), ("u.WAV", "U", "j'u:"),
    ("v.WAV", "V", "v'i:"), ("w.WAV", "W", "d'Vb@Lj,u:"), ("x.WAV", "X", "'Eks"),
    ("y.WAV", "Y", "w'aI"), ("z.WAV", "Z", "z'i:"),
    ("c0.WAV", "zero", "z'i@roU"), ("c1.WAV", "one", "w'Vn"), ("c2.WAV", "two", "t'u:"),
    ("c3.WAV", "three", "Tr'i:"), ("c4.WAV", "four", "f'o@"), ("c5.WAV", "five", "f'aIv"),
    ("c6.WAV", "six", "s'Iks"), ("c7.WAV", "seven", "s'Ev@n"), ("c8.WAV", "eight", "'eIt"),
    ("c9.WAV", "nine", "n'aIn"), ("c10.WAV", "ten", "t'En"),
]

# Spoken with SSML, so that the voice can rise and fall like a person's: file, text, the
# phonemes it must be spoken with, speed.
PHRASES = [
    ("hi.WAV", '<prosody pitch="+25%">Hi there!</prosody>', "h'aI D'e@", 135),
    ("bye.WAV", '<prosody pitch="+20%">Bye bye!</prosody> <prosody pitch="+5%">See you!</prosody>',
     "b'aI b'aI s'i: ju:", 160),
    ("hono.WAV", '<prosody pitch="+35%">Oh</prosody> <prosody pitch="-15%">oh!</prosody>',
     "'oU 'oU", 120),
    ("hono2.WAV", '<prosody pitch="+45%">Oh</prosody> <prosody pitch="0%">oh!</prosody>',
     "'oU 'oU", 130),
    ("voice.wav", "Hello! Press Record, and talk to me. Then press Play!",
     "h@l'oU pr'Es r'Ek3d and t'O:k t@ m,i: D'En pr'Es pl'eI", 140),
]


def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


def phonemes(text, ssml=False):
    args = ["espeak-ng", "-v", VOICE, "-q", "-x"]
    args += ["-m", "<speak>" + text + "</speak>"] if ssml else [text]
    return " ".join(run(args).split())


def speak(text, path, speed=SPEED, ssml=False):
    raw = path + ".raw.wav"
    args = ["espeak-ng", "-v", VOICE, "-p", str(PITCH), "-s", str(speed), "-w", raw]
    if ssml:
        args += ["-m", "<speak>" + text + "</speak>"]
    else:
        args.append(text)
    run(args)
    # A gentle high-pass takes away the synthesiser's low rumble and DC offset, which would
    # otherwise set the peak and make the fade click. No dither (-D): the same text always
    # makes the same file, so remaking the assets changes only what was changed.
    run(["sox", "-D", raw, "-b", "16", "-r", str(RATE), "-c", "1", path, "highpass", "70"])
    os.remove(raw)
    return read(path)


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return [s / 32768 for s in data]


def finish(samples):
    """Cuts the silence at both ends, fades the end out and sets the peak to -1 dBFS."""
    peak = max(abs(s) for s in samples)
    samples = [s / peak for s in samples]
    start_level = 10 ** (START_DB / 20)
    end_level = 10 ** (END_DB / 20)
    first = next(i for i, s in enumerate(samples) if abs(s) >= start_level)
    last = max(i for i, s in enumerate(samples) if abs(s) >= end_level)
    first = max(0, first - int(PRE_ROLL_S * RATE))
    samples = samples[first:last + 1]
    fade = min(int(FADE_OUT_S * RATE), len(samples) // 4)
    for k in range(fade):
        samples[-1 - k] *= k / fade  # the last sample is exactly zero
    peak = max(abs(s) for s in samples)
    return [s * PEAK / peak for s in samples]


def write(path, samples):
    data = array.array("h", (max(-32768, min(32767, round(s * 32767))) for s in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def ding():
    """A small bright bell: a few partials, the higher ones dying away faster."""
    partials = [(1318.5, 1.0, 0.30), (2637.0, 0.45, 0.16), (3955.5, 0.22, 0.09),
                (5274.0, 0.12, 0.05), (1320.8, 0.35, 0.30)]  # the last one beats gently
    n = int(0.7 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.002)
        out.append(attack * sum(a * math.exp(-t / tau) * math.sin(2 * math.pi * f * t)
                                for f, a, tau in partials))
    return out


def boing():
    """A springy boing: a tone that drops in pitch and wobbles as it dies away."""
    n = int(0.65 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        wobble = 1 + 0.06 * math.exp(-t / 0.25) * math.sin(2 * math.pi * 11 * t)
        f = (170 + 330 * math.exp(-t / 0.06)) * wobble
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.003) * math.exp(-t / 0.22)
        out.append(env * (math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase)))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    outdir = sys.argv[1]
    wrong = []
    checks = [(name, text, expected, False) for name, text, expected in SPEECH]
    checks += [(name, text, expected, True) for name, text, expected, _ in PHRASES]
    for name, text, expected, ssml in checks:
        said = phonemes(text, ssml)
        if said != expected:
            wrong.append(f"{name}: {text!r} is spoken as {said!r}, not {expected!r}")
    if wrong:
        sys.exit("speech: the voice would say the wrong thing:\n  " + "\n  ".join(wrong))

    with tempfile.TemporaryDirectory() as tmp:
        for name, text, _ in SPEECH:
            write(os.path.join(outdir, name), finish(speak(text, os.path.join(tmp, name))))
        for name, text, _, speed in PHRASES:
            samples = speak(text, os.path.join(tmp, name), speed=speed, ssml=True)
            write(os.path.join(outdir, name), finish(samples))
    write(os.path.join(outdir, "ding.WAV"), finish(ding()))
    write(os.path.join(outdir, "hono3.WAV"), finish(boing()))


if __name__ == "__main__":
    main()
