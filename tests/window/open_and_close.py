#!/usr/bin/python3
"""Starts a command on a private X server with no window manager, in this process's
environment plus the server's DISPLAY and a runtime folder of its own (no platform is named, so
the program picks its own), waits for its window titled Kelvaro, closes it the way a window
manager's close box does (WM_DELETE_WINDOW) and expects exit code 0. Exits 0 when all that
holds; otherwise 1, with the reason and the program's stderr.

  open_and_close.py COMMAND [ARGUMENT...]"""

import sys

from realwindow.checks import Checks
from realwindow.window import with_window
from realwindow.xvfb import Xvfb


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    report = Checks()
    with Xvfb() as server:
        with_window(report, server, sys.argv[1:], lambda window: None,
                    server.environment(platform=None))
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
