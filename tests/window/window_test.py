#!/usr/bin/python3
"""Runs the built program in a private X server with no window manager and checks its window
from outside, the way a user's X server sees it: the window's geometry and hints, a picture of
what it shows, and, in the walk scenario, a move driven by emulated pointer input.

With --wine, the program is the Windows build, run under Wine in the prefix named, and openbox
manages the screen, as a desktop would (with none, Wine takes 2 s to withdraw a closed window).
The window scenario then also checks what openbox offers for the window, that the window
keeps its size when asked to maximise or resize, and that its icon is not the unit's picture:
the program has none of its own, so Windows gives the window its generic application icon.

Scenarios:
  window  the window as it opens: geometry, size and Motif hints, close protocol, the map
  walk    the pointer readout, a press on a reachable cell, the walk there and its end
  close-mid-walk  the walk up to its first frames, then the window closed while the unit walks
  arguments  the program takes no command line: started with Qt's own options, each alone, it
          opens the same window as without them
  mapping  the size and Motif hints and the close protocol as a window manager reads them, at
          the window's request to be mapped, before it shows
  states  under a stand-in window manager that puts the window into the maximised or
          full-screen state, by a key of its own or on a pager's request, as xfwm4, icewm or
          fluxbox do: the window asks once to leave the state, and comes back to 469 x 349 at
          (99, 100), as it was; a window manager that puts the state back at once keeps it
All end by closing the window with WM_DELETE_WINDOW and expect exit code 0."""

import contextlib
import sys
import time

from Xlib import Xatom

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options, wait_for
from realwindow.looks import (HINT_CHECKS, OPENING_CHECKS, WINDOW_MANAGER_CHECKS, X11_CHECKS,
                              check_geometry, run_walk)
from realwindow.openbox import Openbox
from realwindow.state_manager import ADD, StateManager, request_states
from realwindow.window import (CLIENT, MAP_AREA, SIZE, TITLE, Screenshots, XWindow,
                               with_window)
from realwindow.wine import WINDOW_TIMEOUT, Wine
from realwindow.xvfb import Xvfb

# Options that Qt would act on if it saw them, each with what it would change.
QT_OPTIONS = [
    ("-platform nosuchplugin: no platform to start on", ["-platform", "nosuchplugin"]),
    ("-geometry: another size and place", ["-geometry", "200x150+5+5"]),
    ("-qwindowtitle: another title", ["-qwindowtitle", "Other"]),
    ("-style windows: other looking controls", ["-style", "windows"]),
]
FULL_SCREEN = ("_NET_WM_STATE_FULLSCREEN",)
MAXIMISED = ("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ")
# name: (the states, how the window manager comes to set them: its own key or a pager's request,
# how many times, the stand-in window manager's ways)
STATE_CASES = [
    ("full screen by the window manager's key (icewm's Alt+F11)", FULL_SCREEN, "key", 1, {}),
    ("maximised by the window manager's key (fluxbox's Alt+F10)", MAXIMISED, "key", 1, {}),
    ("full screen on a pager's request (wmctrl -b add,fullscreen)", FULL_SCREEN, "request", 1,
     {}),
    ("maximised on a pager's request (wmctrl -b add,maximized_vert,maximized_horz)", MAXIMISED,
     "request", 1, {}),
    ("full screen twice, the second time 2 s after the first", FULL_SCREEN, "key", 2, {}),
    ("full screen twice under a window manager that deletes _NET_WM_STATE once no state is left "
     "(fluxbox)", FULL_SCREEN, "key", 2, {"delete_empty": True}),
    ("full screen under a window manager that puts it back", FULL_SCREEN, "key", 1,
     {"insist": True}),
]
# How long after the window manager's last change the window is watched for more requests.
QUIET = 2.0
# The unit marker's yellow disc, which fills most of its picture and of no icon of Windows'.
MARKER_YELLOW = 0xFFFF00
# The share of an icon's opaque pixels in that yellow from which it is taken for the unit's.
MARKER_SHARE = 0.3
# The window right of the map: the two pictures, the labels and Command1, all the same in every
# run, unlike the random map.
CONTROLS = (MAP_AREA[0] + MAP_AREA[2] + 1, 0, SIZE[0] - MAP_AREA[0] - MAP_AREA[2] - 1, SIZE[1])


def scenario_options(parser):
    parser.add_argument("--scenario",
                        choices=("window", "walk", "close-mid-walk", "arguments", "mapping",
                                 "states"),
                        default="window",
                        help="look at the window; walk the unit; close the window while the "
                             "unit walks; start the program with Qt's options; or read the "
                             "window's hints as it asks to be mapped")
    parser.add_argument("--save-screenshot", metavar="PNG",
                        help="where to save the window as it opens")
    parser.add_argument("--wine", metavar="PREFIX",
                        help="run the program, a Windows build, under Wine in this prefix, with "
                             "openbox as the window manager")


class Start:
    """How a run starts the program on server: itself, or under wine, a Wine."""

    def __init__(self, server, program, wine=None):
        self.server = server
        self.program = program
        self.wine = wine

    def command(self, arguments=()):
        if self.wine:
            return self.wine.command(self.program, arguments)
        return [self.program, *arguments]

    def environment(self):
        env = self.server.environment()
        return self.wine.environment(env) if self.wine else env

    def with_window(self, report, look, arguments=()):
        """Runs the program with arguments and looks at its window, as window.with_window."""
        timeout = {"timeout": WINDOW_TIMEOUT} if self.wine else {}
        with_window(report, self.server, self.command(arguments), look, self.environment(),
                    **timeout)


def icons(window):
    """The window's icons as Wine gives them to the window manager (_NET_WM_ICON): for each
    size, its width, height and pixels (ARGB)."""
    found = window.window.get_full_property(window.display.intern_atom("_NET_WM_ICON"),
                                            Xatom.CARDINAL)
    values = list(found.value) if found else []
    images = []
    while len(values) >= 2:
        width, height = values[:2]
        images.append((width, height, values[2:2 + width * height]))
        values = values[2 + width * height:]
    return images


def check_no_icon_of_its_own(window):
    images = icons(window)
    if not images:
        raise CheckFailed("the window has no icon at all; Windows gives every window one")
    for width, height, pixels in images:
        opaque = [pixel & 0xFFFFFF for pixel in pixels if pixel >> 24 >= 0x80]
        share = opaque.count(MARKER_YELLOW) / max(len(opaque), 1)
        if share >= MARKER_SHARE:
            raise CheckFailed(f"its {width} x {height} icon is the unit's picture: "
                              f"{share:.0%} of it is the marker's yellow")
    print("     icons: " + ", ".join(f"{width} x {height}" for width, height, _ in images))


WINE_CHECKS = [("the window's icon is Windows' own, not the unit's picture",
                check_no_icon_of_its_own)]


def look_at_window(report, screenshots, window_manager_checks):
    def look(window):
        opening = window.settled()
        screenshots.save(opening)
        for name, check in X11_CHECKS:
            report(name, lambda: check(window.x11))
        for name, check in OPENING_CHECKS:
            report(name, lambda: check(opening))
        for name, check in window_manager_checks:
            report(name, lambda: check(window.x11))
    return look


def check_arguments(report, start):
    """Each of Qt's options leaves the window as it opens without any."""
    plain = []
    start.with_window(report, lambda window: plain.append(window.settled().crop(*CONTROLS).rgb))
    if not plain:
        return
    for name, arguments in QT_OPTIONS:
        def look(window, name=name):
            def same():
                check_geometry(window.x11)
                if window.settled().crop(*CONTROLS).rgb != plain[0]:
                    raise CheckFailed("the controls look other than without options")
            report(f"{name}: ignored, the same window", same)
        print(f"     kelvaro {' '.join(arguments)}")
        start.with_window(report, look, arguments)


def check_hints_at_mapping(report, server, program):
    """A window manager reads the hints when the window asks to be mapped, and some never read
    them again: they must be right by then, not only once the window shows."""
    found = {}

    def at_map_request(display, window):
        if x11.title(display, window) != TITLE or found:
            return
        for name, check in HINT_CHECKS:
            try:
                check(XWindow(display, window))
                found[name] = None
            except CheckFailed as failure:
                found[name] = failure

    def look(window):
        for name, _ in HINT_CHECKS:
            def seen(name=name):
                if name not in found:
                    raise CheckFailed("the window was mapped without a request to map it")
                if found[name] is not None:
                    raise found[name]
            report(f"before the window is mapped: {name}", seen)

    with x11.MapRedirect(server.name, at_map_request) as redirect:
        with_window(report, server, [program], look)

    def unchanged():
        changed = [hex(window) for window, names in redirect.changed_after_request.items()
                   if "_MOTIF_WM_HINTS" in names]
        if changed:
            raise CheckFailed(f"windows {changed} changed them after asking to be mapped")
    report("the Motif hints stay as the window asked to be mapped with", unchanged)


def check_declined_states(report, server, program):
    """Each case in a run of its own, under the stand-in window manager."""
    for name, states, how, times, ways in STATE_CASES:
        insist = ways.get("insist", False)
        with StateManager(server.name, **ways) as manager:
            def look(window, states=states, how=how, times=times, insist=insist):
                def declined():
                    before = window.settled()
                    window_id = window.x11.window.id
                    for time_number in range(times):
                        if time_number:
                            time.sleep(QUIET)
                        if how == "key":
                            manager.enter(window_id, states)
                        else:
                            request_states(server.display, window_id, ADD, states)
                        wait_for("the window manager's state set",
                                 lambda: len(manager.entries) > time_number, 5.0)
                        if not insist:
                            wait_for("the window back at 469 x 349 at (99, 100) in no state",
                                     lambda: (window.x11.geometry() == CLIENT
                                              and not window.x11.states()), 5.0)
                    time.sleep(QUIET)
                    if len(manager.removals) != times:
                        raise CheckFailed(f"{len(manager.removals)} requests took the state off, "
                                          f"expected {times}")
                    if insist:
                        if not set(states) <= window.x11.states():
                            raise CheckFailed(f"_NET_WM_STATE is {sorted(window.x11.states())}")
                        return
                    if window.x11.geometry() != CLIENT or window.x11.states():
                        raise CheckFailed(f"x, y, width, height are {window.x11.geometry()}, "
                                          f"_NET_WM_STATE {sorted(window.x11.states())}")
                    if window.settled().rgb != before.rgb:
                        raise CheckFailed("the window shows otherwise than before")
                report(name, declined)
            with_window(report, server, [program], look)


def main():
    arguments = options(__doc__, scenario_options)
    report = Checks()
    screenshots = Screenshots(arguments.save_screenshot)
    with contextlib.ExitStack() as stack:
        server = stack.enter_context(Xvfb())
        wine = None
        if arguments.wine:
            stack.enter_context(Openbox(server))
            wine = stack.enter_context(Wine(arguments.wine))
        start = Start(server, arguments.program, wine)
        if arguments.scenario == "arguments":
            check_arguments(report, start)
            return report.exit_code()
        if arguments.scenario == "mapping":
            check_hints_at_mapping(report, server, arguments.program)
            return report.exit_code()
        if arguments.scenario == "states":
            check_declined_states(report, server, arguments.program)
            return report.exit_code()
        if arguments.scenario == "window":
            look = look_at_window(report, screenshots,
                                  WINDOW_MANAGER_CHECKS + WINE_CHECKS if wine else [])
        else:
            def look(window):
                screenshots.save(window.settled())
                run_walk(window, report, screenshots,
                         close_mid_walk=arguments.scenario == "close-mid-walk")
        start.with_window(report, look)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
