#!/usr/bin/python3
"""Runs the built program in a private X server with no window manager and checks its window
from outside, the way a user's X server sees it: the window's geometry and hints, a picture of
what it shows, and, in the walk scenario, a move driven by emulated pointer input.

Scenarios:
  window  the window as it opens: geometry, size and Motif hints, close protocol, the map
  walk    the pointer readout, a press on a reachable cell, the walk there and its end
  close-mid-walk  the walk up to its first frames, then the window closed while the unit walks
  arguments  the program takes no command line: started with Qt's own options, each alone, it
          opens the same window as without them
  mapping  the size and Motif hints and the close protocol as a window manager reads them, at
          the window's request to be mapped, before it shows
All end by closing the window with WM_DELETE_WINDOW and expect exit code 0."""

import sys

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options
from realwindow.looks import (HINT_CHECKS, OPENING_CHECKS, X11_CHECKS, check_geometry,
                              run_walk)
from realwindow.window import MAP_AREA, SIZE, TITLE, Screenshots, XWindow, with_window
from realwindow.xvfb import Xvfb

# Options that Qt would act on if it saw them, each with what it would change.
QT_OPTIONS = [
    ("-platform nosuchplugin: no platform to start on", ["-platform", "nosuchplugin"]),
    ("-geometry: another size and place", ["-geometry", "200x150+5+5"]),
    ("-qwindowtitle: another title", ["-qwindowtitle", "Other"]),
    ("-style windows: other looking controls", ["-style", "windows"]),
]
# The window right of the map: the two pictures, the labels and Command1, all the same in every
# run, unlike the random map.
CONTROLS = (MAP_AREA[0] + MAP_AREA[2] + 1, 0, SIZE[0] - MAP_AREA[0] - MAP_AREA[2] - 1, SIZE[1])


def scenario_options(parser):
    parser.add_argument("--scenario",
                        choices=("window", "walk", "close-mid-walk", "arguments", "mapping"),
                        default="window",
                        help="look at the window; walk the unit; close the window while the "
                             "unit walks; start the program with Qt's options; or read the "
                             "window's hints as it asks to be mapped")
    parser.add_argument("--save-screenshot", metavar="PNG",
                        help="where to save the window as it opens")


def look_at_window(report, screenshots):
    def look(window):
        opening = window.settled()
        screenshots.save(opening)
        for name, check in X11_CHECKS:
            report(name, lambda: check(window.x11))
        for name, check in OPENING_CHECKS:
            report(name, lambda: check(opening))
    return look


def check_arguments(report, server, program):
    """Each of Qt's options leaves the window as it opens without any."""
    plain = []
    with_window(report, server, [program],
                lambda window: plain.append(window.settled().crop(*CONTROLS).rgb))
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
        with_window(report, server, [program] + arguments, look)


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


def main():
    arguments = options(__doc__, scenario_options)
    report = Checks()
    screenshots = Screenshots(arguments.save_screenshot)
    with Xvfb() as server:
        if arguments.scenario == "arguments":
            check_arguments(report, server, arguments.program)
        elif arguments.scenario == "mapping":
            check_hints_at_mapping(report, server, arguments.program)
        elif arguments.scenario == "window":
            with_window(report, server, [arguments.program], look_at_window(report, screenshots))
        else:
            def walk(window):
                screenshots.save(window.settled())
                run_walk(window, report, screenshots,
                         close_mid_walk=arguments.scenario == "close-mid-walk")
            with_window(report, server, [arguments.program], walk)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
