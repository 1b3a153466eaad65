#!/usr/bin/env python3
"""Puts together the folder that a web server serves: the page, its scripts, its WebAssembly
shrunk once more with binaryen's wasm-opt, the licences, and gzip and brotli files beside them.

    pack.py --build DIR --page DIR --qt PREFIX --font-copyright FILE
            --emscripten-copyright FILE --licence FILE --output DIR
    pack.py --bare --build DIR --output DIR     the benchmark's bare window alone

The same inputs give the same bytes: the compressors store no names or times.
"""

import argparse
import gzip
import re
import shutil
import subprocess
from pathlib import Path

# The files the browser loads, which are served compressed where the browser accepts it.
COMPRESSED = (".html", ".js", ".css", ".wasm", ".txt")

QT_NOTE = """\
Kelvaro's web page runs Qt {qt_version} (the modules Core, Gui and Widgets and the wasm
platform plugin), linked into kelvaro.wasm, under the GNU Lesser General Public License version
3 (qt-LGPL-3.0-only.txt, which adds to the GNU General Public License version 3,
qt-GPL-3.0-only.txt). You may relink Kelvaro with your own build of the same Qt: Kelvaro's
source and its scripts/web build it.

Qt was built from Debian's source package qt6-base, version {source_version}, as Debian ships
it, unchanged: on Debian, "apt-get source qt6-base={source_version}" fetches it, and Debian's
snapshot archive (https://snapshot.debian.org/package/qt6-base/) keeps every version.
qt-copyright.txt is Debian's record of the licences of all its files, the libraries that Qt
carries within it included (FreeType, PCRE2, zlib and others).

It was built with Debian 13's emscripten, whose runtime is part of kelvaro.js
(emscripten-copyright.txt), configured with these options:

{options}
"""

FONT_NOTE = """\
The window's Japanese text is drawn in Kelvaro PGothic, a font built into kelvaro.wasm. It is
a derived program of IPA P Gothic (IPAPGothic, version 003.03, file ipagp.ttf) under the IPA
Font License Agreement v1.0, below: a subset holding only the characters that the window shows,
made with fontTools from Debian's package fonts-ipafont-gothic, and renamed, since a derived
font may not carry the name "IPA" (Article 3.1). Nothing else in it was changed.

The original font is at https://moji.or.jp/ipafont/ and in Debian's package
fonts-ipafont-gothic. The licence follows, as Debian's copyright file of that package gives it.

"""


def run_wasm_opt(wasm):
    """Shrinks the WebAssembly with binaryen where it is installed."""
    if shutil.which("wasm-opt") is None:
        return
    shrunk = wasm.with_suffix(".opt.wasm")
    subprocess.run(["wasm-opt", "-Oz", "--strip-debug", "--strip-producers",
                    "--enable-bulk-memory", "--enable-sign-ext", "--enable-mutable-globals",
                    "--enable-nontrapping-float-to-int", str(wasm), "-o", str(shrunk)], check=True)
    shrunk.replace(wasm)


def compress(path):
    data = path.read_bytes()
    Path(f"{path}.gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    brotli = subprocess.run(["brotli", "-q", "11", "-c", str(path)], check=True,
                            capture_output=True).stdout
    Path(f"{path}.br").write_bytes(brotli)


def fresh(folder):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)


def pack_bare(build, output):
    """The benchmark's bare window as Qt's own page serves it, its WebAssembly shrunk alike."""
    fresh(output)
    for name in ("web_minimal_window.html", "web_minimal_window.js", "web_minimal_window.wasm",
                 "qtloader.js"):
        shutil.copyfile(build / name, output / name)
    run_wasm_opt(output / "web_minimal_window.wasm")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bare", action="store_true",
                        help="pack the benchmark's bare window from --build into --output")
    for option in ("build", "page", "qt", "font-copyright", "emscripten-copyright", "licence",
                   "output"):
        parser.add_argument("--" + option)
    arguments = parser.parse_args()
    build, output = Path(arguments.build), Path(arguments.output)
    if arguments.bare:
        pack_bare(build, output)
        return
    page, qt = Path(arguments.page), Path(arguments.qt)
    fresh(output)
    for name in ("kelvaro-page.js", "kelvaro-page.css"):
        shutil.copyfile(page / name, output / name)
    # The page's Content-Security-Policy allows the one style element of Qt's wasm plugin by
    # its hash, which the Qt build recorded.
    style_hash = (qt / "debian" / "wasm-style-sha256").read_text().strip()
    html = (page / "index.html").read_text(encoding="utf-8")
    if "@QT_STYLE_HASH@" not in html:
        raise SystemExit("pack.py: index.html has no @QT_STYLE_HASH@ to fill in")
    (output / "index.html").write_text(html.replace("@QT_STYLE_HASH@", style_hash),
                                       encoding="utf-8")
    for name in ("kelvaro.js", "kelvaro.wasm", "qtloader.js"):
        shutil.copyfile(build / name, output / name)
    run_wasm_opt(output / "kelvaro.wasm")

    licences = output / "licences"
    licences.mkdir()
    shutil.copyfile(arguments.licence, licences / "kelvaro.txt")
    notes = qt / "debian"
    (licences / "qt.txt").write_text(QT_NOTE.format(
        qt_version=(notes / "source-version").read_text().split("+")[0],
        source_version=(notes / "source-version").read_text().strip(),
        options=(notes / "configure-options").read_text().strip()))
    shutil.copyfile(notes / "LGPL-3.0-only.txt", licences / "qt-LGPL-3.0-only.txt")
    shutil.copyfile(notes / "GPL-3.0-only.txt", licences / "qt-GPL-3.0-only.txt")
    shutil.copyfile(notes / "copyright", licences / "qt-copyright.txt")
    shutil.copyfile(arguments.emscripten_copyright, licences / "emscripten-copyright.txt")
    (licences / "font.txt").write_text(
        FONT_NOTE + Path(arguments.font_copyright).read_text(encoding="utf-8"), encoding="utf-8")

    # Every file the page names is there: a licence link that leads nowhere would go unseen.
    named = re.findall(r'(?:href|src)="([^":]+)"', (output / "index.html").read_text("utf-8"))
    missing = [name for name in named if name != "./" and not (output / name).is_file()]
    if missing:
        raise SystemExit(f"pack.py: the page names files it does not have: {missing}")

    for path in sorted(output.rglob("*")):
        if path.suffix in COMPRESSED:
            compress(path)


if __name__ == "__main__":
    main()
