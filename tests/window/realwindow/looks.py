"""What the real-window tests check on the program's window: its X11 hints as a window manager
reads them, its opening picture, and a walk driven by a user's pointer."""

from . import map_picture
from .checks import CheckFailed, wait_for
from .map_picture import MapPicture, RED, YELLOW
from .window import CLIENT, COMMAND1, LABELS, MAP_AREA, SIZE, cell_centre, centre

# A move takes at most 8 ticks of 200 ms; the rest is slack for a loaded machine.
WALK_TIMEOUT = 5.0


# --- The window's X11 properties, on its XWindow ---------------------------------------------

def motif_allows(hints, field, bit):
    """Whether the Motif hints leave a function or decoration to the window manager's
    default (allowed) or grant it. Field 1 holds functions, field 2 decorations; bit 0 of
    either word means 'all but the bits set'."""
    if not hints[0] & (1 << (field - 1)):
        return True
    word = hints[field]
    return bool(word & 1) != bool(word & bit)


def check_geometry(x_window):
    """Where no window manager places the window, it stands where the program put it."""
    found = x_window.geometry()
    if found != CLIENT:
        raise CheckFailed(f"x, y, width, height are {found}, expected {CLIENT}")


def check_size_hints(x_window):
    minimum, maximum = x_window.size_limits()
    if minimum != SIZE or maximum != SIZE:
        raise CheckFailed(f"minimum {minimum}, maximum {maximum}, expected both {SIZE}")


def check_motif_hints(x_window):
    hints = x_window.motif_hints()
    if hints is None or len(hints) < 3:
        raise CheckFailed(f"_MOTIF_WM_HINTS is {hints}")
    granted = [name for name, field, bit in (
        ("resize function", 1, 2),
        ("minimise function", 1, 8),
        ("maximise function", 1, 16),
        ("resize handles", 2, 4),
        ("minimise button", 2, 32),
        ("maximise button", 2, 64)) if motif_allows(hints, field, bit)]
    if granted:
        raise CheckFailed(f"{hints} allow {', '.join(granted)}")


def check_close_protocol(x_window):
    names = x_window.protocols()
    if "WM_DELETE_WINDOW" not in names:
        raise CheckFailed(f"WM_PROTOCOLS lists {sorted(names)}")


# Whatever the window manager, the window asks for these.
HINT_CHECKS = [
    ("size hints fix the size at 469 x 349", check_size_hints),
    ("Motif hints offer no resizing, minimise or maximise", check_motif_hints),
    ("WM_PROTOCOLS lists WM_DELETE_WINDOW", check_close_protocol),
]
# On a screen with no window manager.
X11_CHECKS = [("client area is 469 x 349 at (99, 100)", check_geometry)] + HINT_CHECKS


# --- What a window manager makes of the window --------------------------------------------

def check_allowed_actions(x_window):
    """The window manager offers to move and close the window, and neither to maximise nor to
    resize it, as its fixed size asks. (Minimising is the window manager's own choice: openbox
    offers it whatever the Motif hints say.)"""
    actions = x_window.allowed_actions()
    if actions is None:
        raise CheckFailed("the window manager sets no _NET_WM_ALLOWED_ACTIONS")
    offered = actions & {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                         "_NET_WM_ACTION_RESIZE"}
    missing = {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_CLOSE"} - actions
    if offered or missing:
        raise CheckFailed(f"offers {sorted(offered)}, lacks {sorted(missing)}")


def check_stays_fixed(x_window):
    """A request to maximise the window, then one to move it elsewhere at another size: the
    move shows that the window manager has dealt with both, and the size stays. Leaves the
    window at its new place."""
    x_window.request_maximise()
    x_window.request_move_resize(CLIENT[0] + 51, CLIENT[1] + 60, SIZE[0] + 131, SIZE[1] + 151)

    def moved():
        found = x_window.geometry()
        return found if found[:2] != CLIENT[:2] else None
    found = wait_for("the window moved by the request", moved, 5.0)
    if found[2:] != SIZE or x_window.geometry()[2:] != SIZE:
        raise CheckFailed(f"x, y, width, height are {found} after the requests")
    maximised = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
    if x_window.states() & maximised:
        raise CheckFailed(f"_NET_WM_STATE is {sorted(x_window.states())}")


# With a window manager, after the checks of the window as it opens: the last one moves it.
WINDOW_MANAGER_CHECKS = [
    ("the window manager offers neither maximise nor resize", check_allowed_actions),
    ("requests to maximise or resize leave the size at 469 x 349", check_stays_fixed),
]


# --- The window as it opens, on a settled picture of its client area ------------------------

def map_of(client):
    return MapPicture(client.crop(*MAP_AREA))


def the_marker(picture):
    markers = picture.marker_cells()
    if len(markers) != 1:
        raise CheckFailed(f"the marker shows on cells {markers}")
    return markers[0]


def check_labels_alike(client):
    """All three labels open with the same text, so they look the same pixel for pixel."""
    pictures = {client.crop(*rectangle).rgb for rectangle in LABELS.values()}
    if len(pictures) != 1:
        raise CheckFailed("the labels differ")


def check_map_drawn(client):
    """Tiles everywhere: the surface's own background, the window's colour, shows nowhere."""
    background = client.pixel(0, 0)
    picture = map_of(client)
    colours = picture.picture.colours()
    if len(colours) < 3:
        raise CheckFailed(f"only {len(colours)} colours in the map area")
    empty = picture.uniform_cells(background)
    if empty:
        raise CheckFailed(f"cells {empty} show only the window's background {background}")


def check_one_marker(client):
    the_marker(map_of(client))


def check_range_boxes(client):
    """Red boxes stand around the unit, unless every neighbour of its cell is water, which
    costs more than the unit's 7 points."""
    picture = map_of(client)
    marker = the_marker(picture)
    boxed = picture.boxed_cells(RED)
    walled_in = all(picture.looks_like_water(cell) for cell in map_picture.neighbours(marker))
    if not boxed and not walled_in:
        raise CheckFailed(f"no red box, though the unit on {marker} has a neighbour it can enter")
    if boxed and not any(cell in boxed for cell in map_picture.neighbours(marker)):
        raise CheckFailed(f"red boxes on {boxed}, none next to the unit on {marker}")


def check_no_trail(client):
    picture = map_of(client)
    marker = the_marker(picture)
    yellow = picture.count_outside(YELLOW, marker)
    if yellow:
        raise CheckFailed(f"{yellow} yellow pixels outside the marker's cell {marker}")


OPENING_CHECKS = [
    ("the three labels open with the same text", check_labels_alike),
    ("the map area shows a drawn map", check_map_drawn),
    ("the unit marker shows on exactly one cell", check_one_marker),
    ("red boxes mark the range around the unit", check_range_boxes),
    ("no yellow trail before any move", check_no_trail),
]


def drawn(window):
    """The window's client area once a settled picture shows the map drawn."""
    def observe():
        client = window.settled()
        try:
            check_map_drawn(client)
        except CheckFailed:
            return None
        return client
    return wait_for("the window with its map drawn", observe, 20.0)


# --- A walk ----------------------------------------------------------------------------------

def changes(window, rectangle, before, what):
    return wait_for(what, lambda: window.grab(rectangle).rgb != before, 2.0)


def check_readout(window):
    """Moving the pointer over the map rewrites Label1 and Label2, cell by cell."""
    initial = {name: window.grab(rectangle).rgb for name, rectangle in LABELS.items()}
    window.move_pointer(*cell_centre((1, 1)))
    changes(window, LABELS["Label1"], initial["Label1"], "Label1 after the pointer came to (1, 1)")
    changes(window, LABELS["Label2"], initial["Label2"], "Label2 after the pointer came to (1, 1)")
    first = window.grab(LABELS["Label1"]).rgb
    window.move_pointer(*cell_centre((7, 6)))
    changes(window, LABELS["Label1"], first, "Label1 after the pointer went on to (7, 6)")
    if window.grab(LABELS["Label3"]).rgb != initial["Label3"]:
        raise CheckFailed("Label3 changed before any move")


def find_walk(window):
    """The unit's cell and a reachable cell to walk to, at least two steps away where the
    range offers one. A unit walled in by water gets new maps until it can move."""
    for _ in range(10):
        picture = map_of(window.settled())
        start = the_marker(picture)
        reachable = picture.boxed_cells(RED)
        if reachable:
            far = [cell for cell in reachable if map_picture.steps_between(start, cell) >= 2]
            candidates = far or reachable
            return start, min(candidates, key=lambda cell: map_picture.steps_between(start, cell))
        before = picture.picture.rgb
        window.click(*centre(COMMAND1))
        changes(window, MAP_AREA, before, "a new map after pressing Command1")
    raise CheckFailed("ten maps in a row left the unit no cell to move to")


def mid_walk(window, start):
    """The client area once the marker has left its starting cell, which now carries a yellow
    box. One picture of it all, so that the controls are seen at the same moment as the map."""
    client = window.picture()
    picture = map_of(client)
    markers = picture.marker_cells()
    if markers and start not in markers and picture.box_colour(start) == YELLOW:
        return client
    return None


def walk_ended(window, target):
    """A settled picture: the marker stands on the target, the trail is gone."""
    client = window.settled()
    picture = map_of(client)
    if picture.marker_cells() != [target] or picture.corners_have(YELLOW, target):
        return None
    if picture.count_outside(YELLOW, target):
        return None
    return client


def run_walk(window, report, screenshots, close_mid_walk=False):
    """The readout, then a press on a reachable cell, the walk there and its end; with
    close_mid_walk, only up to the walk's first frames."""
    report("the pointer readout follows the pointer over the map", lambda: check_readout(window))

    walk = []
    if not report("a reachable cell to walk to", lambda: walk.extend(find_walk(window))):
        return
    start, target = walk
    steps = map_picture.steps_between(start, target)
    print(f"     walking from {start} to {target}, at least {steps} steps")
    # The pointer goes to the target first, so that Command1 has lost any hover look of a
    # press on it before its idle look is taken.
    window.move_pointer(*cell_centre(target))
    idle = window.settled()
    idle_button, idle_label3 = idle.crop(*COMMAND1).rgb, idle.crop(*LABELS["Label3"]).rgb
    window.click(*cell_centre(target))

    def during():
        client = wait_for("the marker off its start with a yellow box there",
                          lambda: mid_walk(window, start), WALK_TIMEOUT, interval=0.01)
        if client.crop(*COMMAND1).rgb == idle_button:
            raise CheckFailed("Command1 looks as it does when enabled")
        if client.crop(*LABELS["Label3"]).rgb == idle_label3:
            raise CheckFailed("Label3 still shows its first text")
        screenshots.save(client, "mid-walk")

    if not report("mid-walk: marker moved on, yellow box on its start, Command1 disabled",
                  during) or close_mid_walk:
        return

    def after():
        client = wait_for("the end of the walk", lambda: walk_ended(window, target),
                          WALK_TIMEOUT, interval=0)
        boxed = map_of(client).boxed_cells(RED)
        # On a route of two or more steps the cell before the target was entered on the way,
        # so it costs at most the unit's 7 points: it is in the new range.
        if steps >= 2 and not any(cell in boxed for cell in map_picture.neighbours(target)):
            raise CheckFailed(f"no red box next to the unit's new cell {target}")
        if client.crop(*COMMAND1).rgb != idle_button:
            wait_for("Command1 enabled again",
                     lambda: window.grab(COMMAND1).rgb == idle_button, 2.0)
        screenshots.save(client, "after the walk")

    report("after the walk: marker on the target, trail gone, new range, Command1 back", after)
