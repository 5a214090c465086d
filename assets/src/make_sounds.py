#!/usr/bin/python3
"""Makes the program's speech and sound files: English with flite and its voice awb, the other
languages' voice packs with espeak-ng, and the two synthesised sounds.

Every file ends up 16-bit PCM mono at 22050 Hz, starts at once (leading silence cut away),
fades in and out over a few milliseconds so that it does not click (its first and last samples
are zero), and is as loud as every other: -16 LUFS integrated loudness, its true peak at most
-1 dBTP (a soft limiter takes the rare peak above that). Each spoken text is
checked against the phonemes the synthesiser says it will speak, so a voice or dictionary
change that turns "A" into "uh" stops the build instead of reaching a child.

English is the top-level set of the program directory; every other language is a voice pack
of the same file names in voices/<language>/.

Usage: make_sounds.py OUTDIR [LANGUAGE...]   (all languages when none is named)
"""

import atexit
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy

import loudness

RATE = 22050
TARGET_LUFS = -16.0
CEILING_DBTP = -1.2             # a little under -1 dBTP, so that rounding to 16 bits stays under
SOUND_DB = -45                  # quieter than this at the start counts as silence
HEARD_DB = -34                  # a soft fricative is heard from here on: within 5 ms
LEAD_S = 0.020                  # the soft start kept before that, lifted to be heard:
LIFT_DB = -30                   # to here, a little above, so that each of its 2 ms is heard
FADE_IN_S = 0.002
VOWEL_DB = -15                  # a vowel is this loud against the take's peak; a consonant less
END_DB = -55
FADE_OUT_S = 0.025


# ---- the synthesisers -------------------------------------------------------------------------

def run(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


class Flite:
    """flite with one of its statistical voices, learnt from one speaker's recordings. It tells
    where each sound lies in time, which lets a word's consonants be made stronger, and its
    pitch can be set, which lets "uh-oh" fall."""

    def __init__(self, voice, stretch=1.0):
        self.voice, self.stretch = voice, stretch

    def _args(self, text, pitch=None):
        args = ["flite", "-voice", self.voice, "--setf", f"duration_stretch={self.stretch}"]
        if pitch:
            args += ["--setf", f"int_f0_target_mean={pitch}"]
        return args + ["-t", text]

    def phonemes(self, text):
        return " ".join(p for p in run(self._args(text) + ["-ps", "-o", "none"]).split()
                        if p != "pau")

    def speak(self, text, path, effects, pitch=None):
        """The take, and its sounds as (phone, is a vowel, start s, end s)."""
        raw = path + ".raw.wav"
        said = run(self._args(text, pitch) + ["-psdur", "-o", raw]).split()
        segments, start = [], 0.0
        for item in said:
            name, end = item.rsplit(":", 1)
            segments.append((name, name in VOWELS, start, float(end)))
            start = float(end)
        return to_rate(raw, path, effects), segments


VOWELS = {"aa", "ae", "ah", "ao", "aw", "ax", "ay", "eh", "er", "ey", "ih", "iy", "ow", "oy",
          "uh", "uw"}


class Espeak:
    """espeak-ng, a formant synthesiser: robotic, but it speaks every language we ship. A voice
    is the language and a variant of espeak-ng's own (f2: a woman's voice), with settings added
    to the variant: "klatt 4" for its Klatt synthesiser, whose voice is rounder, "flutter N"
    for the small unsteadiness of a real voice's pitch."""

    def __init__(self, language, pitch, speed, variant="f2", settings=()):
        self.language, self.pitch, self.speed = language, pitch, speed
        self.variant, self.settings = variant, list(settings)
        self._data = None

    def _voice(self):
        """The -v and --path arguments: espeak-ng reads variants only from its data folder, so
        a variant with settings of our own lives in a folder of links to Debian's data."""
        if not self.settings:
            return ["-v", f"{self.language}+{self.variant}"]
        if self._data is None:
            # "eSpeak NG text-to-speech: 1.51  Data at: /usr/lib/<arch>/espeak-ng-data"
            system = run(["espeak-ng", "--version"]).split("Data at:")[1].strip()
            self._data = tempfile.mkdtemp(prefix="tikko-espeak.")
            atexit.register(shutil.rmtree, self._data, True)
            data = os.path.join(self._data, "espeak-ng-data")
            variants = os.path.join(data, "voices", "!v")
            os.makedirs(variants)
            for name in os.listdir(system):
                if name != "voices":
                    os.symlink(os.path.join(system, name), os.path.join(data, name))
            for name in os.listdir(os.path.join(system, "voices")):
                if name != "!v":
                    os.symlink(os.path.join(system, "voices", name),
                               os.path.join(data, "voices", name))
            with open(os.path.join(system, "voices", "!v", self.variant)) as f:
                lines = [line for line in f.read().splitlines() if not line.startswith("name ")]
            with open(os.path.join(variants, "tikko"), "w") as f:
                f.write("\n".join(["name tikko"] + lines + self.settings) + "\n")
        return ["--path=" + self._data, "-v", f"{self.language}+tikko"]

    def _text(self, text, ssml):
        return ["-m", "<speak>" + text + "</speak>"] if ssml else [text]

    def phonemes(self, text, ssml=False):
        said = run(["espeak-ng"] + self._voice() + ["-q", "-x"] + self._text(text, ssml))
        return " ".join(said.split())

    def speak(self, text, path, effects, speed=None, ssml=False):
        raw = path + ".raw.wav"
        run(["espeak-ng"] + self._voice() + ["-p", str(self.pitch), "-s", str(speed or self.speed),
             "-w", raw] + self._text(text, ssml))
        return to_rate(raw, path, effects)


def to_rate(raw, path, effects):
    # No dither (-D): the same text always makes the same file, so remaking the assets changes
    # only what was changed. The effects shape the voice's spectrum (see the languages below).
    run(["sox", "-D", raw, "-b", "16", "-r", str(RATE), "-c", "1", path] + effects)
    os.remove(raw)
    return read(path)


STOPS = {"p", "t", "k", "b", "d", "g", "ch", "jh"}
# The sounds of friction and release; nasals, liquids and glides are voiced like the vowels
# and loud enough already (raising the murmur of "M" would make it a boom).
OBSTRUENTS = STOPS | {"f", "v", "th", "dh", "s", "z", "sh", "zh", "hh", "consonant"}
# The stops without voice: all that tells "P" from "B" and "T" from "D" is their short breath.
BREATHED_STOPS = {"p", "t", "k", "ch"}
BREATH_EXTRA_DB = 4.0
RELEASE_DB = -30  # a stop's burst, against the take's peak; its closure before is near silence


def emphasise_consonants(samples, segments, db):
    """Raises the consonants against the vowels, as a teacher does when she says "B" and "P"
    to a child: the burst, the breath and the hiss that tell the letters apart get louder."""
    ramp = 0.010
    peak = numpy.max(numpy.abs(samples))
    envelope = numpy.ones(len(samples))
    t = numpy.arange(len(samples)) / RATE
    for name, vowel, start, end in segments:
        if name not in OBSTRUENTS:
            continue
        if name in STOPS:
            # Only the release: raising the closure would raise the faint click of the
            # lips or tongue closing, and the word would start with it.
            a, b = int(start * RATE), min(len(samples), int(end * RATE))
            loud = numpy.nonzero(numpy.abs(samples[a:b]) >= peak * 10 ** (RELEASE_DB / 20))[0]
            if len(loud):
                start = max(start, (a + loud[0]) / RATE - 0.002)
        gain = 10 ** ((db + (BREATH_EXTRA_DB if name in BREATHED_STOPS else 0)) / 20)
        edge = numpy.clip(numpy.minimum(t - (start - ramp), (end + ramp) - t) / ramp, 0, 1)
        envelope = numpy.maximum(envelope, 1 + (gain - 1) * (0.5 - 0.5 * numpy.cos(numpy.pi * edge)))
    return samples * envelope


def outer_consonants(samples):
    """For a synthesiser that does not tell where its sounds lie: the stretches before the
    first vowel and after the last, taken as the parts of the take well below its loudest,
    as consonants are ("H" is a breath before "ah", "F" and "S" a hiss after "eh")."""
    peak = numpy.max(numpy.abs(samples))
    block = int(0.005 * RATE)
    blocks = [numpy.max(numpy.abs(samples[b:b + block])) / peak
              for b in range(0, len(samples), block)]
    sound, vowel = 10 ** (SOUND_DB / 20), 10 ** (VOWEL_DB / 20)
    heard = [i for i, level in enumerate(blocks) if level >= sound]
    loud = [i for i, level in enumerate(blocks) if level >= vowel]
    stretches = [(heard[0], loud[0]), (loud[-1] + 1, heard[-1] + 1)]
    return [("consonant", False, a * block / RATE, b * block / RATE)
            for a, b in stretches if b - a >= 2]


# ---- what each language says ------------------------------------------------------------------

FILES = ([f"{c}.WAV" for c in "abcdefghijklmnopqrstuvwxyz"] +
         [f"c{n}.WAV" for n in range(11)] +
         ["hi.WAV", "bye.WAV", "hono.WAV", "hono2.WAV", "voice.wav"])


def words(texts, phonemes):
    """The 26 letters and the numbers 0 to 10: text and phonemes, in the order of FILES."""
    texts, phonemes = texts.split(" | "), phonemes.split(" | ")
    assert len(texts) == len(phonemes) == 37, (len(texts), len(phonemes))
    return list(zip(FILES[:37], (t.strip() for t in texts), (p.strip() for p in phonemes)))


# English: flite's voice awb, a man's, chosen among Debian's English voices by what a
# recogniser hears (assets/README.md has the table). Its spectrum is shaped for clarity: below
# 300 Hz it is taken away and below 400 Hz lowered (the boom that masks the consonants, and
# the hum a small loudspeaker cannot play), above 2 kHz, where the consonants tell the letters
# apart, it is 10 dB stronger; the hiss and bursts are raised 4 dB (the breath of P, T, K 8),
# and a gentle compressor brings the soft sounds nearer the loud ones, so that "F", "S" and
# the T of "eight" are heard in a noisy room (and lowers what lies 55 dB under the peak
# further, the synthesiser's faint hiss, which it would otherwise raise). "Uh-oh" is two takes, the second lower, with a clear gap between them.
ENGLISH = {
    "synth": Flite("awb"),
    "effects": ["highpass", "300", "treble", "10", "2000", "bass", "-8", "400",
                "compand", "0.005,0.1", "-75,-95,-55,-55,-40,-25,-20,-12,0,-6", "0", "-90", "0.005"],
    "emphasis_db": 4.0,
    "words": words(
        "A | B | C | D | E | F | G | H | I | J | K | L | M | N | O | P | Q | R | S | T | U | V | "
        "W | X | Y | Z | zero | one | two | three | four | five | six | seven | eight | nine | "
        "ten",
        "ey | b iy | s iy | d iy | iy | eh f | jh iy | ey ch | ay | jh ey | k ey | eh l | eh m | "
        "eh n | ow | p iy | k y uw | aa r | eh s | t iy | y uw | v iy | d ah b ax l y uw | "
        "eh k s | w ay | z iy | z ih r ow | w ah n | t uw | th r iy | f ao r | f ay v | "
        "s ih k s | s eh v ax n | ey t | n ay n | t eh n"),
    # file, text (or syllables with their pitch in Hz, joined by a gap), phonemes, pace
    "phrases": [
        ("hi.WAV", "Hi there!", "hh ay dh eh r", None),
        ("bye.WAV", "Bye bye! See you!", "b ay b ay s iy y uw", None),
        ("hono.WAV", [("Oh", 130), ("oh!", 92)], "ow ow", None),
        ("hono2.WAV", [("Oh", 120), ("oh!", 80)], "ow ow", None),
        ("voice.wav", "Hello! Press Record, and talk to me. Then press Play!",
         "hh ax l ow p r eh s r eh k er d ae n d t ao k t ax m iy dh eh n p r eh s p l ey", None),
    ],
}

# The other languages: Debian offers no voice for them but espeak-ng's. Each is a woman's
# voice (espeak-ng's variant f2, a little breathy, with stronger consonants), chosen against
# Debian's recordings of a person saying the letters (assets/README.md says how): for German
# and Spanish through espeak-ng's Klatt synthesiser, with the pitch's small unsteadiness of a
# real voice. Slow; the consonants before the first vowel and after the last 8 dB stronger;
# SSML lets the phrases rise and fall. Phrases: file, SSML text, phonemes, words a minute.
def espeak_language(language, settings, word_texts, word_phonemes, phrases, pitch=62, speed=125):
    return {"synth": Espeak(language, pitch, speed, "f2", settings),
            "words": words(word_texts, word_phonemes),
            "phrases": phrases, "emphasis_db": 8.0, "effects": ["highpass", "70"]}


# The catch between the two syllables of "oh oh", which fall.
GAP = ' <break time="110ms"/> '


def rise(text, percent):
    return f'<prosody pitch="{percent:+d}%">{text}</prosody>'


GERMAN = espeak_language(
    "de", ["klatt 4", "flutter 40"],
    "A | B | C | D | E | F | G | H | I | J | K | L | M | N | O | P | Q | R | S | T | U | V | W | "
    "X | Y | Z | null | eins | zwei | drei | vier | fünf | sechs | sieben | acht | neun | zehn",
    "_!'A: | b'e: | ts'e: | d'e: | _!'e: | _!'Ef | g'e: | h'A: | _!'i: | j'Ot | k'A: | _!'El | "
    "_!'Em | _!'En | _!'o: | p'e: | k'u: | _!'Er | _!'Es | t'e: | _!'u: | f'aU | v'e: | _!'Iks | "
    "_!'ypsIl,On | ts'Et | n'Ul | _|'aIns | tsv'aI | dr'aI | f'i:r | f'ynf | z'Eks | z'i:b@n | "
    "_!'axt | n'OYn | ts'e:n",
    [("hi.WAV", rise("Hallo du!", 25), "h'alo: du:", 125),
     ("bye.WAV", rise("Tschüss!", 20) + " " + rise("Bis bald!", 5), "tS'ys bIs b'alt", 150),
     ("hono.WAV", rise("Oh", 35) + GAP + rise("oh!", -20), "_!'o: _!'o:", 115),
     ("hono2.WAV", rise("Oh", 45) + GAP + rise("oh!", -10), "_!'o: _!'o:", 125),
     ("voice.wav", "Hallo! Drück auf Record und sprich mit mir. Dann drück auf Play!",
      "h'alo: dr'yk_! _|aUf r'e:kOrt_:_: _|Unt Spr'IC mIt m'i:r dan dr'yk_! _|aUf pl'EI", 130)])

FRENCH = espeak_language(
    "fr", ["flutter 40"],
    "A | B | C | D | E | F | G | H | I | J | K | L | M | N | O | P | Q | R | S | T | U | V | W | "
    "X | Y | Z | zéro | un | deux | trois | quatre | cinq | six | sept | huit | neuf | dix",
    "'a | b'e | s'e | d'e | _!'@ | _!'Ef | Z'e | _!'aS | _!'i | Z'i | k'a | _!'El | _!'Em | "
    "_!'En | _!'o | p'e | k'y | _!'Er | _!'Es | t'e | _!'y | v'e | dubl@v'e | _!'iks | "
    "_|igr'Ek | z'Ed | zer'o | 'W~ | d'Y | trw'a | k'atr | s'E~k | s'is | s'Et | _|y'it | n'Wf | "
    "d'is",
    [("hi.WAV", rise("Coucou !", 25), "kuk'u", 125),
     ("bye.WAV", rise("Au revoir !", 20) + " " + rise("À bientôt !", 5),
      "o r@vw'ar a bjE~t'o:", 175),
     ("hono.WAV", rise("Ô", 35) + GAP + rise("ô !", -20), "'o: 'o:", 115),
     ("hono2.WAV", rise("Ô", 45) + GAP + rise("ô !", -10), "'o: 'o:", 125),
     ("voice.wav", "Bonjour ! Appuie sur Record, et parle-moi. Ensuite, appuie sur Play !",
      "bO~Z'ur apy'i syr r@k'Or e p'arlmw'a A~sy'it apy'i syr pl'E", 145)])

SPANISH = espeak_language(
    "es", ["klatt 4", "flutter 40"],
    # Y is "ye", as the Academy names it: "i griega" would be a second "i" to a small child.
    "A | B | C | D | E | F | G | H | I | J | K | L | M | N | O | P | Q | R | S | T | U | V | W | "
    "X | ye | Z | cero | uno | dos | tres | cuatro | cinco | seis | siete | ocho | nueve | diez",
    "'a | b'e | T'e | d'e | 'e | 'Efe | x'e | 'atSe | 'i | x'ota | k'a | 'Ele | 'Eme | 'Ene | "
    "'o | p'e | k'u | 'E**e | 'Ese | t'e | 'u | 'uBe | ,uBe D'oBle | 'Ekis | J^'e | T'Eta | "
    "T'e**o | 'uno | d'os | t**'es | kw'at**o | T'inko | s'eIs | sj'ete | 'otSo | nw'eBe | dj'eT",
    [("hi.WAV", rise("¡Hola!", 25), "_| 'ola", 125),
     ("bye.WAV", rise("¡Adiós!", 20) + " " + rise("¡Hasta pronto!", 5),
      "_| aDj'os _| ,asta p**'onto", 175),
     ("hono.WAV", rise("¡Oh", 35) + GAP + rise("oh!", -20), "_| 'o 'o", 115),
     ("hono2.WAV", rise("¡Oh", 45) + GAP + rise("oh!", -10), "_| 'o 'o", 125),
     ("voice.wav", "¡Hola! Pulsa Record y háblame. ¡Luego pulsa Play!",
      "'ola p'ulsa R2ek'orD i; 'aBlame lu'eQo p'ulsa pl'aI", 130)])

# Language code -> what it says; English is the program directory's top level.
LANGUAGES = {"en": ENGLISH, "de": GERMAN, "fr": FRENCH, "es": SPANISH}


# ---- turning a take into a finished file ------------------------------------------------------

GAP_S = 0.060  # between the two syllables of "uh-oh": the catch in the throat


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1 and w.getframerate() == RATE
        data = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.astype(numpy.float64) / 32768


def trim(samples):
    """The take without its silence at both ends. The soft start just before the first sound
    that is heard is kept (the breath of "H", the hiss of "F"), as far back as it goes on
    without a break, at most LEAD_S; anything further ahead is the faint click of a stop's
    closure, with silence after it."""
    peak = numpy.max(numpy.abs(samples))
    level = numpy.abs(samples) / peak
    heard_at = int(numpy.argmax(level >= 10 ** (HEARD_DB / 20)))
    block = int(0.002 * RATE)
    first = heard_at
    while (first >= block and heard_at - first < LEAD_S * RATE
           and numpy.max(level[first - block:first]) >= 10 ** (SOUND_DB / 20)):
        first -= block
    last = int(numpy.nonzero(level >= 10 ** (END_DB / 20))[0][-1])
    # The fade-in must not swallow the first sound that is heard (a stop's burst): it starts
    # at least the fade's length before it, in silence where the take has nothing before.
    fade_in = int(FADE_IN_S * RATE)
    before = max(0, fade_in - (heard_at - first))
    first = max(0, first - before)
    silence = numpy.zeros(max(0, fade_in - (heard_at - first)))
    return numpy.concatenate([silence, samples[first:last + 1]]), heard_at - first + len(silence)


def limit(samples, ceiling_db):
    """A soft limiter: where the signal between its samples would rise above the ceiling, the
    gain dips smoothly (2 ms down, 40 ms back), so no peak is cut flat."""
    fine = numpy.abs(loudness.oversampled(samples)).reshape(-1, loudness.OVERSAMPLE).max(axis=1)
    ceiling = 10 ** (ceiling_db / 20)
    wanted = numpy.minimum(1.0, ceiling / numpy.maximum(fine, 1e-12))
    attack, release = int(0.002 * RATE), int(0.040 * RATE)
    # The gain reaches each dip 2 ms early and leaves it slowly: the lowest gain wanted within
    # the next 2 ms, then a slow return upwards.
    ahead = numpy.array([wanted[i:i + attack].min() for i in range(len(wanted))])
    gain = numpy.empty(len(ahead))
    g = 1.0
    back = 1 / release
    for i, w in enumerate(ahead):
        g = w if w < g else min(w, g + back)
        gain[i] = g
    smooth = numpy.convolve(gain, numpy.ones(attack) / attack)[attack - 1:]
    return samples * numpy.minimum(gain, smooth[:len(gain)])


def to_loudness(samples):
    """Sets the integrated loudness to TARGET_LUFS with the true peak under the ceiling."""
    for _ in range(6):
        samples = samples * 10 ** ((TARGET_LUFS - loudness.integrated(samples, RATE)) / 20)
        if loudness.true_peak_db(samples) <= CEILING_DBTP:
            return samples
        samples = limit(samples, CEILING_DBTP - 0.3)
    if abs(loudness.integrated(samples, RATE) - TARGET_LUFS) > 0.5:
        sys.exit("speech: a take cannot reach its loudness under the peak ceiling")
    return samples


def finish(samples, segments=(), emphasis_db=0.0, speech=True):
    """Cuts the silence at both ends, lifts a soft start, fades the ends and sets the loudness.
    With the take's sounds, raises its consonants by emphasis_db first."""
    if emphasis_db:
        samples = emphasise_consonants(samples, segments, emphasis_db)
    samples = numpy.asarray(samples, dtype=numpy.float64)
    samples = samples / numpy.max(numpy.abs(samples))
    if speech:
        samples, heard_at = trim(samples)
        lift_start(samples, heard_at, 10 ** (LIFT_DB / 20), 10 ** (SOUND_DB / 20))
    return to_loudness(fade_ends(samples))


def fade_ends(samples):
    """Fades the take in over FADE_IN_S and out over FADE_OUT_S: its first and last samples
    are exactly zero, so it neither starts nor stops with a click."""
    fade_in = int(FADE_IN_S * RATE)
    samples[:fade_in] *= numpy.arange(fade_in) / fade_in
    fade = min(int(FADE_OUT_S * RATE), len(samples) // 4)
    samples[-fade:] *= numpy.arange(fade - 1, -1, -1) / (fade - 1)
    return samples


def lift_start(samples, heard_at, lifted, sound):
    """Raises the soft start before sample heard_at to the level lifted, by no more than from
    sound to there, in steps of 2 ms joined smoothly: a child hears the word the moment the
    key is pressed."""
    block = int(0.002 * RATE)
    if heard_at <= block:
        return
    gains = []
    for b in range(0, heard_at, block):
        level = numpy.max(numpy.abs(samples[b:min(b + block, heard_at)]))
        gains.append(min(lifted / sound, max(1.0, lifted / max(level, 1e-9))))
    gains.append(1.0)  # from heard_at on, the take as it is
    for i in range(heard_at):
        at = i / block - 0.5
        k = max(0, min(len(gains) - 2, int(math.floor(at))))
        w = min(1.0, max(0.0, at - k))
        samples[i] *= gains[k] * (1 - w) + gains[k + 1] * w


def write(path, samples):
    data = numpy.clip(numpy.round(numpy.asarray(samples) * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def syllables(text):
    """A phrase's parts: its text alone, or each syllable with its pitch."""
    return [(text, None)] if isinstance(text, str) else text


def check(language):
    """What the synthesiser would say that differs from what the table expects."""
    lang = LANGUAGES[language]
    synth, wrong = lang["synth"], []
    names = [row[0] for row in lang["words"] + lang["phrases"]]
    if names != FILES:
        wrong.append(f"{language}: makes {names}, not the files {FILES}")
    if isinstance(synth, Flite):
        checks = [(name, text, expected, synth.phonemes) for name, text, expected in lang["words"]]
        checks += [(name, text, expected,
                    lambda t: " ".join(synth.phonemes(part) for part, _ in syllables(t)))
                   for name, text, expected, _ in lang["phrases"]]
    else:
        checks = [(name, text, expected, synth.phonemes) for name, text, expected in lang["words"]]
        checks += [(name, text, expected, lambda t: synth.phonemes(t, ssml=True))
                   for name, text, expected, _ in lang["phrases"]]
    for name, text, expected, phonemes in checks:
        said = phonemes(text)
        if said != expected:
            wrong.append(f"{language}/{name}: {text!r} is spoken as {said!r}, not {expected!r}")
    return wrong


def make(language, outdir):
    lang = LANGUAGES[language]
    synth, effects = lang["synth"], lang["effects"]
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, text, _ in lang["words"]:
            take = os.path.join(tmp, name)
            if isinstance(synth, Flite):
                samples, segments = synth.speak(text, take, effects)
            else:
                samples = synth.speak(text, take, effects)
                segments = outer_consonants(samples)
            write(os.path.join(outdir, name), finish(samples, segments, lang["emphasis_db"]))
        for name, text, _, pace in lang["phrases"]:
            take = os.path.join(tmp, name)
            if isinstance(synth, Flite):
                parts = [fade_ends(trim(synth.speak(part, take, effects, pitch)[0])[0])
                         for part, pitch in syllables(text)]
                gap = numpy.zeros(int(GAP_S * RATE))
                samples = numpy.concatenate([x for part in parts for x in (part, gap)][:-1])
            else:
                samples = synth.speak(text, take, effects, speed=pace, ssml=True)
            write(os.path.join(outdir, name), finish(samples))


# ---- the synthesised sounds -------------------------------------------------------------------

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
    if len(sys.argv) < 2 or any(a not in LANGUAGES for a in sys.argv[2:]):
        sys.exit(__doc__)
    outdir = sys.argv[1]
    languages = sys.argv[2:] or list(LANGUAGES)
    wrong = [line for language in languages for line in check(language)]
    if wrong:
        sys.exit("speech: the voice would say the wrong thing:\n  " + "\n  ".join(wrong))
    for language in languages:
        make(language, outdir if language == "en" else os.path.join(outdir, "voices", language))
    if len(sys.argv) == 2:
        write(os.path.join(outdir, "ding.WAV"), finish(ding(), speech=False))
        write(os.path.join(outdir, "hono3.WAV"), finish(boing(), speech=False))


if __name__ == "__main__":
    main()
