#!/usr/bin/env python3
"""Writes localisation.tpl.bin, the cooked system-message localisation template
used by the tests, byte by byte (independently of the engine's writer).

Layout (big-endian): u32 data version 1, u32 class id 0xFB182DFC, u32 record
count, the records, u32 path count (0). A record: u32 error context, the flat
message literal and ids (message, button A, button B, title), then five whole
texts (message, title, button A, button B, button C) each as literal, id and a
4-byte bool, then the default button as a 4-byte signed value.
"""
import os
import struct

NONE = 0xFFFFFFFF


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def text(s):
    b = s.encode("utf-8")
    return u32(len(b)) + b


def loc(literal, ident=NONE, use_literal=False):
    return text(literal) + u32(ident) + u32(1 if use_literal else 0)


def record(context, flat_message, flat_ids, message, title, a, b, c, default_button):
    out = u32(context) + text(flat_message)
    for ident in flat_ids:
        out += u32(ident)
    for part in (message, title, a, b, c):
        out += loc(*part)
    return out + struct.pack(">i", default_button)


records = [
    # The flat fields differ from the whole texts: the whole texts are kept.
    record(611, "flat", (7, 7, 7, 7), ("Delete this save?",), ("Delete", 100, True), ("Yes",), ("No",), ("",), 0),
    record(623, "", (NONE,) * 4, ("", 200), ("Warning",), ("OK",), ("",), ("",), -1),
    # A second record of context 611: the first one wins.
    record(611, "", (NONE,) * 4, ("second",), ("",), ("",), ("",), ("",), 2),
]

data = u32(1) + u32(0xFB182DFC) + u32(len(records)) + b"".join(records) + u32(0)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "localisation.tpl.bin"), "wb") as f:
    f.write(data)
