#!/usr/bin/python3
"""Installs the Windows installer silently under Wine (/S), starts the program from where the
Start menu entry points, closes its window and expects exit code 0; then runs the uninstaller
silently and checks that it leaves nothing behind: no file or folder of the install, no Start
menu entry, no uninstall entry in Windows' list of programs, and no registry key or value that
names Kelvaro (Windows' own folder for per-user programs may stay, empty). The Wine prefix is
the test's own; one that a failed run left with Kelvaro in it is made anew."""

import os
import re
import shutil
import struct
import subprocess
import sys

from realwindow.checks import CheckFailed, Checks, options
from realwindow.openbox import Openbox
from realwindow.window import with_window
from realwindow.wine import WINDOW_TIMEOUT, Wine
from realwindow.xvfb import Xvfb

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
TIMEOUT = 120.0
# Windows' folder for programs installed per user (%LOCALAPPDATA%\Programs), shared by them all:
# the installer makes it where it is missing, and it stays, empty.
USER_PROGRAMS = re.compile(r"^users/[^/]+/AppData/Local/Programs$")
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


def run(wine, env, command, what):
    """Runs a Windows command line under Wine to its end, and everything it started too."""
    result = subprocess.run(wine.command(command[0], command[1:]), env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    wine.wait()
    if result.returncode != 0:
        raise CheckFailed(f"{what}: exit code {result.returncode}; stderr:\n"
                          + result.stderr.decode(errors="replace"))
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


def uninstall_entries(wine, env):
    """The uninstall entries (key, DisplayName, UninstallString) whose name says Kelvaro."""
    result = subprocess.run(wine.command("reg", ["query", UNINSTALL_KEY, "/s"]), env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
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

        def install():
            run(wine, env, [installer, "/S"], "the installer")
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
            print(f"     Start menu: {entries[0]} -> {found['target']}")
            print(f"     uninstall entry: {found['uninstall']}")
        if not report("the installer installs silently, with a Start menu entry and an "
                      "uninstall entry", install):
            return report.exit_code()

        def opens(window):
            print(f"     {found['target']} opened its window")
        with_window(report, server, wine.command(found["target"]), opens, env, WINDOW_TIMEOUT)
        wine.wait()

        def uninstall():
            command = found["uninstall"].get("UninstallString", "")
            program = command.split('"')[1] if command.startswith('"') else command.split()[0]
            run(wine, env, [program, "/S"], "the uninstaller")
            left = sorted(path for path in files(prefix) - before
                          if not (USER_PROGRAMS.match(path)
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
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
