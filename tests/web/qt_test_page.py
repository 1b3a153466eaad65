#!/usr/bin/python3
"""Runs Qt Test programs built for WebAssembly in headless Chromium: serves their folder on
127.0.0.1, opens each program's page, and reads what Qt Test prints, which reaches the browser's
console. A program passes when it closes with "Totals: N passed, 0 failed" and N is above 0.

Exit status 0 when all passed, 1 when one failed or never finished, 77 (with a last line
"SKIPPED: reason") when Chromium cannot run here or no program was built."""

import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "window"))

from webpage import engines  # noqa: E402
from webpage.server import Server  # noqa: E402

TOTALS = re.compile(r"Totals: (\d+) passed, (\d+) failed")
# Chromium gives a console message as its source, its place, and the text in quotes.
MESSAGE = re.compile(r'^\S+ \S+ "(.*)"$')


def output_of(engine, url, timeout):
    """The lines the program printed, up to its totals or the timeout."""
    engine.open(url)
    lines = []
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for entry in engine.driver.get_log("browser"):
            found = MESSAGE.match(entry["message"])
            lines.append(found.group(1) if found else entry["message"])
        if any(TOTALS.search(line) for line in lines):
            break
        time.sleep(0.2)
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--folder", required=True, help="the folder of the built test programs")
    parser.add_argument("--timeout", type=float, default=120.0,
                        help="seconds a program may take")
    parser.add_argument("programs", nargs="+", help="the programs' names")
    arguments = parser.parse_args()
    built = [name for name in arguments.programs
             if os.path.exists(os.path.join(arguments.folder, f"{name}.wasm"))]
    if not built:
        print(f"SKIPPED: none of {arguments.programs} is built in {arguments.folder}")
        return 77
    failed = []
    try:
        with Server(arguments.folder) as server, engines.Chromium(1) as engine:
            for name in built:
                lines = output_of(engine, server.url(f"{name}.html"), arguments.timeout)
                print("\n".join(lines))
                totals = [TOTALS.search(line) for line in lines if TOTALS.search(line)]
                if not totals or totals[-1].group(2) != "0" or totals[-1].group(1) == "0":
                    failed.append(name)
    except engines.Unavailable as reason:
        print(f"SKIPPED: chromium: {reason}")
        return 77
    for name in built:
        print(f"{'FAIL' if name in failed else 'ok  '} {name} in Chromium")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
