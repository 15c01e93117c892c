#!/usr/bin/env python3
"""Draws assets/images/paid.png and assets/images/void.png, the stamps the hand-held order
preview lays over a paid or a void order: the word in block letters inside a double frame,
turned by -18 degrees, in green or red on a transparent ground. Standard library only; each
pixel is sampled 3 x 3 times for smooth edges."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 400
ANGLE = math.radians(-18)
STAMPS = {"paid": ("PAID", (0x2E, 0x9D, 0x3F)), "void": ("VOID", (0xD3, 0x2F, 0x2F))}

# 5 x 7 block letters.
LETTERS = {
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
}

# The frame and the word in the stamp's own (unturned) coordinates, centred on 0, 0.
HALF_W, HALF_H = 175.0, 70.0
CELL = 11.0  # one dot of a letter
GAP = 2 * CELL  # between letters


def _in_frame(x, y):
    def rounded(hw, hh, r):
        dx, dy = abs(x) - (hw - r), abs(y) - (hh - r)
        if dx <= 0 or dy <= 0:
            return abs(x) <= hw and abs(y) <= hh
        return dx * dx + dy * dy <= r * r

    outer = rounded(HALF_W, HALF_H, 22) and not rounded(HALF_W - 9, HALF_H - 9, 14)
    inner = rounded(HALF_W - 16, HALF_H - 16, 10) and not rounded(HALF_W - 20, HALF_H - 20, 7)
    return outer or inner


def _in_word(word, x, y):
    width = len(word) * 5 * CELL + (len(word) - 1) * GAP
    left, top = -width / 2, -3.5 * CELL
    if not (left <= x < left + width and top <= y < top + 7 * CELL):
        return False
    step = 5 * CELL + GAP
    index = int((x - left) // step)
    within = (x - left) - index * step
    if index >= len(word) or within >= 5 * CELL:
        return False
    col, row = int(within // CELL), int((y - top) // CELL)
    return LETTERS[word[index]][row][col] == "1"


def draw(word, colour, out):
    rows = bytearray()
    steps = [(i + 0.5) / 3 for i in range(3)]
    cos, sin = math.cos(-ANGLE), math.sin(-ANGLE)
    for py in range(SIZE):
        rows.append(0)
        for px in range(SIZE):
            hits = 0
            for sy in steps:
                for sx in steps:
                    x, y = px + sx - SIZE / 2, py + sy - SIZE / 2
                    ux, uy = x * cos - y * sin, x * sin + y * cos
                    if _in_frame(ux, uy) or _in_word(word, ux, uy):
                        hits += 1
            rows += bytes((*colour, round(hits / 9 * 230)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(out).write_bytes(png)


def main(folder):
    for name, (word, colour) in STAMPS.items():
        draw(word, colour, Path(folder) / (name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / "assets/images"))
