#!/usr/bin/env python3
"""Draws assets/images/warning.png, the picture of the card failure alert: an amber triangle
with rounded corners and a white exclamation mark, on a transparent ground. Standard library
only; each pixel is sampled 4 x 4 times for smooth edges."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 256
AMBER = (0xF5, 0xA6, 0x23)
WHITE = (0xFF, 0xFF, 0xFF)


def _inside_triangle(x, y):
    # A triangle pointing up, its corners rounded by testing against a shrunk triangle plus a radius.
    top, left, right = (128.0, 34.0), (22.0, 222.0), (234.0, 222.0)
    radius = 18.0
    cx, cy = 128.0, (34.0 + 222.0 + 222.0) / 3.0

    def shrink(p):
        return (cx + (p[0] - cx) * 0.82, cy + (p[1] - cy) * 0.82)

    a, b, c = shrink(top), shrink(left), shrink(right)

    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])

    def seg_dist(p, q, r):
        px, py = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((r[0] - p[0]) * px + (r[1] - p[1]) * py) / (px * px + py * py)))
        return math.hypot(p[0] + t * px - r[0], p[1] + t * py - r[1])

    r = (x, y)
    s1, s2, s3 = side(a, b, r), side(b, c, r), side(c, a, r)
    if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
        return True
    return min(seg_dist(a, b, r), seg_dist(b, c, r), seg_dist(c, a, r)) <= radius * 1.6


def _inside_mark(x, y):
    # The bar of the exclamation mark, narrowing downwards, and its dot.
    if 92 <= y <= 160:
        half = 13 - (y - 92) * 5.0 / 68.0
        if abs(x - 128) <= half:
            return True
    if 84 <= y < 92 and math.hypot(x - 128, y - 92) <= 13:
        return True
    return math.hypot(x - 128, y - 188) <= 14


def main(out):
    rows = bytearray()
    steps = [(i + 0.5) / 4.0 for i in range(4)]
    for py in range(SIZE):
        rows.append(0)
        for px in range(SIZE):
            tri = mark = 0
            for sy in steps:
                for sx in steps:
                    x, y = px + sx, py + sy
                    if _inside_triangle(x, y):
                        tri += 1
                        if _inside_mark(x, y):
                            mark += 1
            alpha = tri / 16.0
            if tri == 0:
                rows += bytes((0, 0, 0, 0))
                continue
            w = mark / tri
            colour = [round(AMBER[i] * (1 - w) + WHITE[i] * w) for i in range(3)]
            rows += bytes((*colour, round(alpha * 255)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(out).write_bytes(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / "assets/images/warning.png"))
