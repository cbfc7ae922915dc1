#!/usr/bin/env python3
"""Writes the 3D skeleton (.s3d) and 3D animation (.a3d) test archives field
by field from the file layouts, without the engine's writer.

Every number is big-endian; the evaluator blocks are copied as they are, with
their 16-bit header values little-endian. Run from this folder:
    python3 make_fixtures.py
The damaged archives go to the fuzz targets' seed corpora.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import f32, i32, u32  # noqa: E402


def block(size, offset, count):
    data = bytearray(range(size))
    data[offset:offset + 2] = struct.pack("<H", count)
    return bytes(data)


# Bones: (name, parent, 4x4 matrix row by row). The first bone is stored
# before its parent (bone 2), whose parent is the root (bone 1).
BONES = [
    (0x0B0E0003, 2, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1]),
    (0x0B0E0001, -1, [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1]),
    (0x0B0E0002, 1, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1]),
]
PLINES = [(0x0F1E0001, [1, 2, 0]), (0x0F1E0002, [])]


def skeleton(version=6, bones=BONES, plines=PLINES, skeleton_block=None):
    if skeleton_block is None:
        skeleton_block = block(24, 16, 40)
    out = u32(version) + u32(len(bones))
    for name, parent, matrix in bones:
        out += u32(name) + i32(parent) + b"".join(f32(v) for v in matrix)
    out += u32(len(plines))
    for name, indices in plines:
        out += u32(name) + u32(len(indices)) + b"".join(i32(i) for i in indices)
    return out + u32(len(skeleton_block)) + skeleton_block


# Properties: (name, type, event kind, [(frame, interpolate, value bytes)]).
PROPERTIES = [
    (0x50000001, 1, 1, [(0, 0, u32(0)), (10, 0, u32(1)), (20, 0, u32(0))]),
    (0x50000002, 2, 2, [(0, 1, f32(0.0)), (10, 0, f32(1.0))]),
    (0x50000003, 3, 3, [(0, 1, i32(0)), (3, 0, i32(10))]),
    (0x50000004, 1, 0, []),
]


def animation(version=10, frequency=30, properties=PROPERTIES, animation_block=None):
    if animation_block is None:
        animation_block = block(20, 14, 5)
    out = u32(version) + u32(0x0A000001) + i32(7) + i32(frequency) + i32(10) + i32(40)
    bones = [0x0B0E0001, 0x0B0E0002]
    out += u32(len(bones)) + b"".join(u32(b) for b in bones)
    out += u32(len(properties))
    for name, kind, event, keys in properties:
        out += u32(name) + i32(kind) + i32(event) + u32(len(keys))
        for frame, interpolate, value in keys:
            out += u32(frame) + u32(interpolate) + value
    return out + u32(len(animation_block)) + animation_block


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    write("skeleton.s3d", skeleton())
    write("walk.a3d", animation())

    corpus = os.path.join("..", "..", "..", "fuzz", "corpus")
    skeletons = os.path.join(corpus, "skeleton3d")
    animations = os.path.join(corpus, "animation3d")
    os.makedirs(skeletons, exist_ok=True)
    os.makedirs(animations, exist_ok=True)
    write(os.path.join(skeletons, "skeleton.s3d"), skeleton())
    write(os.path.join(skeletons, "version5_no_block.s3d"), skeleton(version=5, skeleton_block=b""))
    write(os.path.join(skeletons, "truncated"), skeleton()[:-9])
    write(os.path.join(skeletons, "huge_bone_count"), u32(6) + u32(0x10000000) + b"\0" * 72)
    loop = [(1, 1, [0] * 16), (2, 0, [0] * 16)]
    write(os.path.join(skeletons, "parent_loop"), skeleton(bones=loop, plines=[]))
    write(os.path.join(animations, "walk.a3d"), animation())
    write(os.path.join(animations, "version9.a3d"), animation(version=9))
    write(os.path.join(animations, "truncated"), animation()[:-3])
    write(os.path.join(animations, "zero_frequency"), animation(frequency=0))
    write(os.path.join(animations, "huge_key_count"),
          animation(properties=[(1, 1, 1, [])])[:-28] + u32(0x0FFFFFFF) + b"\0" * 24)


if __name__ == "__main__":
    main()
