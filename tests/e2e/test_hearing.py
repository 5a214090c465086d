"""The ear of the end-to-end tests: it must hear a sound through the engine's rate change and
at any volume, and must not hear it in silence or in another sound."""

import glob
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hearing  # noqa: E402

RATE = 22050
OUT = 48000
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
# Sounds heard inside another one rightly, as a name that ends in another letter's name
# would be; the voice says each name on its own, so none is now.
CONTAINED = set()


def voice(f0, f1, seconds=0.4, seed=0):
    """A voice-like test sound: a pitch glide with harmonics under a syllable envelope."""
    t = np.arange(int(seconds * RATE)) / RATE
    pitch = f0 + (f1 - f0) * t / seconds
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    tone = sum(np.sin(k * phase) / k for k in range(1, 6))
    noise = np.random.default_rng(seed).normal(0, 0.05, len(t))
    return (np.sin(np.pi * t / seconds) ** 2 * (tone + noise) * 0.5).astype(np.float64)


def band_limited(samples, rate, new_rate):
    """The samples at another rate, as an ideal converter gives them."""
    n, m = len(samples), int(round(len(samples) * new_rate / rate))
    spectrum = np.fft.rfft(samples)
    out = np.zeros(m // 2 + 1, dtype=complex)
    k = min(len(spectrum), len(out))
    out[:k] = spectrum[:k]
    return np.fft.irfft(out, m) * (m / n)


def played(pieces, seconds=2.0):
    """The stereo output at 48 kHz with each (sound, start, gain) mixed in."""
    mix = np.zeros(int(seconds * RATE))
    for sound, at, gain in pieces:
        i = int(at * RATE)
        part = sound[: len(mix) - i]
        mix[i:i + len(part)] += gain * part
    out = hearing.to_rate(mix, RATE, OUT)
    return np.stack([out, out], axis=1)


def rhyme(onset_seed, vowel):
    """A consonant burst of its own, then a vowel shared with other rhymes (bee, dee)."""
    burst = np.random.default_rng(onset_seed).normal(0, 0.3, int(0.04 * RATE))
    return np.concatenate([burst * np.hanning(len(burst)), vowel])


class Hearing(unittest.TestCase):
    def test_cases(self):
        bee, dee = voice(180, 240), voice(220, 160, seed=1)
        vowel = voice(200, 200, seconds=0.35, seed=2)
        pee, tee = rhyme(4, vowel), rhyme(5, vowel)
        cases = [
            # name, output, expect heard, where (s)
            ("alone, loud", played([(bee, 0.7, 1.0)]), True, 0.7),
            ("alone, quiet", played([(bee, 0.3, 0.05)]), True, 0.3),
            ("over a faint other sound", played([(bee, 1.0, 1.0), (dee, 0.9, 0.03)]), True, 1.0),
            ("cut off by the end of the output", played([(bee, 1.9, 1.0)]), False, None),
            ("silence", played([]), False, None),
            ("another sound", played([(dee, 0.5, 1.0)]), False, None),
            ("a rhyme sharing its vowel", played([(tee, 0.5, 1.0)]), False, None),
            ("noise", np.random.default_rng(3).normal(0, 0.2, (OUT, 2)), False, None),
        ]
        for name, output, heard, where in cases:
            with self.subTest(name):
                sound = pee if "rhyme" in name else bee
                score, at = hearing.find(output, OUT, sound, RATE)
                self.assertEqual(score >= hearing.HEARD, heard, "score %.3f" % score)
                if where is not None:
                    self.assertAlmostEqual(at, where, delta=0.002)

    def test_bundled_sounds_are_told_apart(self):
        """Each sound the program plays is heard as itself and as no other, so a wrong sound
        slot fails its scenario."""
        sounds = {os.path.basename(p): hearing.read_wav(p)
                  for p in sorted(glob.glob(os.path.join(ASSETS, "*.WAV")))}
        self.assertGreaterEqual(len(sounds), 40)
        for played_name, (samples, rate) in sounds.items():
            quiet = np.zeros(rate // 4)
            out = band_limited(np.concatenate([quiet, samples, quiet]), rate, OUT)
            out = np.stack([out, out], axis=1)
            for name, (template, template_rate) in sounds.items():
                score = hearing.find(out, OUT, template, template_rate)[0]
                heard = name == played_name or (played_name, name) in CONTAINED
                with self.subTest(played=played_name, listened_for=name):
                    self.assertEqual(score >= hearing.HEARD, heard, "score %.3f" % score)


if __name__ == "__main__":
    unittest.main()
