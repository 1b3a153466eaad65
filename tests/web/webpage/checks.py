"""What the browser tests check on the served page, the same in every engine: the window and its
place, the map against the movement rules, the readout, a walk and its pacing, a new map, a
tap, the device pixel ratio, where the page fetches from, and the page after the close box.

The checks read the program's window from the page as a user meets it: pixels of its canvas,
the elements of its frame, pointer and touch input at page pixels. The map is random, so they
first read it off the canvas (terrain.py) and work out with the rules what the unit reaches."""

import base64
import json
import os
import statistics
import time
from urllib.parse import urlsplit

from realwindow.checks import CheckFailed, wait_for
from realwindow.map_picture import RED, YELLOW, MapPicture
from realwindow.picture import Picture
from realwindow.window import CLIENT, COMMAND1, LABELS, MAP_AREA, SIZE, TITLE, cell_centre, centre

from . import terrain

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.js")
LOAD_TIMEOUT = 30.0
# A move takes at most 8 ticks of 200 ms; the rest is slack for a loaded machine.
WALK_TIMEOUT = 8.0


class NotApplicable(Exception):
    """The engine cannot do what a check needs; the check is reported as not run."""


class Page:
    """The page in one engine: loaded, looked at through the in-page probe, driven at page
    pixels given in the window's client coordinates."""

    def __init__(self, engine, url, reports=()):
        self.engine = engine
        self.url = url
        # What the page tried to load from elsewhere, as the server's report-only policy heard.
        self.reports = reports
        with open(PROBE, encoding="utf-8") as file:
            self.probe = file.read().strip().rstrip(";")
        self.info = None

    def load(self):
        self.engine.open(self.url)
        self.install()
        self.info = wait_for("the window with its map drawn", self._drawn, LOAD_TIMEOUT, 0.1)

    def install(self):
        self.engine.evaluate(self.probe)

    def _drawn(self):
        info = self.engine.evaluate("kelvaroProbe.window()")
        if not info or info["rect"][2:] != list(SIZE):
            return None
        self.info = info
        try:
            client = self.client()
        except Exception:
            return None
        picture = map_of(client)
        if len(picture.marker_cells()) != 1 or len(picture.picture.colours()) < 4:
            return None
        return info

    def ratio(self):
        return self.info["backing"][0] / SIZE[0]

    def raw(self, rect):
        """The canvas's pixels of a rectangle of the client area, at the canvas's resolution."""
        found = self.engine.evaluate(f"kelvaroProbe.pixels({list(rect)})")
        return Picture(found["width"], found["height"], base64.b64decode(found["rgb"]))

    def client(self, rect=(0, 0, *SIZE)):
        """The client area (or a part of it) in client pixels: at a ratio above 1, the
        top-left device pixel of each client pixel."""
        picture = self.raw(rect)
        scale = round(picture.width / rect[2])
        if scale == 1:
            return picture
        rows = []
        for y in range(rect[3]):
            row = picture.rgb[y * scale * picture.width * 3:(y * scale + 1) * picture.width * 3]
            rows.append(b"".join(row[x * scale * 3:x * scale * 3 + 3] for x in range(rect[2])))
        return Picture(rect[2], rect[3], b"".join(rows))

    def at(self, x, y):
        """Page pixels of a point of the client area."""
        return self.info["rect"][0] + x, self.info["rect"][1] + y

    def move(self, x, y):
        self.engine.move(*self.at(x, y))
        self.settle()

    def press(self, x, y):
        self.engine.press(*self.at(x, y))

    def tap(self, x, y):
        self.engine.tap(*self.at(x, y))

    def settle(self):
        """Until the page has drawn two frames: Qt paints on the next animation frame."""
        self.engine.evaluate("new Promise((done) => requestAnimationFrame(() => "
                             "requestAnimationFrame(() => done(true))))")

    def quiet(self):
        """Until the map stays the same for a while: a walk that a failed check left running
        has ended, so that the next check starts from a still window."""
        def still():
            before = self.client(MAP_AREA).rgb
            time.sleep(0.3)
            return self.client(MAP_AREA).rgb == before
        wait_for("the map at rest", still, WALK_TIMEOUT, 0)

    def label(self, name):
        return self.client(LABELS[name]).rgb

    def watch(self, **rectangles):
        return self.engine.evaluate(f"kelvaroProbe.watch({json.dumps(rectangles)})")

    def events(self):
        return self.engine.evaluate("kelvaroProbe.events()")

    def texts(self):
        """Texts of the elements Qt made for assistive technology, where it made any."""
        return [element["text"] for element in self.engine.evaluate("kelvaroProbe.accessible()")]


def map_of(client):
    return MapPicture(client.crop(*MAP_AREA))


def read_map(client):
    """The unit's cell, each cell's terrain and the red boxes, off one picture."""
    picture = map_of(client)
    markers = picture.marker_cells()
    if len(markers) != 1:
        raise CheckFailed(f"the marker shows on cells {markers}")
    try:
        kinds = terrain.terrain(client, markers[0])
    except terrain.UnknownTile as error:
        raise CheckFailed(str(error))
    return markers[0], kinds, set(picture.boxed_cells(RED))


# --- The window ------------------------------------------------------------------------------

def is_close_box(button):
    """Qt's frame ends with its close box, which is labelled nowhere but by its image."""
    return "close" in (button["classes"] + button["label"]).lower() or button["last"]


def check_window(page):
    """Caption "Kelvaro", client area 469 x 349 at (99, 100) of the page, and of the frame's
    buttons only a close box."""
    info = page.engine.evaluate("kelvaroProbe.window()")
    problems = []
    if [round(v) for v in info["rect"]] != list(CLIENT):
        problems.append(f"client area at {info['rect']}, expected {list(CLIENT)}")
    captions = [c for c in info["captions"] if c["text"] == TITLE and c["tag"] != "button"]
    if not captions:
        problems.append(f"no caption {TITLE!r} among {[c['text'] for c in info['captions']]}")
    elif captions[0]["rect"][1] + captions[0]["rect"][3] > info["rect"][1] + 1:
        problems.append(f"the caption at {captions[0]['rect']} is not above the client area")
    buttons = info["buttons"]
    closing = [b for b in buttons if is_close_box(b)]
    if len(buttons) != 1 or len(closing) != 1:
        problems.append("the frame's shown buttons are "
                        f"{[(b['classes'], b['label']) for b in buttons]}, expected a close box")
    if problems:
        raise CheckFailed("; ".join(problems))


def check_map(page):
    """Every cell shows a tile, the marker stands on one cell, and the red boxes are exactly
    the cells that the rules let the unit reach."""
    unit, kinds, boxed = read_map(page.client())
    expected = set(terrain.reachable(kinds, unit))
    if boxed != expected:
        raise CheckFailed(f"unit on {unit}: boxed but out of reach {sorted(boxed - expected)}, "
                          f"in reach but not boxed {sorted(expected - boxed)}")


# --- Accessibility --------------------------------------------------------------------------

def check_accessible(page):
    """Once Qt's hidden switch for screen readers is activated, the page holds elements for
    the button with its caption, the three labels with their texts and the pictures with their
    names; the readout's checks then read the labels' texts there too."""
    if not page.engine.evaluate("kelvaroProbe.enableAccessibility()"):
        raise CheckFailed("Qt's button that turns on its accessibility is not in the page")

    def made():
        texts = page.texts()
        return texts if "地形再描画" in texts and texts.count("Label1") == 3 else None
    texts = wait_for("the button's and the labels' elements", made, 5.0, 0.1)
    print(f"     elements for assistive technology: {texts}")


# --- The readout -----------------------------------------------------------------------------

def cell_points(cell):
    """A cell's centre and its first and last pixels, in client coordinates."""
    column, row = cell
    left, top = MAP_AREA[0] + column * 32, MAP_AREA[1] + row * 32
    right = min(left + 31, MAP_AREA[0] + MAP_AREA[2] - 1)
    bottom = min(top + 31, MAP_AREA[1] + MAP_AREA[3] - 1)
    return {"centre": cell_centre(cell), "top left": (left, top), "bottom right": (right, bottom),
            "top right": (right, top), "bottom left": (left, bottom)}


def exact_readout(page, expected):
    """Where Qt's accessibility is on, the readout's text itself, as its elements hold it."""
    texts = page.texts()
    if "地形再描画" in texts:
        missing = [text for text in expected if text not in texts]
        if missing:
            raise CheckFailed(f"the page's accessible texts lack {missing}: {texts}")


def check_readout_cells(page):
    """Label1 is the same all over one cell, up to its edge pixels, and differs from cell to
    cell, the last visible pixels of the map included."""
    cells = [(0, 0), (3, 1), (4, 4), (9, 0), (0, 9), (9, 9)]
    looks = {}
    for cell in cells:
        seen = {}
        for name, point in cell_points(cell).items():
            page.move(*point)
            seen[name] = page.label("Label1")
            exact_readout(page, [f"横－{cell[0]} 縦－{cell[1]}"])
        if len(set(seen.values())) != 1:
            raise CheckFailed(f"Label1 differs within cell {cell}")
        looks[cell] = seen["centre"]
    if len(set(looks.values())) != len(cells):
        raise CheckFailed("Label1 looks the same over different cells")
    # One pixel over the edge: the next cell's readout.
    for first, second, point in (((3, 1), (4, 1), (MAP_AREA[0] + 4 * 32, MAP_AREA[1] + 40)),
                                 ((3, 1), (3, 2), (MAP_AREA[0] + 100, MAP_AREA[1] + 2 * 32))):
        page.move(*point)
        if page.label("Label1") == looks[first]:
            raise CheckFailed(f"at {point}, the first pixel of {second}, Label1 shows {first}")


def check_readout_cost(page):
    """Label2 shows the same over cells of one terrain and differs between terrains."""
    _, kinds, _ = read_map(page.client())
    by_kind = {}
    for cell, kind in sorted(kinds.items()):
        by_kind.setdefault(kind, []).append(cell)
    looks = {}
    by_kind.pop(None, None)
    for kind, cells in by_kind.items():
        seen = set()
        for cell in cells[:2]:
            page.move(*cell_centre(cell))
            seen.add(page.label("Label2"))
            exact_readout(page, [f"必要移動力－{terrain.cost(kind)}"])
        if len(seen) != 1:
            raise CheckFailed(f"Label2 differs between two {kind} cells {cells[:2]}")
        looks[kind] = seen.pop()
    if len(set(looks.values())) != len(looks):
        raise CheckFailed(f"Label2 looks the same over different terrains {sorted(looks)}")


# --- A walk ----------------------------------------------------------------------------------

def walkable_map(page, least=2):
    """The unit's cell, the terrain and the reachable cells of a map on which the unit can go at
    least the given number of steps; new maps from Command1 until one comes."""
    for _ in range(10):
        client = page.client()
        unit, kinds, boxed = read_map(client)
        reach = terrain.reachable(kinds, unit)
        far = [cell for cell in reach if terrain.fewest_steps(kinds, unit, cell) >= least]
        if far:
            return unit, kinds, reach
        before = client.crop(*MAP_AREA).rgb
        page.press(*centre(COMMAND1))
        wait_for("a new map", lambda: page.client(MAP_AREA).rgb != before, 5.0)
    raise CheckFailed(f"ten maps in a row left the unit no cell {least} steps away")


def walk_ended(page, target):
    client = page.client()
    picture = map_of(client)
    if picture.marker_cells() != [target] or picture.count_outside(YELLOW, target):
        return None
    return client


def change_times(events, what, after):
    return [event["at"] for event in events if event["what"] == what and event["at"] >= after]


def check_walk(page):
    """A press on the farthest reachable cell: the map first changes a tick after the press and
    then once a tick, Command1 is greyed from the press to the end, presses on the map and on
    Command1 meanwhile change nothing, the readout follows the pointer throughout, and the walk
    ends on the cell pressed, with the map otherwise as it was."""
    # A walk of 4 steps or more lasts a second: time for the presses meant for its middle.
    unit, kinds, reach = walkable_map(page, least=4)
    steps = {cell: terrain.fewest_steps(kinds, unit, cell) for cell in reach}
    target = max(sorted(reach), key=lambda cell: steps[cell])
    other = next(cell for cell in sorted(reach) if cell != target)
    print(f"     walking from {unit} to {target}, {steps[target]} steps at least")
    page.move(*cell_centre(target))
    idle_button = page.client(COMMAND1).rgb
    page.watch(map=MAP_AREA, button=COMMAND1, label3=LABELS["Label3"])
    page.press(*cell_centre(target))

    def first_step():
        picture = map_of(page.client())
        return unit not in picture.marker_cells() and picture.box_colour(unit) == YELLOW
    wait_for("the marker off its start with a yellow box there", first_step, WALK_TIMEOUT, 0.01)
    if page.client(COMMAND1).rgb == idle_button:
        raise CheckFailed("mid-walk, Command1 looks as it does when enabled")
    page.press(*cell_centre(other))
    page.press(*centre(COMMAND1))
    before = page.label("Label1")
    page.move(*cell_centre(unit))
    if page.label("Label1") == before:
        raise CheckFailed("mid-walk, Label1 did not follow the pointer")
    page.move(*cell_centre(target))
    wait_for("Command1 enabled again", lambda: page.client(COMMAND1).rgb == idle_button,
             WALK_TIMEOUT)
    # The probe samples the canvas once a frame: the last tick's change is recorded a frame on.
    page.settle()
    check_pace(page.events(), steps[target])
    client = wait_for("the end of the walk on the cell pressed", lambda: walk_ended(page, target),
                      2.0, 0.02)
    after = terrain.terrain(client, target)
    if any(after[cell] != kinds[cell] for cell in kinds if cell not in (unit, target)):
        raise CheckFailed("the terrain changed: a press during the walk drew a new map")
    check_map(page)


def check_pace(events, steps):
    """The walk's changes as the page saw them: the map first a tick after the press, then once
    a tick; Command1 greyed from the press to the last tick; the presses meant for the walk's
    middle made before its end; Label3 rewritten as the marker moves."""
    presses = [event["at"] for event in events if event["what"] == "press"]
    if len(presses) < 3:
        raise CheckFailed(f"the page saw {len(presses)} presses, expected 3")
    pressed = presses[0]
    ticks = change_times(events, "map", pressed)
    button = change_times(events, "button", pressed)
    label3 = change_times(events, "label3", pressed)
    gaps = [later - earlier for earlier, later in zip(ticks, ticks[1:])]
    print(f"     map changes at {[round(t - pressed) for t in ticks]} ms after the press; "
          f"Command1 at {[round(t - pressed) for t in button]} ms")
    if len(ticks) < steps + 1:
        raise CheckFailed(f"{len(ticks)} map changes for a walk of at least {steps} steps "
                          "and its closing tick")
    if ticks[0] - pressed < 100:
        raise CheckFailed(f"the map changed {ticks[0] - pressed:.0f} ms after the press, not a "
                          "tick later")
    if not 120 <= statistics.median(gaps) <= 600:
        raise CheckFailed(f"steps {statistics.median(gaps):.0f} ms apart (median), not a tick")
    if not button or button[0] > ticks[0] or button[-1] < ticks[-2]:
        raise CheckFailed("Command1 was not greyed from the press to the walk's end")
    if not all(at < button[-1] for at in presses[1:3]):
        raise CheckFailed("the presses meant for the walk's middle came after its end")
    if len(label3) < len(ticks) - 1:
        raise CheckFailed(f"Label3 changed {len(label3)} times over {len(ticks)} ticks")


def check_new_map(page):
    """Command1 draws a new map, whose boxes are again the reachable cells, and leaves the
    labels as they were."""
    before = page.client()
    labels = {name: before.crop(*rect).rgb for name, rect in LABELS.items()}
    page.press(*centre(COMMAND1))
    wait_for("a new map", lambda: page.client(MAP_AREA).rgb != before.crop(*MAP_AREA).rgb, 5.0)
    page.move(*centre(COMMAND1))
    after = page.client()
    changed = [name for name, rect in LABELS.items() if after.crop(*rect).rgb != labels[name]]
    if changed:
        raise CheckFailed(f"{changed} changed with the new map")
    check_map(page)


def check_tap(page):
    """A tap on a reachable cell walks there, and Label1 then names that cell."""
    unit, kinds, reach = walkable_map(page)
    target = max(sorted(reach), key=lambda cell: terrain.fewest_steps(kinds, unit, cell))
    page.move(*cell_centre(target))
    shown = page.label("Label1")
    page.move(*cell_centre(unit))
    page.watch(map=MAP_AREA)
    page.tap(*cell_centre(target))
    kinds_seen = [e.get("kind") for e in page.events() if e["what"] == "press"]
    if kinds_seen and "touch" not in kinds_seen:
        raise NotApplicable(f"the engine's driver delivers a tap as {kinds_seen}")
    wait_for("the end of the walk after the tap", lambda: walk_ended(page, target),
             WALK_TIMEOUT, 0.02)
    if page.label("Label1") != shown:
        raise CheckFailed("after the tap Label1 does not show the tapped cell")


# --- The page as a whole ---------------------------------------------------------------------

def same_origin(url, origin):
    parts = urlsplit(url)
    if parts.scheme not in ("http", "https", "ws", "wss"):
        return True
    return f"{parts.scheme}://{parts.netloc}" == origin


def check_origin(page):
    """Every request the page made went to its own origin, and it has a strict
    Content-Security-Policy that nothing in it broke."""
    origin = "{0.scheme}://{0.netloc}".format(urlsplit(page.url))
    seen = list(page.engine.evaluate("kelvaroProbe.fetched()"))
    seen += page.engine.requests() or []
    foreign = sorted({url for url in seen if not same_origin(url, origin)})
    if foreign:
        raise CheckFailed(f"requests to other origins: {foreign}")
    if page.reports:
        raise CheckFailed(f"loads from other origins that the policy refused: {page.reports}")
    policy = page.engine.evaluate("kelvaroProbe.policy()")
    directives = {part.split()[0]: part.split()[1:] for part in policy.split(";") if part.split()}
    scripts = directives.get("script-src", directives.get("default-src"))
    if scripts is None:
        raise CheckFailed(f"the page's Content-Security-Policy {policy!r} does not limit scripts")
    loose = [source for source in scripts
             if source in ("'unsafe-inline'", "'unsafe-eval'", "*", "data:", "http:", "https:")]
    if loose:
        raise CheckFailed(f"the policy lets scripts in from {loose}: {policy}")
    errors = [e for e in page.engine.console_errors() or []
              if "content-security-policy" in e.lower().replace(" ", "-")]
    if errors:
        raise CheckFailed(f"the policy blocked parts of the page: {errors}")


def check_close(page):
    """The close box ends the program: the window goes, a line says that Kelvaro has ended, and
    a control on it starts the program again."""
    info = page.engine.evaluate("kelvaroProbe.window()")
    (close,) = [b for b in info["buttons"] if is_close_box(b)]
    controls = page.engine.evaluate("kelvaroProbe.page()")["controls"]
    before = {(control["tag"], control["text"]) for control in controls}
    x, y, width, height = close["rect"]
    page.engine.press(x + width / 2, y + height / 2)

    def ended():
        found = page.engine.evaluate("kelvaroProbe.page()")
        return found if not found["canvas"] and TITLE in found["text"] else None
    found = wait_for("the page without the window, naming Kelvaro", ended, 10.0, 0.1)
    print(f"     the page reads {found['text']!r}")
    if "ended" not in found["text"]:
        raise CheckFailed(f"the page does not say that Kelvaro has ended: {found['text']!r}")
    again = [c for c in found["controls"] if (c["tag"], c["text"]) not in before]
    if not again:
        raise CheckFailed(f"no new link or button to start again on {found['text']!r}")
    x, y, width, height = again[0]["rect"]
    page.engine.press(x + width / 2, y + height / 2)
    time.sleep(1.0)
    page.install()
    page.info = wait_for("the window again", page._drawn, LOAD_TIMEOUT, 0.1)


def check_sharp(page):
    """At a device pixel ratio of 2 the canvas has twice the pixels each way, and the map's
    pixel art is drawn in blocks of 2 x 2 equal pixels: a tile's and the marker's alike."""
    if page.ratio() != 2:
        raise CheckFailed(f"the canvas is {page.info['backing']} at ratio {page.info['ratio']}")
    unit, kinds, boxed = read_map(page.client())
    plain = next(cell for cell in sorted(kinds) if cell not in boxed and cell != unit)
    for name, cell in (("tile", plain), ("marker", unit)):
        x, y = MAP_AREA[0] + cell[0] * 32, MAP_AREA[1] + cell[1] * 32
        raw = page.raw((x, y, 32, 32))
        blurred = [(bx, by) for bx in range(32) for by in range(32)
                   if len({raw.pixel(2 * bx + dx, 2 * by + dy) for dx in (0, 1)
                           for dy in (0, 1)}) != 1]
        if blurred:
            raise CheckFailed(f"the {name} on {cell} is blurred at {len(blurred)} pixels, "
                              f"first {blurred[0]}")


def check_screenshot_sharp(page, png):
    """What the browser shows of the canvas is its pixels, unscaled: the screenshot's map area
    at device pixels matches the canvas's closely."""
    import io
    from PIL import Image
    with Image.open(io.BytesIO(png)) as image:
        shot = image.convert("RGB")
    scale = page.ratio()
    x0, y0 = (round(v * scale) for v in page.at(*MAP_AREA[:2]))
    raw = page.raw(MAP_AREA)
    differ = sum(1 for y in range(0, raw.height, 3) for x in range(0, raw.width, 3)
                 if max(abs(a - b) for a, b in zip(shot.getpixel((x0 + x, y0 + y)),
                                                   raw.pixel(x, y))) > 8)
    samples = len(range(0, raw.height, 3)) * len(range(0, raw.width, 3))
    if differ > 0.01 * samples:
        raise CheckFailed(f"{differ} of {samples} sampled pixels of the shown map differ from "
                          "the canvas")


CHECKS = [
    ("the window: caption Kelvaro, client area 469 x 349 at (99, 100), only a close box",
     check_window),
    ("the map: a tile on every cell, one marker, red boxes on exactly the reachable cells",
     check_map),
    ("accessibility: the button and the labels, with their texts, once Qt's switch is on",
     check_accessible),
    ("the readout names the cell under the pointer, up to the cell's edge pixels",
     check_readout_cells),
    ("the readout's cost is the same over one terrain and differs between terrains",
     check_readout_cost),
    ("a walk: a step a tick, Command1 greyed, presses ignored, the readout live",
     check_walk),
    ("Command1 draws a new map and leaves the labels", check_new_map),
    ("a tap on a reachable cell walks there and the readout names it", check_tap),
    ("no request leaves the page's origin, under a strict Content-Security-Policy",
     check_origin),
    ("the close box: a line saying Kelvaro has ended, and a way to start again", check_close),
]
HIGH_RATIO_CHECKS = [
    ("at a device pixel ratio of 2: the window's place", check_window),
    ("at a device pixel ratio of 2: the pixel art is sharp", check_sharp),
]
