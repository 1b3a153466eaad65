#!/usr/bin/env python3
"""Packs a folder into a zip that is the same, byte for byte, whenever the folder's files are.

  make_zip.py FOLDER NAME OUTPUT EPOCH

The zip holds one folder, NAME, with FOLDER's files. Entries come in path order, all with the
time EPOCH (seconds since 1970, as SOURCE_DATE_EPOCH gives it), the same attributes and the same
compression, whatever the files' own times and permissions are.
"""

import os
import sys
import time
import zipfile


def entries(folder):
    """The folder's files and subfolders, as paths relative to it with '/', in sorted order."""
    found = []
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        for name in folders + files:
            path = os.path.join(parent, name)
            found.append((os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/"),
                          path))
    return sorted(found)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    folder, name, output, epoch = sys.argv[1:]
    # Zip times have no zone and start in 1980.
    stamp = max(time.gmtime(int(epoch)), time.gmtime(315532800))[:6]
    with zipfile.ZipFile(output + ".partial", "w") as archive:
        for relative, path in [("", folder)] + entries(folder):
            is_folder = os.path.isdir(path)
            entry = zipfile.ZipInfo(f"{name}/{relative}".rstrip("/") + ("/" if is_folder else ""),
                                    stamp)
            entry.create_system = 0  # made on Windows, as far as unpackers are concerned
            entry.external_attr = 0x10 if is_folder else 0x20  # MS-DOS folder or archive bit
            if is_folder:
                archive.writestr(entry, b"")
            else:
                entry.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as contents:
                    archive.writestr(entry, contents.read(), compresslevel=9)
    os.replace(output + ".partial", output)


if __name__ == "__main__":
    main()
