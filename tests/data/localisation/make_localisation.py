#!/usr/bin/env python3
"""Writes the localisation files used by the tests, byte by byte from the
file's layout (independently of the engine's reader and of the cooking
side's writer).

Layout (big-endian, no tags): u32 language count; per language: u32
language, u32 text count, per text: u32 id, u32 byte count + UTF-8 bytes.
u32 audio entry count; per entry: u32 id, u32 path index, base name (u32
length + bytes), u32 extra value. u32 path count; that many paths (directory,
name, id of the whole text, flags). u32 mask count N; when N <= 19, N masks.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import u32, text, path  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def texts_section(languages):
    out = u32(len(languages))
    for language, entries in languages:
        out += u32(language) + u32(len(entries))
        for ident, s in entries:
            out += u32(ident) + text(s)
    return out


def audio_section(entries):
    out = u32(len(entries))
    for ident, index, name, extra in entries:
        out += u32(ident) + u32(index) + text(name) + u32(extra)
    return out


def paths_section(paths):
    return u32(len(paths)) + b"".join(path(d, n) for d, n in paths)


def masks_section(count, masks):
    return u32(count) + b"".join(u32(m) for m in masks)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# English, French and Italian; Italian is offered in no region (mask 0).
# Written in the order the cooking side writes (ascending languages and ids,
# 19 masks), from the same content as texts.json.
masks = [0xFFFFFFFF] * 19
masks[1] = 0x00000006   # French: regions 1 and 2
masks[5] = 0
write("texts.loc",
      texts_section([
          (0, [(100, "Hello"), (101, ""), (102, "Only in English")]),
          (1, [(100, "Bonjour"), (101, ""), (0x80000001, "Grand \u00e9cart")]),
          (5, [(100, "Ciao")]),
      ])
      + audio_section([(100, 0, "Line_100", 7), (101, 2, "line_101", 0), (103, 1, "line_103", 0)])
      + paths_section([("sound/voice/english/", "placeholder.wem"), ("sound/voice/french/", "x.wem")])
      + masks_section(19, masks))

# No English: French and Spanish; two masks given, the others take 0xFF. A
# language and an id that occur twice keep what is read last.
write("masks2.loc",
      texts_section([
          (4, [(1, "Uno")]),
          (1, [(1, "first"), (2, "Deux"), (1, "Un")]),
          (4, [(1, "Uno"), (3, "Tres")]),
      ])
      + audio_section([]) + paths_section([]) + masks_section(2, [0x1, 0x3]))

# A mask count above 19: no mask is read, every language takes 0xFF.
write("masks25.loc",
      texts_section([(2, [(7, "Nana")])]) + audio_section([]) + paths_section([]) + masks_section(25, []))

# Languages 19 and 40 lie outside the languages the masks cover.
write("language19.loc",
      texts_section([(0, [(1, "kept")]), (19, [(1, "dropped")]), (40, [(2, "dropped too")])])
      + audio_section([]) + paths_section([]) + masks_section(19, [0xFFFFFFFF] * 19))
