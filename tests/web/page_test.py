#!/usr/bin/python3
"""Serves the built page on 127.0.0.1 and checks it in one browser engine: the window, the map
against the rules, the readout, a walk, a new map, a tap, the page's origin and policy, the
close box and the page after it; then, in a second browser at a device pixel ratio of 2, the
window's place and the sharpness of the pixel art. Saves a screenshot of each.

Exit status 0 when every check passed, 1 when one failed, 77 (with a last line "SKIPPED:
reason") when the engine cannot run here."""

import argparse
import contextlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "window"))

from realwindow.checks import CheckFailed, Checks  # noqa: E402
from realwindow.xvfb import Xvfb  # noqa: E402
from webpage import checks, engines  # noqa: E402
from webpage.server import Server  # noqa: E402


def start(stack, name, ratio, node_modules):
    if name == "chromium":
        return stack.enter_context(engines.Chromium(ratio))
    if name == "firefox":
        return stack.enter_context(engines.Firefox(ratio, node_modules))
    server = stack.enter_context(Xvfb(screen="1280x1024x24"))
    return stack.enter_context(engines.WebKit(ratio, server))


def run(report, arguments, server, ratio, listed, screenshot):
    with contextlib.ExitStack() as stack:
        engine = start(stack, arguments.engine, ratio, arguments.node_modules)
        page = checks.Page(engine, server.url(arguments.html), server.reports)
        if not report(f"the page loads and draws its window (ratio {ratio})", page.load):
            return
        if arguments.screenshots:
            png = engine.screenshot()
            with open(os.path.join(arguments.screenshots, screenshot), "wb") as file:
                file.write(png)
            if ratio != 1:
                report("at a device pixel ratio of 2: the browser shows the canvas unscaled",
                       lambda: checks.check_screenshot_sharp(page, png))
        for name, check in listed:
            run_check(report, name, check, page, arguments.engine)
        if arguments.accessibility and hasattr(engine, "accessibility_tree"):
            print_accessibility(engine)


def run_check(report, name, check, page, engine):
    """Reports the check as ok or FAIL; one that the engine cannot carry out is neither, and
    says why."""
    try:
        page.quiet()
        check(page)
    except checks.NotApplicable as reason:
        print(f"skip {name}: not in {engine}: {reason}")
        return
    except (CheckFailed, AssertionError, engines.ScriptFailed) as failure:
        def failed(failure=failure):
            raise CheckFailed(str(failure))
        report(name, failed)
        return
    report(name, lambda: None)


def print_accessibility(engine):
    """What the engine gives a screen reader of the page, for the record."""
    for node in engine.accessibility_tree():
        if not node["ignored"] and (node["name"] or node["role"] not in ("none", "generic")):
            print(f"     accessibility: {node['role']}: {node['name']!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True, choices=("chromium", "firefox", "webkit"))
    parser.add_argument("--page", required=True, help="the built page's folder")
    parser.add_argument("--html", default="index.html", help="the page's file in the folder")
    parser.add_argument("--node-modules", help="where npm installed puppeteer-core, for Firefox")
    parser.add_argument("--screenshots", help="a folder for a screenshot at each ratio")
    parser.add_argument("--accessibility", action="store_true",
                        help="print the engine's accessibility tree of the page, where it tells")
    arguments = parser.parse_args()
    if arguments.screenshots:
        os.makedirs(arguments.screenshots, exist_ok=True)
    report = Checks()
    try:
        with Server(arguments.page) as server:
            run(report, arguments, server, 1, checks.CHECKS, f"{arguments.engine}.png")
            run(report, arguments, server, 2, checks.HIGH_RATIO_CHECKS,
                f"{arguments.engine}-ratio2.png")
    except engines.Unavailable as reason:
        print(f"SKIPPED: {arguments.engine}: {reason}")
        return 77
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
