"""Fontconfig configurations of a test's own, each listing only the font files it names."""

import os

from .checks import CheckFailed

FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


def only_these_fonts(folder, files):
    """A configuration in folder that lists only files, given as (path, the Debian package that
    holds it), with its cache in folder too, so that no cache of the machine's or the user's is
    written. Returns its path, for FONTCONFIG_FILE. A missing file fails with its package."""
    fonts = os.path.join(folder, "fonts")
    os.mkdir(fonts)
    for path, package in files:
        if not os.path.exists(path):
            raise CheckFailed(f"{path} is missing: install {package}")
        os.symlink(path, os.path.join(fonts, os.path.basename(path)))
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w") as file:
        file.write(FONTS_CONF.format(fonts=fonts, cache=os.path.join(folder, "cache")))
    return config
