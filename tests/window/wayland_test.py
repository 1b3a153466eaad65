#!/usr/bin/python3
"""Runs the built program in a private Wayland session, weston on its headless backend, and
checks its window from outside: in the compositor's capture, and on XWayland's X display where
there is one. The shell places windows itself, so the window is found in the capture.

Scenarios:
  xwayland      a session with XWayland and QT_QPA_PLATFORM unset: the window is an X11 window
                on XWayland's display with the fixed size and the Motif hints, and the capture
                shows the map; WM_DELETE_WINDOW closes it with exit code 0
  native        the same session with QT_QPA_PLATFORM=wayland: no X11 window, the capture shows
                the map; stopping the compositor ends the program with exit code 1
  wayland-only  no XWayland and no DISPLAY: the capture shows the map; the pointer readout and
                a walk work natively, driven through weston's x11 backend on a private Xvfb; the
                maximise button of the title bar that Qt draws leaves the window at its size,
                still answering the pointer; and its close box ends the program with exit code 0
  fallback      no XWayland, and a DISPLAY that no X server answers: the program falls back to
                Wayland and passes on none of Qt's messages about the failed X11 attempt"""

import argparse
import contextlib
import os
import subprocess
import sys
import tempfile
import types

from Xlib import display as xdisplay

import top_window
from captured_window import CapturedWindow, ShownWindow, find_client, load_tile_sheet
from png_writer import write_png
from weston import Weston
from window_test import (CLIENT, LABELS, MAP_CHECKS, TITLE, CheckFailed, Checks, cell_centre,
                         check_map_drawn, check_motif_hints, check_size_hints, run_walk, wait_for)
from xvfb import Xvfb

WINDOW_TIMEOUT = 30.0
EXIT_TIMEOUT = 10.0
# An X display number that no server takes: Xvfb -displayfd and XWayland count up from 0.
NO_X_SERVER = ":65535"
X11_ATTEMPT_MESSAGES = ("could not connect to display", 'Qt platform plugin "xcb"')
# The middle of the close box in the title bar that Qt 6.4's Wayland plugin draws, in client
# coordinates: at the right end of the bar, above the client area.
CLOSE_BOX = (CLIENT[2] - 15, -16)
# The maximise button beside it.
MAXIMISE_BOX = (CLIENT[2] - 38, -16)


class Run:
    """The program under test in one session, its stderr kept in a file."""

    def __init__(self, compositor, program, env):
        self.compositor = compositor
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                                        stderr=self.stderr)

    def window_in_capture(self, tile_sheet):
        """The window once the capture shows it with its map drawn."""
        def drawn():
            if self.process.poll() is not None:
                raise CheckFailed(f"the program exited with code {self.process.returncode}: "
                                  + self.errors())
            capture = self.compositor.capture()
            origin = find_client(capture, tile_sheet)
            if origin is None:
                return None
            window = CapturedWindow(capture, origin)
            try:
                check_map_drawn(window)
            except CheckFailed:
                return None
            return window
        return wait_for("the window with its map in the capture", drawn, WINDOW_TIMEOUT,
                        interval=0.2)

    def exit_code(self):
        try:
            return self.process.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"still running {EXIT_TIMEOUT:.0f} s later") from None

    def errors(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stderr.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the program to start")
    parser.add_argument("--scenario", required=True,
                        choices=("xwayland", "native", "wayland-only", "fallback"))
    parser.add_argument("--tile-sheet", required=True,
                        help="the built-in tile sheet, by which the window is found")
    parser.add_argument("--save-screenshot", metavar="PNG",
                        help="where to save the window as the capture shows it")
    options = parser.parse_args()
    tile_sheet = load_tile_sheet(options.tile_sheet)

    report = Checks()

    with_xwayland = options.scenario in ("xwayland", "native")
    with contextlib.ExitStack() as servers:
        input_server = (servers.enter_context(Xvfb()) if options.scenario == "wayland-only"
                        else None)
        compositor = servers.enter_context(Weston(with_xwayland, input_server))
        env = compositor.environment(x11=with_xwayland)
        if options.scenario == "native":
            env["QT_QPA_PLATFORM"] = "wayland"
        if options.scenario == "fallback":
            env["DISPLAY"] = NO_X_SERVER
        run = Run(compositor, options.program, env)
        try:
            shown = []

            def opens():
                window = run.window_in_capture(tile_sheet)
                shown.append(window)
                if options.save_screenshot:
                    picture = window.grab((0, 0, CLIENT[2], CLIENT[3]))
                    write_png(options.save_screenshot, picture.width, picture.height,
                              picture.rgb)

            if not report("the capture shows the window with a drawn map", opens):
                return 1
            for name, check in MAP_CHECKS:
                report(name, lambda: check(shown[0]))

            if input_server:
                walk_and_close(compositor, shown[0].origin, run, report, tile_sheet,
                               options.save_screenshot)

            if with_xwayland:
                x_server = xdisplay.Display(compositor.x_display)
                try:
                    if options.scenario == "xwayland":
                        check_x11_window(x_server, run, report)
                    else:
                        report("no X11 window on XWayland's display",
                               lambda: check_no_x11_window(x_server))
                finally:
                    x_server.close()

            if options.scenario == "fallback":
                report("none of Qt's messages about the failed X11 attempt",
                       lambda: check_no_x11_messages(run))
            if options.scenario in ("native", "fallback"):
                report("stopping the compositor ends the program with exit code 1",
                       lambda: check_compositor_stop(compositor, run))
        finally:
            run.stop()

    return report.exit_code()


def check_x11_window(x_server, run, report):
    found = []

    def x11_window():
        found.append(top_window.find(x_server, TITLE, WINDOW_TIMEOUT, run.process))

    if not report(f"an X11 window titled {TITLE!r} on XWayland's display", x11_window):
        return
    window = types.SimpleNamespace(display=x_server, window=found[0])
    report("size hints fix the size at 469 x 349", lambda: check_size_hints(window))
    report("Motif hints offer no minimise or maximise", lambda: check_motif_hints(window))

    def closes():
        top_window.close(x_server, found[0])
        code = run.exit_code()
        if code != 0:
            raise CheckFailed(f"exit code {code}; stderr:\n{run.errors()}")

    report("WM_DELETE_WINDOW closes the window and the program exits with 0", closes)


def walk_and_close(compositor, origin, run, report, tile_sheet, screenshot):
    window = ShownWindow(compositor, origin)

    def save(moment):
        if screenshot:
            base, extension = os.path.splitext(screenshot)
            path = f"{base}_{moment.replace(' ', '_').replace('-', '_')}{extension}"
            picture = window.grab((0, 0, CLIENT[2], CLIENT[3]))
            write_png(path, picture.width, picture.height, picture.rgb)

    run_walk(window, report, save)

    def maximise_declined():
        # The window comes back where the compositor places it. Moving the pointer over it redraws
        # the readout, a frame that a window taking the maximised state at its own size would
        # not survive under weston.
        window.click(*MAXIMISE_BOX)
        shown = ShownWindow(compositor, run.window_in_capture(tile_sheet).origin)
        shown.move_pointer(*cell_centre((0, 0)))
        first = wait_for("Label1 for cell (0, 0)", lambda: shown.grab(LABELS["Label1"]).rgb, 2.0)
        shown.move_pointer(*cell_centre((9, 9)))
        wait_for("Label1 for cell (9, 9)",
                 lambda: shown.grab(LABELS["Label1"]).rgb != first, 2.0, interval=0.1)
        client = run.window_in_capture(tile_sheet)
        background = client.grab((CLIENT[2] - 4, CLIENT[3] - 4, 1, 1)).pixel(0, 0)
        if client.grab((CLIENT[2] + 20, CLIENT[3] // 2, 1, 1)).pixel(0, 0) == background:
            raise CheckFailed("the window reaches beyond its width of 469")
        return shown

    declined = []
    if report("the title bar's maximise button leaves the window at its size, answering",
              lambda: declined.append(maximise_declined())):
        window = declined[0]

    def closes():
        window.click(*CLOSE_BOX)
        code = run.exit_code()
        if code != 0:
            raise CheckFailed(f"exit code {code}; stderr:\n{run.errors()}")

    report("the title bar's close box closes the window and the program exits with 0", closes)


def check_no_x11_window(x_server):
    window = top_window.find_now(x_server, TITLE)
    if window is not None:
        raise CheckFailed(f"X11 window {window.id:#x} is titled {TITLE!r}")


def check_no_x11_messages(run):
    passed_on = [line for line in run.errors().splitlines()
                 if any(text in line for text in X11_ATTEMPT_MESSAGES)]
    if passed_on:
        raise CheckFailed(f"stderr has {passed_on}")


def check_compositor_stop(compositor, run):
    compositor.stop()
    code = run.exit_code()
    if code != 1:
        raise CheckFailed(f"exit code {code}; stderr: {run.errors()}")


if __name__ == "__main__":
    sys.exit(main())
