"""Loudness as a listener hears it (EBU R128): the integrated loudness in LUFS of K-weighted,
gated 400 ms blocks, and the true peak of the signal between its samples. A word shorter than
one block is measured as one block of its own length. The asset test measures the same way."""

import numpy

BLOCK_S = 0.400
HOP_S = 0.100
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0
OVERSAMPLE = 4


def biquad(x, b, a):
    y = numpy.zeros(len(x))
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for i, v in enumerate(x):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def k_weighting(rate):
    """The two filters of the K weighting, for any sample rate: a shelf that lifts the highs
    by 4 dB, as the head does, and a high-pass below 38 Hz."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = numpy.tan(numpy.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), \
        (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = numpy.tan(numpy.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0), (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def integrated(samples, rate):
    weighted = numpy.asarray(samples, dtype=numpy.float64)
    for b, a in k_weighting(rate):
        weighted = biquad(weighted, b, a)
    block, hop = int(BLOCK_S * rate), int(HOP_S * rate)
    if len(weighted) <= block:
        powers = numpy.array([numpy.mean(weighted ** 2)])
    else:
        powers = numpy.array([numpy.mean(weighted[i:i + block] ** 2)
                              for i in range(0, len(weighted) - block + 1, hop)])
    lufs = -0.691 + 10 * numpy.log10(numpy.maximum(powers, 1e-20))
    kept = powers[lufs > ABSOLUTE_GATE]
    if not len(kept):
        return -numpy.inf
    relative = -0.691 + 10 * numpy.log10(numpy.mean(kept)) + RELATIVE_GATE
    kept = powers[(lufs > ABSOLUTE_GATE) & (lufs > relative)]
    return -0.691 + 10 * numpy.log10(numpy.mean(kept))


def oversampled(samples):
    """The signal at four times its rate (band-limited, through the spectrum), where the
    peaks between the samples show."""
    n = len(samples)
    spectrum = numpy.fft.rfft(samples, 2 * n)
    return numpy.fft.irfft(spectrum, 2 * n * OVERSAMPLE)[:n * OVERSAMPLE] * OVERSAMPLE


def true_peak_db(samples):
    return 20 * numpy.log10(max(numpy.max(numpy.abs(oversampled(samples))), 1e-12))
