#!/usr/bin/python3
"""Runs the built program in a private Wayland session under weston and checks its window from
outside: in the compositor's captures, and on XWayland's X display where there is one. The
shell places windows itself, so the window is found anew in every capture.

Scenarios:
  xwayland      a session with XWayland and QT_QPA_PLATFORM unset: the window is an X11 window
                on XWayland's display with the fixed size and the Motif hints, and the capture
                shows the map; WM_DELETE_WINDOW closes it with exit code 0
  native        the same session with QT_QPA_PLATFORM=wayland: no X11 window, the capture shows
                the map; a click on the maximise button of the title bar that Qt draws leaves
                the window open at its size; stopping the compositor ends the program with
                exit code 1
  wayland-only  no XWayland and no DISPLAY: the capture shows the map; the pointer readout and
                a walk work natively, and the close box of the title bar that Qt draws ends the
                program with exit code 0. The program runs on one CPU, as on a single-core
                machine, where a thread that the main thread wakes runs only once the main
                thread yields: Qt's Wayland teardown hangs most often so
  fallback      no XWayland, and a DISPLAY that no X server answers: the program falls back to
                Wayland and says nothing at all, none of Qt's messages about the failed X11
                attempt included
Where the scenario clicks, weston runs on its x11 backend on a private Xvfb, whose faked pointer
input reaches the Wayland clients; otherwise headless."""

import contextlib
import os
import sys
import time

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options
from realwindow.looks import HINT_CHECKS, OPENING_CHECKS, changes, drawn, run_walk
from realwindow.picture import Picture
from realwindow.processes import Program
from realwindow.weston import Weston
from realwindow.window import (LABELS, SIZE, TITLE, Screenshots, Window, WestonScreen,
                                XWindow, cell_centre)
from realwindow.xvfb import Xvfb

# An X display number that no server takes: Xvfb -displayfd and XWayland count up from 0.
NO_X_SERVER = ":65535"
# The middles of the buttons at the right end of the title bar that Qt 6.4's Wayland plugin
# draws above the client area, in client coordinates.
CLOSE_BOX = (SIZE[0] - 15, -16)
MAXIMISE_BUTTON = (SIZE[0] - 37, -16)
# Where the pointer waits, left of the window, in client coordinates.
POINTER_AWAY = (-60, SIZE[1] - 40)
# How long the program must go on running after a click that could end its connection.
SURVIVAL = 2.0

SCENARIOS = {
    # name: (XWayland, input through an Xvfb, changes to the session's environment, on one CPU)
    "xwayland": (True, False, {}, False),
    "native": (True, True, {"QT_QPA_PLATFORM": "wayland"}, False),
    "wayland-only": (False, True, {}, True),
    "fallback": (False, False, {"DISPLAY": NO_X_SERVER}, False),
}


def scenario_options(parser):
    parser.add_argument("--scenario", required=True, choices=SCENARIOS)
    parser.add_argument("--tile-sheet", required=True,
                        help="the built-in tile sheet, by which the window is found")
    parser.add_argument("--save-screenshot", metavar="PNG",
                        help="where to save the window as the capture shows it")


def main():
    arguments = options(__doc__, scenario_options)
    xwayland, with_input, changes, one_cpu = SCENARIOS[arguments.scenario]
    report = Checks()
    screenshots = Screenshots(arguments.save_screenshot)

    with contextlib.ExitStack() as servers:
        input_server = servers.enter_context(Xvfb()) if with_input else None
        compositor = servers.enter_context(Weston(xwayland, input_server))
        env = compositor.environment(x11=xwayland)
        env.update(changes)
        command = [arguments.program]
        if one_cpu:
            command = ["taskset", "--cpu-list", str(one_of_our_cpus())] + command
        program = servers.enter_context(Program(command, env))
        window = Window(WestonScreen(compositor, Picture.load(arguments.tile_sheet)), program)

        opening = []

        def opens():
            window.open()
            opening.append(drawn(window))
            screenshots.save(opening[0])

        if not report("the capture shows the window with a drawn map", opens):
            screenshots.save(compositor.capture(), "whole output")
            return report.exit_code()
        for name, check in OPENING_CHECKS:
            report(name, lambda: check(opening[0]))

        if arguments.scenario == "xwayland":
            with x_connection(compositor.x_display) as x_server:
                check_x11_window(x_server, window, report)
        if arguments.scenario == "native":
            with x_connection(compositor.x_display) as x_server:
                report("no X11 window on XWayland's display",
                       lambda: check_no_x11_window(x_server))
            report("a click on the title bar's maximise button leaves the window open at "
                   "469 x 349", lambda: check_maximise_click(compositor, window))
        if arguments.scenario == "wayland-only":
            run_walk(window, report, screenshots)
            report("the title bar's close box closes the window and the program exits with 0",
                   lambda: check_close_box(window))
        if arguments.scenario == "fallback":
            report("nothing on stderr, none of Qt's messages about the failed X11 attempt "
                   "included", lambda: check_quiet(program))
        if arguments.scenario in ("native", "fallback"):
            report("stopping the compositor ends the program with exit code 1",
                   lambda: check_compositor_stop(compositor, program))
    return report.exit_code()


def one_of_our_cpus():
    """One of the CPUs this run may use, chosen by its process id, so that runs side by side
    mostly take different ones."""
    cpus = sorted(os.sched_getaffinity(0))
    return cpus[os.getpid() % len(cpus)]


@contextlib.contextmanager
def x_connection(name):
    connection = x11.connect(name)
    try:
        yield connection
    finally:
        connection.close()


def check_x11_window(x_server, window, report):
    def x11_window():
        window.x11 = XWindow.find(x_server, window.program)

    if not report(f"an X11 window titled {TITLE!r} on XWayland's display", x11_window):
        return
    for name, check in HINT_CHECKS:
        report(name, lambda: check(window.x11))
    report("WM_DELETE_WINDOW closes the window and the program exits with 0", window.close)


def check_no_x11_window(x_server):
    found = x11.find_now(x_server, TITLE)
    if found is not None:
        raise CheckFailed(f"X11 window {found.id:#x} is titled {TITLE!r}")


def frame_edges(capture, origin):
    """How far the decoration reaches out from the client area, in pixels of one colour: to
    the left, right and bottom from the middles of those edges, and up from near the title
    bar's left end, where it has no text or buttons."""
    left, top = origin

    def run(x, y, step_x, step_y):
        colour, count = capture.pixel(x, y), 0
        while (0 <= x < capture.width and 0 <= y < capture.height
               and capture.pixel(x, y) == colour):
            x, y, count = x + step_x, y + step_y, count + 1
        return count
    return {"left": run(left - 1, top + SIZE[1] // 2, -1, 0),
            "right": run(left + SIZE[0], top + SIZE[1] // 2, 1, 0),
            "bottom": run(left + SIZE[0] // 2, top + SIZE[1], 0, 1),
            "top": run(left + 5, top - 1, 0, -1)}


def check_maximise_click(compositor, window):
    """The window cannot grow, so the button must leave it as it is: the program runs on, the
    client area shows what it did, and the decoration frames it as closely as before. The
    pointer waits away from the window, so that its sprite is in no capture judged."""
    def framed():
        # The readout draws new frames, the first a window in a state it cannot take would
        # commit, and each time it ends on the same texts.
        window.settled()
        for cell in ((0, 0), (9, 9)):
            label = window.grab(LABELS["Label1"]).rgb
            window.move_pointer(*cell_centre(cell))
            changes(window, LABELS["Label1"], label, f"Label1 after the pointer came to {cell}")
        window.move_pointer(*POINTER_AWAY)
        client = window.settled()
        return client, frame_edges(compositor.capture(), window.origin)

    def running():
        code = window.program.exited()
        if code is not None:
            raise CheckFailed(f"the program exited with code {code}; stderr:\n"
                              f"{window.program.errors()}")

    before, edges = framed()
    window.click(*MAXIMISE_BUTTON)
    time.sleep(SURVIVAL)
    running()
    after, edges_after = framed()
    running()
    if after.rgb != before.rgb:
        raise CheckFailed("the client area shows otherwise than before the click")
    if edges_after != edges:
        raise CheckFailed(f"the decoration reaches {edges_after} out from the client area, "
                          f"{edges} before the click")


def check_close_box(window):
    window.click(*CLOSE_BOX)
    try:
        window.program.expect_exit(0)
    except CheckFailed as failure:
        closed = window.screen.find() is None
        raise CheckFailed(f"{failure}; the window is {'gone' if closed else 'still open'}") \
            from None


def check_quiet(program):
    lines = program.error_lines()
    qt_messages = [line for line in lines if line.startswith("qt.")]
    if qt_messages:
        raise CheckFailed(f"Qt's messages on stderr: {qt_messages}")
    if lines:
        raise CheckFailed(f"stderr has {lines}")


def check_compositor_stop(compositor, program):
    compositor.stop()
    program.expect_exit(1)


if __name__ == "__main__":
    sys.exit(main())
