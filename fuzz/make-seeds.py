#!/usr/bin/env python3
"""Remakes the fuzzers' small seed files in fuzz/seeds/: sounds in the encodings libsndfile
reads (made by sox) and pictures in the bitmap, icon and pointer variants the readers meet
(written here byte by byte). The seeds are kept in the repository, so a fuzz run needs
neither tool; run this only to change them.

    python3 fuzz/make-seeds.py
"""

import os
import shutil
import struct
import subprocess
import zlib

here = os.path.dirname(os.path.abspath(__file__))
seeds = os.path.join(here, "seeds")


def write(session, name, data):
    os.makedirs(os.path.join(seeds, session), exist_ok=True)
    with open(os.path.join(seeds, session, name), "wb") as f:
        f.write(data)


# --- sounds -------------------------------------------------------------------------------

def sounds():
    if shutil.which("sox") is None:
        raise SystemExit("make-seeds: sox is needed for the sounds (apt-get install sox)")
    os.makedirs(os.path.join(seeds, "wav"), exist_ok=True)
    tone = ["synth", "0.02", "sine", "440"]
    made = {
        "tone-8bit-unsigned.wav": ["-r", "8000", "-c", "1", "-b", "8", "-e", "unsigned"],
        "tone-16bit.wav": ["-r", "8000", "-c", "1", "-b", "16", "-e", "signed"],
        "tone-24bit.wav": ["-r", "8000", "-c", "1", "-b", "24", "-e", "signed"],
        "tone-32bit-float.wav": ["-r", "8000", "-c", "1", "-b", "32", "-e", "float"],
        "tone-u-law.wav": ["-r", "8000", "-c", "1", "-e", "u-law"],
        "tone-a-law.wav": ["-r", "8000", "-c", "1", "-e", "a-law"],
        "tone-ima-adpcm.wav": ["-r", "8000", "-c", "1", "-e", "ima-adpcm"],
        "tone-ms-adpcm.wav": ["-r", "8000", "-c", "1", "-e", "ms-adpcm"],
        "stereo.aiff": ["-r", "11025", "-c", "2"],
        "tone.flac": ["-r", "44100", "-c", "1"],
        "tone.au": ["-r", "22050", "-c", "1"],
    }
    for name, format_args in made.items():
        # -D: no dither, so a remade tone differs only where the format stamps its making.
        subprocess.run(["sox", "-D", "-n"] + format_args + [os.path.join(seeds, "wav", name)] + tone,
                       check=True)


# --- pictures -----------------------------------------------------------------------------

def palette(count):
    """count colours as BGRA quads: a ramp through the colour cube."""
    return b"".join(bytes(((i * 97) % 256, (i * 53) % 256, (i * 29) % 256, 0)) for i in range(count))


def info_header(width, height, bits, compression=0, image_size=0, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, image_size,
                       2835, 2835, colours, 0)


def rows(width, height, bits, pixel):
    """The pixel rows bottom-up, each padded to four bytes; pixel(x, y) gives the value."""
    out = bytearray()
    for y in reversed(range(height)):
        bitsrow = 0
        row = bytearray()
        used = 0
        for x in range(width):
            value = pixel(x, y)
            if bits >= 8:
                row += value.to_bytes(bits // 8, "little")
            else:
                bitsrow = (bitsrow << bits) | value
                used += bits
                if used == 8:
                    row.append(bitsrow)
                    bitsrow, used = 0, 0
        if used:
            row.append(bitsrow << (8 - used))
        row += bytes(-len(row) % 4)
        out += row
    return bytes(out)


def bmp_file(dib, pixels_offset_in_dib):
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 14 + pixels_offset_in_dib) + dib


def bitmap(width, height, bits, pixel, colours=None):
    count = colours if colours is not None else (1 << bits if bits <= 8 else 0)
    data = rows(width, height, bits, pixel)
    dib = info_header(width, height, bits, 0, len(data), count) + palette(count) + data
    return bmp_file(dib, 40 + 4 * count)


def rle8(width, height):
    """8-bit run-length encoded: runs of one index, a literal stretch, end of line, end."""
    data = bytearray()
    for y in range(height):
        data += bytes((width // 2, y % 256))              # a run
        data += bytes((0, width - width // 2))            # a literal stretch
        data += bytes((x * 7 + y) % 256 for x in range(width - width // 2))
        if (width - width // 2) % 2:
            data.append(0)
        data += b"\x00\x00"                              # end of line
    data += b"\x00\x01"                                  # end of bitmap
    dib = info_header(width, height, 8, 1, len(data), 256) + palette(256) + bytes(data)
    return bmp_file(dib, 40 + 1024)


def rle4(width, height):
    data = bytearray()
    for y in range(height):
        data += bytes((width, ((y % 16) << 4) | ((y + 3) % 16)))  # a run of two alternating
        data += b"\x00\x00"
    data += b"\x00\x02\x02\x01"                          # a delta, then the end
    data += b"\x00\x01"
    dib = info_header(width, height, 4, 2, len(data), 16) + palette(16) + bytes(data)
    return bmp_file(dib, 40 + 64)


def bitfields16(width, height):
    """16-bit 5-6-5 with its masks after the header."""
    data = rows(width, height, 16, lambda x, y: ((x * 2) << 11) | ((y * 2) << 5) | (x + y) % 32)
    dib = info_header(width, height, 16, 3, len(data)) + struct.pack("<III", 0xF800, 0x07E0, 0x001F) + data
    return bmp_file(dib, 40 + 12)


def top_down32(width, height):
    data = rows(width, height, 32, lambda x, y: 0xFF000000 | (x * 8 % 256) << 16 | (y * 8 % 256) << 8 | 0x40)
    dib = info_header(width, -height, 32, 0, len(data)) + data
    return bmp_file(dib, 40)


def png(width, height):
    raw = b"".join(b"\x00" + bytes(v for x in range(width) for v in (x % 256, y % 256, 128, 255))
                   for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_image(size, bits):
    """An icon's image: the bitmap at double height, then its 1-bit AND mask."""
    count = 1 << bits if bits <= 8 else 0
    xor = rows(size, size, bits, lambda x, y: (x + y) % (1 << bits) if bits <= 8 else
               0xFF000000 | (x * 5 % 256) << 16 | (y * 5 % 256))
    mask = rows(size, size, 1, lambda x, y: 1 if x < 2 or y < 2 else 0)
    return info_header(size, size * 2, bits, 0, len(xor) + len(mask), count) + palette(count) + xor + mask


def icon_file(kind, entries):
    """kind 1 is an icon, 2 a pointer; entries are (size, field1, field2, image) where the
    two fields are planes and bits for an icon, the hot spot for a pointer."""
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    for size, field1, field2, image in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, field1, field2, len(image), offset)
        offset += len(image)
    return out + b"".join(e[3] for e in entries)


def pictures():
    checker = lambda x, y: (x // 4 + y // 4) % 2
    write("bmp", "mono-1bit.bmp", bitmap(32, 32, 1, checker))
    write("bmp", "16-colours-4bit.bmp", bitmap(20, 10, 4, lambda x, y: (x + y) % 16))
    write("bmp", "8bit-12-colours.bmp", bitmap(9, 7, 8, lambda x, y: (x * y) % 12, colours=12))
    write("bmp", "rle8.bmp", rle8(13, 6))
    write("bmp", "rle4.bmp", rle4(10, 5))
    write("bmp", "565-bitfields.bmp", bitfields16(8, 8))
    write("bmp", "top-down-32bit.bmp", top_down32(8, 4))
    write("icon", "16-colours.ico", icon_file(1, [(16, 1, 4, icon_image(16, 4))]))
    write("icon", "mono.ico", icon_file(1, [(32, 1, 1, icon_image(32, 1))]))
    write("icon", "two-sizes.ico", icon_file(1, [(16, 1, 32, icon_image(16, 32)),
                                                 (48, 1, 8, icon_image(48, 8))]))
    write("icon", "png-inside.ico", icon_file(1, [(64, 1, 32, png(64, 64)), (24, 1, 32, png(24, 24))]))
    write("icon", "mono-hot-spot.cur", icon_file(2, [(32, 5, 27, icon_image(32, 1))]))
    write("icon", "16-colours-hot-spot.cur", icon_file(2, [(16, 15, 0, icon_image(16, 4))]))


if __name__ == "__main__":
    sounds()
    pictures()
