"""Finding, reading, photographing and closing a program's top-level window over the X
protocol, and faking a user's pointer and keys there (XTest)."""

import threading
import time

from Xlib import X, XK, Xatom, Xutil
from Xlib import display as xdisplay
from Xlib.error import BadWindow, CatchError
from Xlib.protocol import display as xprotocol, event

from .checks import CheckFailed
from .picture import Picture


def connect(name):
    """A connection to the X server name. python-xlib keeps the classes of extension events in
    one table for all connections, so that a second server, whose extensions number their
    events otherwise, would clash with the first: each connection gets a table of its own."""
    xprotocol.Display.event_classes = event.event_class.copy()
    connection = xdisplay.Display(name)
    connection.display.event_classes = xprotocol.Display.event_classes
    return connection


def find(display, name, timeout, process=None):
    """The viewable top-level window titled name, waited for at most timeout seconds: a child
    of the root, or of a frame that a window manager has put it in. Gives up early if process,
    the program expected to open it, has exited."""
    deadline = time.monotonic() + timeout
    while True:
        window = find_now(display, name)
        if window is not None:
            return window
        if process is not None and process.poll() is not None:
            raise CheckFailed(f"the program exited with code {process.returncode} "
                                 f"before it showed a window titled {name!r}")
        if time.monotonic() > deadline:
            raise CheckFailed(f"no window titled {name!r} within {timeout:.0f} s")
        time.sleep(0.02)


def find_now(display, name):
    """The viewable top-level window titled name, or None."""
    for child in display.screen().root.query_tree().children:
        try:
            if child.get_attributes().map_state != X.IsViewable:
                continue
            for window in [child] + child.query_tree().children:
                if (window.get_attributes().map_state == X.IsViewable
                        and title(display, window) == name):
                    return window
        except BadWindow:
            # Gone between the listing and the look: not the window sought, or not yet.
            continue
    return None


def title(display, window):
    utf8 = window.get_full_property(display.intern_atom("_NET_WM_NAME"),
                                    display.intern_atom("UTF8_STRING"))
    if utf8 is not None:
        return bytes(utf8.value).decode("utf-8", errors="replace")
    name = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
    return None if name is None else bytes(name.value).decode("latin-1")


def geometry(display, window):
    """The window's position on the screen and its size. With no window manager running,
    the window is not reparented, so this is its client area."""
    root = display.screen().root
    origin = root.translate_coords(window, 0, 0)
    size = window.get_geometry()
    return origin.x, origin.y, size.width, size.height


def size_limits(window):
    """(minimum, maximum) sizes from WM_NORMAL_HINTS, each None when the hint is not set."""
    hints = window.get_wm_normal_hints()
    if hints is None:
        return None, None
    minimum = ((hints.min_width, hints.min_height) if hints.flags & Xutil.PMinSize else None)
    maximum = ((hints.max_width, hints.max_height) if hints.flags & Xutil.PMaxSize else None)
    return minimum, maximum


def motif_hints(display, window):
    """The _MOTIF_WM_HINTS words (flags, functions, decorations, ...), or None."""
    atom = display.intern_atom("_MOTIF_WM_HINTS")
    hints = window.get_full_property(atom, X.AnyPropertyType)
    return None if hints is None else list(hints.value)


def protocols(display, window):
    """The atom names listed in WM_PROTOCOLS."""
    atoms = window.get_wm_protocols() or []
    return {display.get_atom_name(atom) for atom in atoms}


def grab(display, window, x, y, width, height):
    """The pixels the window shows in the given rectangle of its own coordinates."""
    image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    if len(data) != width * height * 4 or display.display.info.image_byte_order != X.LSBFirst:
        raise RuntimeError("expected a 32-bit little-endian true-colour screen")
    rgb = bytearray(width * height * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    return Picture(width, height, bytes(rgb))


def close(display, window):
    """Asks the window to close, as a window manager's close box does: a WM_DELETE_WINDOW
    client message, which the program must have listed in its WM_PROTOCOLS."""
    message = event.ClientMessage(
        window=window, client_type=display.intern_atom("WM_PROTOCOLS"),
        data=(32, [display.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    display.flush()


def move_pointer(display, x, y):
    """Moves the pointer to (x, y) of the screen, as a user's mouse would (XTest)."""
    display.xtest_fake_input(X.MotionNotify, x=x, y=y)
    display.sync()


def press_and_release(display):
    """Presses and releases the first mouse button where the pointer is (XTest)."""
    display.xtest_fake_input(X.ButtonPress, 1)
    display.xtest_fake_input(X.ButtonRelease, 1)
    display.sync()


def press_key(display, name):
    """Presses and releases the key of keysym name ("Return" and the like) in the window that has
    the focus (XTest)."""
    code = display.keysym_to_keycode(XK.string_to_keysym(name))
    display.xtest_fake_input(X.KeyPress, code)
    display.xtest_fake_input(X.KeyRelease, code)
    display.sync()


class MapRedirect:
    """A stand-in window manager, on a connection and a thread of its own: it holds the root's
    substructure redirect, so a top-level window is mapped only by it. At each window's
    MapRequest it calls at_map_request(display, window), which reads the window as a window
    manager does before it maps it, and then maps it unframed where the window asked to be.
    Configure requests pass as asked. changed_after_request names, for each window that asked
    to be mapped, by its id, the properties that it changed after asking: what a window manager
    that read the window once would have missed. Use as a context manager, entered before the
    program starts."""

    # Fields of a ConfigureRequest, by the value-mask bit that says the client set them.
    FIELDS = ((X.CWX, "x"), (X.CWY, "y"), (X.CWWidth, "width"), (X.CWHeight, "height"),
              (X.CWBorderWidth, "border_width"), (X.CWStackMode, "stack_mode"))

    def __init__(self, name, at_map_request):
        self.display = connect(name)
        self.at_map_request = at_map_request
        self.changed_after_request = {}
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._serve, daemon=True)

    def __enter__(self):
        self.display.screen().root.change_attributes(
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.sync()
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.thread.join()
        self.display.close()
        return False

    def _serve(self):
        while not self.stopping.is_set():
            while self.display.pending_events():
                self._serve_one(self.display.next_event())
            time.sleep(0.01)

    def _serve_one(self, event):
        """The server queues a property's change after a map request that came before it, so
        the order of the events here is the order of the client's requests."""
        try:
            if event.type == X.CreateNotify:
                event.window.change_attributes(event_mask=X.PropertyChangeMask,
                                               onerror=CatchError(BadWindow))
            elif event.type == X.ConfigureRequest:
                event.window.configure(onerror=CatchError(BadWindow),
                                       **{field: getattr(event, field)
                                          for bit, field in self.FIELDS
                                          if event.value_mask & bit})
            elif event.type == X.MapRequest:
                self.changed_after_request.setdefault(event.window.id, set())
                self.at_map_request(self.display, event.window)
                event.window.map(onerror=CatchError(BadWindow))
            elif event.type == X.PropertyNotify and event.window.id in self.changed_after_request:
                self.changed_after_request[event.window.id].add(
                    self.display.get_atom_name(event.atom))
            self.display.sync()
        except BadWindow:
            # Gone before it was served: nothing to map or to follow.
            pass


def atom_names(display, window, name):
    """The atom names in the window's property name, a list of atoms, or None if it is unset."""
    found = window.get_full_property(display.intern_atom(name), Xatom.ATOM)
    return None if found is None else {display.get_atom_name(atom) for atom in found.value}


def request_move_resize(display, window, x, y, width, height):
    """Asks for another place and size, as another program may: a window manager takes the
    request and grants what the window's hints allow."""
    window.configure(x=x, y=y, width=width, height=height)
    display.sync()


def request_maximise(display, window):
    """Asks the window manager to maximise the window, as a pager or a keyboard shortcut does:
    a _NET_WM_STATE client message to the root window (EWMH), from a pager (source 2)."""
    add = 1
    message = event.ClientMessage(
        window=window, client_type=display.intern_atom("_NET_WM_STATE"),
        data=(32, [add, display.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                   display.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0]))
    display.screen().root.send_event(
        message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    display.sync()
