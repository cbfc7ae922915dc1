#!/usr/bin/env python3
"""Writes the font files used by the tests, byte by byte from the ".tfn"
layout (independently of the engine's reader and of the cooking side's
writer).

Layout (big-endian, no magic, no version): u32 class id; info: face (u32
length + bytes), i32 size, bool bold, bool italic, charset, bool unicode, i32
stretchH, bool smooth, bool aa, 4 x u32 padding, 2 x u32 spacing, u32
outline (every bool 4 bytes); common: i32 lineHeight, base, scaleW, scaleH,
pages, bool packed, i32 alpha, red, green, blue channels; u32 page count,
per page i32 id + path; u32 char count, per char ten i32 (id, x, y, width,
height, xoffset, yoffset, xadvance, page, chnl).

fixed.tfn     one page, every printable ASCII character 5 x 8 texels at
              y offset 1 advancing 6, the space 0 x 0 advancing 6;
              lineHeight 10, size 10
twopage.tfn   two 16 x 16 pages; upper-case letters on page 1, every other
              printable character on page 0; each glyph 12 x 12 texels at
              (0, 0), y offset 2, advancing 14; lineHeight 16, size 16
twopage.json  the cooking tool's description of twopage.tfn
bad_*.tfn     damaged fonts that must be refused
skippage.tfn  fixed metrics; characters on page -1 and 1 of 1 are dropped
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import u32, i32, text, path  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_CLASS = 0x433A0C96


def boolean(v):
    return u32(1 if v else 0)


def info(size, face="Fixture", outline=0):
    return (text(face) + i32(size) + boolean(False) + boolean(False) + text("") + boolean(True) + i32(100) +
            boolean(True) + boolean(True) + b"".join(u32(0) for _ in range(4)) + u32(1) + u32(1) + u32(outline))


def common(line_height, scale_w, scale_h, pages):
    return (i32(line_height) + i32(line_height - 2) + i32(scale_w) + i32(scale_h) + i32(pages) + boolean(False) +
            i32(0) + i32(4) + i32(4) + i32(4))


def pages_section(names):
    return u32(len(names)) + b"".join(i32(n) + path("", name) for n, name in enumerate(names))


def chars_section(chars):
    return u32(len(chars)) + b"".join(b"".join(i32(v) for v in c) for c in chars)


def font(size, line_height, scale_w, scale_h, names, chars):
    return (u32(FONT_CLASS) + info(size) + common(line_height, scale_w, scale_h, len(names)) +
            pages_section(names) + chars_section(chars))


def fixed_chars():
    out = []
    for code in range(32, 127):
        n = code - 32
        if code == 32:
            out.append((code, 0, 0, 0, 0, 0, 0, 6, 0, 15))
        else:
            out.append((code, (n % 8) * 8, (n // 8) * 8, 5, 8, 0, 1, 6, 0, 15))
    return out


def two_page_chars():
    out = []
    for code in range(32, 127):
        page = 1 if ord("A") <= code <= ord("Z") else 0
        out.append((code, 0, 0, 12, 12, 0, 2, 14, page, 15))
    return out


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    fixed = font(10, 10, 64, 128, ["fixed.png"], fixed_chars())
    write("fixed.tfn", fixed)
    write("twopage.tfn", font(16, 16, 16, 16, ["page0.png", "page1.png"], two_page_chars()))
    description = {
        "info": {"face": "Fixture", "size": 16, "unicode": True, "stretchH": 100, "smooth": True, "aa": True,
                 "padding": [0, 0, 0, 0], "spacing": [1, 1], "outline": 0},
        "common": {"lineHeight": 16, "base": 14, "scaleW": 16, "scaleH": 16, "pages": 2,
                   "alphaChnl": 0, "redChnl": 4, "greenChnl": 4, "blueChnl": 4},
        "pages": ["page0.png", "page1.png"],
        "chars": [list(c) for c in two_page_chars()],
    }
    with open(os.path.join(HERE, "twopage.json"), "w") as f:
        f.write(json.dumps(description, indent=1).replace("\n   ", " ").replace("\n  ]", "]") + "\n")

    skip = fixed_chars()[:]
    skip.append((0x20AC, 0, 0, 5, 8, 0, 1, 6, -1, 15))   # page -1
    skip.append((0x263A, 0, 0, 5, 8, 0, 1, 6, 1, 15))    # page 1 of 1
    write("skippage.tfn", font(10, 10, 64, 128, ["fixed.png"], skip))

    write("bad_truncated.tfn", fixed[:len(fixed) - 7])
    write("bad_trailing.tfn", fixed + b"\0")
    write("bad_empty.tfn", b"")
    write("bad_lineheight.tfn", font(10, 0, 64, 128, ["fixed.png"], fixed_chars()))
    write("bad_scalew.tfn", font(10, 10, 0, 128, ["fixed.png"], fixed_chars()))
    write("bad_scaleh.tfn", font(10, 10, 64, -4, ["fixed.png"], fixed_chars()))
    # A character count far past the data left.
    head = u32(FONT_CLASS) + info(10) + common(10, 64, 128, 1) + pages_section(["fixed.png"])
    write("bad_charcount.tfn", head + u32(0x10000000) + chars_section(fixed_chars())[4:])
    # A page count past the data, and a face length past the data.
    write("bad_pagecount.tfn", u32(FONT_CLASS) + info(10) + common(10, 64, 128, 1) + u32(0xFFFFFFFF))
    write("bad_facelength.tfn", u32(FONT_CLASS) + u32(0x7FFFFFF0) + b"Fixture")


if __name__ == "__main__":
    main()
