#!/usr/bin/env python3
"""Writes the scene-configuration container fixtures byte by byte, apart from
the engine's writer.

Container layout (big-endian u32 words): leading word, data version 1, entry
count, then per entry in ascending (unsigned) key order: the class id of the
scene configuration (0xFFFFFFFF: none), the key, and for a configuration its
game mode parameter count followed by each parameter's class id (the default
parameter class has no fields).

base.sgs     four entries: 0x00000010 two parameters, 0x12345678 none,
             0x7FFFFFFF no parameters, 0x80000001 one parameter.
episode.sgs  leading word 0xDEADBEEF (not looked at), two entries:
             0x7FFFFFFF one parameter (replaces the base's), 0x90000000 new.
merged.sgs   base.sgs merged with episode.sgs, as the engine writes it back.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import name_id, u32  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NONE = 0xFFFFFFFF
CONFIG = name_id("DefaultSceneConfig")
PARAMETERS = name_id("DefaultCSharpClass_GameModeParameters")


def container(entries, leading=0):
    """entries: {key: parameter count, or None for an entry stored as absent}."""
    out = u32(leading) + u32(1) + u32(len(entries))
    for key in sorted(entries):
        count = entries[key]
        if count is None:
            out += u32(NONE) + u32(key)
            continue
        out += u32(CONFIG) + u32(key) + u32(count) + u32(PARAMETERS) * count
    return out


BASE = {0x00000010: 2, 0x12345678: None, 0x7FFFFFFF: 0, 0x80000001: 1}
EPISODE = {0x7FFFFFFF: 1, 0x90000000: 0}


def main():
    merged = dict(BASE)
    merged.update(EPISODE)
    for name, data in (("base.sgs", container(BASE)),
                       ("episode.sgs", container(EPISODE, leading=0xDEADBEEF)),
                       ("merged.sgs", container(merged))):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
