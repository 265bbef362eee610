"""Makes the regular font with tabular figures.

The digits 0-9 are mapped to the font's own tabular glyphs (zero.tf ... nine.tf),
so that every digit has the same advance and changing numbers do not jitter.
The family is renamed so the result is never mistaken for the original.

Usage: make_tabular_font.py <Manrope-Regular.ttf> <output.ttf>
"""
import sys

from fontTools.ttLib import TTFont

DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
FAMILY = "Manrope Tabular"


def main(source, target):
    font = TTFont(source)
    order = set(font.getGlyphOrder())
    missing = [d + ".tf" for d in DIGITS if d + ".tf" not in order]
    if missing:
        sys.exit("tabular glyphs missing from %s: %s" % (source, ", ".join(missing)))
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for i, name in enumerate(DIGITS):
            if 0x30 + i in table.cmap:
                table.cmap[0x30 + i] = name + ".tf"
    for record in font["name"].names:
        if record.nameID in (1, 4, 16):
            record.string = FAMILY if record.nameID != 4 else FAMILY + " Regular"
        elif record.nameID in (3, 6):
            record.string = FAMILY.replace(" ", "") + "-Regular"
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
