"""The map read off a picture of the window, with no knowledge of the program's internals: each
cell's terrain, found by matching its pixels against the tile sheet that Picture2 shows in the
same picture, and the cells that the unit can reach from there by the movement rules.

A boxed cell shows its tile under the box's hatch and outline, and the unit's cell under the
marker; so a cell is matched by how many of its pixels equal each tile's pixel at the same
place, and the best match wins, if it is a clear one."""

import heapq

from realwindow import map_picture
from realwindow.map_picture import TILE
from realwindow.window import MAP_AREA, TILE_SHEET_AT

# Terrain kinds by their place on the tile sheet, with their costs to enter.
TERRAIN = {"Grass": ((0, 0), 1), "Woods": ((0, 32), 2), "Earth": ((32, 0), 4),
           "Water": ((32, 32), 8)}
MOVE_POWER = 7


class UnknownTile(Exception):
    pass


def tiles(client):
    """The four tiles, each as TILE x TILE pixels, cut from Picture2 in the client area."""
    return {kind: [[client.pixel(TILE_SHEET_AT[0] + x0 + x, TILE_SHEET_AT[1] + y0 + y)
                    for x in range(TILE)] for y in range(TILE)]
            for kind, ((x0, y0), _) in TERRAIN.items()}


def terrain(client, unit):
    """{cell: kind} for every cell of the map in the client area's picture. The marker covers
    most of the unit's cell: its kind is None where too little of the tile shows. The rules
    never count the unit's own cell."""
    sheet = tiles(client)
    found = {}
    for column, row in map_picture.all_cells():
        scores = {}
        for kind, tile in sheet.items():
            scores[kind] = sum(
                1 for y in range(TILE) for x in range(TILE)
                if MAP_AREA[0] + column * TILE + x < MAP_AREA[0] + MAP_AREA[2]
                and MAP_AREA[1] + row * TILE + y < MAP_AREA[1] + MAP_AREA[3]
                and client.pixel(MAP_AREA[0] + column * TILE + x,
                                 MAP_AREA[1] + row * TILE + y) == tile[y][x])
        ranked = sorted(scores, key=scores.get, reverse=True)
        best, second = scores[ranked[0]], scores[ranked[1]]
        clear = best >= 24 and best >= 3 * second
        if not clear and (column, row) != unit:
            raise UnknownTile(f"cell {(column, row)} matches no tile clearly: {scores}")
        found[(column, row)] = ranked[0] if clear else None
    return found


def cost(kind):
    return TERRAIN[kind][1]


def reachable(kinds, unit):
    """{cell: points left} for the cells other than the unit's that some route of orthogonal
    steps enters for at most MOVE_POWER in all, the unit's own cell not counted: a plain
    Dijkstra, which the program's sweeps must agree with."""
    best = {unit: 0}
    queue = [(0, unit)]
    while queue:
        spent, cell = heapq.heappop(queue)
        if spent > best[cell]:
            continue
        for neighbour in map_picture.neighbours(cell):
            total = spent + cost(kinds[neighbour])
            if total <= MOVE_POWER and total < best.get(neighbour, MOVE_POWER + 1):
                best[neighbour] = total
                heapq.heappush(queue, (total, neighbour))
    return {cell: MOVE_POWER - spent for cell, spent in best.items() if cell != unit}


def fewest_steps(kinds, unit, target):
    """The fewest steps of any least-cost route: how many ticks a walk there takes at least."""
    best = {unit: (0, 0)}
    queue = [(0, 0, unit)]
    while queue:
        spent, steps, cell = heapq.heappop(queue)
        if (spent, steps) > best[cell]:
            continue
        for neighbour in map_picture.neighbours(cell):
            entry = (spent + cost(kinds[neighbour]), steps + 1)
            if entry < best.get(neighbour, (MOVE_POWER + 1, 0)):
                best[neighbour] = entry
                heapq.heappush(queue, (*entry, neighbour))
    return best[target][1]

