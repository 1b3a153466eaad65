#!/usr/bin/env python3
"""Prints the Content-Security-Policy hash of the style element that Qt's wasm plugin adds.

    style_hash.py QWASMCSSSTYLE_CPP

The element's text is the raw string literal Style of that file, byte for byte; a browser lets
an inline style element apply when the policy names the base64 SHA-256 of its text.
"""

import base64
import hashlib
import re
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    with open(sys.argv[1], encoding="utf-8") as file:
        found = re.findall(r'const char \*Style = R"css\((.*?)\)css";', file.read(), re.S)
    if len(found) != 1:
        sys.exit(f"style_hash.py: found {len(found)} Style literals in {sys.argv[1]}, not one")
    print("sha256-" + base64.b64encode(hashlib.sha256(found[0].encode()).digest()).decode())


if __name__ == "__main__":
    main()
