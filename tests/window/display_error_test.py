#!/usr/bin/python3
"""Starts the built program where it cannot open its window, or takes its display away, and
checks what it tells the user: the one line on stderr that names the cause, its exit code, and
Qt's own messages passed on unchanged after that line.

Cases:
  no-display             X11 named, no display set: the no-display line and exit code 1
  no-display-either      no platform named, a DISPLAY that no X server answers and no Wayland
                         compositor: the program's X11-then-Wayland choice fails both ways
  wayland-no-compositor  Wayland named, no compositor: the no-display line and exit code 1
  missing-plugin         a platform plugin that does not exist: its own line and exit code 3
  unloadable-plugin      a platform plugin that is there but cannot be loaded: the same
  first-plugin-decides   a missing plugin named before X11, with no display: the first
                         platform tried gives the cause
  wayland-attempt-warnings  Wayland then X11 named, only X11 there: the window opens, and the
                         failed Wayland attempt's messages come out as Qt writes them
  lost-display           the X server goes away under the open window: exit code 1"""

import os
import sys
import tempfile

from realwindow.checks import CheckFailed, Checks, options
from realwindow.processes import Program, check_failed_start
from realwindow.window import Window, XScreen
from realwindow.xvfb import Xvfb

NO_DISPLAY = "kelvaro: no display could be opened"
AVAILABLE = "Available platform plugins are: "
# An X display number that no server takes: Xvfb -displayfd counts up from 0.
NO_X_SERVER = ":65535"
TIMEOUT = 20.0


# The Debian package that brings each of the platform plugins the program uses.
PLUGIN_PACKAGES = {"xcb": "qt6-qpa-plugins", "wayland": "qt6-wayland"}


def plugin_not_loaded(plugin):
    """The program's own line when Qt cannot load the platform plugin named: what to install,
    where the plugin is one of Debian's."""
    line = f'kelvaro: the Qt platform plugin "{plugin}" could not be loaded'
    package = PLUGIN_PACKAGES.get(plugin)
    return f"{line}; install {package}" if package else line


# name: (environment changes (None removes), first line, exit code, Qt's lines that follow,
# each the start of a whole line)
START_UP_FAILURES = {
    "no-display": (
        {"QT_QPA_PLATFORM": "xcb", "DISPLAY": None},
        NO_DISPLAY, 1,
        ["qt.qpa.xcb: could not connect to display",
         'qt.qpa.plugin: Could not load the Qt platform plugin "xcb"', AVAILABLE]),
    "no-display-either": (
        {"QT_QPA_PLATFORM": None, "DISPLAY": NO_X_SERVER},
        NO_DISPLAY, 1,
        [f"qt.qpa.xcb: could not connect to display {NO_X_SERVER}",
         'qt.qpa.plugin: Could not load the Qt platform plugin "xcb"',
         "Failed to create wl_display",
         'qt.qpa.plugin: Could not load the Qt platform plugin "wayland"', AVAILABLE]),
    "wayland-no-compositor": (
        {"QT_QPA_PLATFORM": "wayland", "DISPLAY": None, "WAYLAND_DISPLAY": "kelvaro-none"},
        NO_DISPLAY, 1,
        ["Failed to create wl_display",
         'qt.qpa.plugin: Could not load the Qt platform plugin "wayland"', AVAILABLE]),
    "missing-plugin": (
        {"QT_QPA_PLATFORM": "nosuchplugin"},
        plugin_not_loaded("nosuchplugin"), 3,
        ['qt.qpa.plugin: Could not find the Qt platform plugin "nosuchplugin"',
         "This application failed to start because no Qt platform plugin could be initialized.",
         AVAILABLE]),
    # The plugin is there, but a library it needs is broken: an empty file stands in for it.
    "unloadable-plugin": (
        {"QT_QPA_PLATFORM": "wayland", "DISPLAY": None, "WAYLAND_DISPLAY": "kelvaro-none",
         "LD_LIBRARY_PATH": "{scratch}/broken-libraries"},
        plugin_not_loaded("wayland"), 3,
        ['qt.qpa.plugin: Could not load the Qt platform plugin "wayland"', AVAILABLE]),
    "first-plugin-decides": (
        {"QT_QPA_PLATFORM": "nosuchplugin;xcb", "DISPLAY": None},
        plugin_not_loaded("nosuchplugin"), 3,
        ['qt.qpa.plugin: Could not find the Qt platform plugin "nosuchplugin"',
         "qt.qpa.xcb: could not connect to display",
         'qt.qpa.plugin: Could not load the Qt platform plugin "xcb"', AVAILABLE]),
}


def session_environment(scratch, changes):
    """The caller's environment without any display, with a runtime directory of its own (so
    that Qt has nothing to warn about it), and with the given changes, in which {scratch} is a
    folder holding a broken Qt Wayland client library."""
    broken = os.path.join(scratch, "broken-libraries")
    os.mkdir(broken)
    open(os.path.join(broken, "libQt6WaylandClient.so.6"), "wb").close()
    runtime_dir = os.path.join(scratch, "runtime")
    os.mkdir(runtime_dir, 0o700)
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    env["XDG_RUNTIME_DIR"] = runtime_dir
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value.format(scratch=scratch)
    return env


def check_start_up_failure(program, scratch, name):
    changes, first_line, expected_code, following = START_UP_FAILURES[name]
    lines = check_failed_start([program], session_environment(scratch, changes), expected_code,
                               first_line, TIMEOUT)
    if lines.count(first_line) != 1:
        raise CheckFailed(f"{first_line!r} comes more than once")
    # Qt's lines, in their order, after the program's own.
    rest = iter(lines[1:])
    for start in following:
        if not any(line.startswith(start) for line in rest):
            raise CheckFailed(f"no line starting {start!r} after the ones before it")


def check_wayland_attempt_warnings(program):
    with Xvfb() as server, Program([program], server.environment("wayland;xcb")) as run:
        window = Window(XScreen(server.display), run)
        window.open()
        window.close()
        lines = run.error_lines()
    print("stderr:\n  " + "\n  ".join(lines))
    expected = ["Failed to create wl_display (No such file or directory)",
                'qt.qpa.plugin: Could not load the Qt platform plugin "wayland" in "" even '
                'though it was found.']
    if lines[:2] != expected:
        raise CheckFailed(f"the first lines are not {expected}")


def check_lost_display(program):
    with Xvfb() as server, Program([program], server.environment("xcb")) as run:
        Window(XScreen(server.display), run).open()
        server.stop()
        run.expect_exit(1)
        lines = run.error_lines()
    print("stderr:\n  " + "\n  ".join(lines))
    if not any(line.startswith("The X11 connection broke") for line in lines):
        raise CheckFailed("Qt's message on the broken connection is missing")


def main():
    cases = list(START_UP_FAILURES) + ["wayland-attempt-warnings", "lost-display"]
    arguments = options(__doc__, lambda parser: parser.add_argument("--case", required=True,
                                                                    choices=cases))

    def check():
        if arguments.case == "wayland-attempt-warnings":
            check_wayland_attempt_warnings(arguments.program)
        elif arguments.case == "lost-display":
            check_lost_display(arguments.program)
        else:
            with tempfile.TemporaryDirectory(prefix="kelvaro-start-up-") as scratch:
                check_start_up_failure(arguments.program, scratch, arguments.case)

    report = Checks()
    report(arguments.case, check)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
