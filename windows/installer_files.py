#!/usr/bin/env python3
"""Writes the NSIS lines that install a folder's files and the lines that remove them again.

  installer_files.py FOLDER OUTPUT

OUTPUT (an NSIS include) defines the macros INSTALL_FILES and UNINSTALL_FILES and the size in
KiB, ESTIMATED_SIZE. The uninstaller removes exactly the files installed, and then each folder
that is left empty, so that nothing of the user's own in the install folder is lost.
"""

import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    folder, output = sys.argv[1:]
    files = sorted(os.path.relpath(os.path.join(parent, name), folder)
                   for parent, _, names in os.walk(folder) for name in names)
    size = sum(os.path.getsize(os.path.join(folder, name)) for name in files)
    # Every folder that holds a file, and the folders above it, the deepest first.
    subfolders = set()
    for name in files:
        parent = os.path.dirname(name)
        while parent:
            subfolders.add(parent)
            parent = os.path.dirname(parent)
    subfolders = sorted(subfolders, key=lambda path: (-path.count(os.sep), path))

    def windows(path):
        return path.replace(os.sep, "\\")

    lines = ["!macro INSTALL_FILES"]
    current = None
    for name in files:
        target = os.path.dirname(name)
        if target != current:
            lines.append(f'  SetOutPath "$INSTDIR{chr(92) + windows(target) if target else ""}"')
            current = target
        lines.append(f'  File "{os.path.abspath(os.path.join(folder, name))}"')
    lines.append("!macroend")
    lines.append("!macro UNINSTALL_FILES")
    lines += [f'  Delete "$INSTDIR\\{windows(name)}"' for name in files]
    lines += [f'  RMDir "$INSTDIR\\{windows(path)}"' for path in subfolders]
    lines.append("!macroend")
    lines.append(f"!define ESTIMATED_SIZE {(size + 1023) // 1024}")
    # With a byte order mark, makensis reads the paths as UTF-8, whatever its locale.
    with open(output, "w", encoding="utf-8-sig") as include:
        include.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
