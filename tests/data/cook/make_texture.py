#!/usr/bin/env python3
"""Writes texture_3x2.ckd byte by byte, apart from the cooking library: the
cooked texture of the image

  palette: r (255, 0, 0), h (0, 255, 0, alpha 128), t (0, 0, 255, alpha 0),
           w (255, 255, 255)
  rows:    "rht"
           "wwr"

Cooked header (56 bytes, big-endian): word 7, "TEX\\0", data offset 56, word 0,
width 3, height 2, depth 1, cooked flags 0, opaque pixels 4 (alpha 255),
translucent pixels 1 (alpha 1..254), pixel format 1 (32-bit colour).
DDS surface (little-endian): "DDS ", size 124, flags caps|height|width|pitch|
pixel format (0x100F), height, width, pitch 12, one mip level; pixel format
at 76: size 32, flags alpha|RGB (0x41), code 0, 32 bits, masks red 0xFF0000,
green 0xFF00, blue 0xFF, alpha 0xFF000000; caps texture (0x1000) at 108.
Pixels follow, top row first, each blue, green, red, alpha.
Run from this folder: python3 make_texture.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = {"r": (255, 0, 0, 255), "h": (0, 255, 0, 128), "t": (0, 0, 255, 0), "w": (255, 255, 255, 255)}
ROWS = ["rht", "wwr"]


def main():
    pixels = [PALETTE[c] for row in ROWS for c in row]
    width, height = len(ROWS[0]), len(ROWS)
    opaque = sum(1 for p in pixels if p[3] == 255)
    translucent = sum(1 for p in pixels if 0 < p[3] < 255)

    head = bytearray(56)
    struct.pack_into(">I4sII", head, 0, 7, b"TEX\0", 56, 0)
    struct.pack_into(">HHH", head, 16, width, height, 1)
    struct.pack_into(">II", head, 36, opaque, translucent)
    struct.pack_into(">I", head, 52, 1)

    dds = bytearray(128)
    dds[0:4] = b"DDS "
    struct.pack_into("<IIIII", dds, 4, 124, 0x100F, height, width, width * 4)
    struct.pack_into("<I", dds, 28, 1)
    struct.pack_into("<IIIIIIII", dds, 76, 32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    struct.pack_into("<I", dds, 108, 0x1000)

    data = b"".join(bytes((b, g, r, a)) for r, g, b, a in pixels)
    with open(os.path.join(HERE, "texture_3x2.ckd"), "wb") as out:
        out.write(bytes(head) + bytes(dds) + data)


main()
