"""Windows programs under Wine, in a Wine prefix of the test's own: never the user's ~/.wine."""

import os
import re
import subprocess

from .checks import CheckFailed

# The first start in a new prefix makes it and builds Wine's font cache: about 30 s in all.
PREPARE_TIMEOUT = 180.0
# How long a Windows program may take to show its window: the first in a prefix waits for Wine's
# font cache.
WINDOW_TIMEOUT = 120.0
# A line of Wine's trace of the texts that windows are given (the +win channel). Wine cuts a
# long text short, and then ends it with "...".
WINDOW_TEXT = re.compile(r'^[0-9a-f]{4}:trace:win:set_window_text L"(.*)"(\.\.\.)?$')
# Its escapes: a backslash before the character, or before n, r and t for a control character.
ESCAPE = re.compile(r"\\(.)")
UNESCAPED = {"n": "\n", "r": "\r", "t": "\t"}


def window_texts(errors):
    """The texts that Wine's trace on stderr says windows were given, unescaped, in order (a
    long one only as far as Wine gives it): with trace "+win", what a message box says, for
    one."""
    return [ESCAPE.sub(lambda escape: UNESCAPED.get(escape.group(1), escape.group(1)),
                       match.group(1))
            for match in map(WINDOW_TEXT.match, errors.splitlines()) if match]


def wine_program(variable):
    """The Wine program that the build found, by the environment variable that names it."""
    path = os.environ.get(variable)
    if not path:
        raise CheckFailed(f"{variable} names no Wine program: run the test with CTest")
    return path


class Wine:
    """A Wine prefix in folder prefix, made on first use and kept, so later runs start at once.
    Use as a context manager: entering it makes or updates the prefix; leaving it ends the
    prefix's wineserver with every Windows program still running in it."""

    def __init__(self, prefix):
        self.prefix = os.path.abspath(prefix)
        self.loader = wine_program("KELVARO_WINE")
        self.server = wine_program("KELVARO_WINESERVER")

    def __enter__(self):
        os.makedirs(os.path.dirname(self.prefix), exist_ok=True)
        # wineboot shows no window of its own; DISPLAY goes, so none can open anywhere. The Wine
        # session it starts has no display then, and would give none to the programs started
        # in it: it is waited for to end.
        env = self.environment(os.environ)
        env.pop("DISPLAY", None)
        subprocess.run([self.loader, "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=PREPARE_TIMEOUT, check=True)
        self.wait()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def environment(self, env, trace=None):
        """env for a Windows program in this prefix. Wine's own messages stay out of its stderr,
        but for the trace channels named (Wine's WINEDEBUG syntax, "+win" and the like). Wine
        neither offers to install Mono or Gecko nor writes menu entries and file associations
        into the user's desktop."""
        env = dict(env)
        env["WINEPREFIX"] = self.prefix
        env["WINEDEBUG"] = "-all" + (f",{trace}" if trace else "")
        env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
        return env

    def command(self, program, arguments=()):
        """The command line that starts program, a Windows executable's path, with arguments."""
        return [self.loader, program, *arguments]

    def wait(self):
        """Waits until every Windows program of the prefix has ended, also those that the
        programs run started, and the wineserver has saved the registry and exited."""
        subprocess.run([self.server, "-w"], env=self.environment(os.environ),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                       timeout=PREPARE_TIMEOUT)

    def stop(self):
        """Ends every Windows program of the prefix and its wineserver, and waits for that."""
        env = self.environment(os.environ)
        subprocess.run([self.server, "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        subprocess.run([self.server, "-w"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False, timeout=30)
