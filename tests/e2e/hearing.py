"""Hearing a sound in what the program played: the sound file's own samples against the
output, brought to the file's rate, by normalised cross-correlation. Scale does not matter
(a quieter mix still matches); another sound or silence scores low.
"""

import wave

import numpy as np

# A sound counts as heard when some stretch of the output is at least this close to it
# (1 = the same samples up to scale). Different spoken words stay well below it.
HEARD = 0.8
# Stretches quieter than this (RMS) are silence, whatever their shape.
SILENT_RMS = 1e-4


def read_wav(path):
    """A 16-bit PCM WAV file as mono float samples and its rate."""
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        data = w.readframes(w.getnframes())
    if width != 2:
        raise ValueError("%s: %d-byte samples, expected 16-bit PCM" % (path, width))
    samples = np.frombuffer(data, dtype="<i2").astype(np.float32) / 32768.0
    return samples.reshape(-1, channels).mean(axis=1), rate


def mono(stereo):
    stereo = np.asarray(stereo, dtype=np.float64)
    return stereo.mean(axis=1) if stereo.ndim == 2 else stereo


def to_rate(samples, rate, new_rate):
    if rate == new_rate or len(samples) == 0:
        return np.asarray(samples, dtype=np.float64)
    n = int(len(samples) * new_rate / rate)
    return np.interp(np.arange(n) * (rate / new_rate), np.arange(len(samples)), samples)


def correlation(signal, template):
    """Normalised cross-correlation of template against every stretch of signal."""
    n = len(template)
    if len(signal) < n:
        signal = np.concatenate([signal, np.zeros(n - len(signal))])
    size = 1 << int(np.ceil(np.log2(len(signal) + n)))
    num = np.fft.irfft(np.fft.rfft(signal, size) * np.conj(np.fft.rfft(template, size)), size)
    num = num[: len(signal) - n + 1]
    energy = np.concatenate([[0.0], np.cumsum(signal * signal)])
    window = energy[n:] - energy[:-n]
    norm = np.sqrt(np.maximum(window, 0.0)) * np.sqrt(np.sum(template * template))
    quiet = window < n * SILENT_RMS ** 2
    score = np.where(quiet | (norm == 0), 0.0, num / np.where(norm == 0, 1.0, norm))
    return score


def find(output, out_rate, sound, sound_rate):
    """Where the sound best matches the output: (score, start in seconds)."""
    signal = to_rate(mono(output), out_rate, sound_rate)
    template = np.asarray(sound, dtype=np.float64)
    if len(signal) == 0 or len(template) == 0:
        return 0.0, 0.0
    score = correlation(signal, template)
    best = int(np.argmax(score))
    return float(score[best]), best / sound_rate


def rms(output):
    m = mono(output)
    return float(np.sqrt(np.mean(m * m))) if len(m) else 0.0
