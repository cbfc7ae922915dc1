#!/usr/bin/env python3
"""Writes fixture.isc byte by byte, without the project's writer, so that a
mistake made alike in the scene writer and reader shows up.
Run from this folder: python3 make_fixture.py

Layout (all big-endian): data version, saved value, dependency paths,
friezes, meta-friezes, actors (class id + fields), frieze connections,
scene configurations (header word, count)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import EMPTY_PATH, f32, i32, name_id, path, text, u32  # noqa: E402

ACTOR = name_id('Actor')
assert ACTOR == 0x97CA628B

def actor(name, template, x, y, z, scale, platform_mask, instance):
    pickable = (f32(z) + f32(scale[0]) + f32(scale[1]) + u32(0)  # depth, scale, flip
                + text(name) + u32(0) + u32(0)                    # name, dependencies, start paused
                + f32(x) + f32(y) + f32(0.0)                      # initial position, angle
                + i32(platform_mask) + EMPTY_PATH + u32(instance))
    # Template path, no parent bind, no components.
    return u32(ACTOR) + pickable + path(*template) + u32(0) + u32(0)

actors = [
    actor('door', ('world/actors/', 'door.tpl'), 10.0, 2.0, 0.5, (1.0, 1.0), -1, 3),
    # Cooked with a negative scale; exists only on the platform of bit 1.
    actor('Lamp', ('world/actors/', 'lamp.tpl'), -4.0, 1.5, 0.0, (-2.0, 3.0), 2, 7),
    actor('crate', ('world/actors/', 'crate.tpl'), 0.25, 0.0, 1.0, (1.0, 1.0), 1, 0),
]

data = (u32(1) + u32(0xC0FFEE)
        + u32(1) + path('world/', 'shared.isc')
        + u32(0) + u32(0)
        + u32(len(actors)) + b''.join(actors)
        + u32(0)
        + u32(0) + u32(0))
with open('fixture.isc', 'wb') as f:
    f.write(data)
