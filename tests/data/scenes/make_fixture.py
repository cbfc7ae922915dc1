#!/usr/bin/env python3
"""Writes fixture.isc byte by byte, without the project's writer, so that a
mistake made alike in the scene writer and reader shows up.
Run from this folder: python3 make_fixture.py

Layout (all big-endian): data version, saved value, dependency paths,
friezes, meta-friezes, actors (class id + fields), frieze connections,
scene configurations (header word, count)."""
import struct

# The engine's name hash (StringID): the 32-bit lookup2 hash of the
# upper-cased text, golden-ratio start values, initial value 0.
M = 0xFFFFFFFF
def mix(a,b,c):
    a=(a-b-c)&M; a^=(c>>13)
    b=(b-c-a)&M; b^=(a<<8)&M
    c=(c-a-b)&M; c^=(b>>13)
    a=(a-b-c)&M; a^=(c>>12)
    b=(b-c-a)&M; b^=(a<<16)&M
    c=(c-a-b)&M; c^=(b>>5)
    a=(a-b-c)&M; a^=(c>>3)
    b=(b-c-a)&M; b^=(a<<10)&M
    c=(c-a-b)&M; c^=(b>>15)
    return a,b,c
def sid(s):
    k=s.upper().encode()
    a=b=0x9E3779B9; c=0
    n=len(k); i=0
    while n-i>=12:
        a=(a+int.from_bytes(k[i:i+4],'little'))&M
        b=(b+int.from_bytes(k[i+4:i+8],'little'))&M
        c=(c+int.from_bytes(k[i+8:i+12],'little'))&M
        a,b,c=mix(a,b,c); i+=12
    t=k[i:]+bytes(12)
    c=(c+len(k))&M
    a=(a+int.from_bytes(t[0:4],'little'))&M
    b=(b+int.from_bytes(t[4:8],'little'))&M
    c=(c+(int.from_bytes(t[8:11],'little')<<8))&M
    a,b,c=mix(a,b,c)
    return c


def u32(v): return struct.pack('>I', v & 0xFFFFFFFF)
def i32(v): return struct.pack('>i', v)
def f32(v): return struct.pack('>f', v)
def text(s):
    b = s.encode()
    return u32(len(b)) + b

def path(directory, name, flags=0):
    # Directory text, file name, StringID of the whole text, flags word.
    return text(directory) + text(name) + u32(sid(directory + name)) + u32(flags)

# An empty path has no text and the invalid id.
EMPTY_PATH = u32(0) + u32(0) + u32(0xFFFFFFFF) + u32(0)
ACTOR = sid('Actor')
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
