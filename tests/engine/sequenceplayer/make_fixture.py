#!/usr/bin/env python3
"""Writes sequence_template.bin by hand, independently of the engine's writer:
a cooked sequence player template (big-endian words, booleans as words,
strings as a length word and their bytes) with two labels in start order, one
named track, one instance value and one actor index entry. Also copies it
into the fuzz corpus of the sequence template reader."""
import os
import struct

LABEL_TEMPLATE_ID = 0xB325916C  # class id of "Label_evtTemplate"
ACTOR_ID = 0xA1614B4D           # string id of "a"


def word(value):
    return struct.pack(">I", value & 0xFFFFFFFF)


def flag(value):
    return word(1 if value else 0)


def text(value):
    data = value.encode()
    return word(len(data)) + data


def label(start, track, name):
    return (word(LABEL_TEMPLATE_ID) + word(start) + word(0) + word(1) + word(track) + text("") + word(0)
            + text(name))


data = word(1)  # data version
data += word(2) + label(3, 2, "go") + label(40, 1, "end")
data += struct.pack(">f", -1.0)                        # time in seconds
data += flag(False) + flag(True) + flag(True) + flag(True)  # players, revive, reactivate, auto start
data += flag(True) + flag(False) + flag(False)         # localisation id, report, own view
data += struct.pack(">4f", 0.0, 0.0, 0.0, 0.0)         # box
data += flag(True) + flag(True)                        # always active, ignore time factor
data += word(1) + flag(True) + flag(False) + flag(False) + word(0xFFFFFFFF) + text("tr") + flag(True)
data += word(0)                                        # embedded actors
data += word(1) + word(5)                              # instance values
data += word(1) + word(ACTOR_ID) + word(1)             # actor index by id

here = os.path.dirname(os.path.abspath(__file__))
for path in (os.path.join(here, "sequence_template.bin"),
             os.path.join(here, "../../../fuzz/corpus/sequence_template/fixture")):
    with open(path, "wb") as out:
        out.write(data)
