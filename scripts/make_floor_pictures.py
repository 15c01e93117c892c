#!/usr/bin/env python3
"""Draws the floor-plan pictures under assets/floorPlan/ (tables, chairs, doors, bars, decor).

The pictures are plain top views in greys and browns on a transparent ground, drawn from a
few shapes each; run again after changing a shape. Pure Python (zlib for the PNG), no
imaging library.
"""
import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 3  # per axis, for smooth edges
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "floorPlan")

WOOD = (0x8D, 0x6E, 0x63)
WOOD_LIGHT = (0xBC, 0xAA, 0xA4)
SEAT = (0x54, 0x6E, 0x7A)
GREY = (0x90, 0xA4, 0xAE)
WHITE = (0xFA, 0xFA, 0xFA)
GREEN = (0x43, 0xA0, 0x47)
GREEN_DARK = (0x2E, 0x7D, 0x32)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if radius <= 0:
            return True
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def arc(cx, cy, r, w, a0, a1):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r - w <= d <= r):
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return a0 <= a <= a1
    return inside


def draw(layers):
    """layers: list of (shape, rgb); later layers cover earlier ones."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    colour = None
                    for shape, rgb in layers:
                        if shape(x, y):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3]:
                row += bytes([int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(255 * acc[3] / n)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return rows


def png(rows, width=SIZE, height=SIZE):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def chairs_round(n, r_orbit, r_chair):
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        out.append((circle(64 + r_orbit * math.cos(a), 64 + r_orbit * math.sin(a), r_chair), SEAT))
    return out


PICTURES = {
    # round table for four
    "table1.png": chairs_round(4, 46, 13) + [(circle(64, 64, 36), WOOD), (circle(64, 64, 30), WOOD_LIGHT)],
    # square table for four
    "table2.png": [(rect(52, 6, 76, 22, 5), SEAT), (rect(52, 106, 76, 122, 5), SEAT), (rect(6, 52, 22, 76, 5), SEAT),
                   (rect(106, 52, 122, 76, 5), SEAT), (rect(20, 20, 108, 108, 8), WOOD), (rect(26, 26, 102, 102, 6), WOOD_LIGHT)],
    # long table for six
    "table3.png": [(rect(x, 14, x + 22, 30, 5), SEAT) for x in (18, 53, 88)]
                  + [(rect(x, 98, x + 22, 114, 5), SEAT) for x in (18, 53, 88)]
                  + [(rect(8, 28, 120, 100, 8), WOOD), (rect(14, 34, 114, 94, 6), WOOD_LIGHT)],
    # round table for six
    "table4.png": chairs_round(6, 50, 11) + [(circle(64, 64, 40), WOOD), (circle(64, 64, 34), WOOD_LIGHT)],
    # booth: two benches and a table
    "table5.png": [(rect(8, 8, 120, 34, 8), SEAT), (rect(8, 94, 120, 120, 8), SEAT), (rect(16, 40, 112, 88, 6), WOOD),
                   (rect(22, 46, 106, 82, 4), WOOD_LIGHT)],
    "chair1.png": [(circle(64, 64, 40), SEAT), (circle(64, 64, 30), GREY)],
    "chair2.png": [(rect(28, 20, 100, 36, 6), SEAT), (rect(28, 30, 100, 104, 12), GREY)],
    # doors: a leaf and its swing
    "door1.png": [(arc(16, 112, 96, 4, 270, 360), GREY), (rect(12, 16, 20, 112), SEAT)],
    "door2.png": [(arc(16, 112, 48, 4, 270, 360), GREY), (arc(112, 112, 48, 4, 180, 270), GREY),
                  (rect(12, 64, 20, 112), SEAT), (rect(108, 64, 116, 112), SEAT)],
    "door3.png": [(rect(8, 56, 120, 72, 4), SEAT), (rect(8, 60, 120, 68), GREY)],
    # bars: a counter with stools
    "bar1.png": [(rect(8, 30, 120, 62, 8), WOOD)] + [(circle(x, 88, 12), SEAT) for x in (28, 64, 100)],
    "bar2.png": [(rect(8, 8, 44, 120, 8), WOOD), (rect(8, 8, 120, 44, 8), WOOD)]
                + [(circle(x, 72, 11), SEAT) for x in (80, 110)] + [(circle(72, y, 11), SEAT) for y in (100,)],
    "bar3.png": [(arc(64, 128, 100, 30, 200, 340), WOOD)] + [(circle(64 + 56 * math.cos(math.radians(a)), 128 + 56 * math.sin(math.radians(a)), 10), SEAT)
                                                           for a in (215, 250, 290, 325)],
    # decor: a potted plant and a pillar
    "decor1.png": [(circle(64, 64, 44), GREEN_DARK), (circle(50, 52, 22), GREEN), (circle(80, 58, 20), GREEN),
                   (circle(62, 82, 20), GREEN), (circle(64, 64, 8), WOOD)],
    "decor2.png": [(circle(64, 64, 46), GREY), (circle(64, 64, 38), WHITE), (ring(64, 64, 30, 3), GREY)],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, layers in PICTURES.items():
        with open(os.path.join(OUT, name), "wb") as fh:
            fh.write(png(draw(layers)))
    # the picture of objects without one: fully transparent
    with open(os.path.join(OUT, "empty.png"), "wb") as fh:
        fh.write(png([b"\x00" + b"\x00\x00\x00\x00" * 8 for _ in range(8)], 8, 8))


if __name__ == "__main__":
    main()
