"""openbox, a window manager from Debian, on a private X server."""

import subprocess

from Xlib import X

from . import processes
from .checks import wait_for


class Openbox:
    """Runs openbox on server, an Xvfb, with no session manager and with Debian's configuration,
    not the user's: its configuration and cache folders are the server's runtime folder. Waits
    until it manages the screen. Use as a context manager; leaving it stops openbox by its
    process id."""

    def __init__(self, server, timeout=10.0):
        self.server = server
        self.timeout = timeout
        self.process = None

    def __enter__(self):
        env = self.server.environment()
        env["XDG_CONFIG_HOME"] = env["XDG_CACHE_HOME"] = self.server.runtime_dir
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("openbox managing the screen", self._managing, self.timeout)
        return self

    def __exit__(self, *exc):
        processes.stop(self.process)
        return False

    def _managing(self):
        display = self.server.display
        atom = display.intern_atom("_NET_SUPPORTING_WM_CHECK")
        found = display.screen().root.get_full_property(atom, X.AnyPropertyType)
        if self.process.poll() is not None:
            raise RuntimeError(f"openbox exited with code {self.process.returncode}")
        return found is not None and len(found.value) > 0
