"""A private desktop session bus with the accessibility bus on it, as a screen reader finds them."""

import contextlib
import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

from gi.repository import Gio, GLib

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PR_SET_CHILD_SUBREAPER = 36
# The errors with which a bus service refuses to set a property it does not have: at-spi2-core's
# launcher answers InvalidArgs, and D-Bus itself names UnknownProperty.
NO_SUCH_PROPERTY = {"org.freedesktop.DBus.Error.InvalidArgs",
                    "org.freedesktop.DBus.Error.UnknownProperty"}

# The session bus activates nothing: every service on it is one this class started, so no
# desktop service of the machine's own is started for the test and left running after it.
SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class AccessibilityBus:
    """Runs a session bus of its own and at-spi-bus-launcher on it, for the session of the X
    server given, and waits until the launcher answers with the accessibility bus's address. Use as a context
    manager; leaving it stops the launcher, the bus and whatever they started.

    The launcher reads the desktop's settings from memory: the defaults of the installed
    schemas, as on a new user's desktop, where gsettings-desktop-schemas turns accessibility
    off until a screen reader announces itself. Nothing of the user's settings is read or
    written.

    The bus and the launcher each lead a process group of their own. What they start (the
    accessibility bus's daemon, its registry) stays in their groups but may outlive its parent,
    so this process becomes the subreaper of such orphans, and leaving stops each of them by
    its pid."""

    def __init__(self, server, timeout=10.0):
        self.server = server
        self.timeout = timeout
        self.folder = None
        self.address = None
        self.processes = []

    def __enter__(self):
        libc = ctypes.CDLL(None, use_errno=True)
        if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")
        self.folder = tempfile.mkdtemp(prefix="session-bus-")
        try:
            self._start()
        except Exception:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def environment(self, base):
        """base, with this session bus as the desktop session's bus."""
        env = dict(base)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return env

    def announce_screen_reader(self):
        """Tells the desktop that a screen reader runs, as Orca does as it starts. Up to
        at-spi2-core 2.60, that is the launcher's org.a11y.Status property ScreenReaderEnabled,
        which Qt 6.4 reads; later launchers have no such property, and then it is IsEnabled,
        which the toolkits of their time read instead."""
        with self._connection() as connection:
            try:
                self._set_status(connection, "ScreenReaderEnabled", True)
            except GLib.Error as error:
                if Gio.DBusError.get_remote_error(error) not in NO_SUCH_PROPERTY:
                    raise
                self._set_status(connection, "IsEnabled", True)

    @staticmethod
    def _set_status(connection, name, value):
        connection.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
            GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", value))),
            None, Gio.DBusCallFlags.NONE, 5000, None)

    def _start(self):
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w") as file:
            file.write(SESSION_CONFIG.format(folder=self.folder))
        bus = subprocess.Popen(
            ["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            process_group=0)
        self.processes.append(bus)
        self.address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not self.address:
            raise RuntimeError(f"dbus-daemon exited with code {bus.wait()} before it listened")

        env = self.environment(self.server.environment())
        env["GSETTINGS_BACKEND"] = "memory"
        # Given an X display, the launcher also writes the bus's address on its root window,
        # where Qt finds it and joins whatever the desktop says; a Wayland session has no such
        # window, and there the session bus's word alone counts, as it does here.
        del env["DISPLAY"]
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                                    stdin=subprocess.DEVNULL, process_group=0)
        self.processes.append(launcher)
        self._wait_for_accessibility_bus(launcher)

    @contextlib.contextmanager
    def _connection(self):
        connection = Gio.DBusConnection.new_for_address_sync(
            self.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            yield connection
        finally:
            connection.close_sync(None)

    def _wait_for_accessibility_bus(self, launcher):
        with self._connection() as connection:
            deadline = time.monotonic() + self.timeout
            while True:
                try:
                    connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                         "GetAddress", None, GLib.VariantType("(s)"),
                                         Gio.DBusCallFlags.NONE, 1000, None)
                    return
                except GLib.Error as error:
                    failure = error.message
                if launcher.poll() is not None:
                    raise RuntimeError(f"{BUS_LAUNCHER} exited with code {launcher.returncode}")
                if time.monotonic() > deadline:
                    raise RuntimeError("no accessibility bus within "
                                       f"{self.timeout:.0f} s: {failure}")
                time.sleep(0.05)

    def _stop(self):
        # The launcher first: it stops the accessibility bus, and the registry leaves with it.
        for process in reversed(self.processes):
            if process.poll() is None:
                stop(process.pid, process.wait)
        for pid in adopted_children({process.pid for process in self.processes}):
            stop(pid, lambda timeout, pid=pid: wait_pid(pid, timeout))
        shutil.rmtree(self.folder, ignore_errors=True)


def adopted_children(groups):
    """The pids of this process's children in the given process groups that it did not start
    itself: descendants whose parents exited, handed to this process, their subreaper."""
    pids = set()
    for task in os.listdir("/proc/self/task"):
        with open(f"/proc/self/task/{task}/children") as children:
            pids.update(int(pid) for pid in children.read().split())
    return sorted(pid for pid in pids - groups if process_group(pid) in groups)


def process_group(pid):
    # The fields after the command's name, which is in parentheses and may hold spaces.
    with open(f"/proc/{pid}/stat") as stat:
        return int(stat.read().rpartition(")")[2].split()[2])


def wait_pid(pid, timeout):
    deadline = time.monotonic() + timeout
    while os.waitpid(pid, os.WNOHANG) == (0, 0):
        if time.monotonic() > deadline:
            raise subprocess.TimeoutExpired(str(pid), timeout)
        time.sleep(0.02)


def stop(pid, wait):
    """Asks the child pid, not yet reaped, to end, and kills it if it has not within 5 s;
    wait(timeout) reaps it."""
    os.kill(pid, signal.SIGTERM)
    try:
        wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.kill(pid, signal.SIGKILL)
        wait(timeout=5)
