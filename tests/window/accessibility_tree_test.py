#!/usr/bin/python3
"""Runs the built program in a private X server and desktop session bus with the accessibility
bus, and reads its window over AT-SPI from outside, the way a screen reader such as Orca does.
As Orca, it first tells the desktop that a screen reader runs; then it reads the tree of roles
and names the program exports, then a label's new text after a real pointer move over the map.
Ends by closing the window with WM_DELETE_WINDOW and expects exit code 0.

With --no-screen-reader it announces no screen reader and expects the program to stay off the
bus, as it does on a desktop where accessibility is off: this shows that the announcement is
what brings the tree."""

import os
import sys

from realwindow.accessibility_bus import AccessibilityBus
from realwindow.checks import CheckFailed, Checks, options, wait_for
from realwindow.window import cell_centre, with_window
from realwindow.xvfb import Xvfb

TREE_TIMEOUT = 20.0
READOUT_TIMEOUT = 5.0
# How long a program that should stay off the bus is watched.
ABSENCE = 5.0

# Any cell names itself in Label1; the pointer goes to the middle of this one.
POINTED_CELL = (3, 1)
POINTED_TEXT = "横－3 縦－1"


def load_pyatspi(bus, display_name):
    """pyatspi, reading the accessibility bus of bus, as a screen reader in the session of
    display_name does."""
    # libatspi finds the accessibility bus through the session bus and the X display that are
    # in the environment when it is first loaded.
    os.environ.update(bus.environment({"DISPLAY": display_name}))
    import pyatspi
    return pyatspi


class Tree:
    """The window and its controls as AT-SPI gives their roles, by the roles' constants (whose
    names differ between versions of at-spi2-core), in the order a screen reader walks them;
    the labels are named by their texts."""

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.window = (pyatspi.ROLE_FRAME, "Kelvaro")
        self.controls = [(pyatspi.ROLE_CANVAS, "マップ"), (pyatspi.ROLE_IMAGE, "地形の絵"),
                         (pyatspi.ROLE_IMAGE, "ユニットの絵"), (pyatspi.ROLE_LABEL, "Label1"),
                         (pyatspi.ROLE_LABEL, "Label1"), (pyatspi.ROLE_LABEL, "Label1"),
                         (pyatspi.ROLE_PUSH_BUTTON, "地形再描画")]

    def read(self, node):
        return self.pyatspi.Role(int(node.getRole())), node.name

    def check(self, application):
        if application.getRole() != self.pyatspi.ROLE_APPLICATION:
            raise CheckFailed(f"the program is exported as {describe(self.read(application))}")
        windows = [self.read(child) for child in application]
        if windows != [self.window]:
            raise CheckFailed(f"the application holds {describe(*windows)}, expected only "
                              f"{describe(self.window)}")
        controls = [self.read(child) for child in application[0]]
        if controls != self.controls:
            raise CheckFailed(f"the window holds {describe(*controls)},\n"
                              f"    expected {describe(*self.controls)}")

    def label_names(self, window):
        return [child.name for child in window if child.getRole() == self.pyatspi.ROLE_LABEL]


def describe(*nodes):
    """Roles, by their constants' names, and names."""
    return ", ".join(f"{role} {name!r}" for role, name in nodes)


def exported_application(registry, pid):
    """The application of process pid on the bus, once it has exported a window."""
    for application in registry.getDesktop(0):
        if (application is not None and application.get_process_id() == pid
                and application.childCount > 0):
            return application
    return None


def check_readout_reaches_bus(tree, window, frame):
    """A real pointer move over the map rewrites Label1 and Label2, and a reader of the bus
    sees their new names."""
    before = tree.label_names(frame)
    window.move_pointer(*cell_centre(POINTED_CELL))

    def pointed():
        names = tree.label_names(frame)
        return names if names[0] == POINTED_TEXT else None

    try:
        names = wait_for(f"Label1 named {POINTED_TEXT!r} on the bus", pointed, READOUT_TIMEOUT)
    except CheckFailed as failure:
        raise CheckFailed(f"{failure}; the labels read {tree.label_names(frame)}") from None
    if not names[1].startswith("必要移動力－") or names[2] != before[2]:
        raise CheckFailed(f"the labels read {names} after the move, {before} before it")


def read_window(report, pyatspi):
    tree = Tree(pyatspi)

    def look(window):
        found = []

        def exported():
            found.append(wait_for("the program's application on the accessibility bus",
                                  lambda: exported_application(pyatspi.Registry,
                                                               window.program.pid),
                                  TREE_TIMEOUT))

        if not report("the program shows up on the accessibility bus", exported):
            return
        application = found[0]
        if report("a frame named Kelvaro holds the map, the two pictures, the three labels "
                  "and the button, by their roles and names", lambda: tree.check(application)):
            report("the readout's new texts reach the bus after a pointer move",
                   lambda: check_readout_reaches_bus(tree, window, application[0]))
    return look


def stays_off_bus(report, pyatspi):
    def look(window):
        def absent():
            try:
                wait_for("the program's application on the accessibility bus",
                         lambda: exported_application(pyatspi.Registry, window.program.pid),
                         ABSENCE)
            except CheckFailed:
                return
            raise CheckFailed("the program joined the bus, though no screen reader runs")

        report(f"the program stays off the accessibility bus for {ABSENCE:.0f} s", absent)
    return look


def main():
    arguments = options(__doc__, lambda parser: parser.add_argument(
        "--no-screen-reader", action="store_true",
        help="announce no screen reader, and expect the program to stay off the bus"))
    report = Checks()
    with Xvfb() as server, AccessibilityBus(server) as bus:
        pyatspi = load_pyatspi(bus, server.name)
        if arguments.no_screen_reader:
            look = stays_off_bus(report, pyatspi)
        else:
            bus.announce_screen_reader()
            look = read_window(report, pyatspi)
        with_window(report, server, [arguments.program], look,
                    bus.environment(server.environment()))
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
