#!/usr/bin/python3
"""Installs the Windows installer silently under Wine (/S), starts the program from where the
Start menu entry points, closes its window and expects exit code 0. Then, with the program
running from the install folder, the installer and the uninstaller must change nothing: run
silently, the installer and the uninstaller in place (_?=) end with exit code 2 (the uninstaller
as the list of programs starts it returns at once, as NSIS's uninstallers do, while a copy of it
does the work); run interactively, each asks, in a box, to close Kelvaro, and Retry asks again
while it runs and goes on once it is closed. Then the uninstaller runs silently and must leave
nothing behind: no file or folder of the install, no Start menu entry, no uninstall entry in
Windows' list of programs, and no registry key or value that names Kelvaro (Windows' own folder
for per-user programs may stay, empty). Last, the same once more into a folder given with /D=
through cmd /c, whose name has spaces. The Wine prefix is the test's own; one that a failed run
left with Kelvaro in it is made anew."""

import ntpath
import os
import re
import shutil
import struct
import subprocess
import sys
import time

from Xlib import X
from Xlib.error import BadWindow

from realwindow import x11
from realwindow.checks import CheckFailed, Checks, options
from realwindow.openbox import Openbox
from realwindow.processes import Program
from realwindow.window import XWindow, with_window
from realwindow.wine import WINDOW_TIMEOUT, Wine, window_texts
from realwindow.xvfb import Xvfb

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
TIMEOUT = 120.0
# Windows' folder for programs installed per user (%LOCALAPPDATA%\Programs), shared by them all:
# the installer makes it where it is missing, and it stays, empty.
USER_PROGRAMS = re.compile(r"^users/[^/]+/AppData/Local/Programs$")
# The exit code of an installer or uninstaller that found Kelvaro running and changed nothing.
IN_USE = 2
# The start of what the box says where Kelvaro runs from the install folder.
IN_USE_TEXT = "Kelvaro is running from {folder}.\n\nClose Kelvaro, then choose Retry to {what}."
# Folders whose contents Wine itself changes on every run.
WINE_OWN = re.compile(r"(^|/)(temp|windows/(temp|logs|installer))(/|$)", re.IGNORECASE)


def files(prefix):
    """Every file and folder in the prefix's drive C, as paths relative to it, but for those
    that Wine changes by itself."""
    drive = os.path.join(prefix, "drive_c")
    found = set()
    for parent, folders, names in os.walk(drive):
        for name in folders + names:
            relative = os.path.relpath(os.path.join(parent, name), drive)
            if not WINE_OWN.search(relative):
                found.add(relative)
    return found


def registry_mentions(prefix):
    """The lines of the prefix's registry files that name Kelvaro."""
    mentions = []
    for name in ("user.reg", "system.reg", "userdef.reg"):
        path = os.path.join(prefix, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as file:
                mentions += [line.strip() for line in file if "kelvaro" in line.lower()]
    return mentions


def file_mentions(prefix):
    return sorted(path for path in files(prefix) if "kelvaro" in path.lower())


def run(wine, env, command, what, expected=0, everything=True, folder=None):
    """Runs a Windows command line under Wine, in folder or else this one, to its end, and what
    it started that keeps its output (as NSIS's uninstaller, a copy of itself, does); with
    everything, also every other Windows program that it started. Fails unless the exit code is
    expected (None: any)."""
    result = subprocess.run(wine.command(command[0], command[1:]), env=env, cwd=folder,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    if everything:
        wine.wait()
    if expected is not None and result.returncode != expected:
        raise CheckFailed(f"{what}: exit code {result.returncode}, expected {expected}; "
                          "stderr:\n" + result.stderr.decode(errors="replace"))
    return result.stdout.decode(errors="replace")


def start_menu_entries(prefix):
    return sorted(path for path in files(prefix)
                  if "start menu" in path.lower() and path.lower().endswith(".lnk"))


def link_target(path):
    """The Windows path that a shell link (.lnk) points at: its LinkInfo's local base path and
    common path suffix (MS-SHLLINK 2.3)."""
    with open(path, "rb") as file:
        data = file.read()
    flags, = struct.unpack_from("<I", data, 0x14)
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if not flags & 0x2:  # HasLinkInfo
        raise CheckFailed(f"{path} has no LinkInfo")
    header_size, info_flags, _, base, _, suffix = struct.unpack_from("<6I", data, at + 4)
    if not info_flags & 0x1:  # VolumeIDAndLocalBasePath
        raise CheckFailed(f"{path} points at no local path")

    def ansi(offset):
        return data[at + offset:data.index(b"\0", at + offset)].decode("cp1252")
    if header_size >= 0x24:
        base_unicode, suffix_unicode = struct.unpack_from("<2I", data, at + 0x1C)

        def utf16(offset):
            end = at + offset
            while data[end:end + 2] != b"\0\0":
                end += 2
            return data[at + offset:end].decode("utf-16-le")
        return utf16(base_unicode) + utf16(suffix_unicode)
    return ansi(base) + ansi(suffix)


def uninstall_entries(wine, env, everything=True):
    """The uninstall entries (key, DisplayName, UninstallString) whose name says Kelvaro; with
    everything, once every Windows program has ended."""
    result = subprocess.run(wine.command("reg", ["query", UNINSTALL_KEY, "/s"]), env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    if everything:
        wine.wait()
    entries = {}
    key = None
    for line in result.stdout.decode(errors="replace").splitlines():
        if line.startswith("HKEY_"):
            key = line.strip()
            continue
        value = re.match(r"^\s+(\S+)\s+REG_\w+\s+(.*)$", line)
        if key and value:
            entries.setdefault(key, {})[value.group(1)] = value.group(2).strip()
    return {key: values for key, values in entries.items()
            if "kelvaro" in values.get("DisplayName", "").lower()}


def windows_to_unix(prefix, path):
    drive, rest = path[0].lower(), path[2:].replace("\\", "/").lstrip("/")
    if drive != "c":
        raise CheckFailed(f"{path} is not on drive C")
    return os.path.join(prefix, "drive_c", rest)


def installed_state(prefix, folder, wine, env):
    """What the install consists of, to compare: each file of the install folder with its size
    and time, the Start menu entries and the uninstall entries."""
    files_there = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            status = os.stat(path)
            files_there[os.path.relpath(path, folder)] = (status.st_size, status.st_mtime_ns)
    return files_there, start_menu_entries(prefix), uninstall_entries(wine, env, everything=False)


def boxes(display, title):
    """The viewable top-level windows titled title, frames looked into."""
    found = []
    for frame in display.screen().root.query_tree().children:
        try:
            for window in [frame] + frame.query_tree().children:
                if (window.get_attributes().map_state == X.IsViewable
                        and x11.title(display, window) == title):
                    found.append(window)
        except BadWindow:
            continue
    return found


def wait_for_box(display, title, process=None, old=()):
    """The window titled title, other than those in old, once it shows; fails early where
    process, the one to show it, has ended."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        new = [window for window in boxes(display, title) if window.id not in old]
        if new:
            return new[0]
        if process is not None and process.poll() is not None:
            raise CheckFailed(f"ended with exit code {process.returncode} and no {title!r} box")
        time.sleep(0.1)
    raise CheckFailed(f"no {title!r} box within {TIMEOUT:.0f} s")


def check_in_use(prefix, installer, uninstaller, kelvaro, server, wine, env, report):
    """The installer and the uninstaller, silently and interactively, with Kelvaro, the Program
    kelvaro, running from the install folder; the last check closes it."""
    folder = ntpath.dirname(uninstaller)
    unix_folder = windows_to_unix(prefix, folder)
    before = installed_state(prefix, unix_folder, wine, env)

    def unchanged(what):
        after = installed_state(prefix, unix_folder, wine, env)
        if after != before:
            changed = sorted(set(before[0].items()) ^ set(after[0].items()))
            raise CheckFailed(f"{what} changed the install: files {changed[:6]}, Start menu "
                              f"{before[1]} -> {after[1]}, uninstall entries "
                              f"{before[2]} -> {after[2]}")

    def silently():
        run(wine, env, [installer, "/S"], "setup.exe /S", IN_USE, everything=False)
        unchanged("setup.exe /S")
        # As the list of programs starts it: NSIS's first stage returns at once, with 0.
        run(wine, env, [uninstaller, "/S"], "uninstall.exe /S", None, everything=False)
        unchanged("uninstall.exe /S")
        run(wine, env, [uninstaller, "/S", f"_?={folder}"], "uninstall.exe /S _?=",
            IN_USE, everything=False)
        unchanged("uninstall.exe /S _?=")
    report("with Kelvaro running, setup.exe /S and uninstall.exe /S change nothing and end "
           "with 2", silently)

    traced = wine.environment(server.environment(), trace="+win")

    def says(errors, what):
        texts = "\n".join(window_texts(errors))
        expected = IN_USE_TEXT.format(folder=folder, what=what)
        if expected not in texts:
            raise CheckFailed(f"no box says {expected!r}; texts given: {texts!r}")

    def uninstall_cancelled():
        # A pipe of its own, which the uninstaller's copy keeps until it ends.
        process = subprocess.Popen(wine.command(uninstaller), env=traced,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        try:
            # NSIS's first stage ends at once; its copy shows the box.
            box = wait_for_box(server.display, "Kelvaro Uninstall")
            x11.close(server.display, box)
            _, errors = process.communicate(timeout=TIMEOUT)
            says(errors.decode(errors="replace"), "uninstall it")
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
        unchanged("the uninstaller, cancelled")
    report("with Kelvaro running, the uninstaller asks to close it, and Cancel changes nothing",
           uninstall_cancelled)

    def install_retried():
        with Program(wine.command(installer), traced) as setup:
            title = "Kelvaro Setup"
            box = wait_for_box(server.display, title, setup.process)
            # Retry is the box's default button.
            x11.press_key(server.display, "Return")
            wait_for_box(server.display, title, setup.process, {box.id})
            if setup.exited() is not None:
                raise CheckFailed("Retry ended the installer while Kelvaro ran")
            XWindow.find(server.display, kelvaro).close()
            kelvaro.expect_exit(0, TIMEOUT)
            x11.press_key(server.display, "Return")
            page = wait_for_box(server.display, f"{title}: Installation Folder", setup.process)
            unchanged("the installer, before its first page")
            x11.close(server.display, page)
            code = setup.exit_code(TIMEOUT)
            if code == IN_USE:
                raise CheckFailed("the installer ended as if Kelvaro still ran")
            says(setup.errors(), "install it")
        unchanged("the installer, cancelled at its first page")
    report("with Kelvaro running, the installer asks to close it, asks again on Retry, and "
           "goes on to its first page once Kelvaro is closed", install_retried)


def main():
    arguments = options(__doc__, lambda parser: parser.add_argument(
        "--wine", metavar="PREFIX", required=True, help="the Wine prefix to install into"))
    report = Checks()
    installer = os.path.abspath(arguments.program)
    if not os.path.isfile(installer):
        print(f"SKIPPED: no installer at {installer}; scripts/windows packs it")
        return 77
    prefix = os.path.abspath(arguments.wine)
    if os.path.isdir(prefix) and (file_mentions(prefix) or registry_mentions(prefix)):
        print(f"     {prefix} holds Kelvaro from an earlier run: made anew")
        shutil.rmtree(prefix)
    with Xvfb() as server, Openbox(server), Wine(prefix) as wine:
        env = wine.environment(server.environment())
        before = files(prefix)
        found = {}

        def install(command=(installer, "/S"), folder=None, into=None):
            """Installs with command, run in folder, into the folder into, or else the default
            one."""
            run(wine, env, list(command), "the installer", folder=folder)
            entries = start_menu_entries(prefix)
            if len(entries) != 1:
                raise CheckFailed(f"Start menu entries: {entries}")
            found["target"] = link_target(os.path.join(prefix, "drive_c", entries[0]))
            if not os.path.isfile(windows_to_unix(prefix, found["target"])):
                raise CheckFailed(f"the Start menu entry points at {found['target']}, no file")
            uninstallers = uninstall_entries(wine, env)
            if len(uninstallers) != 1:
                raise CheckFailed(f"uninstall entries for Kelvaro: {uninstallers}")
            found["uninstall"], = uninstallers.values()
            if into is not None and not (
                    ntpath.dirname(found["target"]).lower() == into.lower()
                    and found["uninstall"].get("InstallLocation", "").lower() == into.lower()):
                raise CheckFailed(f"installed as {found}, not into {into}")
            print(f"     Start menu: {entries[0]} -> {found['target']}")
            print(f"     uninstall entry: {found['uninstall']}")
        if not report("the installer installs silently, with a Start menu entry and an "
                      "uninstall entry", install):
            return report.exit_code()

        def opens(window):
            print(f"     {found['target']} opened its window")
        with_window(report, server, wine.command(found["target"]), opens, env, WINDOW_TIMEOUT)
        wine.wait()

        with Program(wine.command(found["target"]), env) as kelvaro:
            if report("Kelvaro runs from the install folder",
                      lambda: XWindow.find(server.display, kelvaro, WINDOW_TIMEOUT)):
                check_in_use(prefix, installer, found["uninstall"]["UninstallString"].strip('"'),
                             kelvaro, server, wine, env, report)
        wine.wait()

        def uninstall(may_stay=USER_PROGRAMS):
            """Uninstalls silently; nothing may be left but an empty folder that may_stay
            matches."""
            command = found["uninstall"].get("UninstallString", "")
            program = command.split('"')[1] if command.startswith('"') else command.split()[0]
            run(wine, env, [program, "/S"], "the uninstaller")
            left = sorted(path for path in files(prefix) - before
                          if not (may_stay.match(path)
                                  and not os.listdir(os.path.join(prefix, "drive_c", path))))
            if left:
                raise CheckFailed(f"left behind: {left}")
            if start_menu_entries(prefix):
                raise CheckFailed(f"Start menu entries left: {start_menu_entries(prefix)}")
            if uninstall_entries(wine, env):
                raise CheckFailed(f"uninstall entries left: {uninstall_entries(wine, env)}")
            mentions = registry_mentions(prefix)
            if mentions:
                raise CheckFailed(f"the registry still names Kelvaro: {mentions}")
        report("the uninstaller leaves nothing behind", uninstall)

        # Another folder, with spaces, as the README says: /D= comes last, unquoted, given
        # through a command prompt, where the installer is. The folder above it, which the user
        # named, stays, empty.
        other = r"C:\Games and Toys\Kelvaro"
        command = ["cmd", "/c", f"{os.path.basename(installer)} /S /D={other}"]
        if report(f'cmd /c "setup.exe /S /D={other}" installs into that folder',
                  lambda: install(command, os.path.dirname(installer), other)):
            report("the uninstaller leaves nothing behind there either",
                   lambda: uninstall(re.compile(USER_PROGRAMS.pattern + "|^Games and Toys$")))
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
