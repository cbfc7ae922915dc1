#!/usr/bin/env python3
"""Writes the track archive test files field by field from the file layout.

Every value is big-endian. Run from this folder:
    python3 make_track_fixtures.py
track_v40_plain.anm holds the position keys as a plain list; track_v40_lzo.anm
holds the same track with its position keys as one LZO1X block (a single
literal run, written here by hand, then the end marker). Copies and damaged
variants go to the fuzz target's seed corpus.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import f32, i16, i32, u16, u32, u64  # noqa: E402


def path(directory, name, string_id, flags=0):
    d = directory.encode()
    n = name.encode()
    return u32(len(d)) + d + u32(len(n)) + n + u32(string_id) + u32(flags)


# frame, angle, posX, posY, scaleX, scaleY
PAS_KEYS = [
    (0, 4096, 16384, -8192, 16384, 16384),
    (10, 8192, -16384, 0, 24576, 8192),
    (20, -8192, 0, 8192, 16384, -16384),
    (5, 0, 3277, 0, 16384, 16384),
]


def pas_records():
    return b"".join(u16(k[0]) + b"".join(i16(v) for v in k[1:]) for k in PAS_KEYS)


def plain_pas():
    return u32(len(PAS_KEYS)) + pas_records()


def lzo_literal_block(raw):
    # One literal run opening the stream (first byte 17 + length, for 4 to
    # 238 bytes), then the end-of-stream instruction.
    assert 4 <= len(raw) <= 238
    return bytes([17 + len(raw)]) + raw + bytes([0x11, 0x00, 0x00])


def packed_pas():
    raw = pas_records()
    block = lzo_literal_block(raw)
    return u32(len(raw)) + u32(len(block)) + block


def fx(name, x, y, bone, action):
    return u32(1) + u32(name) + f32(x) + f32(y) + i32(bone) + u32(action)


def animation(name, x, y, bone):
    return u32(2) + u32(name) + f32(x) + f32(y) + i32(bone)


def gameplay(name, x, y, bone, value):
    return u32(3) + u32(name) + f32(x) + f32(y) + i32(bone) + u32(value)


def polyline(name, x, y, bone, polyline_name):
    return u32(4) + u32(name) + f32(x) + f32(y) + i32(bone) + u32(polyline_name)


def partition(name, x, y, bone, value):
    return u32(5) + u32(name) + f32(x) + f32(y) + i32(bone) + f32(value)


def track(pas_field):
    out = u32(40)  # version
    out += f32(20.0)  # last frame
    # template keys
    out += u32(2)
    out += f32(0.0) + u32(1) + u32(0x1111) + u32(0x2222)
    out += f32(10.0) + u32(2) + u32(0x1111) + u32(0x3333) + u32(0x4444) + u32(0x5555)
    out += pas_field
    # depth-alpha keys: frame, z, alpha
    out += u32(3)
    out += u16(0) + f32(1.5) + i16(255)
    out += u16(10) + f32(-0.5) + i16(0)
    out += u16(0) + f32(2.0) + i16(51)
    out += f32(4.0) + f32(10.0) + f32(2.0)  # angle, position, scale ranges
    # polyline keys
    out += u32(1) + f32(5.0) + u32(1) + u32(0xABC)
    # bone lists: first and count of position keys, then of depth keys
    out += u32(2)
    out += u16(0) + u16(3) + u16(0) + u16(2)
    out += u16(3) + u16(1) + u16(2) + u16(1)
    # frame events
    out += u32(2)
    out += f32(3.0) + u32(2) + fx(0x100, 1.0, 2.0, 0, 0) + gameplay(0x200, 0.0, 0.0, -1, 7)
    out += f32(9.0) + u32(3) + animation(0x300, 0.0, 0.0, -1)
    out += polyline(0x400, 3.0, 4.0, 1, 0xABC) + partition(0x500, 0.0, 0.0, -1, 0.75)
    # sound events
    out += u32(1) + u32(0x600) + u32(1) + u32(2)
    # root positions
    out += u32(2) + f32(0.0) + f32(0.0) + f32(1.0) + f32(0.5)
    # box min, box max, scissor min, scissor max
    out += f32(-1.0) + f32(-2.0) + f32(3.0) + f32(4.0) + f32(1.0) + f32(1.0) + f32(0.0) + f32(0.0)
    out += u32(0x7A7A0001) + path("anim/hero/", "walk.anm", 0x7A7A0001)
    out += u32(1) + u32(0x7A7A0002) + path("anim/hero/", "hero.skl", 0x7A7A0002)
    out += u64(0x0102030405060708)
    out += u32(3)  # flags
    return out


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = os.path.join(here, "..", "..", "..", "fuzz", "corpus", "anim_track")
    plain = track(plain_pas())
    packed = track(packed_pas())
    write(here, "track_v40_plain.anm", plain)
    write(here, "track_v40_lzo.anm", packed)
    write(corpus, "plain.anm", plain)
    write(corpus, "lzo.anm", packed)
    write(corpus, "truncated.anm", plain[: len(plain) // 2])
    # The second marker of frame 3 given type 6.
    bad_type = plain.replace(gameplay(0x200, 0.0, 0.0, -1, 7), u32(6) + gameplay(0x200, 0.0, 0.0, -1, 7)[4:])
    assert bad_type != plain
    write(corpus, "bad_marker_type.anm", bad_type)


if __name__ == "__main__":
    main()
