"""Reading the map off a picture of the map surface's drawing area (319 x 319 pixels, cell
(column, row) at 32 * column, 32 * row), with no knowledge of the program's internals.

A box's 4-pixel outline may lie inside the cell's edges or be centred on them and reach into
the neighbours, and its inside is either the hatch pattern over the tile or filled solid in
the outline's colour. So a cell counts as boxed only by its inside, never by its edges alone:
outlines that reach over from boxed neighbours can colour every edge of an unboxed cell."""

GRID = 10
TILE = 32
VISIBLE = 319

RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)
HATCH = (128, 128, 255)

# The inside of a cell that no outline reaches, whichever way it lies; the marker's disc,
# 32 pixels across, covers all of it.
INNER = range(6, 26)
# The pixels just inside a cell's edges: covered by the cell's own outline either way.
RING = [(1, y) for y in range(1, 31)] + [(30, y) for y in range(1, 31)] + \
       [(x, 1) for x in range(2, 30)] + [(x, 30) for x in range(2, 30)]
# The corners of a cell lie outside the marker's disc.
CORNER_BLOCKS = [(xs, ys) for xs in ((0, 1, 2), (29, 30)) for ys in ((0, 1, 2), (29, 30))]


class MapPicture:
    def __init__(self, picture):
        if (picture.width, picture.height) != (VISIBLE, VISIBLE):
            raise ValueError("a map picture is 319 x 319 pixels")
        self.picture = picture

    def cell_pixel(self, column, row, x, y):
        return self.picture.pixel(min(column * TILE + x, VISIBLE - 1),
                                  min(row * TILE + y, VISIBLE - 1))

    def inner_pixels(self, cell):
        column, row = cell
        return [self.cell_pixel(column, row, x, y) for x in INNER for y in INNER]

    def shows_marker(self, cell):
        """The marker's yellow face covers the middle of the cell. A yellow box filled solid
        would too, but it has no eyes and covers all four corners, which the disc leaves free."""
        inner = self.inner_pixels(cell)
        if inner.count(YELLOW) < 0.4 * len(inner):
            return False
        column, row = cell
        corner_free = any(all(self.cell_pixel(column, row, x, y) != YELLOW
                              for x in xs for y in ys) for xs, ys in CORNER_BLOCKS)
        return inner.count(BLACK) >= 8 or corner_free

    def marker_cells(self):
        return [cell for cell in all_cells() if self.shows_marker(cell)]

    def box_colour(self, cell):
        """RED or YELLOW for a cell with a box of its own, else None."""
        if self.shows_marker(cell):
            return None
        inner = self.inner_pixels(cell)
        for colour in (RED, YELLOW):
            if inner.count(colour) >= 0.9 * len(inner):
                return colour
        if inner.count(HATCH) < 20:
            return None
        column, row = cell
        ring = [self.cell_pixel(column, row, x, y) for x, y in RING]
        red, yellow = ring.count(RED), ring.count(YELLOW)
        if max(red, yellow) < len(ring) // 2:
            return None
        return RED if red > yellow else YELLOW

    def boxed_cells(self, colour):
        return [cell for cell in all_cells() if self.box_colour(cell) == colour]

    def count_outside(self, colour, cell):
        """Pixels of colour outside the given cell's square."""
        column, row = cell
        inside = range(column * TILE, column * TILE + TILE), range(row * TILE, row * TILE + TILE)
        return sum(1 for y in range(VISIBLE) for x in range(VISIBLE)
                   if not (x in inside[0] and y in inside[1])
                   and self.picture.pixel(x, y) == colour)

    def corners_have(self, colour, cell):
        column, row = cell
        return any(self.cell_pixel(column, row, x, y) == colour
                   for xs, ys in CORNER_BLOCKS for x in xs for y in ys)

    def uniform_cells(self, colour):
        """Cells whose whole square is the one colour."""
        return [(column, row) for column, row in all_cells()
                if all(self.cell_pixel(column, row, x, y) == colour
                       for x in range(TILE) for y in range(TILE))]

    def looks_like_water(self, cell):
        """Mostly strong blue, as the water tile is and no other tile comes near."""
        column, row = cell
        pixels = [self.cell_pixel(column, row, x, y) for x in range(2, 30) for y in range(2, 30)]
        blue = sum(1 for r, g, b in pixels if b >= 200 and r < 120 and g < 130)
        return blue >= 0.8 * len(pixels)


def all_cells():
    return [(column, row) for column in range(GRID) for row in range(GRID)]


def neighbours(cell):
    column, row = cell
    return [(c, r) for c, r in ((column - 1, row), (column + 1, row), (column, row - 1),
                                (column, row + 1)) if 0 <= c < GRID and 0 <= r < GRID]


def steps_between(first, second):
    return abs(first[0] - second[0]) + abs(first[1] - second[1])
