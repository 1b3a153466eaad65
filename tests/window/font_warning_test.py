#!/usr/bin/python3
"""Runs the built program in a private X server under fontconfig configurations of its own, each
listing a few installed font files, and under the machine's own: where no font can show the
window's Japanese texts, the program must say so in one line on stderr and go on to open its
window; elsewhere it must say nothing of fonts. Each run ends by closing the window with
WM_DELETE_WINDOW and expects exit code 0."""

import shutil
import sys
import tempfile

from realwindow.checks import CheckFailed, Checks, options
from realwindow.fontconfig import only_these_fonts
from realwindow.processes import Program
from realwindow.window import Window, XScreen
from realwindow.xvfb import Xvfb

WARNING = ("kelvaro: no installed font can show the window's Japanese texts; "
           "install fonts-ipafont-gothic")

LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# A Japanese font that is none of the families the window asks for: Qt takes the glyphs from it.
UNNAMED_JAPANESE = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"
PACKAGES = {LATIN: "fonts-dejavu-core", UNNAMED_JAPANESE: "fonts-noto-cjk"}

# name, the font files the configuration lists (None: the machine's own configuration), and
# whether the warning is expected.
CASES = [
    ("only a Latin font", [LATIN], True),
    ("a Latin font and a Japanese one the window does not name", [LATIN, UNNAMED_JAPANESE], False),
    ("the machine's own fonts", None, False),
]


def run_case(server, program, files, warned):
    folder = tempfile.mkdtemp(prefix="fontconfig-")
    try:
        environment = server.environment()
        if files is not None:
            environment["FONTCONFIG_FILE"] = only_these_fonts(
                folder, [(path, PACKAGES[path]) for path in files])
        with Program([program], environment) as run:
            window = Window(XScreen(server.display), run)
            window.open()
            window.close()
            lines = run.error_lines()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    count = lines.count(WARNING)
    if count != (1 if warned else 0):
        raise CheckFailed(f"the warning came {count} times; stderr: {lines}")


def main():
    arguments = options(__doc__)

    report = Checks()
    with Xvfb() as server:
        for name, files, warned in CASES:
            expected = "one warning, the window, exit 0" if warned else "no warning, exit 0"
            report(f"{name}: {expected}",
                   lambda: run_case(server, arguments.program, files, warned))
    return report.exit_code()


if __name__ == "__main__":
    sys.exit(main())
