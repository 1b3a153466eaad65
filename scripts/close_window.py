#!/usr/bin/python3
"""Waits for a mapped top-level window with the given title on $DISPLAY and asks it to close
the way a window manager's close box does: a WM_DELETE_WINDOW client message. Exits 0 once the
message is sent, 1 with a message on stderr when no such window shows up in time or the window
does not take part in that protocol."""

import argparse
import sys
import time

from Xlib import X, display, error, protocol


def window_title(disp, window):
    utf8 = disp.intern_atom("UTF8_STRING")
    net_name = window.get_full_property(disp.intern_atom("_NET_WM_NAME"), utf8)
    if net_name is not None:
        value = net_name.value
        return value.decode("utf-8") if isinstance(value, bytes) else value
    name = window.get_wm_name()
    return name.decode("latin-1") if isinstance(name, bytes) else name


def find_window(disp, title):
    # Without a window manager the program's window is a direct child of the root; with one it
    # sits a level or two down inside the manager's frame.
    pending = list(disp.screen().root.query_tree().children)
    while pending:
        window = pending.pop()
        try:
            if (window.get_attributes().map_state == X.IsViewable
                    and window_title(disp, window) == title):
                return window
            pending.extend(window.query_tree().children)
        except error.BadWindow:
            continue  # gone while we looked
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("title")
    parser.add_argument("--wait", type=float, default=20.0,
                        help="seconds to wait for the window to appear")
    arguments = parser.parse_args()

    disp = display.Display()
    deadline = time.monotonic() + arguments.wait
    window = find_window(disp, arguments.title)
    while window is None and time.monotonic() < deadline:
        time.sleep(0.1)
        window = find_window(disp, arguments.title)
    if window is None:
        print(f"close_window: no window titled {arguments.title!r} appeared within "
              f"{arguments.wait:g} s", file=sys.stderr)
        return 1
    print(f"close_window: found {arguments.title!r} (window 0x{window.id:x})")

    wm_protocols = disp.intern_atom("WM_PROTOCOLS")
    wm_delete = disp.intern_atom("WM_DELETE_WINDOW")
    if wm_delete not in (window.get_wm_protocols() or []):
        print(f"close_window: {arguments.title!r} does not accept WM_DELETE_WINDOW",
              file=sys.stderr)
        return 1
    message = protocol.event.ClientMessage(
        window=window, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    disp.flush()
    print(f"close_window: sent WM_DELETE_WINDOW to {arguments.title!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
