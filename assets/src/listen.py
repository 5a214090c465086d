#!/usr/bin/python3
"""Listens to the English speech files with an automatic recogniser (pocketsphinx and its
US-English model), the way a new listener would: each word is a forced choice among the 37
board words, heard once as it is and once in room noise. The phrases are a choice among the
four short phrases.

Every file is turned into 16 kHz mono without dither, and the noise is made from a fixed
seed, so the same files always get the same score.

Usage: listen.py FOLDER [--at-least QUIET NOISE] [--verbose]
  FOLDER holds a.WAV ... z.WAV, c0.WAV ... c10.WAV (and hi, bye, hono, hono2 for the phrases)
  --at-least  exits 1 when fewer words than QUIET (in quiet) or NOISE (in noise) are heard
"""

import os
import subprocess
import sys
import tempfile

import numpy
from pocketsphinx import Decoder

MODEL = "/usr/share/pocketsphinx/model/en-us"
RATE = 16000
NOISE_SNR_DB = 10.0
QUIET_SNR_DB = 50.0  # a quiet room is not digital silence, which the recogniser mistakes
PAD_S = 0.3  # silence either side, as a word stands in a room

# The board words as a listener names them, and how each is said (the letter's name, not the
# article "a"). The file of each word, in the board's order.
WORDS = [
    ("a", "EY"), ("b", "B IY"), ("c", "S IY"), ("d", "D IY"), ("e", "IY"), ("f", "EH F"),
    ("g", "JH IY"), ("h", "EY CH"), ("i", "AY"), ("j", "JH EY"), ("k", "K EY"), ("l", "EH L"),
    ("m", "EH M"), ("n", "EH N"), ("o", "OW"), ("p", "P IY"), ("q", "K Y UW"), ("r", "AA R"),
    ("s", "EH S"), ("t", "T IY"), ("u", "Y UW"), ("v", "V IY"), ("w", "D AH B AH L Y UW"),
    ("x", "EH K S"), ("y", "W AY"), ("z", "Z IY"),
    ("zero", "Z IH R OW"), ("one", "W AH N"), ("two", "T UW"), ("three", "TH R IY"),
    ("four", "F AO R"), ("five", "F AY V"), ("six", "S IH K S"), ("seven", "S EH V AH N"),
    ("eight", "EY T"), ("nine", "N AY N"), ("ten", "T EH N"),
]
WORD_FILES = [f"{c}.WAV" for c in "abcdefghijklmnopqrstuvwxyz"] + [f"c{n}.WAV" for n in range(11)]

PHRASES = [("hi_there", "HH AY DH EH R"), ("bye_bye_see_you", "B AY B AY S IY Y UW"),
           ("oh_oh", "OW OW"), ("hello", "HH AH L OW")]
PHRASE_FILES = {"hi.WAV": "hi_there", "bye.WAV": "bye_bye_see_you",
                "hono.WAV": "oh_oh", "hono2.WAV": "oh_oh"}


class Listener:
    """A recogniser that can only answer with one of the given words."""

    def __init__(self, vocabulary, tmp):
        dictionary = os.path.join(tmp, "words.dict")
        grammar = os.path.join(tmp, "words.gram")
        with open(dictionary, "w") as f:
            f.writelines(f"{word} {phones}\n" for word, phones in vocabulary)
        with open(grammar, "w") as f:
            f.write("#JSGF V1.0;\ngrammar words;\npublic <word> = "
                    + " | ".join(word for word, _ in vocabulary) + ";\n")
        config = Decoder.default_config()
        config.set_string("-hmm", os.path.join(MODEL, "en-us"))
        config.set_string("-dict", dictionary)
        config.set_string("-jsgf", grammar)
        config.set_string("-logfn", os.devnull)
        self.decoder = Decoder(config)

    def hear(self, samples):
        pcm = numpy.clip(numpy.round(samples * 32767), -32768, 32767).astype("<i2").tobytes()
        self.decoder.start_utt()
        self.decoder.process_raw(pcm, False, True)
        self.decoder.end_utt()
        hyp = self.decoder.hyp()
        return hyp.hypstr if hyp else ""


def load16k(path, tmp):
    """The file as 16 kHz mono floats, converted without dither so that it repeats."""
    out = os.path.join(tmp, "take.raw")
    subprocess.run(["sox", "-D", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                    "-r", str(RATE), out], check=True)
    return numpy.fromfile(out, dtype="<i2").astype(numpy.float64) / 32768


def room_noise(n, seed):
    """A room's steady noise: pink (a fan, traffic, the hum of a house), from a fixed seed."""
    rng = numpy.random.default_rng(seed)
    white = rng.standard_normal(n + RATE)
    spectrum = numpy.fft.rfft(white)
    f = numpy.fft.rfftfreq(len(white), 1 / RATE)
    f[0] = f[1]
    pink = numpy.fft.irfft(spectrum / numpy.sqrt(f), len(white))[RATE // 2:RATE // 2 + n]
    return pink / numpy.sqrt(numpy.mean(pink ** 2))


def speech_power(samples):
    """The power of the speech itself: of its 20 ms stretches within 30 dB of the loudest,
    so that the silence and soft tail of a file do not count."""
    block = int(0.020 * RATE)
    powers = numpy.array([numpy.mean(samples[i:i + block] ** 2)
                          for i in range(0, max(1, len(samples) - block + 1), block // 2)])
    return numpy.mean(powers[powers >= powers.max() * 10 ** (-30 / 10)])


def in_room(samples, noisy, seed):
    pad = numpy.zeros(int(PAD_S * RATE))
    padded = numpy.concatenate([pad, samples, pad])
    snr = NOISE_SNR_DB if noisy else QUIET_SNR_DB
    return padded + room_noise(len(padded), seed) * numpy.sqrt(speech_power(samples) / 10 ** (snr / 10))


def listen(folder, files, vocabulary, answers, noisy, tmp):
    listener = Listener(vocabulary, tmp)
    heard = {}
    for seed, name in enumerate(files):
        heard[name] = listener.hear(in_room(load16k(os.path.join(folder, name), tmp), noisy, seed))
    return {name: (heard[name], heard[name] == answers[name]) for name in files}


def main():
    args = sys.argv[1:]
    verbose = "--verbose" in args
    args = [a for a in args if a != "--verbose"]
    at_least = None
    if "--at-least" in args:
        i = args.index("--at-least")
        at_least = (int(args[i + 1]), int(args[i + 2]))
        del args[i:i + 3]
    if len(args) != 1:
        sys.exit(__doc__)
    folder = args[0]
    answers = {name: word for name, (word, _) in zip(WORD_FILES, WORDS)}
    scores = []
    with tempfile.TemporaryDirectory() as tmp:
        for noisy in (False, True):
            result = listen(folder, WORD_FILES, WORDS, answers, noisy, tmp)
            right = sum(ok for _, ok in result.values())
            scores.append(right)
            wrong = ", ".join(f"{n[:-4]}->{h or '?'}" for n, (h, ok) in result.items() if not ok)
            print(f"{'noise' if noisy else 'quiet'}: {right}/{len(WORD_FILES)} words"
                  + (f" (wrong: {wrong})" if wrong and verbose else ""))
        phrase_files = [n for n in PHRASE_FILES if os.path.exists(os.path.join(folder, n))]
        if phrase_files:
            result = listen(folder, phrase_files, PHRASES, PHRASE_FILES, False, tmp)
            print("phrases: " + ", ".join(f"{n[:-4]} heard as {h or '?'}"
                                          for n, (h, _) in result.items()))
    if at_least and (scores[0] < at_least[0] or scores[1] < at_least[1]):
        print(f"listening: fewer words heard than {at_least[0]} in quiet and {at_least[1]} "
              "in noise", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
