#!/usr/bin/env python3
# Writes the cooked texture files of the texture-data tests, and for each DXT
# image the 32-bit pixels (blue, green, red, alpha) its levels decode to,
# computed here independently of the engine's decoder. Also writes the seeds of
# the "dds" fuzz target. Run from this folder: python3 make_textures.py
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = os.path.join(HERE, "..", "..", "..", "fuzz", "corpus", "dds")


def dds(width, height, mips, code, pixels):
    head = bytearray(128)
    head[0:4] = b"DDS "
    struct.pack_into("<IIIII", head, 4, 124, 0x1007, height, width, 0)
    struct.pack_into("<I", head, 28, mips)
    head[84:88] = code
    return bytes(head) + pixels


def cooked(surface, flags=0, offset=56):
    head = bytearray(offset)
    struct.pack_into(">I", head, 0, 7)
    head[4:8] = b"TEX\0"
    struct.pack_into(">II", head, 8, offset, 0)
    struct.pack_into(">HHH", head, 16, 4, 4, 1)
    head[24] = flags
    return bytes(head) + surface


def unpack565(v):
    r, g, b = (v >> 11) & 31, (v >> 5) & 63, v & 31
    return [(b << 3) | (b >> 2), (g << 2) | (g >> 4), (r << 3) | (r >> 2), 255]


def colour_block(blk, dxt1):
    c0, c1 = struct.unpack_from("<HH", blk, 0)
    e0, e1 = unpack565(c0), unpack565(c1)
    if not dxt1 or c0 > c1:
        e2 = [(2 * a + b) // 3 for a, b in zip(e0[:3], e1[:3])] + [255]
        e3 = [(a + 2 * b) // 3 for a, b in zip(e0[:3], e1[:3])] + [255]
    else:
        e2 = [(a + b) // 2 for a, b in zip(e0[:3], e1[:3])] + [255]
        e3 = [0, 0, 0, 0]
    pal = [e0, e1, e2, e3]
    return [list(pal[(blk[4 + p // 4] >> (2 * (p % 4))) & 3]) for p in range(16)]


def decode_block(blk, kind):
    if kind == 1:
        return colour_block(blk, True)
    px = colour_block(blk[8:], False)
    if kind == 2:
        for p in range(16):
            px[p][3] = ((blk[p // 2] >> (4 * (p % 2))) & 15) * 17
    else:
        a0, a1 = blk[0], blk[1]
        if a0 > a1:
            ent = [a0, a1] + [((7 - i) * a0 + i * a1) // 7 for i in range(1, 7)]
        else:
            ent = [a0, a1] + [((5 - i) * a0 + i * a1) // 5 for i in range(1, 5)] + [0, 255]
        for g in range(2):
            bits = int.from_bytes(blk[2 + 3 * g:5 + 3 * g], "little")
            for i in range(8):
                px[8 * g + i][3] = ent[(bits >> (3 * i)) & 7]
    return px


def decode_image(data, w, h, kind):
    size = 8 if kind == 1 else 16
    out = bytearray(4 * w * h)
    n = 0
    for by in range(0, h, 4):
        for bx in range(0, w, 4):
            px = decode_block(data[n:n + size], kind)
            n += size
            for p in range(16):
                x, y = bx + p % 4, by + p // 4
                if x < w and y < h:
                    out[4 * (w * y + x):4 * (w * y + x) + 4] = bytes(px[p])
    return bytes(out), n


def dxt_texture(name, code, kind, w, h, mips, rng):
    size = 8 if kind == 1 else 16
    data, expected = b"", b""
    for level in range(mips):
        lw, lh = max(w >> level, 1), max(h >> level, 1)
        blocks = ((lw + 3) // 4) * ((lh + 3) // 4)
        raw = bytearray(rng.getrandbits(8) for _ in range(blocks * size))
        if kind == 1 and level == 0:
            # First block in three-colour mode, second in four-colour mode.
            struct.pack_into("<HH", raw, 0, 0x1234, 0x8765)
            struct.pack_into("<HH", raw, 8, 0xF800, 0x07E0)
        if kind == 4 and level == 0:
            raw[0], raw[1] = 40, 40  # equal alphas: the six-value table
        pixels, used = decode_image(bytes(raw), lw, lh, kind)
        assert used == len(raw)
        data += bytes(raw)
        expected += pixels
    open(os.path.join(HERE, name + ".ckd"), "wb").write(cooked(dds(w, h, mips, code, data)))
    open(os.path.join(HERE, name + ".bgra"), "wb").write(expected)
    return dds(w, h, mips, code, data)


def main():
    rng = random.Random(9212)
    s1 = dxt_texture("dxt1_6x5.tga", b"DXT1", 1, 6, 5, 3, rng)
    s3 = dxt_texture("dxt3_8x8.tga", b"DXT3", 2, 8, 8, 4, rng)
    s5 = dxt_texture("dxt5_5x9.tga", b"DXT5", 4, 5, 9, 4, rng)
    dxt_texture("dxt2_4x4.tga", b"DXT2", 2, 4, 4, 1, rng)
    dxt_texture("dxt4_4x4.tga", b"DXT4", 4, 4, 4, 1, rng)
    # 32-bit colour under a code that is none of the known ones, offset past a gap.
    plain = dds(2, 2, 2, b"XRGB", bytes(range(16)) + bytes([9, 8, 7, 6]))
    open(os.path.join(HERE, "plain_2x2.tga.ckd"), "wb").write(cooked(plain, flags=2, offset=64))

    os.makedirs(SEEDS, exist_ok=True)
    seeds = {
        "dxt1": s1,
        "dxt3": s3,
        "dxt5": s5,
        "plain": plain,
        "cooked_dxt1": cooked(s1),
        "pvr4_8x8": dds(8, 8, 0, b"PVR4", bytes(32 * 4)),
        "short_header": s1[:100],
        "truncated_level": s5[:-1],
        "too_many_mips": dds(4, 4, 4, b"DXT1", bytes(64)),
        "zero_width": dds(0, 4, 1, b"DXT1", bytes(8)),
        "huge": dds(0xFFFFFFFF, 0xFFFFFFFF, 32, b"DXT5", bytes(16)),
    }
    for name, data in seeds.items():
        open(os.path.join(SEEDS, name), "wb").write(data)


main()
