#!/usr/bin/env python3
"""Writes the anim-mesh-vertex (.asc, version 14) fixtures field by field,
without the project's code.

Every number is big-endian; counts are u32. The file holds, in order: the
version; the friendly-name table (keys as u64, then values as u32); the
animations (per animation a frame list, per frame its first patch and patch
count); the quad values; the texture-coordinate alternatives (one list per
texture-coordinate index); the animation boxes (min x, min y, max x, max y);
the texture coordinates (u, v); the patches (u16 first texture coordinate,
u16 opacity steps: low byte corners 0 and 2, high byte corners 1 and 3, then
four corners x, y).

crowd.asc is laid out the way the cooking library writes a described file:
patches in animation, frame and quad order; four texture coordinates per UV
set; one quad value (the set's number) per set; one alternative list per
texture coordinate, empty except at the first coordinate of a set that has
alternatives, where it holds the set's own index followed by the
alternatives' indices. Quads given as rectangles (x0, y0, x1, y1) take their
corners top row first: (x0, y1), (x1, y1), (x0, y0), (x1, y0); UV rectangles
(u0, v0, u1, v1) likewise: (u0, v0), (u1, v0), (u0, v1), (u1, v1).

Run from this folder:
    python3 make_amv_fixtures.py
Accepted files go here, refused ones to bad/; all of them also go to the
reader's fuzz seed corpus.
"""
import copy
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import f32, name_id, u16, u32, u64  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "..", "fuzz", "corpus", "anim_meshvertex")


def rect_corners(x0, y0, x1, y1):
    return [(x0, y1), (x1, y1), (x0, y0), (x1, y0)]


def uv_corners(u0, v0, u1, v1):
    return [(u0, v0), (u1, v0), (u0, v1), (u1, v1)]


# The crowd: two animations.
#  "bob": three frames of a body over a pair of legs; the body rises by a
#         quarter each frame, the legs lean left and right.
#  "rest": one frame, one wide quad fading out to the right (opacity 255 at
#          corners 0 and 2, 0 at corners 1 and 3), drawn with UV set 2.
# UV sets: the four quarters of the texture. Set 0 (body) has set 2 as its
# alternative, set 1 (legs) has set 3: a pet's variant 1 redirects texture
# index 0 to 8 and 4 to 12.
UV_SETS = [uv_corners(0.0, 0.0, 0.5, 0.5), uv_corners(0.5, 0.0, 1.0, 0.5),
           uv_corners(0.0, 0.5, 0.5, 1.0), uv_corners(0.5, 0.5, 1.0, 1.0)]
ALTERNATIVES = {0: [2], 1: [3]}
BOB_RISE = [0.0, 0.25, 0.5]
BOB_LEAN = [0.0, 0.25, -0.25]
REST_BOX = (-3.0, -2.0, 3.0, 2.0)  # given, wider than its quad


def crowd():
    """The crowd as plain tables."""
    patches = []
    bob_frames = []
    for rise, lean in zip(BOB_RISE, BOB_LEAN):
        bob_frames.append([len(patches), 2])
        patches.append([0, 0xFFFF, rect_corners(-1.0, rise, 1.0, 2.0 + rise)])
        patches.append([4, 0xFFFF, rect_corners(-1.0 + lean, -1.0, 1.0 + lean, rise)])
    rest_frames = [[len(patches), 1]]
    patches.append([8, 0x00FF, rect_corners(-2.0, -1.0, 2.0, 1.0)])

    corners = [c for first, count in bob_frames for p in patches[first:first + count] for c in p[2]]
    bob_box = (min(x for x, _ in corners), min(y for _, y in corners),
               max(x for x, _ in corners), max(y for _, y in corners))
    alternatives = [[] for _ in range(4 * len(UV_SETS))]
    for s, others in ALTERNATIVES.items():
        alternatives[4 * s] = [4 * s] + [4 * o for o in others]
    return {
        "keys": [name_id("bob"), name_id("rest")],
        "values": [0, 1],
        "animations": [bob_frames, rest_frames],
        "quad_values": list(range(len(UV_SETS))),
        "alternatives": alternatives,
        "boxes": [bob_box, REST_BOX],
        "uvs": [uv for s in UV_SETS for uv in s],
        "patches": patches,
    }


def one_frame(patch_count):
    """One animation "wide" of one frame of patch_count patches."""
    return {
        "keys": [name_id("wide")],
        "values": [0],
        "animations": [[[0, patch_count]]],
        "quad_values": [0],
        "alternatives": [],
        "boxes": [(0.0, 0.0, 1.0, 1.0)],
        "uvs": UV_SETS[0],
        "patches": [[0, 0xFFFF, rect_corners(0.0, 0.0, 1.0, 1.0)] for _ in range(patch_count)],
    }


def asc(t, patch_count=None):
    """The file of the tables; patch_count replaces the stored patch count."""
    out = u32(14)
    out += u32(len(t["keys"])) + b"".join(u64(k) for k in t["keys"])
    out += u32(len(t["values"])) + b"".join(u32(v) for v in t["values"])
    out += u32(len(t["animations"]))
    for frames in t["animations"]:
        out += u32(len(frames)) + b"".join(u32(first) + u32(count) for first, count in frames)
    out += u32(len(t["quad_values"])) + b"".join(u32(v) for v in t["quad_values"])
    out += u32(len(t["alternatives"]))
    for alternatives in t["alternatives"]:
        out += u32(len(alternatives)) + b"".join(u32(a) for a in alternatives)
    out += u32(len(t["boxes"])) + b"".join(f32(v) for box in t["boxes"] for v in box)
    out += u32(len(t["uvs"])) + b"".join(f32(u) + f32(v) for u, v in t["uvs"])
    out += u32(len(t["patches"]) if patch_count is None else patch_count)
    for uv_index, alpha, corners in t["patches"]:
        out += u16(uv_index) + u16(alpha) + b"".join(f32(x) + f32(y) for x, y in corners)
    return out


def changed(change):
    t = copy.deepcopy(crowd())
    change(t)
    return asc(t)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    accepted = {
        "crowd.asc": asc(crowd()),
        # "rest" has no box: drawn, only never culled by one.
        "crowd_one_box.asc": changed(lambda t: t["boxes"].pop()),
        # A key with a high word set is not the 32-bit id of "ghost".
        "crowd_wide_key.asc": changed(lambda t: (t["keys"].append(0x100000000 | name_id("ghost")),
                                                 t["values"].append(0))),
        "frame_341.asc": asc(one_frame(341)),
    }

    def set_patch_uv(t, uv):
        t["patches"][6][0] = uv

    def set_alternative(t, alternative):
        t["alternatives"][4][1] = alternative

    refused = {
        # 0x10000000 patches of 36 bytes: far past the end of the file.
        "crowd_patch_count.asc": asc(crowd(), patch_count=0x10000000),
        # "rest"'s frame runs one patch past the seven patches.
        "crowd_run.asc": changed(lambda t: t["animations"][1][0].__setitem__(1, 2)),
        # A patch uses texture coordinates 13 to 16 of 16.
        "crowd_patch_uv.asc": changed(lambda t: set_patch_uv(t, 13)),
        # Alternative 1 of texture index 4 is 13: coordinates 13 to 16 of 16.
        "crowd_alternative.asc": changed(lambda t: set_alternative(t, 13)),
        "frame_342.asc": asc(one_frame(342)),
    }
    for name, data in accepted.items():
        write(os.path.join(HERE, name), data)
        write(os.path.join(CORPUS, "amv_" + name), data)
    for name, data in refused.items():
        write(os.path.join(HERE, "bad", name), data)
        write(os.path.join(CORPUS, "amv_" + name), data)


if __name__ == "__main__":
    main()
