"""A private Wayland session for one test run: weston on its headless backend, optionally with
XWayland, and captures of what its output shows."""

import os
import re
import shutil
import subprocess
import tempfile
import time

from Xlib import X

from . import processes, x11
from .picture import Picture

# The size of the output on the x11 backend, the headless backend's default.
OUTPUT = (1024, 640)
# Weston's log names XWayland's display once the X server listens.
XWAYLAND_LISTENING = re.compile(r"xserver listening on display (:\d+)")
# The desktop shell fades its output in as it starts and animates windows as they map and close
# (weston.ini(5)); a capture taken meanwhile shows a window half drawn. Without animations every
# capture shows what the clients have drawn.
CONFIG = """[shell]
animation=none
startup-animation=none
close-animation=none
focus-animation=none
"""


class Weston:
    """Runs weston in a runtime directory of its own (0700, as Wayland requires), on a socket
    named after this process, so runs side by side share nothing. --use-pixman makes the headless
    backend render at all, and --debug lets weston-screenshooter capture the output. Use as a
    context manager; leaving it stops weston, which ends XWayland and the shell with it.

    The headless backend has no input. With input_server, an Xvfb, weston runs on its x11
    backend instead: its output is a window there, and pointer input faked on that X server
    (XTest) reaches the Wayland clients."""

    def __init__(self, xwayland, input_server=None, timeout=10.0):
        self.xwayland = xwayland
        self.input_server = input_server
        self.timeout = timeout
        self.process = None
        self.runtime_dir = None
        self.socket = f"kelvaro-test-{os.getpid()}"
        self.x_display = None

    def __enter__(self):
        self.runtime_dir = tempfile.mkdtemp(prefix="weston-runtime-")
        self.log = os.path.join(self.runtime_dir, "weston.log")
        config = os.path.join(self.runtime_dir, "weston.ini")
        with open(config, "w") as file:
            file.write(CONFIG)
        backend = "x11-backend.so" if self.input_server else "headless-backend.so"
        command = ["weston", f"--config={config}", f"--backend={backend}", "--use-pixman",
                   "--debug", "--idle-time=0", f"--socket={self.socket}", f"--log={self.log}"]
        if self.xwayland:
            command.append("--xwayland")
        env = self._environment()
        if self.input_server:
            command += [f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}"]
            env["DISPLAY"] = self.input_server.name
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self._wait_until_ready()
            if self.input_server:
                self._park_pointer()
        except Exception:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def stop(self):
        """Ends the compositor, by its process id, within a few seconds."""
        processes.stop(self.process)

    def environment(self, x11=True):
        """The environment of a desktop session on this compositor, for a program to start there:
        Wayland's variables and, with x11 and XWayland running, XWayland's DISPLAY. Any platform
        choice of the caller's environment is removed."""
        env = self._environment()
        env["WAYLAND_DISPLAY"] = self.socket
        env["XDG_SESSION_TYPE"] = "wayland"
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DISPLAY", None)
        if x11 and self.x_display:
            env["DISPLAY"] = self.x_display
        return env

    def capture(self):
        """The whole output as a Picture, taken by weston-screenshooter."""
        with tempfile.TemporaryDirectory(prefix="weston-capture-") as folder:
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.environment(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=10,
                           check=True)
            (name,) = os.listdir(folder)
            return Picture.load(os.path.join(folder, name))

    def output_origin(self):
        """Where the x11 backend's output window lies on the input server's screen."""
        display = self.input_server.display
        root = display.screen().root
        for window in root.query_tree().children:
            size = window.get_geometry()
            if (window.get_attributes().map_state == X.IsViewable
                    and (size.width, size.height) == OUTPUT):
                origin = root.translate_coords(window, 0, 0)
                return origin.x, origin.y
        raise RuntimeError("weston's output window is not on the input server")

    def _park_pointer(self):
        """Puts weston's pointer on the output's bottom-right pixel, which the shell's random
        placement of a window, wholly inside the output and short of its last column, never
        covers: a window that opens under the pointer is told its position, and the program reads
        out the cell there. The x11 backend takes the position as the pointer enters its output
        window, so the pointer leaves the window first."""
        display = self.input_server.display
        x, y = self.output_origin()
        x11.move_pointer(display, x + OUTPUT[0] // 2, y + OUTPUT[1] + 10)
        x11.move_pointer(display, x + OUTPUT[0] - 1, y + OUTPUT[1] - 1)

    def log_text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                return file.read()
        except FileNotFoundError:
            return ""

    def _environment(self):
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def _wait_until_ready(self):
        deadline = time.monotonic() + self.timeout
        socket = os.path.join(self.runtime_dir, self.socket)
        while True:
            if self.process.poll() is not None:
                raise RuntimeError(f"weston exited with code {self.process.returncode}:\n"
                                   + self.log_text())
            if os.path.exists(socket):
                if not self.xwayland:
                    return
                found = XWAYLAND_LISTENING.search(self.log_text())
                if found:
                    self.x_display = found.group(1)
                    return
            if time.monotonic() > deadline:
                raise RuntimeError(f"weston was not ready within {self.timeout:.0f} s")
            time.sleep(0.05)
