#!/usr/bin/env python3
"""Writes the .m3d test meshes field by field from the file layout.

Every number is 4 bytes, most significant first. Run from this folder:
    python3 make_fixtures.py
The damaged mesh goes to the fuzz target's seed corpus.
"""
import struct


def u32(v):
    return struct.pack(">I", v)


def f32(v):
    return struct.pack(">f", v)


def vertex(x, y, z, normal, secondary, u, v, extra):
    return f32(x) + f32(y) + f32(z) + u32(normal) + u32(secondary) + f32(u) + f32(v) + u32(extra)


VERTICES = [
    vertex(-1.0, -2.0, 0.5, 0x11223344, 0xA0B0C0D0, 0.0, 1.0, 7),
    vertex(3.0, -2.0, -4.0, 0x55667788, 0xA1B1C1D1, 1.0, 1.0, 8),
    vertex(3.0, 5.0, 0.0, 0x99AABBCC, 0xA2B2C2D2, 1.0, 0.0, 9),
    vertex(-1.0, 5.0, 2.0, 0xDDEEFF00, 0xA3B3C3D3, 0.0, 0.0, 10),
]


def static_mesh():
    out = u32(10)  # version
    out += u32(1)  # elements
    out += u32(3) + u32(2)  # material 3, two triangles
    out += u32(0) + u32(1) + u32(2) + u32(2) + u32(3) + u32(0)
    out += u32(len(VERTICES)) + b"".join(VERTICES)
    out += u32(0)  # no skin elements
    return out


def identity_scaled(s):
    rows = [[s, 0, 0, 0], [0, s, 0, 0], [0, 0, s, 0], [0, 0, 0, 1]]
    return b"".join(f32(v) for row in rows for v in row)


def skinned_mesh():
    out = u32(10)
    out += u32(2)
    out += u32(1) + u32(1) + u32(0) + u32(1) + u32(2)  # material 1, one triangle
    out += u32(0) + u32(0)  # material 0, no triangle
    out += u32(len(VERTICES)) + b"".join(VERTICES)
    out += u32(2)
    # bone 7 (name id 0x1234): vertex 0 alone, vertex 1 at 0.75, vertex 2 at 0.005
    out += u32(7) + u32(0x1234) + identity_scaled(2.0) + u32(3)
    out += u32(0) + f32(1.0) + u32(1) + f32(0.75) + u32(2) + f32(0.005)
    # bone 2 (name id 0x5678): vertex 1 at 0.25, vertex 2 at 0.01
    out += u32(2) + u32(0x5678) + identity_scaled(1.0) + u32(2)
    out += u32(1) + f32(0.25) + u32(2) + f32(0.01)
    return out


def nan_weight_mesh():
    """A damaged mesh: one vertex shared by two skin elements, the second
    weight a NaN. Readers must reject it; it seeds the m3d fuzz corpus."""
    out = u32(10)
    out += u32(1) + u32(0) + u32(1) + u32(0) + u32(0) + u32(0)  # one triangle on vertex 0
    out += u32(1) + VERTICES[0]
    out += u32(2)
    out += u32(0) + u32(0x1234) + identity_scaled(1.0) + u32(1) + u32(0) + f32(0.5)
    out += u32(1) + u32(0x5678) + identity_scaled(1.0) + u32(1) + u32(0) + u32(0x7FC00000)  # quiet NaN
    return out


if __name__ == "__main__":
    with open("static.m3d", "wb") as f:
        f.write(static_mesh())
    with open("skinned.m3d", "wb") as f:
        f.write(skinned_mesh())
    with open("../../../fuzz/corpus/m3d/nan_weight.m3d", "wb") as f:
        f.write(nan_weight_mesh())
