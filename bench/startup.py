#!/usr/bin/python3
"""Start-up time and peak memory of Kelvaro beside a minimal window of the same shape.

Starts each program in turn, alternating them so that drift of the machine's load falls on
both alike, in one private X server with no window manager. For every run it measures from
outside:
  start-up   from just before the program is started to the first damage (X DAMAGE) that the
             program's window "Kelvaro" reports after it is mapped and shows content;
  peak RSS   VmHWM of the process, read just before the window is closed with
             WM_DELETE_WINDOW.
It prints the median and minimum start-up time and the median peak RSS of each program, the
ratio of the start-up medians (real / minimal) and the difference of the memory medians.

  PYTHONPATH=tests/window bench/startup.py --program PATH --minimal PATH"""

import argparse
import select
import statistics
import subprocess
import sys
import time

from Xlib import X
from Xlib.ext import damage

from realwindow import x11
from realwindow.window import TITLE
from realwindow.xvfb import Xvfb

TIMEOUT = 20.0
# After the first frame the program is left alone this long before its memory is read, so
# that work it does right after its first paint counts too.
SETTLE = 0.3

TARGET_RATIO = 1.15
TARGET_EXTRA_MB = 5.0


def next_events(display, deadline):
    """The X events that arrive before deadline, as they come."""
    while True:
        while display.pending_events():
            yield display.next_event()
        left = deadline - time.perf_counter()
        if left <= 0:
            return
        select.select([display], [], [], min(left, 0.05))


def overlaps(area, rectangle):
    x, y, width, height = rectangle
    return (area.x < x + width and x < area.x + area.width
            and area.y < y + height and y < area.y + area.height)


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmHWM for process {pid}")


def measure(server, program):
    """One run of program: (seconds to the first painted frame, peak RSS in MB)."""
    display = server.display
    # Whatever the previous run left (its window's unmapping) is not this run's.
    display.sync()
    while display.pending_events():
        display.next_event()

    started = time.perf_counter()
    process = subprocess.Popen([program], env=server.environment(), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL)
    try:
        window = None
        rectangle = None
        first_frame = None
        for event in next_events(display, started + TIMEOUT):
            if event.type == X.MapNotify and x11.title(display, event.window) == TITLE:
                window = event.window
                rectangle = x11.geometry(display, window)
            elif (window is not None and event.type == display.extension_event.DamageNotify
                  and overlaps(event.area, rectangle)):
                arrived = time.perf_counter()
                picture = x11.grab(display, window, 0, 0, *rectangle[2:])
                if len(picture.colours()) > 2:
                    first_frame = arrived - started
                    break
            if process.poll() is not None:
                raise RuntimeError(f"{program} exited with code {process.returncode} before "
                                   "it painted its window")
        if first_frame is None:
            raise RuntimeError(f"{program} painted no window titled {TITLE!r} within "
                               f"{TIMEOUT:.0f} s")

        time.sleep(SETTLE)
        memory = peak_rss_mb(process.pid)
        x11.close(display, window)
        code = process.wait(timeout=TIMEOUT)
        if code != 0:
            raise RuntimeError(f"{program} exited with code {code} after WM_DELETE_WINDOW")
        return first_frame, memory
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the real program, kelvaro")
    parser.add_argument("--minimal", required=True, help="the minimal window to compare with")
    parser.add_argument("--runs", type=int, default=20, help="measured runs of each program")
    parser.add_argument("--warm-up", type=int, default=1,
                        help="unmeasured runs of each program first, to fill the file caches")
    options = parser.parse_args()

    programs = {"kelvaro": options.program, "minimal_window": options.minimal}
    results = {name: [] for name in programs}
    with Xvfb() as server:
        root = server.display.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        # The server takes DAMAGE requests only from a client that has asked for the version.
        server.display.damage_query_version()
        # Damage on the root reports drawing in every window on the screen.
        root.damage_create(damage.DamageReportRawRectangles)
        for run in range(options.warm_up + options.runs):
            for name, program in programs.items():
                result = measure(server, program)
                if run >= options.warm_up:
                    results[name].append(result)

    print(f"{'program':<16}{'runs':>6}{'start-up median':>18}{'min':>10}{'peak RSS median':>18}")
    medians = {}
    for name, runs in results.items():
        times = [seconds * 1000 for seconds, _ in runs]
        memory = statistics.median(megabytes for _, megabytes in runs)
        medians[name] = statistics.median(times), memory
        print(f"{name:<16}{len(runs):>6}{medians[name][0]:>15.1f} ms{min(times):>7.1f} ms"
              f"{memory:>15.1f} MB")
    ratio = medians["kelvaro"][0] / medians["minimal_window"][0]
    extra = medians["kelvaro"][1] - medians["minimal_window"][1]
    print(f"start-up ratio kelvaro / minimal_window: {ratio:.2f} (target at most {TARGET_RATIO})")
    print(f"peak RSS difference: {extra:+.1f} MB (target at most {TARGET_EXTRA_MB:.0f} MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
