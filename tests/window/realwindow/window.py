"""The program's window: its layout as a user sees it, and the one Window type, which finds the
window anew on every picture it takes, on an X server's screen or in a compositor's capture."""

from . import map_picture, x11
from .checks import CheckFailed, wait_for
from .processes import Program
from .weston import OUTPUT

TITLE = "Kelvaro"
# Where the client area lies on a screen with no window manager, and its fixed size.
CLIENT = (99, 100, 469, 349)
SIZE = CLIENT[2:]
# Rectangles in client coordinates.
MAP_AREA = (10, 10, 319, 319)
LABELS = {"Label1": (344, 136, 113, 25), "Label2": (344, 168, 113, 25),
          "Label3": (344, 200, 113, 25)}
COMMAND1 = (344, 232, 113, 33)
# Where Picture2 shows the tile sheet, pixel for pixel inside its 2-pixel frame.
TILE_SHEET_AT = (346, 18)

WINDOW_TIMEOUT = 30.0
SETTLE_TIMEOUT = 5.0


def cell_centre(cell):
    column, row = cell
    return (MAP_AREA[0] + column * map_picture.TILE + map_picture.TILE // 2,
            MAP_AREA[1] + row * map_picture.TILE + map_picture.TILE // 2)


def centre(rectangle):
    x, y, width, height = rectangle
    return x + width // 2, y + height // 2


class XWindow:
    """A top-level X11 window, by its display connection and id: its properties as a window
    manager reads them, and the close request a window manager sends."""

    def __init__(self, display, window):
        self.display = display
        self.window = window

    @classmethod
    def find(cls, display, program, timeout=WINDOW_TIMEOUT):
        """The window titled Kelvaro once it is viewable; fails early if program has exited."""
        return cls(display, x11.find(display, TITLE, timeout, program.process))

    def geometry(self):
        return x11.geometry(self.display, self.window)

    def size_limits(self):
        return x11.size_limits(self.window)

    def motif_hints(self):
        return x11.motif_hints(self.display, self.window)

    def protocols(self):
        return x11.protocols(self.display, self.window)

    def allowed_actions(self):
        """What the window manager offers for the window (_NET_WM_ALLOWED_ACTIONS), or None."""
        return x11.atom_names(self.display, self.window, "_NET_WM_ALLOWED_ACTIONS")

    def states(self):
        return x11.atom_names(self.display, self.window, "_NET_WM_STATE") or set()

    def request_move_resize(self, x, y, width, height):
        x11.request_move_resize(self.display, self.window, x, y, width, height)

    def request_maximise(self):
        x11.request_maximise(self.display, self.window)

    def close(self):
        x11.close(self.display, self.window)


class XScreen:
    """A screen of an X server with no window manager: the window is found by its title, and
    the pointer is faked with XTest."""

    def __init__(self, display):
        self.display = display

    def find(self):
        """(XWindow, top-left corner of the client area, picture of the client area) as the
        screen shows them now, or None."""
        window = x11.find_now(self.display, TITLE)
        if window is None:
            return None
        left, top, width, height = x11.geometry(self.display, window)
        return XWindow(self.display, window), (left, top), x11.grab(self.display, window, 0, 0,
                                                                    width, height)

    def move_pointer(self, x, y):
        x11.move_pointer(self.display, x, y)

    def press_and_release(self):
        x11.press_and_release(self.display)

    def pointer_onto(self, origin):
        """Nothing to do: XTest moves the pointer anywhere on the screen at once."""


class WestonScreen:
    """The output of a private weston, in its captures. The shell places the window where it
    likes, so its client area is found by the tile sheet that Picture2 shows pixel for pixel,
    right of the map.
    With an input server, pointer input faked there reaches the Wayland clients."""

    def __init__(self, compositor, tile_sheet):
        self.compositor = compositor
        self.tile_sheet = tile_sheet

    def find(self):
        capture = self.compositor.capture()
        # Four map cells can show the same tiles as the sheet, but all of them lie left of
        # Picture2.
        found = capture.find_all(self.tile_sheet)
        if not found:
            return None
        x, y = max(found)
        left, top = x - TILE_SHEET_AT[0], y - TILE_SHEET_AT[1]
        if left < 0 or top < 0 or left + SIZE[0] > capture.width or top + SIZE[1] > capture.height:
            return None
        return None, (left, top), capture.crop(left, top, *SIZE)

    def move_pointer(self, x, y):
        output_x, output_y = self.compositor.output_origin()
        x11.move_pointer(self._input(), output_x + x, output_y + y)

    def press_and_release(self):
        x11.press_and_release(self._input())

    def pointer_onto(self, origin):
        """Weston's x11 backend takes the pointer's position from the X server as the pointer
        enters its output window, and follows it by differences from there: so the pointer
        leaves the output, below it, before any move counts. It comes back onto the window's
        empty corner below the controls: Wayland tells a window the pointer's position on entry
        without a move, so the moves that follow are moves within the window."""
        if self.compositor.input_server is None:
            return
        output_x, output_y = self.compositor.output_origin()
        x11.move_pointer(self._input(), output_x + OUTPUT[0] // 2, output_y + OUTPUT[1] + 10)
        self.move_pointer(origin[0] + SIZE[0] - 20, origin[1] + SIZE[1] - 20)

    def _input(self):
        if self.compositor.input_server is None:
            raise RuntimeError("weston runs headless here: it has no input")
        return self.compositor.input_server.display


class Window:
    """The program's window on a screen, XScreen or WestonScreen, as a user sees it. Each
    picture finds the window anew, so a window that has gone or moved is noticed; settled()
    waits for a picture that stays the same, the only kind worth judging. x11 is the window's
    XWindow, where it is an X11 window: XScreen finds it; under XWayland the test sets it."""

    def __init__(self, screen, program):
        self.screen = screen
        self.program = program
        self.origin = None
        self.x11 = None
        self.pointer_on = False

    def open(self, timeout=WINDOW_TIMEOUT):
        """Waits until the window shows and has painted itself: no flat colour left, as a
        window that has not painted yet shows on a black root."""
        def painted():
            code = self.program.exited()
            if code is not None:
                raise CheckFailed(f"the program exited with code {code} before it showed its "
                                  f"window; stderr:\n{self.program.errors()}")
            found = self.screen.find()
            if found is None or len(found[2].colours()) <= 2:
                return None
            return found
        x_window, self.origin, _ = wait_for(f"a window titled {TITLE!r} that has painted",
                                            painted, timeout)
        if x_window is not None:
            self.x11 = x_window

    def picture(self):
        """The client area as the screen shows it now."""
        found = self.screen.find()
        if found is None:
            raise CheckFailed("the window is no longer on the screen")
        _, self.origin, client = found
        return client

    def settled(self, timeout=SETTLE_TIMEOUT):
        """The client area once two pictures in a row show it the same, at the same place."""
        last = []

        def still():
            client = self.picture()
            seen = (self.origin, client.rgb)
            same = last == [seen]
            last[:] = [seen]
            return client if same else None
        return wait_for("two pictures in a row alike", still, timeout)

    def grab(self, rectangle):
        """A rectangle of the client area, in client coordinates, as the screen shows it now."""
        return self.picture().crop(*rectangle)

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) of the client area; a negative y lies in a title bar.
        The first move brings the pointer onto a window that has settled."""
        if not self.pointer_on:
            self.settled()
            self.screen.pointer_onto(self.origin)
            self.pointer_on = True
        self.screen.move_pointer(self.origin[0] + x, self.origin[1] + y)

    def click(self, x, y):
        self.move_pointer(x, y)
        self.screen.press_and_release()

    def close(self):
        """Closes the window as a window manager does; the program must exit with code 0."""
        self.x11.close()
        self.program.expect_exit(0)


class Screenshots:
    """Saves pictures of the window beside base, a PNG path: base itself as the window opens,
    then base_<moment>.png. With no base, saves nothing."""

    def __init__(self, base):
        self.base = base

    def save(self, picture, moment=None):
        if not self.base:
            return
        path = self.base
        if moment:
            stem, extension = path.rsplit(".", 1)
            path = f"{stem}_{moment.replace(' ', '_').replace('-', '_')}.{extension}"
        picture.save(path)
        print(f"     {moment or 'as it opens'}: screenshot saved to {path}")


def with_window(report, server, command, look, env=None, timeout=WINDOW_TIMEOUT):
    """Starts command on server, an Xvfb, with env or the server's own desktop environment
    and, once its window has opened and painted within timeout seconds, calls look(window);
    then closes the window and expects exit code 0. Stops the program in any case."""
    with Program(command, env or server.environment()) as program:
        window = Window(XScreen(server.display), program)
        if report("a window titled Kelvaro opens and paints", lambda: window.open(timeout)):
            look(window)
            report("WM_DELETE_WINDOW closes the window and the program exits with 0",
                   window.close)
