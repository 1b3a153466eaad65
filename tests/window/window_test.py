#!/usr/bin/python3
"""Runs the built program in a private X server with no window manager and checks its window
from outside, the way a user's X server sees it: the window's geometry and hints, a screenshot
of what it shows, and, in the walk scenario, a move driven by emulated pointer input.

Scenarios:
  window  the window as it opens: geometry, size and Motif hints, close protocol, the map
  walk    the pointer readout, a press on a reachable cell, the walk there and its end
  close-mid-walk  the walk up to its first frames, then the window closed while the unit walks
All end by closing the window with WM_DELETE_WINDOW and expect exit code 0."""

import argparse
import os
import subprocess
import sys
import time

import map_picture
import top_window
from map_picture import MapPicture, RED, YELLOW
from png_writer import write_png
from xvfb import Xvfb

TITLE = "Kelvaro"
CLIENT = (99, 100, 469, 349)
# Rectangles in client coordinates.
MAP_AREA = (10, 10, 319, 319)
LABELS = {"Label1": (344, 136, 113, 25), "Label2": (344, 168, 113, 25),
          "Label3": (344, 200, 113, 25)}
COMMAND1 = (344, 232, 113, 33)

WINDOW_TIMEOUT = 20.0
EXIT_TIMEOUT = 10.0
# A move takes at most 8 ticks of 200 ms; the rest is slack for a loaded machine.
WALK_TIMEOUT = 5.0


class CheckFailed(Exception):
    pass


class Checks:
    """Runs named checks one by one, prints ok or FAIL with the reason for each, and keeps the
    names of those that failed. A window that never shows up fails its check too."""

    def __init__(self):
        self.failures = []

    def __call__(self, name, check):
        """Runs check(); whether it passed."""
        try:
            check()
        except (CheckFailed, AssertionError) as failure:
            self.failures.append(name)
            print(f"FAIL {name}: {failure}")
            return False
        print(f"ok   {name}")
        return True

    def exit_code(self):
        print(f"{len(self.failures)} failed" if self.failures else "all checks passed")
        return 1 if self.failures else 0


def wait_for(what, observe, timeout, interval=0.02):
    """Calls observe() until it returns something true and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        result = observe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"{what}: not seen within {timeout:.1f} s")
        time.sleep(interval)


class Session:
    """The program under test with its window, in a private X server; environment, when given,
    replaces the server's desktop session environment, and stderr takes the program's."""

    def __init__(self, server, program, environment=None, stderr=None):
        self.display = server.display
        self.process = subprocess.Popen([program], env=environment or server.environment(),
                                        stdin=subprocess.DEVNULL, stderr=stderr)
        self.window = None

    def open(self):
        self.window = top_window.find(self.display, TITLE, WINDOW_TIMEOUT, self.process)
        # No flat colour left: the window has painted itself over the black root.
        wait_for("the window's first paint", lambda: len(self.grab_client().colours()) > 2,
                 WINDOW_TIMEOUT)

    def grab(self, rectangle):
        return top_window.grab(self.display, self.window, *rectangle)

    def grab_client(self):
        return self.grab((0, 0, CLIENT[2], CLIENT[3]))

    def grab_map(self):
        return MapPicture(self.grab(MAP_AREA))

    def client_to_screen(self, x, y):
        left, top, _, _ = top_window.geometry(self.display, self.window)
        return left + x, top + y

    def move_pointer(self, x, y):
        top_window.move_pointer(self.display, *self.client_to_screen(x, y))

    def click(self, x, y):
        self.move_pointer(x, y)
        top_window.press_and_release(self.display)

    def close(self):
        """Closes the window as a window manager does; the program must exit with code 0."""
        top_window.close(self.display, self.window)
        try:
            code = self.process.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the program was still running {EXIT_TIMEOUT:.0f} s "
                              "after WM_DELETE_WINDOW") from None
        if code != 0:
            raise CheckFailed(f"exit code {code}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def with_window(report, server, program, look, environment=None):
    """Starts program in server and, once its window has opened and painted, calls
    look(session); then closes the window and expects exit code 0. Stops the program in any
    case."""
    session = Session(server, program, environment)
    try:
        if report("a window titled Kelvaro opens and paints", session.open):
            look(session)
            report("WM_DELETE_WINDOW closes the window and the program exits with 0",
                   session.close)
    finally:
        session.stop()


def program_option(description):
    """The options of a test that takes only the program to start."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--program", required=True, help="the program to start")
    return parser.parse_args()


def cell_centre(cell):
    column, row = cell
    return (MAP_AREA[0] + column * map_picture.TILE + map_picture.TILE // 2,
            MAP_AREA[1] + row * map_picture.TILE + map_picture.TILE // 2)


def motif_allows(hints, field, bit):
    """Whether the Motif hints leave a function or decoration to the window manager's
    default (allowed) or grant it. Field 1 holds functions, field 2 decorations; bit 0 of
    either word means 'all but the bits set'."""
    if not hints[0] & (1 << (field - 1)):
        return True
    word = hints[field]
    return bool(word & 1) != bool(word & bit)


# --- The window as it opens -----------------------------------------------------------------

def check_geometry(session):
    found = top_window.geometry(session.display, session.window)
    if found != CLIENT:
        raise CheckFailed(f"x, y, width, height are {found}, expected {CLIENT}")


def check_size_hints(session):
    minimum, maximum = top_window.size_limits(session.window)
    size = CLIENT[2:]
    if minimum != size or maximum != size:
        raise CheckFailed(f"minimum {minimum}, maximum {maximum}, expected both {size}")


def check_motif_hints(session):
    hints = top_window.motif_hints(session.display, session.window)
    if hints is None or len(hints) < 3:
        raise CheckFailed(f"_MOTIF_WM_HINTS is {hints}")
    minimise_function, maximise_function = 8, 16
    minimise_decoration, maximise_decoration = 32, 64
    granted = [name for name, field, bit in (
        ("minimise function", 1, minimise_function),
        ("maximise function", 1, maximise_function),
        ("minimise button", 2, minimise_decoration),
        ("maximise button", 2, maximise_decoration)) if motif_allows(hints, field, bit)]
    if granted:
        raise CheckFailed(f"{hints} allow {', '.join(granted)}")


def check_close_protocol(session):
    names = top_window.protocols(session.display, session.window)
    if "WM_DELETE_WINDOW" not in names:
        raise CheckFailed(f"WM_PROTOCOLS lists {sorted(names)}")


def check_labels_alike(session):
    """All three labels open with the same text, so they look the same pixel for pixel."""
    pictures = {name: session.grab(rectangle).rgb for name, rectangle in LABELS.items()}
    if len(set(pictures.values())) != 1:
        raise CheckFailed("the labels differ")


def the_marker(picture):
    markers = picture.marker_cells()
    if len(markers) != 1:
        raise CheckFailed(f"the marker shows on cells {markers}")
    return markers[0]


def check_map_drawn(session):
    """Tiles everywhere: the surface's own background, the window's colour, shows nowhere."""
    background = session.grab((0, 0, 1, 1)).pixel(0, 0)
    picture = session.grab_map()
    colours = picture.picture.colours()
    if len(colours) < 3:
        raise CheckFailed(f"only {len(colours)} colours in the map area")
    empty = picture.uniform_cells(background)
    if empty:
        raise CheckFailed(f"cells {empty} show only the window's background {background}")


def check_one_marker(session):
    the_marker(session.grab_map())


def check_range_boxes(session):
    """Red boxes stand around the unit, unless every neighbour of its cell is water, which
    costs more than the unit's 7 points."""
    picture = session.grab_map()
    marker = the_marker(picture)
    boxed = picture.boxed_cells(RED)
    walled_in = all(picture.looks_like_water(cell) for cell in map_picture.neighbours(marker))
    if not boxed and not walled_in:
        raise CheckFailed(f"no red box, though the unit on {marker} has a neighbour it can enter")
    if boxed and not any(cell in boxed for cell in map_picture.neighbours(marker)):
        raise CheckFailed(f"red boxes on {boxed}, none next to the unit on {marker}")


def check_no_trail(session):
    picture = session.grab_map()
    marker = the_marker(picture)
    yellow = picture.count_outside(YELLOW, marker)
    if yellow:
        raise CheckFailed(f"{yellow} yellow pixels outside the marker's cell {marker}")


WINDOW_CHECKS = [
    ("client area is 469 x 349 at (99, 100)", check_geometry),
    ("size hints fix the size at 469 x 349", check_size_hints),
    ("Motif hints offer no minimise or maximise", check_motif_hints),
    ("WM_PROTOCOLS lists WM_DELETE_WINDOW", check_close_protocol),
    ("the three labels open with the same text", check_labels_alike),
]

MAP_CHECKS = [
    ("the map area shows a drawn map", check_map_drawn),
    ("the unit marker shows on exactly one cell", check_one_marker),
    ("red boxes mark the range around the unit", check_range_boxes),
    ("no yellow trail before any move", check_no_trail),
]


# --- A walk ----------------------------------------------------------------------------------

def changes(session, rectangle, before, what):
    return wait_for(what, lambda: session.grab(rectangle).rgb != before, 2.0)


def settled(session, rectangle):
    """The rectangle's pixels once they stay the same for 100 ms."""
    def still():
        first = session.grab(rectangle).rgb
        time.sleep(0.1)
        return first if session.grab(rectangle).rgb == first else None
    return wait_for("a still picture", still, 2.0, interval=0)


def check_readout(session):
    """Moving the pointer over the map rewrites Label1 and Label2, cell by cell."""
    initial = {name: session.grab(rectangle).rgb for name, rectangle in LABELS.items()}
    session.move_pointer(*cell_centre((1, 1)))
    changes(session, LABELS["Label1"], initial["Label1"], "Label1 after the pointer came to (1, 1)")
    changes(session, LABELS["Label2"], initial["Label2"], "Label2 after the pointer came to (1, 1)")
    first = session.grab(LABELS["Label1"]).rgb
    session.move_pointer(*cell_centre((7, 6)))
    changes(session, LABELS["Label1"], first, "Label1 after the pointer went on to (7, 6)")
    if session.grab(LABELS["Label3"]).rgb != initial["Label3"]:
        raise CheckFailed("Label3 changed before any move")


def find_walk(session):
    """The unit's cell and a reachable cell to walk to, at least two steps away where the
    range offers one. A unit walled in by water gets new maps until it can move."""
    for _ in range(10):
        picture = session.grab_map()
        start = the_marker(picture)
        reachable = picture.boxed_cells(RED)
        if reachable:
            far = [cell for cell in reachable if map_picture.steps_between(start, cell) >= 2]
            candidates = far or reachable
            return start, min(candidates, key=lambda cell: map_picture.steps_between(start, cell))
        before = picture.picture.rgb
        session.click(COMMAND1[0] + COMMAND1[2] // 2, COMMAND1[1] + COMMAND1[3] // 2)
        changes(session, MAP_AREA, before, "a new map after pressing Command1")
    raise CheckFailed("ten maps in a row left the unit no cell to move to")


def mid_walk(session, start):
    """The client area once the marker has left its starting cell, which now carries a yellow
    box. One picture of it all, so that the controls are seen at the same moment as the map."""
    client = session.grab_client()
    picture = MapPicture(client.crop(*MAP_AREA))
    markers = picture.marker_cells()
    if markers and start not in markers and picture.box_colour(start) == YELLOW:
        return client
    return None


def walk_ended(session, target):
    """The marker stands on the target, the trail is gone, and red boxes show the range."""
    picture = session.grab_map()
    if picture.marker_cells() != [target] or picture.corners_have(YELLOW, target):
        return None
    if picture.count_outside(YELLOW, target):
        return None
    return picture


def run_walk(session, report, save, close_mid_walk=False):
    report("the pointer readout follows the pointer over the map", lambda: check_readout(session))

    walk = []
    if not report("a reachable cell to walk to", lambda: walk.extend(find_walk(session))):
        return
    start, target = walk
    steps = map_picture.steps_between(start, target)
    print(f"     walking from {start} to {target}, at least {steps} steps")
    # The pointer goes to the target first, so that Command1 has lost any hover look of a
    # press on it before its idle look is taken.
    session.move_pointer(*cell_centre(target))
    idle_button = settled(session, COMMAND1)
    idle_label3 = session.grab(LABELS["Label3"]).rgb
    session.click(*cell_centre(target))

    def during():
        client = wait_for("the marker off its start with a yellow box there",
                          lambda: mid_walk(session, start), WALK_TIMEOUT, interval=0.01)
        if client.crop(*COMMAND1).rgb == idle_button:
            raise CheckFailed("Command1 looks as it does when enabled")
        if client.crop(*LABELS["Label3"]).rgb == idle_label3:
            raise CheckFailed("Label3 still shows its first text")
        save("mid-walk")

    if not report("mid-walk: marker moved on, yellow box on its start, Command1 disabled",
                  during) or close_mid_walk:
        return

    def after():
        picture = wait_for("the end of the walk", lambda: walk_ended(session, target),
                           WALK_TIMEOUT)
        boxed = picture.boxed_cells(RED)
        # On a route of two or more steps the cell before the target was entered on the way,
        # so it costs at most the unit's 7 points: it is in the new range.
        if steps >= 2 and not any(cell in boxed for cell in map_picture.neighbours(target)):
            raise CheckFailed(f"no red box next to the unit's new cell {target}")
        wait_for("Command1 enabled again", lambda: session.grab(COMMAND1).rgb == idle_button,
                 2.0)
        save("after the walk")

    report("after the walk: marker on the target, trail gone, new range, Command1 back", after)


# --- Running ---------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the program to start")
    parser.add_argument("--scenario", choices=("window", "walk", "close-mid-walk"),
                        default="window",
                        help="look at the window; walk the unit; or close the window while the "
                             "unit walks")
    parser.add_argument("--save-screenshot", metavar="PNG",
                        help="where to save the window as it opens (default: window_test.png "
                             "beside the program)")
    parser.add_argument("--no-map-checks", action="store_true",
                        help="in the window scenario, check only the window, for a program "
                             "that draws no map")
    options = parser.parse_args()
    if options.no_map_checks and options.scenario != "window":
        parser.error("--no-map-checks goes with the window scenario only")
    screenshot = options.save_screenshot or os.path.join(
        os.path.dirname(os.path.abspath(options.program)), "window_test.png")

    report = Checks()

    def look(session):
        def save(moment, path=None):
            path = path or "{}_{}{}".format(os.path.splitext(screenshot)[0],
                                            moment.replace(" ", "_").replace("-", "_"),
                                            os.path.splitext(screenshot)[1])
            picture = session.grab_client()
            write_png(path, picture.width, picture.height, picture.rgb)
            print(f"     {moment}: screenshot saved to {path}")

        save("as it opens", screenshot)

        checks = WINDOW_CHECKS + ([] if options.no_map_checks else MAP_CHECKS)
        if options.scenario == "window":
            for name, check in checks:
                report(name, lambda: check(session))
        else:
            run_walk(session, report, save, close_mid_walk=options.scenario == "close-mid-walk")

    with Xvfb() as server:
        with_window(report, server, options.program, look)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
