#!/usr/bin/env python3
"""Draws the design pictures of the guest screens (the kiosk, the tablet and the branded tablet)
into assets/images (our own drawings, flat shapes on a transparent ground):

  ccMachine.png   the card page: a card terminal with a card going in (570 x 570)
  slipNumber.png  the cash-complete page: the order slip, its middle left clear for the number
                  box the page lays on it (624 x 524)
  grabNumber.png  the table-number page: a number stand on a table (300 x 300)
  qrcHelp.png     the QR page's help: a phone scanning a code (720 x 720)
  qrcPayment.gif  the QR page: a phone held over the scanner, an arrow moving down (400 x 600)
  loyalty.png     the tablet's membership page: a member card with a star and a gift (580 x 580)
  logo-topleft.png  the branded home's mark beside "Powered By", white for the coloured ground
                  (96 x 96, shown 24 high)

Standard library only. The PNG pictures sample each pixel 3 x 3 times for smooth edges; the GIF
frames use a small palette with hard edges.

  python3 scripts/make_guest_pictures.py [OUTPUT_FOLDER]
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SLATE = (0x37, 0x47, 0x4F)
SLATE_DARK = (0x26, 0x32, 0x38)
GREY = (0x90, 0xA4, 0xAE)
LIGHT = (0xEC, 0xEF, 0xF1)
WHITE = (0xFF, 0xFF, 0xFF)
SCREEN = (0xB3, 0xE5, 0xFC)
BLUE = (0x1E, 0x88, 0xE5)
BLUE_DARK = (0x15, 0x65, 0xC0)
GOLD = (0xFF, 0xCA, 0x28)
GREEN = (0x43, 0xA0, 0x47)
WOOD = (0xA1, 0x88, 0x7F)
WOOD_DARK = (0x79, 0x55, 0x48)
INK = (0x21, 0x21, 0x21)


# --- shapes: each answers whether a point lies inside, and its bounding box ---------------

def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside, (x0, y0, x1, y1)


def rect(x0, y0, x1, y1):
    return rounded_rect(x0, y0, x1, y1, 0.0)


def circle(cx, cy, radius):
    def inside(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside, (cx - radius, cy - radius, cx + radius, cy + radius)


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def line(x0, y0, x1, y1, width):
    half = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return (x0 + t * dx - x) ** 2 + (y0 + t * dy - y) ** 2 <= half * half
    return inside, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)


def ring(cx, cy, outer, inner):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return inner * inner <= d <= outer * outer
    return inside, (cx - outer, cy - outer, cx + outer, cy + outer)


def rotated(shape, angle_deg, cx, cy):
    inside, (x0, y0, x1, y1) = shape
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)

    def turned(x, y):
        dx, dy = x - cx, y - cy
        return inside(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)
    corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
    moved = [(cx + (px - cx) * ca - (py - cy) * sa, cy + (px - cx) * sa + (py - cy) * ca) for px, py in corners]
    return turned, (min(p[0] for p in moved), min(p[1] for p in moved), max(p[0] for p in moved), max(p[1] for p in moved))


# --- the PNG canvas ------------------------------------------------------------------------

class Canvas:
    SAMPLES = [(i + 0.5) / 3.0 for i in range(3)]

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, colour, alpha=1.0):
        inside, (x0, y0, x1, y1) = shape
        r, g, b = colour
        for py in range(max(0, int(y0) - 1), min(self.height, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(x0) - 1), min(self.width, int(math.ceil(x1)) + 1)):
                hits = 0
                for sy in self.SAMPLES:
                    for sx in self.SAMPLES:
                        if inside(px + sx, py + sy):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / 9.0
                p = self.pixels[py * self.width + px]
                # Straight alpha "over".
                out = a + p[3] * (1.0 - a)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * a + p[i] * p[3] * (1.0 - a)) / out if out > 0 else 0.0
                p[3] = out

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                rows += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# --- the pictures --------------------------------------------------------------------------

def card_machine():
    c = Canvas(570, 570)
    # The card, half into the reader's slot at the top.
    card = rounded_rect(175, 40, 395, 200, 16)
    c.fill(card, BLUE)
    c.fill(rect(175, 70, 395, 100), BLUE_DARK)
    c.fill(rounded_rect(200, 125, 250, 165, 6), GOLD)
    # The terminal's body, its slot, screen and keys.
    c.fill(rounded_rect(130, 150, 440, 540, 36), SLATE)
    c.fill(rounded_rect(165, 140, 405, 168, 10), SLATE_DARK)
    c.fill(rounded_rect(165, 195, 405, 315, 14), SCREEN)
    c.fill(rounded_rect(195, 225, 375, 245, 8), WHITE, 0.9)
    c.fill(rounded_rect(195, 262, 320, 282, 8), WHITE, 0.7)
    for row in range(3):
        for col in range(3):
            x = 200 + col * 85
            y = 350 + row * 52
            colour = LIGHT
            if col == 2 and row == 2:
                colour = GREEN
            c.fill(rounded_rect(x, y, x + 64, y + 36, 10), colour)
    return c


def slip_number():
    c = Canvas(624, 524)
    # A receipt slip with a torn lower edge; its lines above and below the middle.
    top, bottom, left, right = 30, 480, 92, 532
    teeth = 14
    points = [(left, top), (right, top)]
    step = (right - left) / teeth
    for i in range(teeth, -1, -1):
        x = left + i * step
        points.append((x, bottom + (12 if i % 2 else 0)))
    c.fill(polygon([(x + 6, y + 8) for x, y in points]), GREY, 0.35)
    # Its outline, so that the white slip shows on a white page.
    c.fill(polygon(points), GREY)
    inner = [(min(max(x, left + 3), right - 3), y + (3 if y == top else -3)) for x, y in points]
    c.fill(polygon(inner), WHITE)
    c.fill(rect(left, top, right, top + 6), LIGHT)
    for i, width in enumerate((300, 220, 260)):
        y = 62 + i * 30
        c.fill(rounded_rect(left + 40, y, left + 40 + width, y + 12, 6), GREY, 0.8)
    for i, width in enumerate((240, 320, 180)):
        y = 372 + i * 30
        c.fill(rounded_rect(left + 40, y, left + 40 + width, y + 12, 6), GREY, 0.8)
    return c


def grab_number():
    c = Canvas(300, 300)
    # The table top, the stand and its card with a number sign.
    c.fill(polygon([(20, 230), (280, 230), (260, 262), (40, 262)]), WOOD)
    c.fill(rect(40, 262, 260, 272), WOOD_DARK)
    c.fill(rounded_rect(135, 190, 165, 232, 4), SLATE)
    c.fill(rounded_rect(95, 224, 205, 236, 6), SLATE_DARK)
    c.fill(rounded_rect(70, 40, 230, 196, 16), SLATE)
    c.fill(rounded_rect(82, 52, 218, 184, 10), WHITE)
    # "#"
    for dx in (-16, 16):
        c.fill(line(150 + dx + 6, 76, 150 + dx - 6, 160, 12), BLUE)
    for dy in (-14, 14):
        c.fill(line(112, 118 + dy, 188, 118 + dy, 12), BLUE)
    return c


def qr_squares(c, x0, y0, size, colour):
    # A code-like pattern: the three finder squares and a fixed scatter of modules.
    module = size / 21.0
    for fx, fy in ((0, 0), (14, 0), (0, 14)):
        c.fill(rect(x0 + fx * module, y0 + fy * module, x0 + (fx + 7) * module, y0 + (fy + 7) * module), colour)
        c.fill(rect(x0 + (fx + 1) * module, y0 + (fy + 1) * module, x0 + (fx + 6) * module, y0 + (fy + 6) * module), WHITE)
        c.fill(rect(x0 + (fx + 2) * module, y0 + (fy + 2) * module, x0 + (fx + 5) * module, y0 + (fy + 5) * module), colour)
    seed = 7
    for my in range(21):
        for mx in range(21):
            if (mx < 8 and my < 8) or (mx > 12 and my < 8) or (mx < 8 and my > 12):
                continue
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            if seed % 5 < 2:
                c.fill(rect(x0 + mx * module, y0 + my * module, x0 + (mx + 1) * module, y0 + (my + 1) * module), colour)


def qr_help():
    c = Canvas(720, 720)
    # The code on a card at the left, the phone at the right looking at it.
    c.fill(rounded_rect(60, 200, 380, 520, 24), GREY, 0.35)
    c.fill(rounded_rect(52, 190, 372, 510, 24), WHITE)
    qr_squares(c, 92, 230, 240, INK)
    phone = rounded_rect(420, 130, 660, 600, 36)
    c.fill(rotated(phone, -8, 540, 365), SLATE_DARK)
    c.fill(rotated(rounded_rect(438, 170, 642, 560, 18), -8, 540, 365), SCREEN)
    # The phone's view of the code, and the scan line.
    c.fill(rotated(rounded_rect(470, 270, 610, 410, 10), -8, 540, 365), WHITE)
    c.fill(rotated(rect(462, 336, 618, 344), -8, 540, 365), GREEN)
    for corner in ((470, 270, 1, 1), (610, 270, -1, 1), (470, 410, 1, -1), (610, 410, -1, -1)):
        x, y, sx, sy = corner
        c.fill(rotated(line(x, y, x + 30 * sx, y, 8), -8, 540, 365), BLUE)
        c.fill(rotated(line(x, y, x, y + 30 * sy, 8), -8, 540, 365), BLUE)
    c.fill(line(380, 360, 430, 350, 6), GREEN, 0.7)
    return c


def star(cx, cy, outer, inner, points=5, turn=-90.0):
    corners = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        corners.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return polygon(corners)


def loyalty():
    c = Canvas(580, 580)
    # A member card leaning back, a gift box in front of it and a star on the card.
    card = rounded_rect(90, 110, 470, 350, 28)
    c.fill(rotated(rounded_rect(98, 122, 478, 362, 28), -10, 280, 230), GREY, 0.35)
    c.fill(rotated(card, -10, 280, 230), BLUE)
    c.fill(rotated(rect(90, 160, 470, 200), -10, 280, 230), BLUE_DARK)
    c.fill(rotated(rounded_rect(120, 270, 300, 290, 10), -10, 280, 230), WHITE, 0.8)
    c.fill(star(398, 196, 42, 18, turn=-100.0), GOLD)
    # The gift: its box, lid, ribbon and bow.
    c.fill(rounded_rect(186, 352, 414, 520, 14), GREEN)
    c.fill(rounded_rect(170, 312, 430, 370, 14), (0x2E, 0x7D, 0x32))
    c.fill(rect(282, 312, 318, 520), GOLD)
    c.fill(ring(266, 290, 30, 14), GOLD)
    c.fill(ring(334, 290, 30, 14), GOLD)
    c.fill(circle(300, 308, 18), (0xFF, 0xA0, 0x00))
    return c


def logo_top_left():
    c = Canvas(96, 96)
    # The program's mark: a rounded square ring with a bar and a dot, white on the brand's ground.
    c.fill(ring(48, 48, 44, 34), WHITE)
    c.fill(rounded_rect(30, 26, 42, 70, 6), WHITE)
    c.fill(circle(60, 58, 12), WHITE)
    c.fill(rounded_rect(54, 26, 66, 46, 6), WHITE, 0.8)
    return c


# --- the GIF -------------------------------------------------------------------------------

PALETTE = [(0, 0, 0), SLATE, SLATE_DARK, SCREEN, WHITE, BLUE, GREEN, GREY]  # 0 is transparent


class Frame:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.index = bytearray(width * height)

    def fill(self, shape, colour):
        inside, (x0, y0, x1, y1) = shape
        value = PALETTE.index(colour)
        for py in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)) + 1)):
                if inside(px + 0.5, py + 0.5):
                    self.index[py * self.width + px] = value


def _lzw(indices, min_code_size=8):
    # GIF's variable-width LZW: the table grows to 4096 codes, then starts again after a clear.
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    bits = 0
    count = 0

    def put(code, width):
        nonlocal bits, count
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}
    table, next_code, width = fresh(), end + 1, min_code_size + 1
    put(clear, width)
    run = b""
    for value in indices:
        grown = run + bytes([value])
        if grown in table:
            run = grown
            continue
        put(table[run], width)
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            put(clear, width)
            table, next_code, width = fresh(), end + 1, min_code_size + 1
        run = bytes([value])
    if run:
        put(table[run], width)
        if next_code >= (1 << width) and width < 12:
            width += 1
    put(end, width)
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for start in range(0, len(out), 255):
        piece = out[start:start + 255]
        blocks.append(len(piece))
        blocks += piece
    blocks.append(0)
    return bytes(blocks)


def gif(frames, delay_cs):
    width, height = frames[0].width, frames[0].height
    table = bytearray()
    for i in range(256):
        table += bytes(PALETTE[i] if i < len(PALETTE) else (0, 0, 0))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        # Disposal 2 (the ground again between frames), transparent index 0.
        data += b"\x21\xF9\x04" + struct.pack("<BHB", 0x09, delay_cs, 0) + b"\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += _lzw(frame.index)
    data += b"\x3B"
    return bytes(data)


def qr_payment_frames():
    frames = []
    for step in range(8):
        f = Frame(400, 600)
        # The scanner's window at the bottom, the phone above it, the arrow between them.
        f.fill(rounded_rect(60, 500, 340, 580, 20), SLATE)
        f.fill(rounded_rect(100, 515, 300, 545, 10), GREEN)
        f.fill(rounded_rect(110, 40, 290, 360, 28), SLATE_DARK)
        f.fill(rounded_rect(124, 70, 276, 330, 14), SCREEN)
        f.fill(rounded_rect(150, 120, 250, 220, 8), WHITE)
        for fx, fy in ((150, 120), (218, 120), (150, 188)):
            f.fill(rect(fx + 4, fy + 4, fx + 28, fy + 28), SLATE_DARK)
        top = 380 + step * 8
        f.fill(rect(188, top, 212, top + 40), BLUE)
        f.fill(polygon([(160, top + 40), (240, top + 40), (200, top + 80)]), BLUE)
        frames.append(f)
    return frames


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in (("ccMachine.png", card_machine), ("slipNumber.png", slip_number),
                       ("grabNumber.png", grab_number), ("qrcHelp.png", qr_help),
                       ("loyalty.png", loyalty), ("logo-topleft.png", logo_top_left)):
        (out / name).write_bytes(draw().png())
        print("wrote", out / name)
    (out / "qrcPayment.gif").write_bytes(gif(qr_payment_frames(), 12))
    print("wrote", out / "qrcPayment.gif")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "images")
