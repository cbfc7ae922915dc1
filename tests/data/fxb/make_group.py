#!/usr/bin/env python3
# Writes group.fxb byte by byte (little-endian), independently of the cooking
# library's writer, so that a mistake made alike in writer and reader shows.
import struct

def key(entry, defines):
    return defines | (entry << 56)

NO_ALIAS = 0xFFFFFFFFFFFFFFFF
TEXTURE, LIGHT = 1, 2

def record(k, alias, program=b""):
    return struct.pack("<QQQ", k, alias, len(program)) + program

def names(items):
    out = struct.pack("<I", len(items))
    for n in items:
        out += struct.pack("<II", 0xDEADBEEF, len(n)) + n
    return out

vertex = [
    record(key(0, 0), NO_ALIAS, b"vs default"),
    record(key(0, TEXTURE), key(0, 0)),                 # shares the default program
    record(key(1, 0), NO_ALIAS, b"vs frize first"),
    record(key(1, 0), NO_ALIAS, b"vs frize"),           # later record of the key wins
    record(key(1, LIGHT), key(5, 0)),                   # alias to a key that is absent
    record(key(0, LIGHT), NO_ALIAS),                    # program of zero bytes
    record(key(0, TEXTURE | LIGHT), key(0, TEXTURE)),   # two hops
]
pixel = [
    record(key(0, 0), NO_ALIAS, b"ps default"),
    record(key(0, TEXTURE), 7, b"ps texture"),          # size set: holds its own program
]
data = struct.pack("<I", len(vertex)) + b"".join(vertex)
data += struct.pack("<I", len(pixel)) + b"".join(pixel)
data += names([b"default_VS", b"frize_PNC3T_VS"])
data += names([b"default_PS"])
data += names([b"TEXTURE", b"LIGHT"])
open(__file__.replace("make_group.py", "group.fxb"), "wb").write(data)
