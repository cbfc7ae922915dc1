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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import EMPTY_PATH, f32, name_id, path, u32  # noqa: E402


def b32(v): return u32(1 if v else 0)


INVALID = 0xFFFFFFFF
DATA_VERSION = u32(1)


def sub_anim(name, track, play_rate=1.0, loop=False, aux=0, keep_root_angle=True, reverse=False, flip=False,
             start_marker=INVALID, stop_marker=INVALID, procedural=False, metronome_sync=False, beat_offset=0,
             bar_rate=1.0, use_global_sync=True, shadow_scale=1.0, metronome_type=0, frame_flag=False,
             facing_from_root=False):
    return (u32(name_id(name)) + path(*track) + f32(play_rate) + b32(loop) + u32(aux) + b32(keep_root_angle)
            + b32(reverse) + b32(flip) + u32(start_marker) + u32(stop_marker) + b32(procedural)
            + b32(metronome_sync) + u32(beat_offset) + f32(bar_rate) + b32(use_global_sync) + f32(shadow_scale)
            + u32(metronome_type) + b32(frame_flag) + b32(facing_from_root))


def bank_id_change(name, redirects):
    return u32(name_id(name)) + u32(len(redirects)) + b''.join(u32(name_id(a)) + u32(name_id(b)) for a, b in redirects)


def texture_bank(name, bank, first_texture):
    # Nine texture slots, then the shader path.
    return (u32(name_id(name)) + path(*bank) + path(*first_texture) + EMPTY_PATH * 8 + EMPTY_PATH)


def track_entry(name, track, box):
    return u32(name_id(name)) + path(*track) + b''.join(f32(v) for v in box)


def package(skeleton, banks, tracks, flags):
    return (path(*skeleton) + u32(len(banks)) + b''.join(banks) + u32(len(tracks)) + b''.join(tracks)
            + b''.join(b32(f) for f in flags))


sub_anims = [
    sub_anim('walk', ('anims/', 'walk.anm'), play_rate=1.5, loop=True, aux=7, keep_root_angle=False, flip=True,
             start_marker=name_id('WalkStart'), stop_marker=name_id('WalkStop'), shadow_scale=0.75, facing_from_root=True),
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
