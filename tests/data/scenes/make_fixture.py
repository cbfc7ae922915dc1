#!/usr/bin/env python3
"""Writes fixture.isc and frieze_cooked.bin byte by byte, without the
project's writer, so that a mistake made alike in the scene writer and reader
shows up.
Run from this folder: python3 make_fixture.py

Scene layout (all big-endian): data version, saved value, dependency paths,
friezes (fields, no class id), meta-friezes, actors (class id + fields),
frieze connections, scene configurations (header word, count).

frieze_cooked.bin is the data version, then one cooked frieze's fields alone
(as a scene's frieze list holds them): its build results are present, the
mesh build data with its animated lists before the static ones."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import EMPTY_PATH, f32, i32, name_id, path, text, u16, u32  # noqa: E402

ACTOR = name_id('Actor')
assert ACTOR == 0x97CA628B

def actor(name, template, x, y, z, scale, platform_mask, instance):
    pickable = (f32(z) + f32(scale[0]) + f32(scale[1]) + u32(0)  # depth, scale, flip
                + text(name) + u32(0) + u32(0)                    # name, dependencies, start paused
                + f32(x) + f32(y) + f32(0.0)                      # initial position, angle
                + i32(platform_mask) + EMPTY_PATH + u32(instance))
    # Template path, no parent bind, no components.
    return u32(ACTOR) + pickable + path(*template) + u32(0) + u32(0)

def pickable(name, x, y, z, scale, platform_mask, instance):
    return (f32(z) + f32(scale[0]) + f32(scale[1]) + u32(0)  # depth, scale, flip
            + text(name) + u32(0) + u32(0)                   # name, dependencies, start paused
            + f32(x) + f32(y) + f32(0.0)                     # initial position, angle
            + i32(platform_mask) + EMPTY_PATH + u32(instance))


def color(r, g, b, a):
    """Blue, green, red, alpha."""
    return f32(b) + f32(g) + f32(r) + f32(a)


def aabb(x0, y0, x1, y1):
    return f32(x0) + f32(y0) + f32(x1) + f32(y1)


def point(x, y, vector=(0.0, 0.0), direction=(0.0, 0.0), length=0.0):
    """Position, scale, switch texture, hole mode; cooked only: vector,
    direction, length, game material id."""
    return (f32(x) + f32(y) + f32(1.0) + u32(0) + u32(0)
            + f32(vector[0]) + f32(vector[1]) + f32(direction[0]) + f32(direction[1]) + f32(length)
            + u32(0xFFFFFFFF))


def point_list(points, loop=False, total=0.0):
    return u32(len(points)) + b''.join(points) + u32(1 if loop else 0) + f32(total)


def polyline(points, box):
    """Points, box, cooked connection (previous index, saved start)."""
    return point_list(points) + aabb(*box) + u32(0xFFFFFFFF) + f32(0.0) + f32(0.0)


# Primitive parameters as the engine's defaults hold them.
PRIMITIVE_PARAM = (color(1, 1, 1, 1) + f32(0.0) + f32(1.0) + f32(0.0) + f32(1.0)  # colour, light, shader values
                   + color(0, 0, 0, 0) + f32(1.0)                                 # fog colour, fog alpha scale
                   + u32(0) + u32(1) + u32(1) + u32(0)                            # static fog, overrides, shadow, depth
                   + u32(0)                                                       # no normal lighting
                   + color(1, 1, 1, 0) + f32(0.0) + f32(0.0)                      # effect colour, value, scale
                   + u32(0xFFFF) + u32(0) + u32(0)                                # view mask, occlusion, mask usage
                   + color(1, 1, 1, 1) * 3 + f32(0.0))                            # shader colours, default value


def frieze(name, template, points, x, y, cooked=b'', is_cooked=False, seed=0):
    """Pickable fields, cooked block (presence words), points, data, look,
    tail (seed, mesh choices, speed factor, shader value)."""
    if not cooked:
        cooked = (u32(0) * 4                       # collision, static, animated, overlay data absent
                  + polyline([], (0, 0, 0, 0))     # visual polyline
                  + point_list([])                 # visual points
                  + u32(0) * 2                     # mesh build data, water data absent
                  + f32(0.0) + f32(0.0))           # z min, z max
    data = (path(*template) + u32(0) + u32(0) + u32(0)  # template, pipe end mode, half extremities
            + f32(0.0) + f32(0.0) + u32(1 if is_cooked else 0)  # fill offset, cooked
            + f32(1.0) + f32(0.0) + f32(0.0) + f32(1.0)          # cooked transform axes
            + f32(x) + f32(y) + f32(0.0))                        # its origin, cooked depth
    look = (PRIMITIVE_PARAM + f32(0.0) + f32(0.0) + f32(0.0)    # depth offset, uv start
            + u32(0) + u32(0) + f32(1.0) + f32(0.0) + f32(0.0)  # uv flips, uv height, fill uv offset
            + f32(0.0) + u32(0) + u32(0) + f32(1.0)             # sync, atlas indices, height scale
            + u32(0) + u32(1) + i32(4) + EMPTY_PATH)            # moving, default parameters, zone lock, override
    tail = u32(seed) + u32(2) + i32(3) + i32(-1) + f32(1.0) + f32(1.0)
    return pickable(name, x, y, 0.0, (1.0, 1.0), -1, 0) + cooked + point_list(points) + data + look + tail


GROUND = ('world/friezes/', 'ground.fcg')
ground = frieze('ground', GROUND, [point(0.0, 0.0), point(4.0, 0.0), point(8.0, 1.0)], 1.0, -2.0, seed=0x51)

actors = [
    actor('door', ('world/actors/', 'door.tpl'), 10.0, 2.0, 0.5, (1.0, 1.0), -1, 3),
    # Cooked with a negative scale; exists only on the platform of bit 1.
    actor('Lamp', ('world/actors/', 'lamp.tpl'), -4.0, 1.5, 0.0, (-2.0, 3.0), 2, 7),
    actor('crate', ('world/actors/', 'crate.tpl'), 0.25, 0.0, 1.0, (1.0, 1.0), 1, 0),
]

data = (u32(1) + u32(0xC0FFEE)
        + u32(1) + path('world/', 'shared.isc')
        + u32(1) + ground + u32(0)
        + u32(len(actors)) + b''.join(actors)
        + u32(0)
        + u32(0) + u32(0))
with open('fixture.isc', 'wb') as f:
    f.write(data)


# A cooked frieze: one collision polyline of two points, a static mesh of
# three vertices and one index list (texture configuration 1), an animated
# mesh of one vertex and an empty list, an overlay list on texture 0.
vertex_pct = lambda x, y, u: f32(x) + f32(y) + f32(0.0) + u32(0xFF00FF00) + f32(u) + f32(0.0)
collision = (u32(1) + point_list([point(0.0, 0.5), point(4.0, 0.5)])      # local point lists
             + u32(1) + u32(name_id('PolyLine'))                            # one polyline, its class id
             + polyline([point(1.0, -1.5, (4.0, 0.0), (1.0, 0.0), 4.0), point(5.0, -1.5)], (1.0, -1.5, 5.0, -1.5)))
build = (u32(1) + (u32(0) + u32(2))                                          # animated lists: one, empty, texture 2
         + u32(1) + (f32(0) * 3 + u32(0xFFFFFFFF) + f32(0) * 2 + f32(0) * 4 + f32(0) * 4 + f32(0) * 2)
         + u32(1) + (u32(3) + u16(0) + u16(1) + u16(2) + u32(1))           # static list on texture 1
         + u32(3) + vertex_pct(0, 0, 0) + vertex_pct(4, 0, 1) + vertex_pct(4, 1, 1)
         + (u32(0) + u32(0))                                                # overlay list, empty
         + u32(0))                                                          # no overlay vertices
cooked = (u32(1) + collision                                                 # collision data
          + u32(1) + aabb(1, -2, 5, -1) + aabb(0, 0, 4, 1)                   # static: world, then local box
          + u32(0) + u32(0)                                                  # no animated or overlay data
          + polyline([], (0, 0, 0, 0)) + point_list([])                      # no visual polyline
          + u32(1) + build                                                   # mesh build data
          + u32(0)                                                           # no water
          + f32(-0.25) + f32(0.5))                                           # z min, z max
cooked_ground = frieze('cooked', GROUND, [point(0.0, 0.0), point(4.0, 0.0)], 1.0, -2.0, cooked, True, 0x1234)
with open('frieze_cooked.bin', 'wb') as f:
    f.write(u32(1) + cooked_ground)
