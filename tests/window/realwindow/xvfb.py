"""A private X server for one test or benchmark run."""

import os
import select
import shutil
import subprocess
import tempfile
import time

from . import processes, x11


class Xvfb:
    """Runs Xvfb on a display number the server picks itself, so runs side by side never share
    a display, and connects to it. The root is black (-br), so a window that has not painted yet
    shows as one flat colour. Use as a context manager; leaving it stops the server."""

    def __init__(self, screen="1024x768x24", timeout=10.0):
        self.screen = screen
        self.timeout = timeout
        self.process = None
        self.name = None
        self.display = None
        self.runtime_dir = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp", "-br"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        except Exception:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.name = f":{number}"
        self.display = x11.connect(self.name)
        self.runtime_dir = tempfile.mkdtemp(prefix="xvfb-runtime-")
        return self

    def __exit__(self, *exc):
        self.stop()
        if self.runtime_dir is not None:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def environment(self, platform="xcb"):
        """The environment of a desktop session on this server, for a program that is to open
        its windows there: Qt's platform (None: the program's own choice), and a runtime
        directory of the session's own."""
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("QT_QPA_PLATFORM", None)
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def _read_display_number(self, read_end):
        # Xvfb writes the number followed by a newline once it accepts connections.
        deadline = time.monotonic() + self.timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise RuntimeError("Xvfb did not report a display within "
                                   f"{self.timeout:.0f} s")
            chunk = os.read(read_end, 32)
            if not chunk:
                error = self.process.stderr.read().decode(errors="replace")
                raise RuntimeError(f"Xvfb exited before it was ready:\n{error}")
            text += chunk
        return int(text)

    def stop(self):
        """Closes the connection and stops the server, by its process id; also while a program
        still uses it, which then loses its display."""
        if self.display is not None:
            self.display.close()
            self.display = None
        processes.stop(self.process)
        self.process.stderr.close()
