#!/usr/bin/python3
"""Runs the built program in a private X server and desktop session bus with the accessibility
bus, and reads its window over AT-SPI from outside, the way a screen reader such as Orca does:
the tree of roles and names it exports, then a label's new text after a real pointer move over
the map. Ends by closing the window with WM_DELETE_WINDOW and expects exit code 0."""

import os
import sys

from accessibility_bus import AccessibilityBus
from window_test import CheckFailed, Checks, cell_centre, program_option, wait_for, with_window
from xvfb import Xvfb

TREE_TIMEOUT = 20.0
READOUT_TIMEOUT = 5.0

# The window and its controls as AT-SPI names their roles, in the order a screen reader walks
# them; the labels are named by their texts.
WINDOW = ("frame", "Kelvaro")
CONTROLS = [("canvas", "マップ"), ("image", "地形の絵"), ("image", "ユニットの絵"),
            ("label", "Label1"), ("label", "Label1"), ("label", "Label1"),
            ("push button", "地形再描画")]

# Any cell names itself in Label1; the pointer goes to the middle of this one.
POINTED_CELL = (3, 1)
POINTED_TEXT = "横－3 縦－1"


def role_and_name(node):
    return node.getRoleName(), node.name


def atspi_registry(bus, display_name):
    """pyatspi's registry, reading the accessibility bus of bus, as a screen reader in the
    session of display_name does."""
    # libatspi finds the accessibility bus through the session bus and the X display that are
    # in the environment when it is first loaded.
    os.environ.update(bus.environment({"DISPLAY": display_name}))
    import pyatspi
    return pyatspi.Registry


def exported_application(registry, pid):
    """The application of process pid on the bus, once it has exported a window."""
    for application in registry.getDesktop(0):
        if (application is not None and application.get_process_id() == pid
                and application.childCount > 0):
            return application
    return None


def check_tree(application):
    if application.getRoleName() != "application":
        raise CheckFailed(f"the program is exported as {role_and_name(application)}")
    windows = [role_and_name(child) for child in application]
    if windows != [WINDOW]:
        raise CheckFailed(f"the application holds {windows}, expected only {WINDOW}")
    controls = [role_and_name(child) for child in application[0]]
    if controls != CONTROLS:
        raise CheckFailed(f"the window holds {controls},\n    expected {CONTROLS}")


def label_names(window):
    return [child.name for child in window if child.getRoleName() == "label"]


def check_readout_reaches_bus(session, window):
    """A real pointer move over the map rewrites Label1 and Label2, and a reader of the bus
    sees their new names."""
    before = label_names(window)
    session.move_pointer(*cell_centre(POINTED_CELL))

    def pointed():
        names = label_names(window)
        return names if names[0] == POINTED_TEXT else None

    try:
        names = wait_for(f"Label1 named {POINTED_TEXT!r} on the bus", pointed, READOUT_TIMEOUT)
    except CheckFailed as failure:
        raise CheckFailed(f"{failure}; the labels read {label_names(window)}") from None
    if not names[1].startswith("必要移動力－") or names[2] != before[2]:
        raise CheckFailed(f"the labels read {names} after the move, {before} before it")


def main():
    options = program_option(__doc__)
    report = Checks()
    with Xvfb() as server, AccessibilityBus(server) as bus:
        registry = atspi_registry(bus, server.name)

        def look(session):
            found = []

            def exported():
                found.append(wait_for("the program's application on the accessibility bus",
                                      lambda: exported_application(registry, session.process.pid),
                                      TREE_TIMEOUT))

            if not report("the program shows up on the accessibility bus", exported):
                return
            application = found[0]
            if report("a frame named Kelvaro holds the map, the two pictures, the three labels "
                      "and the button, by their names", lambda: check_tree(application)):
                report("the readout's new texts reach the bus after a pointer move",
                       lambda: check_readout_reaches_bus(session, application[0]))

        # Qt exports its tree when the desktop says a screen reader runs, or when told to always.
        environment = bus.environment(server.environment())
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        with_window(report, server, options.program, look, environment)
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
