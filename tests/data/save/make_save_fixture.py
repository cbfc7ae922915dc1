#!/usr/bin/env python3
"""Writes the save-content fixture byte by byte, without the game's writer:
big-endian words, the universe of one level in the order the save keeps.
Also writes the seed corpus of the save reader's fuzz target.

Run from this folder: python3 make_save_fixture.py
"""
import os
import struct

LEVEL_CLASS_ID = 0xB13BC918  # class id of LKF_PersistentGameData_Level (checked by the test)


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def i32(v):
    return struct.pack(">i", v)


def f32(v):
    return struct.pack(">f", v)


def boolean(v):
    return u32(1 if v else 0)


def text(s):
    b = s.encode()
    return u32(len(b)) + b


def path(directory, name, stored_id):
    return text(directory) + text(name) + u32(stored_id) + u32(0)


def wiki_item(ids, status, map_path):
    return u32(len(ids)) + b"".join(u32(i) for i in ids) + i32(status) + map_path


def level_record(level_id):
    out = u32(level_id)                      # engine part: level id
    out += text("root|cp_1")                 # last checkpoint
    out += u32(1) + u32(0x444F4F52) + u32(3) + bytes([1, 2, 3])  # checkpoint data of one actor
    out += u32(0x5) + u32(0x21)              # found bits, medals
    out += boolean(True) + boolean(True)     # completed, visited
    out += u32(0)                            # level type
    out += u32(1) + wiki_item([77, 78], 2, path("world/", "map_a.isc", 0x0BADF00D))
    out += u32(0)                            # collectibles earned
    return out


def universe():
    out = u32(1)                                         # data version
    level_id = 0x4C455631
    out += u32(1) + u32(LEVEL_CLASS_ID) + u32(level_id) + level_record(level_id)
    out += u32(2) + f32(1.5) + f32(3.0)                  # action totals
    out += u32(0) + u32(0) + u32(0) + u32(0)             # timers, three reward maps
    out += u32(0)                                        # sequences seen
    out += boolean(False) + u32(0) + u32(3600) + u32(0) + u32(4)
    out += b"".join(boolean(i == 7) for i in range(8))   # spare flags
    out += boolean(True) + boolean(False) + boolean(False)  # heal scenes
    out += path("world/", "map_b.isc", 0x0BADF00E)       # map to continue
    out += u32(3) + u32(2) + u32(0)                      # session, progression, reserved
    out += u32(1) + u32(0x4E4F4445) + boolean(True) + boolean(False) + boolean(True)  # one node
    out += boolean(True) + boolean(True) + boolean(True) + boolean(False)  # options
    out += u32(0) + u32(0) + text("") + text("kept") + text("")
    out += boolean(True) + u32(0) + f32(0.0) + boolean(False)
    out += u32(2) + u32(0) + u32(2) + u32(3) + u32(1)    # diaries: two lists
    out += boolean(True) + boolean(False)
    return out


def write(path_name, data):
    with open(path_name, "wb") as f:
        f.write(data)


def main():
    content = universe()
    write("universe_one_level.bin", content)
    corpus = os.path.join("..", "..", "..", "fuzz", "corpus", "save_content")
    os.makedirs(corpus, exist_ok=True)
    write(os.path.join(corpus, "one_level.bin"), content)
    write(os.path.join(corpus, "truncated.bin"), content[: len(content) // 2])
    bad_class = bytearray(content)
    bad_class[8:12] = u32(0x12345678)
    write(os.path.join(corpus, "unknown_class.bin"), bytes(bad_class))
    huge = bytearray(content)
    huge[4:8] = u32(0x7FFFFFFF)
    write(os.path.join(corpus, "huge_count.bin"), bytes(huge))
    write(os.path.join(corpus, "version_only.bin"), u32(1))


if __name__ == "__main__":
    main()
