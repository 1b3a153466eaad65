#!/usr/bin/python3
"""Starts the Windows build under Wine from a copy of its unpacked folder whose platform plugin is
broken, and checks what a Windows user is told: the line on stderr that names the missing or
broken file and what to do, the same line in one message box titled Kelvaro, which waits until
it is closed, no other box (Qt has one of its own for a platform it cannot load), and exit code
3. Each box is closed as a user would, by its close box. The box's text is read from Wine's trace
of the texts that windows are given (+win).

Cases:
  missing-plugin     platforms/qwindows.dll removed
  unloadable-plugin  platforms/qwindows.dll replaced by a file that is no DLL"""

import os
import re
import shutil
import sys
import tempfile
import time

from Xlib import X
from Xlib.error import BadWindow

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options
from realwindow.openbox import Openbox
from realwindow.processes import Program
from realwindow.wine import Wine, window_texts
from realwindow.xvfb import Xvfb

PLUGIN = os.path.join("platforms", "qwindows.dll")
# What the program says of the plugin, by case.
PROBLEMS = {"missing-plugin": "is missing", "unloadable-plugin": "cannot be loaded"}
NO_PLATFORM_PLUGIN = 3
TIMEOUT = 120.0
# A line of Wine's own on stderr: thread id, class and channel.
WINE_MESSAGE = re.compile(r"^[0-9a-f]{4}:(trace|fixme|err|warn):")


def expected_line(case, folder):
    """The line the program gives, with the plugin's path as Windows names it under Wine: the
    Unix root is drive Z."""
    path = "Z:" + os.path.join(folder, PLUGIN).replace("/", "\\")
    return (f'kelvaro: {path}, the Qt platform plugin "windows", {PROBLEMS[case]}; '
            "install Kelvaro again, or unpack its zip file again")


def break_plugin(case, folder):
    path = os.path.join(folder, PLUGIN)
    os.remove(path)
    if case == "unloadable-plugin":
        with open(path, "w") as file:
            file.write("not a DLL\n")


def close_boxes(display, program):
    """Closes each top-level window the program shows, once, until it exits; their titles in
    the order they came."""
    titles = []
    closed = set()
    deadline = time.monotonic() + TIMEOUT
    while program.exited() is None:
        if time.monotonic() > deadline:
            raise CheckFailed(f"still running {TIMEOUT:.0f} s later, boxes closed: {titles}")
        for frame in display.screen().root.query_tree().children:
            try:
                for window in [frame] + frame.query_tree().children:
                    if window.id in closed or window.get_attributes().map_state != X.IsViewable:
                        continue
                    found = x11.title(display, window)
                    if found and "WM_DELETE_WINDOW" in x11.protocols(display, window):
                        closed.add(window.id)
                        titles.append(found)
                        x11.close(display, window)
            except BadWindow:
                continue
        time.sleep(0.1)
    return titles


def check_failure(case, unpacked, wine, server):
    with tempfile.TemporaryDirectory(prefix="kelvaro-broken-") as scratch:
        folder = os.path.join(scratch, "kelvaro")
        shutil.copytree(unpacked, folder)
        break_plugin(case, folder)
        env = wine.environment(server.environment(), trace="+win")
        with Program(wine.command(os.path.join(folder, "kelvaro.exe")), env) as program:
            titles = close_boxes(server.display, program)
            code = program.exit_code()
            errors = program.errors()
        line = expected_line(case, folder)
    own = [text for text in errors.splitlines() if not WINE_MESSAGE.match(text)]
    print(f"     boxes closed: {titles}; exit code {code}")
    if code != NO_PLATFORM_PLUGIN:
        raise CheckFailed(f"exit code {code}, expected {NO_PLATFORM_PLUGIN}; stderr:\n"
                          + "\n".join(own))
    if own != [line]:
        raise CheckFailed(f"stderr says {own}, expected only {line!r}")
    if titles != ["Kelvaro"]:
        raise CheckFailed(f"boxes {titles}, expected one titled Kelvaro")
    texts = window_texts(errors)
    if not any(first == "Kelvaro" and then == line for first, then in zip(texts, texts[1:])):
        raise CheckFailed(f"no box titled Kelvaro says {line!r}; texts given: {texts}")


def main():
    arguments = options(__doc__, lambda parser: (
        parser.add_argument("--case", required=True,
                            choices=("missing-plugin", "unloadable-plugin")),
        parser.add_argument("--wine", metavar="PREFIX", required=True,
                            help="the Wine prefix to run the program in")))
    report = Checks()
    unpacked = os.path.dirname(os.path.abspath(arguments.program))
    with Xvfb() as server, Openbox(server), Wine(arguments.wine) as wine:
        report(f"{arguments.case}: the line on stderr and in a box, exit code 3",
               lambda: check_failure(arguments.case, unpacked, wine, server))
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
