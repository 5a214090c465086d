#!/usr/bin/python3
"""Writes the three background tunes as Standard MIDI Files (format 1, General MIDI).

Each tune is an old children's song: a melody, an accompaniment and a light percussion part
on channel 10. Every tune ends on its home chord followed by a short breath, so that when the
program starts it again from the beginning the repeat sounds like the next verse.

Notes are written as NAME[/BEATS]: "C5" is a quarter note on the C above middle C, "G4/2" a
half note, "R/0.5" an eighth rest; "|" marks a bar line and is only there to be read.

Usage: make_tunes.py OUTDIR
"""

import os
import struct
import sys

TPQ = 480  # ticks per quarter note

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Triads by chord name, as semitones above C.
CHORDS = {"C": (0, 4, 7), "F": (5, 9, 12), "G": (7, 11, 14), "G7": (7, 11, 14, 17),
          "D": (2, 6, 9), "D7": (2, 6, 9, 12), "Am": (9, 12, 16)}

# General MIDI percussion keys (channel 10).
KICK, SIDE_STICK, CLOSED_HAT, TAMBOURINE, RIDE_BELL, WOOD_HI, WOOD_LO, TRIANGLE = \
    36, 37, 42, 54, 53, 76, 77, 81


def pitch(name):
    if name == "R":
        return None
    n = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n  # C4 = 60, middle C


def parse(text):
    """Melody text into (pitch or None, beats) pairs."""
    out = []
    for token in text.split():
        if token == "|":
            continue
        name, _, beats = token.partition("/")
        out.append((pitch(name), float(beats) if beats else 1.0))
    return out


def beats_of(notes):
    return sum(b for _, b in notes)


class Track:
    """Timed events of one track, written out sorted; note-offs go before note-ons at a tick."""

    def __init__(self, name, channel=None, program=None, volume=100, pan=64, reverb=40):
        self.events = []  # (tick, order, bytes)
        self.channel = channel
        self.meta(0, 0x03, name.encode("ascii"))
        if channel is not None:
            if program is not None:
                self.add(0, 1, bytes([0xC0 | channel, program]))
            for cc, value in ((7, volume), (10, pan), (91, reverb)):
                self.add(0, 1, bytes([0xB0 | channel, cc, value]))

    def add(self, tick, order, data):
        self.events.append((round(tick), order, data))

    def meta(self, tick, kind, data):
        self.add(tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data)

    def note(self, beat, beats, key, velocity, gate=0.9):
        start = beat * TPQ
        end = start + max(1, beats * TPQ * gate)
        self.add(start, 3, bytes([0x90 | self.channel, key, velocity]))
        self.add(end, 2, bytes([0x80 | self.channel, key, 0]))

    def melody(self, beat, notes, velocity, transpose=0, gate=0.9):
        for key, beats in notes:
            if key is not None:
                self.note(beat, beats, key + transpose, velocity, gate)
            beat += beats
        return beat

    def chunk(self, end_beat):
        self.meta(end_beat * TPQ, 0x2F, b"")
        body, last = bytearray(), 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            assert tick >= last and tick <= end_beat * TPQ, "an event lies past the end"
            body += vlq(tick - last) + data
            last = tick
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def conductor(title, bpm, end_beat, key_sharps=0):
    t = Track(title)
    t.meta(0, 0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])
    t.meta(0, 0x58, bytes([4, 2, 24, 8]))                 # 4/4
    t.meta(0, 0x59, bytes([key_sharps & 0xFF, 0]))        # major key
    return t


def write_smf(path, tracks, end_beat):
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPQ)
    data += b"".join(t.chunk(end_beat) for t in tracks)
    with open(path, "wb") as f:
        f.write(data)


def bass_line(track, beat, chords, root_octave, velocity, pattern):
    """One chord per two beats. pattern 'root' plays the root on each; 'oompah' root then fifth."""
    for i, name in enumerate(chords.split()):
        root = CHORDS[name][0] + 12 * (root_octave + 1)
        track.note(beat, 1 if pattern == "oompah" else 2, root, velocity)
        if pattern == "oompah":
            track.note(beat + 1, 1, root + 7 - (12 if CHORDS[name][0] >= 5 else 0), velocity - 10)
        beat += 2
    return beat


def strum(track, beat, chords, octave, velocity):
    """Chords on the off beats (2 and 4), the guitar's part in a bouncy song."""
    for name in chords.split():
        for n in CHORDS[name][:3]:
            track.note(beat + 1, 0.8, n + 12 * (octave + 1), velocity, gate=0.8)
        beat += 2
    return beat


def drums(track, beat, bars, hits, velocity):
    """hits: (beat in bar, key, velocity change) repeated each bar."""
    for bar in range(bars):
        for at, key, dv in hits:
            track.note(beat + 4 * bar + at, 0.5, key, velocity + dv)
    return beat + 4 * bars


# --- Twinkle, twinkle, little star -------------------------------------------------------

TWINKLE = parse("""
    C5 C5 G5 G5 | A5 A5 G5/2 | F5 F5 E5 E5 | D5 D5 C5/2 |
    G5 G5 F5 F5 | E5 E5 D5/2 | G5 G5 F5 F5 | E5 E5 D5/2 |
    C5 C5 G5 G5 | A5 A5 G5/2 | F5 F5 E5 E5 | D5 D5 C5/2 |""")
TWINKLE_CHORDS = "C C F C F C G C  C G C G C G C G  C C F C F C G C"


def twinkle(path):
    bpm, verse = 100, beats_of(TWINKLE)
    end = 2 * verse + 4
    melody = Track("Music box", 0, program=10, volume=124)
    piano = Track("Piano", 1, program=0, volume=88, pan=50)
    bass = Track("Bass", 2, program=45, volume=96, pan=76)
    perc = Track("Percussion", 9, volume=70)
    beat = melody.melody(0, TWINKLE, 96)
    melody.melody(beat, TWINKLE, 100, transpose=12)          # the second time an octave up
    for b in (0, verse):
        # Broken chords on the piano, a plucked bass under them.
        for i, name in enumerate(TWINKLE_CHORDS.split()):
            for k, n in enumerate(CHORDS[name][:3]):
                piano.note(b + 2 * i + 0.5 * k, 2 - 0.5 * k, n + 60, 52)
        bass_line(bass, b, TWINKLE_CHORDS, 2, 70, "root")
        drums(perc, b, int(verse // 4), [(1, CLOSED_HAT, 0), (3, CLOSED_HAT, 0)], 34)
        for bar in range(0, int(verse // 4), 2):
            perc.note(b + 4 * bar, 2, TRIANGLE, 44)
    # Ending: the home chord rings for two beats, then a short breath before the next round.
    tag = 2 * verse
    melody.note(tag, 2, 84, 90)
    for n in CHORDS["C"]:
        piano.note(tag, 2, n + 60, 56)
    bass.note(tag, 2, 36, 72)
    perc.note(tag, 2, TRIANGLE, 50)
    write_smf(path, [conductor("Twinkle, Twinkle, Little Star", bpm, end), melody, piano,
                     bass, perc], end)


# --- Frere Jacques, as a round of three voices --------------------------------------------

JACQUES = parse("""
    C5 D5 E5 C5 | C5 D5 E5 C5 | E5 F5 G5/2 | E5 F5 G5/2 |
    G5/0.5 A5/0.5 G5/0.5 F5/0.5 E5 C5 | G5/0.5 A5/0.5 G5/0.5 F5/0.5 E5 C5 |
    C5 G4 C5/2 | C5 G4 C5/2 |""")


def jacques(path):
    bpm, verse = 108, beats_of(JACQUES)
    voices = [Track("Flute", 0, program=73, volume=105, pan=64),
              Track("Clarinet", 1, program=71, volume=90, pan=40),
              Track("Bassoon", 2, program=70, volume=95, pan=88)]
    bass = Track("Pizzicato", 3, program=45, volume=80)
    perc = Track("Percussion", 9, volume=60)
    # Each voice sings the song twice, entering two bars after the one before it; the
    # voices then drop out one after the other, as a round ends when sung.
    for v, (track, transpose) in enumerate(zip(voices, (0, 0, -12))):
        start = 8 * v
        beat = track.melody(start, JACQUES, 92 - 4 * v, transpose)
        track.melody(beat, JACQUES, 92 - 4 * v, transpose)
    last = 8 * 2 + 2 * verse                           # the third voice's last note ends here
    bass_line(bass, 0, " ".join(["C G"] * int(last // 4)), 2, 64, "root")
    drums(perc, 0, int(last // 4), [(0, RIDE_BELL, 6), (2, SIDE_STICK, 0)], 38)
    for n in CHORDS["C"]:
        voices[1].note(last, 2, n + 60, 70)
    bass.note(last, 2, 36, 70)
    perc.note(last, 2, RIDE_BELL, 44)
    end = last + 4
    write_smf(path, [conductor("Frere Jacques", bpm, end), *voices, bass, perc], end)


# --- Old MacDonald had a farm -------------------------------------------------------------

MACDONALD = parse("""
    G5 G5 G5 D5 | E5 E5 D5/2 | B5 B5 A5 A5 | G5/3 D5 |
    G5 G5 G5 D5 | E5 E5 D5/2 | B5 B5 A5 A5 | G5/3 D5/0.5 D5/0.5 |
    G5 G5 G5 D5/0.5 D5/0.5 | G5 G5 G5/2 |
    G5/0.5 G5/0.5 G5 G5/0.5 G5/0.5 G5 | G5/0.5 G5/0.5 G5/0.5 G5/0.5 G5 G5 |
    G5 G5 G5 D5 | E5 E5 D5/2 | B5 B5 A5 A5 | G5/3 D5 |""")
MACDONALD_CHORDS = ("G G C G D D G G  G G C G D D G G  G G G G G G G G  "
                    "G G C G D7 D7 G G")


def macdonald(path):
    bpm, verse = 126, beats_of(MACDONALD)
    melody = Track("Xylophone", 0, program=13, volume=127)
    guitar = Track("Guitar", 1, program=25, volume=92, pan=44)
    bass = Track("Bass", 2, program=32, volume=112, pan=80)
    perc = Track("Percussion", 9, volume=70)
    beat = 0
    for _ in range(2):  # two verses: the cow, then the duck
        melody.melody(beat, MACDONALD, 112)
        strum(guitar, beat, MACDONALD_CHORDS, 3, 56)
        bass_line(bass, beat, MACDONALD_CHORDS, 2, 80, "oompah")
        drums(perc, beat, int(verse // 4),
              [(0, KICK, 10), (1, TAMBOURINE, 0), (2, KICK, 4), (3, TAMBOURINE, 0),
               (3.5, WOOD_HI, -8)], 40)
        beat += verse
    # The last "O" of the second verse gets no pick-up note: it ends on the home chord.
    melody.events = [e for e in melody.events if round(e[0]) < (beat - 1) * TPQ
                     or e[2][0] & 0xF0 not in (0x80, 0x90)]
    for n in CHORDS["G"]:
        guitar.note(beat, 2, n + 48, 60)
    melody.note(beat, 2, pitch("G5"), 96)
    bass.note(beat, 2, pitch("G2"), 80)
    perc.note(beat, 1, KICK, 54)
    perc.note(beat, 1, TAMBOURINE, 46)
    end = beat + 4
    write_smf(path, [conductor("Old MacDonald Had a Farm", bpm, end, key_sharps=1), melody,
                     guitar, bass, perc], end)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    twinkle(os.path.join(out, "music1.mid"))
    jacques(os.path.join(out, "music2.mid"))
    macdonald(os.path.join(out, "music3.mid"))


if __name__ == "__main__":
    main()
