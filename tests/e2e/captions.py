"""Reading a caption as a person does: the dark text in a control's place, compared with the
same words set in the same font by ImageMagick. Among a few candidate texts the closest one
is what the caption says."""

import subprocess

import numpy as np

from desktop import crop, run

DARK = 90  # text pixels are darker than this (luminance 0..255)


def luminance(image):
    return image.astype(float) @ np.array([0.299, 0.587, 0.114])


def trim(mask):
    """The mask cut to the bounding box of its set pixels, or None when none are set."""
    rows, cols = np.flatnonzero(mask.any(axis=1)), np.flatnonzero(mask.any(axis=0))
    if len(rows) == 0:
        return None
    return mask[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]


def ink(image, rect):
    """The dark text inside rect on a screenshot, trimmed; None when there is none."""
    return trim(luminance(crop(image, rect)) < DARK)


def font_file(family):
    return run("fc-match", "-f", "%{file}", family).strip()


_rendered = {}


def render(text, family, pixels):
    """The text as ImageMagick sets it in the font, `pixels` high (em size), trimmed."""
    key = (text, family, pixels)
    if not text.strip():
        return None
    if key not in _rendered:
        pgm = subprocess.run(["convert", "-background", "white", "-fill", "black",
                              "-font", font_file(family), "-pointsize", str(pixels),
                              "label:" + text, "-depth", "8", "pgm:-"],
                             stdout=subprocess.PIPE, check=True).stdout
        parts = pgm.split(maxsplit=4)
        w, h = int(parts[1]), int(parts[2])
        grey = np.frombuffer(parts[4][-w * h:], dtype=np.uint8).reshape(h, w)
        _rendered[key] = trim(grey < DARK)
    return _rendered[key]


def prepare(candidates, family, pixels):
    """Sets the candidates ahead, so that a later read of a caption that changes each second
    spends no time on them."""
    for text in candidates:
        render(text, family, pixels)


def likeness(a, b):
    """How alike two trimmed text masks are: 0 (nothing alike) to 1 (the same)."""
    if a is None or b is None:
        return 1.0 if a is None and b is None else 0.0
    (ha, wa), (hb, wb) = a.shape, b.shape
    if abs(ha - hb) > max(3, 0.15 * max(ha, hb)) or abs(wa - wb) > max(4, 0.15 * max(wa, wb)):
        return 0.0
    h, w = max(ha, hb), max(wa, wb)

    def scaled(m):
        rows = (np.arange(h) * m.shape[0] // h)
        cols = (np.arange(w) * m.shape[1] // w)
        return m[rows][:, cols].astype(float)
    x, y = scaled(a), scaled(b)
    return float((x * y).sum() / np.sqrt((x * x).sum() * (y * y).sum()))


def read(image, rect, candidates, family, pixels):
    """Which candidate text the caption in rect shows: (text, likeness), best first."""
    seen = ink(image, rect)
    scored = sorted(((likeness(seen, render(t, family, pixels)), t) for t in candidates), reverse=True)
    return scored[0][1], scored[0][0]
