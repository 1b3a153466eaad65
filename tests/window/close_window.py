#!/usr/bin/python3
"""Waits for a viewable top-level window with the given title on $DISPLAY and asks it to close
the way a window manager's close box does. Exits 0 once the request is sent; 1 with a message
on stderr when no such window shows up in time or it does not take part in WM_DELETE_WINDOW."""

import argparse
import sys

from Xlib import display

import top_window


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("title")
    parser.add_argument("--wait", type=float, default=20.0,
                        help="seconds to wait for the window to appear")
    arguments = parser.parse_args()

    connection = display.Display()
    try:
        window = top_window.find(connection, arguments.title, arguments.wait)
    except AssertionError as failure:
        print(f"close_window: {failure}", file=sys.stderr)
        return 1
    if "WM_DELETE_WINDOW" not in top_window.protocols(connection, window):
        print(f"close_window: {arguments.title!r} does not accept WM_DELETE_WINDOW",
              file=sys.stderr)
        return 1
    top_window.close(connection, window)
    print(f"close_window: sent WM_DELETE_WINDOW to {arguments.title!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
