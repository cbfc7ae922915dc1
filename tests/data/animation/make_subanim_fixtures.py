#!/usr/bin/env python3
"""Writes the cooked sub-animation set and trajectory fixtures field by field,
without the project's writer, so that a mistake made alike in the engine's
writer and reader shows up. Run from this folder:
    python3 make_subanim_fixtures.py
Damaged copies go to the seed corpora of the two fuzz targets.

Layout (binary serializer, all big-endian): the u32 data version 1, then the
object's fields in visiting order; bools and enums take 4 bytes; a list is a
u32 count and its elements; a path is its directory text, its file name, the
id of the whole text and a flags word."""
import os
import struct

# The engine's name hash (StringID): the 32-bit lookup2 hash of the
# upper-cased text, golden-ratio start values, initial value 0.
M = 0xFFFFFFFF


def mix(a, b, c):
    a = (a - b - c) & M; a ^= (c >> 13)
    b = (b - c - a) & M; b ^= (a << 8) & M
    c = (c - a - b) & M; c ^= (b >> 13)
    a = (a - b - c) & M; a ^= (c >> 12)
    b = (b - c - a) & M; b ^= (a << 16) & M
    c = (c - a - b) & M; c ^= (b >> 5)
    a = (a - b - c) & M; a ^= (c >> 3)
    b = (b - c - a) & M; b ^= (a << 10) & M
    c = (c - a - b) & M; c ^= (b >> 15)
    return a, b, c


def sid(s):
    k = s.upper().encode()
    a = b = 0x9E3779B9
    c = 0
    n = len(k)
    i = 0
    while n - i >= 12:
        a = (a + int.from_bytes(k[i:i + 4], 'little')) & M
        b = (b + int.from_bytes(k[i + 4:i + 8], 'little')) & M
        c = (c + int.from_bytes(k[i + 8:i + 12], 'little')) & M
        a, b, c = mix(a, b, c)
        i += 12
    t = k[i:] + bytes(12)
    c = (c + len(k)) & M
    a = (a + int.from_bytes(t[0:4], 'little')) & M
    b = (b + int.from_bytes(t[4:8], 'little')) & M
    c = (c + (int.from_bytes(t[8:11], 'little') << 8)) & M
    a, b, c = mix(a, b, c)
    return c


def u32(v): return struct.pack('>I', v & M)
def f32(v): return struct.pack('>f', v)
def b32(v): return u32(1 if v else 0)


def text(s):
    b = s.encode()
    return u32(len(b)) + b


def path(directory, name):
    return text(directory) + text(name) + u32(sid(directory + name)) + u32(0)


EMPTY_PATH = u32(0) + u32(0) + u32(0xFFFFFFFF) + u32(0)
INVALID = 0xFFFFFFFF
DATA_VERSION = u32(1)


def sub_anim(name, track, play_rate=1.0, loop=False, aux=0, keep_root_angle=True, reverse=False, flip=False,
             start_marker=INVALID, stop_marker=INVALID, procedural=False, metronome_sync=False, beat_offset=0,
             bar_rate=1.0, use_global_sync=True, shadow_scale=1.0, metronome_type=0, frame_flag=False,
             facing_from_root=False):
    return (u32(sid(name)) + path(*track) + f32(play_rate) + b32(loop) + u32(aux) + b32(keep_root_angle)
            + b32(reverse) + b32(flip) + u32(start_marker) + u32(stop_marker) + b32(procedural)
            + b32(metronome_sync) + u32(beat_offset) + f32(bar_rate) + b32(use_global_sync) + f32(shadow_scale)
            + u32(metronome_type) + b32(frame_flag) + b32(facing_from_root))


def bank_id_change(name, redirects):
    return u32(sid(name)) + u32(len(redirects)) + b''.join(u32(sid(a)) + u32(sid(b)) for a, b in redirects)


def texture_bank(name, bank, first_texture):
    # Nine texture slots, then the shader path.
    return (u32(sid(name)) + path(*bank) + path(*first_texture) + EMPTY_PATH * 8 + EMPTY_PATH)


def track_entry(name, track, box):
    return u32(sid(name)) + path(*track) + b''.join(f32(v) for v in box)


def package(skeleton, banks, tracks, flags):
    return (path(*skeleton) + u32(len(banks)) + b''.join(banks) + u32(len(tracks)) + b''.join(tracks)
            + b''.join(b32(f) for f in flags))


sub_anims = [
    sub_anim('walk', ('anims/', 'walk.anm'), play_rate=1.5, loop=True, aux=7, keep_root_angle=False, flip=True,
             start_marker=sid('WalkStart'), stop_marker=sid('WalkStop'), shadow_scale=0.75, facing_from_root=True),
    # Synchronised to a metronome type past the manager's three.
    sub_anim('dance', ('anims/', 'dance.anm'), loop=True, reverse=True, metronome_sync=True, beat_offset=3,
             bar_rate=0.5, use_global_sync=False, metronome_type=4, frame_flag=True),
]
changes = [bank_id_change('winter', [('summer', 'winter_bank'), ('hat', 'hat_snow')])]
pkg = package(('anims/', 'hero.skl'),
              [texture_bank('body', ('anims/', 'body.pbk'), ('textures/', 'body.tga'))],
              [track_entry('idle', ('anims/', 'idle.anm'), (-1.0, 2.0, 3.0, 5.0))],
              (True, False, True))
sub_anim_set = (DATA_VERSION + u32(len(sub_anims)) + b''.join(sub_anims) + u32(len(changes)) + b''.join(changes)
                + pkg + b32(True))


def spline_point(point, time, interpolation=0):
    zero = f32(0.0) * 3
    one = f32(1.0) * 3
    return (b''.join(f32(v) for v in point) + f32(time) + zero + one + zero + one + u32(interpolation))


def spline(points, loop_mode=0, loop_period=0.0):
    return u32(len(points)) + b''.join(points) + u32(loop_mode) + f32(loop_period)


trajectory = (DATA_VERSION
              + spline([spline_point((0.0, 0.0, 0.0), 0.0), spline_point((10.0, 20.0, 2.0), 10.0)])
              + spline([])
              + spline([spline_point((2.0, 3.0, 4.0), 5.0)]))

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, '..', '..', '..', 'fuzz', 'corpus')


def write(where, name, data):
    with open(os.path.join(where, name), 'wb') as f:
        f.write(data)


write(here, 'subanimset.bin', sub_anim_set)
write(here, 'trajectory.bin', trajectory)
for target, data in (('subanimset', sub_anim_set), ('trajectory', trajectory)):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    write(folder, 'valid', data)
    write(folder, 'truncated', data[:len(data) * 2 // 3])
    # A first list count far beyond the bytes that follow.
    write(folder, 'huge_count', DATA_VERSION + u32(0x7FFFFFFF) + data[8:])
    write(folder, 'empty', b'')
