#!/usr/bin/env python3
"""Draws the demo store's pictures into assets/demo_data/pictures (our own drawings: flat food
shapes on a plate, on the colour of the item's category):

  items/<item id>.png          one per menu item of the demo store (200 x 150)
  categories/<category id>.png one per menu category (120 x 120)

The store data names them by these paths, relative to the pictures folder ("pictures/items/
1001.png"): the local store server serves the folder under "/pictures/" and gives the terminals
its own address in front of each path; the demo mode reads them from the packaged assets. The
items and categories are read from scripts/make_demo_data.py, so a new item gets its picture by
running this script again. The shapes come from scripts/make_guest_pictures.py. Standard library
only; the output is deterministic.

  python3 scripts/make_demo_pictures.py [OUTPUT_FOLDER]
"""
import importlib.util
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def _module(name):
    spec = importlib.util.spec_from_file_location(name, HERE / (name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


shapes = _module("make_guest_pictures")
demo = _module("make_demo_data")

ITEM_SIZE = (200, 150)
CATEGORY_SIZE = (120, 120)
WHITE = (0xFF, 0xFF, 0xFF)
PLATE_RIM = (0xE0, 0xE0, 0xE0)
STEAM = (0xFA, 0xFA, 0xFA)

# What each category's dishes look like: the food's colours (picked per item by its id) and the
# dish they are served in.
LOOKS = {
    101: ("plate", [(0xD8, 0x9B, 0x4A), (0xC6, 0x7C, 0x2E), (0x9C, 0xCC, 0x65)]),   # appetizers
    102: ("bowl", [(0xE6, 0x8A, 0x3C), (0xF4, 0xC2, 0x6B), (0xD3, 0x5C, 0x36)]),    # soups
    103: ("bowl", [(0xF2, 0xD4, 0x8A), (0xC9, 0x8B, 0x4E), (0xE0, 0xB0, 0x5F)]),    # noodles
    104: ("plate", [(0xB7, 0x4A, 0x2F), (0xE8, 0xA1, 0x3C), (0xF5, 0xF0, 0xE1)]),   # rice dishes
    105: ("basket", [(0xF3, 0xE5, 0xC8), (0xF0, 0xC9, 0x9A), (0xE9, 0xDB, 0xB5)]),  # dim sum
    106: ("plate", [(0x55, 0x8B, 0x2F), (0x7C, 0xB3, 0x42), (0x6D, 0x4C, 0x41)]),   # vegetables
    107: ("plate", [(0xFF, 0xCA, 0x28), (0x8D, 0x6E, 0x63), (0xF4, 0x8F, 0xB1)]),   # desserts
    108: ("cup", [(0xC8, 0xA2, 0x7A), (0xFF, 0xB3, 0x00), (0xE1, 0xF5, 0xFE)]),     # drinks
    109: ("glass", [(0xFF, 0xC1, 0x07), (0x8E, 0x24, 0x4D), (0xF0, 0xE6, 0x8C)]),   # beer and wine
    110: ("tray", [(0xE8, 0xA1, 0x3C), (0x9C, 0xCC, 0x65), (0xC6, 0x7C, 0x2E)]),    # combos
    111: ("plate", [(0xB0, 0xBE, 0xC5), (0x90, 0xA4, 0xAE), (0xCF, 0xD8, 0xDC)]),   # misc
}


def _hex(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def _mix(colour, towards, share):
    return tuple(round(c + (t - c) * share) for c, t in zip(colour, towards))


def _food(canvas, cx, cy, scale, colours, seed):
    """A heap of food: a few rounded pieces, their colours and places chosen by the seed."""
    main = colours[seed % len(colours)]
    second = colours[(seed // 3 + 1) % len(colours)]
    canvas.fill(shapes.circle(cx, cy, 26 * scale), main)
    for n in range(5):
        angle = (seed * 37 + n * 72) % 360
        dx = 16 * scale * shapes.math.cos(shapes.math.radians(angle))
        dy = 10 * scale * shapes.math.sin(shapes.math.radians(angle))
        canvas.fill(shapes.circle(cx + dx, cy + dy, (7 + (seed + n) % 4) * scale), second if n % 2 else _mix(main, WHITE, 0.25))


def _dish(canvas, kind, cx, cy, scale, colours, seed):
    if kind == "bowl":
        canvas.fill(shapes.rounded_rect(cx - 46 * scale, cy - 6 * scale, cx + 46 * scale, cy + 34 * scale, 18 * scale), WHITE)
        canvas.fill(shapes.rect(cx - 46 * scale, cy - 8 * scale, cx + 46 * scale, cy + 6 * scale), colours[seed % len(colours)])
        for n in (-1, 0, 1):
            canvas.fill(shapes.line(cx + n * 16 * scale, cy - 14 * scale, cx + n * 16 * scale + 6 * scale, cy - 36 * scale, 4 * scale), STEAM, 0.8)
    elif kind == "cup" or kind == "glass":
        top, bottom = cy - 40 * scale, cy + 38 * scale
        half_top, half_bottom = 26 * scale, (18 if kind == "cup" else 12) * scale
        canvas.fill(shapes.polygon([(cx - half_top, top), (cx + half_top, top), (cx + half_bottom, bottom),
                                    (cx - half_bottom, bottom)]), _mix(WHITE, (0xB0, 0xBE, 0xC5), 0.3))
        level = top + 12 * scale
        share = (half_top - half_bottom) / (bottom - top)
        canvas.fill(shapes.polygon([(cx - half_top + (level - top) * share, level), (cx + half_top - (level - top) * share, level),
                                    (cx + half_bottom, bottom - 3 * scale), (cx - half_bottom, bottom - 3 * scale)]),
                    colours[seed % len(colours)])
        if kind == "cup":
            canvas.fill(shapes.line(cx + 10 * scale, top - 18 * scale, cx + 2 * scale, bottom - 10 * scale, 4 * scale), (0xE5, 0x39, 0x35))
    elif kind == "basket":
        canvas.fill(shapes.rounded_rect(cx - 50 * scale, cy - 10 * scale, cx + 50 * scale, cy + 34 * scale, 10 * scale), (0xA1, 0x88, 0x7F))
        for n in (-1, 0, 1):
            canvas.fill(shapes.circle(cx + n * 28 * scale, cy - 6 * scale, 15 * scale), colours[(seed + n) % len(colours)])
            canvas.fill(shapes.circle(cx + n * 28 * scale, cy - 14 * scale, 4 * scale), _mix(colours[0], (0x79, 0x55, 0x48), 0.4))
    elif kind == "tray":
        canvas.fill(shapes.rounded_rect(cx - 70 * scale, cy - 36 * scale, cx + 70 * scale, cy + 36 * scale, 10 * scale), (0x79, 0x55, 0x48))
        for n, x in enumerate((-38, 0, 38)):
            canvas.fill(shapes.circle(cx + x * scale, cy, 17 * scale), WHITE)
            canvas.fill(shapes.circle(cx + x * scale, cy, 11 * scale), colours[(seed + n) % len(colours)])
    else:
        canvas.fill(shapes.circle(cx, cy + 6 * scale, 52 * scale), PLATE_RIM)
        canvas.fill(shapes.circle(cx, cy + 6 * scale, 46 * scale), WHITE)
        _food(canvas, cx, cy + 4 * scale, scale, colours, seed)


def picture(size, colour, category, seed):
    width, height = size
    canvas = shapes.Canvas(width, height)
    ground = _mix(_hex(colour), WHITE, 0.35)
    canvas.fill(shapes.rect(0, 0, width, height), ground)
    kind, colours = LOOKS.get(category, LOOKS[111])
    scale = min(width, height) / 150.0
    _dish(canvas, kind, width / 2.0, height / 2.0, scale, colours, seed)
    return canvas.png()


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent / "assets" / "demo_data" / "pictures"
    (out / "items").mkdir(parents=True, exist_ok=True)
    (out / "categories").mkdir(parents=True, exist_ok=True)
    colours = {c[0]: c[3] for c in demo.CATEGORIES}
    for item_id, category in demo.picture_items():
        (out / "items" / ("%d.png" % item_id)).write_bytes(picture(ITEM_SIZE, colours[category], category, item_id))
    for category_id, colour in colours.items():
        (out / "categories" / ("%d.png" % category_id)).write_bytes(picture(CATEGORY_SIZE, colour, category_id, category_id))
    print("wrote", out)


if __name__ == "__main__":
    main()
