"""Hearing a sound in what the program played: the sound file's own samples against the
output, brought to the file's rate, by normalised cross-correlation, whole and part by part.
Scale does not matter (a quieter mix still matches); another sound or silence scores low.
"""

import wave

import numpy as np

# A sound counts as heard when every part of it is at least this close to a stretch of the
# output (1 = the same samples up to scale). Different spoken words stay well below it.
HEARD = 0.9
# Only what lies below this frequency (Hz) is compared.
LISTEN_BELOW = 5000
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


def _fast_length(n, step=1):
    """The smallest multiple of step times a power of two that is at least n."""
    size = step
    while size < n:
        size *= 2
    return size


def to_rate(samples, rate, new_rate, cutoff=None):
    """The samples at another rate, band-limited as a good converter gives them, and
    without what lies above `cutoff` Hz when given."""
    samples = np.asarray(samples, dtype=np.float64)
    if (rate == new_rate and cutoff is None) or len(samples) == 0:
        return samples
    g = np.gcd(int(rate), int(new_rate))
    # Padding with silence keeps the ends from ringing into each other; lengths that are
    # whole multiples of the rates' ratio keep both transforms exact and fast.
    n = _fast_length(len(samples) + rate // 50, int(rate) // g)
    m = n * (int(new_rate) // g) // (int(rate) // g)
    spectrum = np.fft.rfft(samples, n)
    out = np.zeros(m // 2 + 1, dtype=complex)
    k = min(len(spectrum), len(out))
    if cutoff is not None:
        k = min(k, int(cutoff * n / rate))
    out[:k] = spectrum[:k]
    return np.fft.irfft(out, m)[: int(round(len(samples) * new_rate / rate))] * (m / n)


def low_pass(samples, rate, cutoff=None):
    """The samples without what lies above `cutoff` Hz (LISTEN_BELOW unless given)."""
    return to_rate(samples, rate, rate, LISTEN_BELOW if cutoff is None else cutoff)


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


def part_scores(signal, template, lag, part):
    """The likeness of each part of the template to the signal at lag, for the parts that
    carry sound (quiet parts, such as a fade, are left out)."""
    n = len(template) // part * part
    x = signal[lag:lag + n].reshape(-1, part)
    t = template[:n].reshape(-1, part)
    energy = (t * t).sum(axis=1)
    norm = np.sqrt((x * x).sum(axis=1) * energy)
    scores = np.where(norm > 0, (x * t).sum(axis=1) / np.where(norm > 0, norm, 1.0), 0.0)
    return scores[energy >= 0.01 * energy.mean()]


def find(output, out_rate, sound, sound_rate, part_ms=25):
    """Where the sound best matches the output: (score, start in seconds). The sound is
    brought to the output's rate and both are heard below LISTEN_BELOW. The score is that
    of the sound's worst-matching part, so a sound that shares most of itself with another
    (the vowel of "bee" and "dee") does not pass for it."""
    # Above LISTEN_BELOW a sample's worth of misalignment between the output and the file
    # would weigh more than the sound itself.
    template = to_rate(sound, sound_rate, out_rate, LISTEN_BELOW)
    signal = mono(output)
    if len(signal) < len(template) or len(template) == 0:
        return 0.0, 0.0
    signal = low_pass(signal, out_rate)
    whole = correlation(signal, template)
    part = max(1, int(out_rate * part_ms / 1000))
    best, best_lag = 0.0, 0
    for lag in np.argsort(whole)[::-1][:40]:
        if whole[lag] < 0.5:
            break
        scores = part_scores(signal, template, int(lag), part)
        score = float(scores.min()) if len(scores) else 0.0
        if score > best:
            best, best_lag = score, int(lag)
    return best, best_lag / out_rate


def rms(output):
    m = mono(output)
    return float(np.sqrt(np.mean(m * m))) if len(m) else 0.0
