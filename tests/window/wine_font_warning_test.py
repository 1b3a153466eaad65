#!/usr/bin/python3
"""Runs the Windows build under Wine, on a private Xvfb managed by openbox, in a Wine prefix made
afresh where fontconfig lists only a Latin font, as on a Windows without Japanese fonts: the
program must say so on stderr, with what a Windows user installs, and, the first time, in a box
titled Kelvaro over its window, which the user closes; the next start says it on stderr alone.
Each run ends by closing the window with WM_DELETE_WINDOW and expects exit code 0."""

import os
import shutil
import sys
import tempfile
import time

from Xlib import X
from Xlib.error import BadWindow

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options
from realwindow.fontconfig import only_these_fonts
from realwindow.openbox import Openbox
from realwindow.processes import Program
from realwindow.window import SIZE, TITLE, XWindow
from realwindow.wine import WINDOW_TIMEOUT, Wine, window_texts
from realwindow.xvfb import Xvfb

LINE = ("kelvaro: no installed font can show the window's Japanese texts; install the Japanese "
        "Supplemental Fonts, under Optional features in Windows' Settings")
# What the box must name: what to install, and where Windows offers it.
BOX_NAMES = ("Japanese Supplemental Fonts", "Optional features")
LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# How long the window is watched for a box that must not come.
QUIET = 5.0

def titled_kelvaro(display):
    """The viewable windows titled Kelvaro, frames looked into: the program's window, of its
    size, and its boxes, of other sizes."""
    windows, others = [], []
    for frame in display.screen().root.query_tree().children:
        try:
            for candidate in [frame] + frame.query_tree().children:
                if (candidate.get_attributes().map_state == X.IsViewable
                        and x11.title(display, candidate) == TITLE):
                    sized = tuple(x11.geometry(display, candidate)[2:]) == tuple(SIZE)
                    (windows if sized else others).append(candidate)
        except BadWindow:
            continue
    return windows, others


def run(server, wine, program, first):
    env = wine.environment(server.environment(), trace="+win")
    with Program(wine.command(program), env) as run:
        deadline = time.monotonic() + WINDOW_TIMEOUT
        windows = []
        while not windows:
            if time.monotonic() > deadline or run.exited() is not None:
                raise CheckFailed(f"no window; exit code {run.exited()}; stderr:\n{run.errors()}")
            windows, shown = titled_kelvaro(server.display)
            time.sleep(0.1)
        window = XWindow(server.display, windows[0])
        deadline = time.monotonic() + (WINDOW_TIMEOUT if first else QUIET)
        while time.monotonic() < deadline and not shown:
            shown = titled_kelvaro(server.display)[1]
            time.sleep(0.1)
        if first and not shown:
            raise CheckFailed("no box came")
        if not first and shown:
            raise CheckFailed("the box came again")
        for box in shown:
            x11.close(server.display, box)
        time.sleep(0.5)
        window.close()
        run.expect_exit(0, WINDOW_TIMEOUT)
        errors = run.errors()
    lines = [line for line in errors.splitlines() if line.startswith("kelvaro:")]
    if lines != [LINE]:
        raise CheckFailed(f"stderr says {lines}, expected {LINE!r} once")
    if first:
        texts = window_texts(errors)
        if not any(all(name in text for name in BOX_NAMES) for text in texts):
            raise CheckFailed(f"no box names {BOX_NAMES}; texts given: {texts}")


def main():
    arguments = options(__doc__, lambda parser: parser.add_argument(
        "--wine", metavar="PREFIX", required=True,
        help="the Wine prefix to make afresh and run the program in"))
    report = Checks()
    program = os.path.abspath(arguments.program)
    prefix = os.path.abspath(arguments.wine)
    folder = tempfile.mkdtemp(prefix="fontconfig-")
    try:
        # Wine reads the fonts once, as it makes the prefix: the prefix is made with them.
        shutil.rmtree(prefix, ignore_errors=True)
        if not report("a configuration with DejaVu Sans alone",
                      lambda: os.environ.update(FONTCONFIG_FILE=only_these_fonts(
                          folder, [(LATIN, "fonts-dejavu-core")]))):
            return report.exit_code()
        with Xvfb() as server, Openbox(server), Wine(prefix) as wine:
            report("the first start: the line on stderr and the box over the window, exit 0",
                   lambda: run(server, wine, program, first=True))
            report("the next start: the line on stderr, no box, exit 0",
                   lambda: run(server, wine, program, first=False))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
