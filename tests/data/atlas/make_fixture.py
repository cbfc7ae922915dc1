#!/usr/bin/env python3
"""Writes the UV atlas fixtures byte by byte, apart from the engine's writer.

fixture.atl: one atlas record (big-endian):
  entry 0: two points (0.125, 0.25) .. (0.5, 0.75)
  entry 3: four points (0.5, 0), (1, 0), (1, 0.5), (0.5, 0.5)
  entry 7: two points (0, 0.5) .. (0.25, 1)
  shape of entry 3: value 42, name "hull", four parameters (animWeight i/4,
  depth -i), triangles (0, 1, 2) and (0, 2, 3)
fixture.atlascontainer: u32 0, two atlases: key 0x11111111 holds the record
  above with version 15 (read all the same), key 0x22222222 one entry 5 with
  two points (0, 0) .. (1, 1).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import f32, i32, u32  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def string(text):
    data = text.encode("ascii")
    return u32(len(data)) + data


def record(version, entries, shapes):
    out = u32(version) + u32(len(entries))
    for index, points in entries:
        out += i32(index) + u32(len(points))
        for u, v in points:
            out += f32(u) + f32(v)
    out += u32(len(shapes))
    for index, value, name, params, triangles in shapes:
        out += i32(index) + u32(value) + string(name) + u32(len(params))
        for weight, depth in params:
            out += f32(weight) + f32(depth)
        out += u32(len(triangles))
        for tri in triangles:
            out += b"".join(u32(c) for c in tri)
    return out


MAIN_ENTRIES = [
    (0, [(0.125, 0.25), (0.5, 0.75)]),
    (3, [(0.5, 0.0), (1.0, 0.0), (1.0, 0.5), (0.5, 0.5)]),
    (7, [(0.0, 0.5), (0.25, 1.0)]),
]
MAIN_SHAPES = [(3, 42, "hull", [(i / 4.0, -float(i)) for i in range(4)], [(0, 1, 2), (0, 2, 3)])]


def main():
    with open(os.path.join(HERE, "fixture.atl"), "wb") as f:
        f.write(record(16, MAIN_ENTRIES, MAIN_SHAPES))
    container = u32(0) + u32(2)
    container += u32(0x11111111) + record(15, MAIN_ENTRIES, MAIN_SHAPES)
    container += u32(0x22222222) + record(16, [(5, [(0.0, 0.0), (1.0, 1.0)])], [])
    with open(os.path.join(HERE, "fixture.atlascontainer"), "wb") as f:
        f.write(container)


if __name__ == "__main__":
    main()
