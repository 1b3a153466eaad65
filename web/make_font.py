#!/usr/bin/env python3
"""Makes the web page's font: IPA P Gothic cut down to the characters the window shows.

    make_font.py SOURCE_TTF WINDOW_TEXTS_H OUTPUT_TTF

The characters are those of the window's Japanese texts (the u"..." literals of
ui/window_texts.h, their %1 and %2 left out), the digits that fill them in, and the caption
"Label1" that the readouts show until the pointer first meets the map. The IPA Font
License lets a derived font travel with the licence and word of where the original is, under a
name without "IPA" (Article 3.1): the font is renamed Kelvaro PGothic, and its name table says
it is derived and where IPA P Gothic is. The same source gives the same bytes: the font keeps
the source's time stamps.
"""

import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kelvaro PGothic"
POSTSCRIPT = "KelvaroPGothic"
DESCRIPTION = ("A subset of IPA P Gothic (IPAPGothic), version 003.03, holding only the "
               "characters that Kelvaro's window shows, renamed as the IPA Font License "
               "requires of a derived font. The original font is at https://moji.or.jp/ipafont/ "
               "and in Debian's package fonts-ipafont-gothic.")


def window_characters(header):
    """The characters of the texts in the header, without the placeholders, with the digits."""
    with open(header, encoding="utf-8") as file:
        texts = re.findall(r'u"([^"]*)"', file.read())
    if not texts:
        sys.exit(f"make_font.py: no u\"...\" texts in {header}")
    characters = set("0123456789Label")
    for text in texts:
        characters.update(re.sub(r"%[0-9]", "", text))
    return "".join(sorted(characters))


def rename(font):
    """Gives every name of the font the new family, and says where the original is."""
    table = font["name"]
    new = {1: FAMILY, 3: f"{POSTSCRIPT}-Regular", 4: FAMILY, 6: POSTSCRIPT, 10: DESCRIPTION}
    kept = []
    for record in table.names:
        if record.nameID in (16, 17, 18):
            continue  # the typographic names repeat the family's; the family alone serves
        if record.nameID == 7:
            continue  # the trademark line names the original font's name
        if record.nameID in new:
            record.string = new[record.nameID]
        kept.append(record)
    table.names = kept
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        table.setName(DESCRIPTION, 10, platform, encoding, language)
    names = (1, 3, 4, 6)
    left = [r.toUnicode() for r in table.names if "IPA" in r.toUnicode() and r.nameID in names]
    if left:
        sys.exit(f"make_font.py: a name still says IPA: {left}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    source, header, output = sys.argv[1:]
    options = subset.Options()
    options.layout_features = []  # nothing is shaped: the texts are plain horizontal Japanese
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = TTFont(source, recalcTimestamp=False)
    characters = window_characters(header)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    # A character the source font lacks would be drawn as an empty box in the page.
    missing = [c for c in characters if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"make_font.py: {source} has no glyph for {''.join(missing)!r}")
    rename(font)
    font.save(output)


if __name__ == "__main__":
    main()
