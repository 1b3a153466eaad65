"""A stand-in window manager that puts windows into the maximised and full-screen states of
EWMH as X11 window managers do, and takes them out again when asked."""

import queue
import time

from Xlib import X, Xatom
from Xlib.protocol import event as xevent

from . import x11

SIZE_STATES = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
               "_NET_WM_STATE_FULLSCREEN")
REMOVE, ADD, TOGGLE = 0, 1, 2


class StateManager(x11.MapRedirect):
    """Maps windows unframed where they ask to be, as MapRedirect does, and keeps their
    _NET_WM_STATE as xfwm4, icewm or fluxbox do: a window put into a state of SIZE_STATES, by
    enter() (the window manager's own key) or by a _NET_WM_STATE request to the root (a pager,
    wmctrl), gets the property and the whole screen, its size and place kept; a request that
    takes the last of them off gives the window that size and place back.

    With delete_empty, a window left in no state at all loses the property, as fluxbox does,
    instead of keeping it empty.

    With insist, the window manager does not let the window leave: it takes a state off as
    asked, and puts it back a moment later, as a window manager with rules of its own for the
    window would, and so again after every request that takes it off.

    removals lists the times of the requests that took a state off the window, requests that
    changed nothing (a state the window was not in) left out; entries those of the times the
    window was put into a state. Everything runs on the manager's own thread; the methods queue
    their work there."""

    INSIST_AFTER = 0.1

    def __init__(self, name, insist=False, delete_empty=False):
        super().__init__(name, lambda display, window: None)
        self.insist = insist
        self.delete_empty = delete_empty
        self.work = queue.Queue()
        self.later = []
        self.saved = {}
        self.removals = []
        self.entries = []

    def enter(self, window_id, names):
        """Puts the window into the states named, as the window manager's own key does."""
        self.work.put(lambda: self._enter(window_id, names))

    def _serve(self):
        while not self.stopping.is_set():
            while not self.work.empty():
                self.work.get()()
                self.display.sync()
            due = [work for at, work in self.later if at <= time.monotonic()]
            self.later = [(at, work) for at, work in self.later if at > time.monotonic()]
            for work in due:
                work()
                self.display.sync()
            while self.display.pending_events():
                self._serve_one(self.display.next_event())
            time.sleep(0.005)

    def _serve_one(self, event):
        if (event.type == X.ClientMessage
                and event.client_type == self.display.intern_atom("_NET_WM_STATE")):
            action, first, second = event.data[1][:3]
            names = {self.display.get_atom_name(atom) for atom in (first, second) if atom}
            self._request(event.window.id, action, names & set(SIZE_STATES))
            self.display.sync()
            return
        super()._serve_one(event)

    def _window(self, window_id):
        return self.display.create_resource_object("window", window_id)

    def _states(self, window_id):
        return x11.atom_names(self.display, self._window(window_id), "_NET_WM_STATE") or set()

    def _set_states(self, window_id, names):
        state_atom = self.display.intern_atom("_NET_WM_STATE")
        if not names and self.delete_empty:
            self._window(window_id).delete_property(state_atom)
            return
        atoms = [self.display.intern_atom(name) for name in sorted(names)]
        self._window(window_id).change_property(state_atom, Xatom.ATOM, 32, atoms)

    def _request(self, window_id, action, names):
        states = self._states(window_id)
        if action == TOGGLE:
            action = REMOVE if names <= states else ADD
        if action == ADD:
            self._enter(window_id, names)
        elif action == REMOVE and names & states:
            self.removals.append(time.monotonic())
            self._leave(window_id, states - names)
            if self.insist:
                self.later.append((time.monotonic() + self.INSIST_AFTER,
                                   lambda: self._enter(window_id, names & states)))

    def _enter(self, window_id, names):
        window = self._window(window_id)
        states = self._states(window_id)
        if not states & set(SIZE_STATES):
            self.saved[window_id] = x11.geometry(self.display, window)
        self.entries.append(time.monotonic())
        self._set_states(window_id, states | set(names))
        screen = self.display.screen()
        window.configure(x=0, y=0, width=screen.width_in_pixels,
                         height=screen.height_in_pixels)

    def _leave(self, window_id, states):
        self._set_states(window_id, states)
        if not states & set(SIZE_STATES) and window_id in self.saved:
            x, y, width, height = self.saved.pop(window_id)
            self._window(window_id).configure(x=x, y=y, width=width, height=height)


def request_states(display, window_id, action, names):
    """Asks the window manager to add, remove or toggle the states named, one or two, as a
    pager or wmctrl does: a _NET_WM_STATE client message to the root (EWMH), from a pager
    (source 2)."""
    atoms = [display.intern_atom(name) for name in names] + [0]
    message = xevent.ClientMessage(
        window=display.create_resource_object("window", window_id),
        client_type=display.intern_atom("_NET_WM_STATE"),
        data=(32, [action, atoms[0], atoms[1], 2, 0]))
    display.screen().root.send_event(
        message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    display.sync()
