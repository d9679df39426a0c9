#!/usr/bin/python3
"""Cuts Noto Sans CJK SC (Debian's fonts-noto-cjk, SIL Open Font License 1.1, which allows
subsetting and shipping it with the program) down to the characters the game can show: every
character of the text table, every non-ASCII character written in the sources (the emulated SDKs'
screens and the developer panel carry their own texts) and printable ASCII. The page loads the
result instead of the 20 MB collection.

    font-subset.py --out FONT.otf --text Localization.csv --sources src/
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

COLLECTION = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FAMILY = "Noto Sans CJK SC"
SOURCE_SUFFIXES = (".cpp", ".h")


def characters(text_table, sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    with open(text_table, encoding="utf-8") as f:
        chars.update(f.read())
    for root, _dirs, files in os.walk(sources):
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7F)
    # Line breaks, tabs and the byte-order mark are not drawn.
    return sorted(c for c in chars if c.isprintable() or c == "\u3000")


def face_index(collection, family):
    for i, font in enumerate(TTCollection(collection).fonts):
        if font["name"].getDebugName(1) == family:
            return i
    sys.exit(f"{collection}: no face of the family {family!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--text", required=True, help="the localisation table (CSV)")
    parser.add_argument("--sources", required=True, help="the source folder")
    parser.add_argument("--font", default=COLLECTION)
    args = parser.parse_args()
    if not os.path.exists(args.font):
        sys.exit(f"{args.font} is missing: install Debian's fonts-noto-cjk")

    chars = characters(args.text, args.sources)
    options = subset.Options()
    options.font_number = face_index(args.font, FAMILY)
    options.name_IDs = ["*"]  # the family name the game asks for, the licence and its URL
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(args.font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(chars))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, args.out)
    print(f"{args.out}: {len(chars)} characters, {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
