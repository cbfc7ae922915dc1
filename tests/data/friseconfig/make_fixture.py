#!/usr/bin/env python3
"""Writes config.fcg byte by byte, without the project's writer: a cooked
frieze configuration (data version, class id, then every field in cooked
order), each value distinct so that a field read out of place shows up.
Run from this folder: python3 make_fixture.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import EMPTY_PATH, f32, i32, name_id, path, u32  # noqa: E402


def color(r, g, b, a):
    """Blue, green, red, alpha."""
    return f32(b) + f32(g) + f32(r) + f32(a)


def floats(*values):
    return b''.join(f32(v) for v in values)


# Primitive parameters as the engine's defaults hold them.
PRIMITIVE_PARAM = (color(1, 1, 1, 1) + floats(0.0, 1.0, 0.0, 1.0)
                   + color(0, 0, 0, 0) + f32(1.0)
                   + u32(0) + u32(1) + u32(1) + u32(0)
                   + u32(0)
                   + color(1, 1, 1, 0) + floats(0.0, 0.0)
                   + u32(0xFFFF) + u32(0) + u32(0)
                   + color(1, 1, 1, 1) * 3 + f32(0.0))

pickable = u32(0) + u32(0) + u32(0) + i32(0)           # tags, two flags, update layer
general = (path('world/gmt/', 'rock.gmt') + EMPTY_PATH + EMPTY_PATH
           + f32(0.25) + u32(name_id('Swim')) + u32(0)  # visual offset, region, flip by transform
           + floats(1.25, 3.0, 5.0) + u32(3)            # corner snap, height, width, build method
           + floats(0.2, 0.7, 0.5, 0.5)                 # edge ratios, join ratio, arch zone angle
           + u32(1) + u32(1) + u32(0)                   # invert side, mirror build, atlas ratio fixed
           + floats(2.0, 1.5, 2.5))                     # smooth visual, overlay scale, density
collision = (u32(1) + f32(0.3) + floats(0.1, 0.2) + floats(0.3, 0.4) + u32(1) + u32(2)
             + floats(0.05, 3.0) + u32(1))
fill = floats(4.0, 0.6, 0.25, 3.0, 4.0) + u32(name_id('soil')) + f32(0.125) + u32(1) + i32(-1)
depths = floats(0.01, 0.02, 0.03, 0.04, 0.05, 0.06)
patch = (floats(0.75, 1.75) + u32(1) + floats(1.25, 0.3) + floats(1.5, 2.5)
         + u32(0x12345634) + u32(0))                    # spare colour, no textures
vtx_anim = floats(0.5, 0.1, 2.0, 3.0, 0.2, 0.3, 4.0, 5.0, 0.4) + u32(1) + f32(0.7)
layer = u32(2) + color(0.5, 0.25, 0.75, 1.0) + f32(7.0) + EMPTY_PATH + EMPTY_PATH + f32(6.0) + u32(1) + f32(-2.0) + u32(1)
fluid = (floats(0.9, 0.03, 0.06, 0.4, 0.02, 2.0, -1.0, -0.01, 0.2) + u32(3) + u32(0)
         + floats(11.0, 12.0, 1.5) + u32(1) + u32(2) + floats(1.0, 2.0, 3.0) + floats(0.5, 0.25)
         + u32(1) + floats(0.1, 0.2, 0.3, 0.4) + u32(1) + floats(0.5, 0.6, 0.7, 0.8)
         + floats(0.05, 1.1, 0.9, 0.8, 2.5, 9.0) + u32(2) + u32(3) + f32(0.35) + EMPTY_PATH
         + u32(1) + layer)
mesh3d = f32(1.5) + u32(0) + u32(0)
tail = (u32(1) + f32(30.0) + u32(1) + u32(0) + u32(1) + f32(0.2)   # invert order, skew, spares, uv shift, offset
        + i32(-1) + u32(1)                                           # switch texture, data processed
        + u32(17) + i32(-1) * 17 + u32(4) + i32(-1) * 4 + u32(1))    # sectors, zones, smooth visual
frieze3d = u32(0) + EMPTY_PATH + EMPTY_PATH + path('meshes/', 'stop.m3d')

data = (u32(1) + u32(name_id('FriseConfig')) + pickable + general + collision + fill + depths + patch
        + vtx_anim + fluid + mesh3d + tail + PRIMITIVE_PARAM + frieze3d)
with open('config.fcg', 'wb') as f:
    f.write(data)
