#!/usr/bin/env python3
"""Draws Kelvaro's two built-in images: the terrain tile sheet and the unit marker.

    python3 make_art.py           writes tile_sheet.bmp and unit_marker.ico beside this script
    python3 make_art.py --check   exits 1 unless the committed files match what it would write

Standard library only, and one fixed seed, so the images are reproduced byte for byte.
"""

import argparse
import math
import random
import struct
import sys
from pathlib import Path

SEED = 20261222
TILE = 32
ART_DIR = Path(__file__).resolve().parent


# ---------------------------------------------------------------------------------------------
# Speckle
#
# Each pixel gets a level u in [0, 1] per channel, mostly near the middle (the mean of three
# uniform draws) and shared in part between the channels so that light and dark grains read as
# one speckle rather than as coloured noise. A channel maps u onto its range lo..hi through
# u ** gamma, and gamma is solved for so that the tile's mean lands on the wanted colour: the
# bulk of the pixels sits near the mean, and only rare grains reach out to the ends of the range.
# A few grains are pinned to the very ends so that every range is used in full.


class Channel:
    def __init__(self, lo, hi, mean):
        self.lo, self.hi, self.mean = lo, hi, mean

    def value(self, u, gamma):
        return round(self.lo + (self.hi - self.lo) * u**gamma)


def bell(rng):
    return (rng.random() + rng.random() + rng.random()) / 3


def mixed_levels(rng, count, sharing):
    """Levels of three channels for count pixels; `sharing` weighs the part all three share."""
    levels = []
    for _ in range(count):
        common = bell(rng)
        levels.append([sharing * common + (1 - sharing) * bell(rng) for _ in range(3)])
    return levels


def pin_ends(rng, levels, grains_per_end=2):
    for channel in range(3):
        for end in (0.0, 1.0):
            for _ in range(grains_per_end):
                levels[rng.randrange(len(levels))][channel] = end


def solve_gamma(channel, levels):
    """The exponent whose rounded values average closest to the channel's mean."""
    def mean_for(gamma):
        return sum(channel.value(u, gamma) for u in levels) / len(levels)

    # The mean falls as gamma grows, so bisect on log gamma.
    low, high = math.log(0.05), math.log(20.0)
    for _ in range(60):
        middle = (low + high) / 2
        if mean_for(math.exp(middle)) > channel.mean:
            low = middle
        else:
            high = middle
    gamma = min((math.exp(low), math.exp(high)), key=lambda g: abs(mean_for(g) - channel.mean))
    if abs(mean_for(gamma) - channel.mean) > 0.5:
        sys.exit(f"cannot reach mean {channel.mean} in {channel.lo}..{channel.hi}")
    return gamma


def paint(levels, channels):
    """Colours for a list of channel levels, each channel hitting its mean."""
    gammas = [solve_gamma(c, [u[i] for u in levels]) for i, c in enumerate(channels)]
    return [tuple(c.value(u[i], gammas[i]) for i, c in enumerate(channels)) for u in levels]


def speckle(rng, count, channels, sharing):
    levels = mixed_levels(rng, count, sharing)
    pin_ends(rng, levels)
    return paint(levels, channels)


# ---------------------------------------------------------------------------------------------
# Tiles: each a list of TILE rows of TILE (r, g, b) pixels.

GRASS = (Channel(0, 105, 20), Channel(154, 255, 232), Channel(0, 83, 20))
WOODS_GROUND = (Channel(0, 105, 38), Channel(154, 255, 219), Channel(0, 83, 16))
WOODS_CROWN = (Channel(0, 72, 28), Channel(16, 128, 69), Channel(0, 12, 2))
EARTH = (Channel(116, 184, 167), Channel(60, 121, 104), Channel(46, 98, 85))
WATER = (Channel(0, 107, 15), Channel(0, 122, 45), Channel(225, 255, 249))

EARTH_SHADES = 36


def as_rows(pixels):
    return [pixels[row * TILE:(row + 1) * TILE] for row in range(TILE)]


def draw_grass(rng):
    return as_rows(speckle(rng, TILE * TILE, GRASS, sharing=0.5))


def draw_water(rng):
    return as_rows(speckle(rng, TILE * TILE, WATER, sharing=0.6))


def draw_earth(rng):
    # One level for all three channels, in a fixed number of steps: a few dozen browns.
    steps = EARTH_SHADES - 1
    levels = []
    for _ in range(TILE * TILE):
        level = round(bell(rng) * steps) / steps
        levels.append([level] * 3)
    for end in (0.0, 1.0):
        for _ in range(2):
            levels[rng.randrange(len(levels))] = [end] * 3
    return as_rows(paint(levels, EARTH))


def crown_cells(rng):
    """The cells of a roughly round tree crown, about 29 x 27, centred in the tile."""
    half_width, half_height = 14.5, 13.4
    # A few slow bulges make the outline irregular, as a crown of leaves is.
    bulges = [(lobes, rng.uniform(0.02, 0.04), rng.uniform(0, 2 * math.pi)) for lobes in (3, 5)]
    cells = set()
    for row in range(TILE):
        for column in range(TILE):
            dx = (column + 0.5 - TILE / 2) / half_width
            dy = (row + 0.5 - TILE / 2) / half_height
            angle = math.atan2(dy, dx)
            reach = 1 + sum(size * math.sin(lobes * angle + phase) for lobes, size, phase in bulges)
            if math.hypot(dx, dy) <= reach:
                cells.add((column, row))
    return cells


def draw_woods(rng):
    crown = crown_cells(rng)
    ground = [(c, r) for r in range(TILE) for c in range(TILE) if (c, r) not in crown]
    leaves = sorted(crown, key=lambda cell: (cell[1], cell[0]))

    tile = [[None] * TILE for _ in range(TILE)]
    for cell, colour in zip(ground, speckle(rng, len(ground), WOODS_GROUND, sharing=0.5)):
        tile[cell[1]][cell[0]] = colour

    # The crown is lit from the upper left: its levels lean darker towards the lower right.
    levels = mixed_levels(rng, len(leaves), sharing=0.7)
    for (column, row), level in zip(leaves, levels):
        shade = ((TILE / 2 - column) + (TILE / 2 - row)) / TILE * 0.35
        level[:] = [min(1.0, max(0.0, u + shade)) for u in level]
    pin_ends(rng, levels)
    for (column, row), colour in zip(leaves, paint(levels, WOODS_CROWN)):
        tile[row][column] = colour
    return tile


def draw_tile_sheet(rng):
    """64 x 64: Grass top left, Woods below it, Earth top right, Water below it."""
    grass, woods, earth, water = draw_grass(rng), draw_woods(rng), draw_earth(rng), draw_water(rng)
    return [left + right for left, right in zip(grass + woods, earth + water)]


# ---------------------------------------------------------------------------------------------
# The unit marker: a smiling face, as indexes into the 16-colour palette, None for transparent.

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREY, RED, YELLOW = 0, 8, 9, 11

# Shapes as {row: [(first column, last column, colour), ...]} on the left half of the face
# (columns below the middle); the right half mirrors them.
FACE_32 = {
    "eye": {8: [(11, 12, BLACK)], **{row: [(10, 13, BLACK)] for row in range(9, 14)},
            14: [(11, 12, BLACK)]},
    "smile": {18: [(4, 7, BLACK)], 19: [(7, 8, BLACK)], 20: [(8, 9, BLACK)],
              21: [(9, 10, BLACK)]},
    "mouth": {22: [(10, 15, BLACK)], 23: [(10, 10, BLACK), (11, 15, RED)],
              24: [(11, 11, BLACK), (12, 15, RED)], 25: [(12, 13, BLACK), (14, 15, RED)],
              26: [(14, 15, BLACK)]},
}
FACE_16 = {
    "eye": {4: [(5, 6, BLACK)], 5: [(5, 6, BLACK)], 6: [(5, 6, BLACK)], 7: [(5, 6, BLACK)]},
    "smile": {9: [(2, 3, GREY)], 10: [(4, 4, GREY)]},
    "mouth": {11: [(5, 7, GREY)], 12: [(5, 5, GREY), (6, 7, RED)], 13: [(6, 7, GREY)]},
}


def draw_face(size, shapes):
    centre = (size - 1) / 2
    # Pixel centres within half the size of the middle: for 32 x 32 that leaves exactly
    # 212 pixels in the corners outside the disc.
    inside = {(c, r) for r in range(size) for c in range(size)
              if (c - centre) ** 2 + (r - centre) ** 2 <= (size / 2) ** 2}
    face = [[None] * size for _ in range(size)]
    for column, row in inside:
        edge = any(n not in inside for n in
                   ((column - 1, row), (column + 1, row), (column, row - 1), (column, row + 1)))
        face[row][column] = BLACK if edge else YELLOW
    for shape in shapes.values():
        for row, spans in shape.items():
            for first, last, colour in spans:
                for column in range(first, last + 1):
                    face[row][column] = colour
                    face[row][size - 1 - column] = colour
    return face


# ---------------------------------------------------------------------------------------------
# File formats: little-endian Windows bitmaps, rows stored bottom-up, each padded to 4 bytes.

def padded(row_bytes):
    return row_bytes + bytes(-len(row_bytes) % 4)


def info_header(width, height, bits, image_size):
    # BITMAPINFOHEADER, uncompressed (BI_RGB), 96 dpi, a palette of the full 2**bits if any.
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 3780, 3780, 0, 0)


def bmp_file(pixels):
    height, width = len(pixels), len(pixels[0])
    data = b"".join(padded(bytes(v for r, g, b in row for v in (b, g, r)))
                    for row in reversed(pixels))
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return file_header + info_header(width, height, 24, len(data)) + data


def icon_image(face):
    size = len(face)
    # Transparent pixels carry black under the mask, so that drawing the image over the screen
    # with AND then XOR leaves the screen as it was.
    colours = b"".join(
        padded(bytes(((row[c] or 0) << 4) | (row[c + 1] or 0) for c in range(0, size, 2)))
        for row in reversed(face))
    # The mask has a set bit where the screen shows through.
    mask = b"".join(
        padded(bytes(sum(0x80 >> bit for bit in range(8) if row[byte * 8 + bit] is None)
                     for byte in range(size // 8)))
        for row in reversed(face))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    # The height counts the colour bitmap and the mask together.
    return info_header(size, 2 * size, 4, len(colours) + len(mask)) + palette + colours + mask


def ico_file(faces):
    images = [icon_image(face) for face in faces]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for face, image in zip(faces, images):
        directory += struct.pack("<BBBBHHII", len(face), len(face), 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def make_art():
    rng = random.Random(SEED)
    return {
        "tile_sheet.bmp": bmp_file(draw_tile_sheet(rng)),
        "unit_marker.ico": ico_file([draw_face(32, FACE_32), draw_face(16, FACE_16)]),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files beside this script instead of writing them")
    arguments = parser.parse_args()

    stale = []
    for name, content in make_art().items():
        path = ART_DIR / name
        if arguments.check:
            if not path.is_file() or path.read_bytes() != content:
                stale.append(name)
        else:
            path.write_bytes(content)
    if stale:
        print(f"out of date, rerun {Path(__file__).name}: {', '.join(stale)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
