#!/usr/bin/python3
"""Starts the real program on an X server of its own, waits for its window's first paint, lets
it settle, and reports the processor time it uses while nobody touches it. With no move running
the program has no timer going, so the figure should be close to nothing.

  PYTHONPATH=tests/window bench/idle_cpu.py [--program PATH] [--window S] [--settle S]"""

import argparse
import os
import sys
import time

from realwindow.processes import Program
from realwindow.window import Window, XScreen
from realwindow.xvfb import Xvfb


def busy_seconds(pid):
    """utime and stime, fields 14 and 15 of /proc/PID/stat, counted after the parenthesised
    name, which could hold spaces."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default="build/default/app/kelvaro")
    parser.add_argument("--window", type=float, default=10.0,
                        help="seconds over which the processor time is counted")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds left to the program after its first paint")
    options = parser.parse_args()

    with Xvfb() as server, Program([options.program], server.environment()) as run:
        Window(XScreen(server.display), run).open()
        time.sleep(options.settle)
        if run.exited() is not None:
            print(f"idle_cpu: the program ended on its own:\n{run.errors()}", file=sys.stderr)
            return 1
        before = busy_seconds(run.pid)
        time.sleep(options.window)
        used = busy_seconds(run.pid) - before
    print(f"idle CPU: {used:.2f} s of processor time in {options.window:.0f} s "
          f"({100 * used / options.window:.2f} %), target about 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
