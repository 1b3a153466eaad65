#!/usr/bin/python3
"""Starts the built program on each of the Qt platforms that Debian's Qt ships, named by the
user in QT_QPA_PLATFORM, and checks that it is used as named: where the platform can show the
window, the program runs and shows it, and ends as it should there; where it cannot, the program
gives its one line and its exit code.

Platforms:
  offscreen             no display: runs, quiet, until ended (SIGTERM)
  offscreen-with-display  offscreen with a live X server in DISPLAY: runs, quiet, and leaves
                        the X server alone, no window there
  minimal               no display: runs until ended; Qt's minimal platform offers no fonts
                        unless asked (minimal:enable_fonts), which the font line says
  vnc                   Qt's VNC server, on a free port for the run's few seconds: a VNC
                        viewer sees the window with its map at (99, 100)
  xcb                   on a private X server: the window opens, and WM_DELETE_WINDOW closes
                        it with exit code 0
  xcb-no-display        no display: the no-display line and exit code 1
  wayland               natively under weston: the window shows; killing weston ends the
                        program with exit code 1 and Qt's line on the broken connection
  wayland-no-compositor no compositor: the no-display line and exit code 1
  nosuchplugin          a platform that does not exist: its own line and exit code 3"""

import contextlib
import os
import signal
import socket
import sys
import tempfile
import time

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options
from realwindow.looks import OPENING_CHECKS, drawn
from realwindow.picture import Picture
from realwindow.processes import Program, check_failed_start
from realwindow.vnc import VncScreen
from realwindow.weston import Weston
from realwindow.window import CLIENT, TITLE, Screenshots, Window, WestonScreen, with_window
from realwindow.xvfb import Xvfb

NO_DISPLAY = "kelvaro: no display could be opened"
NO_FONT = ("kelvaro: no installed font can show the window's Japanese texts; "
           "install fonts-ipafont-gothic")
WAYLAND_BROKE = "The Wayland connection broke. Did the Wayland compositor die?"
# How long a platform that shows nothing outside must keep the program running: start-up,
# window and all, takes well under a second, and under the sanitizers a few.
RUNNING = 5.0
TIMEOUT = 20.0

# name: (QT_QPA_PLATFORM, how the run is checked, what it expects)
#   runs:  the program runs RUNNING seconds with exactly these lines on stderr, then ends on
#          SIGTERM as any program does, with no crash
#   exits: the program ends by itself with this exit code and this first line on stderr
PLATFORMS = {
    "offscreen": ("offscreen", "runs", []),
    "offscreen-with-display": ("offscreen", "runs-beside-x-server", []),
    "minimal": ("minimal", "runs", [NO_FONT]),
    "vnc": ("vnc:port={port}", "vnc", None),
    "xcb": ("xcb", "x-server", None),
    "xcb-no-display": ("xcb", "exits", (1, NO_DISPLAY)),
    "wayland": ("wayland", "weston", (1, WAYLAND_BROKE)),
    "wayland-no-compositor": ("wayland", "exits", (1, NO_DISPLAY)),
    "nosuchplugin": ("nosuchplugin", "exits",
                     (3, 'kelvaro: the Qt platform plugin "nosuchplugin" could not be loaded')),
}


def platform_options(parser):
    parser.add_argument("--platform", required=True, choices=PLATFORMS)
    parser.add_argument("--tile-sheet", required=True,
                        help="the built-in tile sheet, by which the window is found under weston")
    parser.add_argument("--save-screenshot", metavar="PNG",
                        help="where to save the window as the platform shows it")


def bare_environment(runtime_dir, platform):
    """The caller's environment with no display, a runtime directory of its own, and the
    platform named."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    env["XDG_RUNTIME_DIR"] = runtime_dir
    env["QT_QPA_PLATFORM"] = platform
    return env


def free_port():
    """A TCP port that nothing listens on now; the VNC server takes it a moment later."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def check_lines(lines, expected):
    print("stderr:\n  " + "\n  ".join(lines))
    if lines != expected:
        raise CheckFailed(f"stderr has {lines}, expected {expected}")


def check_ends_on_sigterm(program):
    """SIGTERM ends the program at once, as it ends any program that does not handle it: the
    program has not crashed, and is not stuck where the signal cannot reach it."""
    program.process.send_signal(signal.SIGTERM)
    code = program.exit_code()
    if code != -signal.SIGTERM:
        raise CheckFailed(f"exit code {code} after SIGTERM, expected the signal's own ending; "
                          f"stderr:\n{program.errors()}")


def check_runs(program, expected_lines, meanwhile=lambda: None):
    """The program runs on, then meanwhile() looks at what it does, then SIGTERM ends it."""
    deadline = time.monotonic() + RUNNING
    while time.monotonic() < deadline:
        code = program.exited()
        if code is not None:
            raise CheckFailed(f"exit code {code} within {RUNNING:.0f} s; stderr:\n"
                              f"{program.errors()}")
        time.sleep(0.1)
    meanwhile()
    check_lines(program.error_lines(), expected_lines)
    check_ends_on_sigterm(program)


def check_no_window(server):
    found = x11.find_now(server.display, TITLE)
    if found is not None:
        raise CheckFailed(f"a window titled {TITLE!r} on the X server")


def check_exits(program, runtime_dir, platform, expected):
    expected_code, first_line = expected
    check_failed_start([program], bare_environment(runtime_dir, platform), expected_code,
                       first_line, TIMEOUT)


def check_vnc(report, program_path, runtime_dir, platform, screenshots):
    port = free_port()
    env = bare_environment(runtime_dir, platform.format(port=port))
    with Program([program_path], env) as program, VncScreen(port) as screen:
        def opens():
            window = Window(VncClientArea(screen), program)
            window.open()
            opening.append(drawn(window))
            screenshots.save(opening[0])
        opening = []
        if report("a VNC viewer sees the window with its map drawn at (99, 100)", opens):
            for name, check in OPENING_CHECKS:
                report(name, lambda: check(opening[0]))
        report("stderr says where the server listens, and nothing else",
               lambda: check_lines(program.error_lines(), [f"QVncServer created on port {port}"]))
        report("SIGTERM ends the program", lambda: check_ends_on_sigterm(program))


class VncClientArea:
    """The window's client area where the program puts it, (99, 100), on a VNC server's
    screen, which has no window manager; nothing there takes the pointer."""

    def __init__(self, screen):
        self.screen = screen

    def find(self):
        capture = self.screen.capture()
        return None, CLIENT[:2], capture.crop(*CLIENT)


def check_wayland(report, program_path, tile_sheet, screenshots, expected):
    expected_code, line = expected
    with contextlib.ExitStack() as servers:
        compositor = servers.enter_context(Weston(xwayland=False))
        env = compositor.environment(x11=False)
        env["QT_QPA_PLATFORM"] = "wayland"
        program = servers.enter_context(Program([program_path], env))
        window = Window(WestonScreen(compositor, Picture.load(tile_sheet)), program)

        def opens():
            window.open()
            screenshots.save(drawn(window))
        if not report("the capture shows the window with a drawn map", opens):
            return

        def killed():
            compositor.process.kill()
            compositor.process.wait()
            program.expect_exit(expected_code)
            lines = program.error_lines()
            print("stderr:\n  " + "\n  ".join(lines))
            if line not in lines:
                raise CheckFailed(f"no line {line!r}")
        report(f"killing weston ends the program with exit code {expected_code} and Qt's line "
               "on the broken connection", killed)


def main():
    arguments = options(__doc__, platform_options)
    platform, kind, expected = PLATFORMS[arguments.platform]
    report = Checks()
    screenshots = Screenshots(arguments.save_screenshot)
    with tempfile.TemporaryDirectory(prefix="kelvaro-platform-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        if kind == "runs":
            def run():
                env = bare_environment(runtime_dir, platform)
                with Program([arguments.program], env) as program:
                    check_runs(program, expected)
            report(f"{platform}: runs until ended", run)
        elif kind == "runs-beside-x-server":
            def run_beside():
                with Xvfb() as server:
                    env = server.environment(platform)
                    with Program([arguments.program], env) as program:
                        check_runs(program, expected, lambda: check_no_window(server))
            report(f"{platform} with DISPLAY set: runs until ended, nothing on the X server",
                   run_beside)
        elif kind == "vnc":
            check_vnc(report, arguments.program, runtime_dir, platform, screenshots)
        elif kind == "x-server":
            with Xvfb() as server:
                with_window(report, server, [arguments.program], lambda window: None,
                            server.environment(platform))
        elif kind == "weston":
            check_wayland(report, arguments.program, arguments.tile_sheet, screenshots,
                          expected)
        else:
            report(f"{platform}: exit code {expected[0]} and its line",
                   lambda: check_exits(arguments.program, runtime_dir, platform, expected))
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
