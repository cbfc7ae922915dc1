#!/usr/bin/env python3
"""Writes the 2D animation archive fixtures field by field from the layouts.

Every number is big-endian. Link keys are numbered 1, 2, 3 ... in the order in
which records first appear in the stream (registered or referred to), as the
project's writer numbers them, so these files also read back and write again
to the same bytes. Run from this folder:
    python3 make_fixtures.py
Good files go here; damaged variants go to bad/ and, with the good ones, to
the fuzz targets' seed corpora.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import f32, i32, name_id, u8, u16, u32, u64  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FUZZ = os.path.join(HERE, "..", "..", "..", "fuzz", "corpus")


def key_array(keys, values):
    out = u32(len(keys)) + b"".join(u64(k) for k in keys)
    return out + u32(len(values)) + b"".join(i32(v) for v in values)


def pose(px, py, angle, lx, ly, local_angle, z, sx, sy, alpha):
    return b"".join(f32(v) for v in (px, py, angle, lx, ly, local_angle, z, sx, sy, alpha))


def bone(key, name, flags, point_keys, parent_key):
    out = u32(key) + u32(name_id(name)) + u8(flags) + u32(len(point_keys))
    return out + b"".join(u32(k) for k in point_keys) + u32(parent_key)


# Skeleton (version 19). Bones in file order: "hip" (a root stored first),
# "hand" (its parent "arm" is stored later), "arm" (child of "root"), "root"
# (a second root, swapped to the front of the order). Keys: hip 1, hand 2,
# arm 3 (first met as hand's parent), arm's two patch-point keys 4 and 5,
# root 6 (first met as arm's parent).
SKELETON_BONES = ["hip", "hand", "arm", "root"]


def skeleton(polyline_bank=True):
    out = u32(19)
    # Name table: "ghost" names bone 9 of 4, "shadow" has no value.
    names = SKELETON_BONES + ["ghost", "shadow"]
    out += key_array([name_id(n) for n in names], [0, 1, 2, 3, 9])
    out += key_array([name_id("hand"), name_id("arm")], [1, 2])  # point bones
    out += key_array([0x77], [-5])  # carried, not used
    out += u32(4)
    # Flag 0x08 marks the bones on the minimal list (the first ordered bone
    # and the chains of the polyline bones), as post-processing sets it.
    minimal = 0x08 if polyline_bank else 0
    out += bone(1, "hip", 0x01, [], 0)
    out += bone(2, "hand", 0x02 | minimal, [], 3)
    out += bone(3, "arm", minimal, [4, 5], 6)
    out += bone(6, "root", 0x08, [], 0)
    out += u32(4)
    out += pose(0, 0, 0, 0, 0, 0, 0.5, 1, 1, 0)
    out += pose(0, 0, 0, 4, 0, 0.5, 1.5, 2, 1, 0.25)
    out += pose(0, 0, 0, 1, 2, 0.25, 1, 3, 1, 0)
    out += pose(0, 0, 0, 10, 20, 0, 0, 1, 1, 0)
    out += u32(2) + u32(3) + bytes([1, 2, 3]) + u32(0)  # byte lists
    out += u64(0x0102030405060708)  # source time
    if not polyline_bank:
        return out + u32(0)
    out += u32(1)
    out += u32(2)
    # "outline": three points on bones, one on an unknown bone id; its
    # point table names point 7 of 4 for "p3".
    out += u32(4)
    out += f32(0.0) + f32(0.0) + u32(name_id("hand"))
    out += f32(1.0) + f32(0.0) + u32(name_id("hand"))
    out += f32(0.5) + f32(1.0) + u32(name_id("arm"))
    out += f32(0.25) + f32(-0.5) + u32(name_id("nobone"))
    out += key_array([name_id(p) for p in ("p0", "p1", "p2", "p3")], [0, 1, 2, 7])
    out += u32(name_id("outline")) + u32(1) + u32(3)
    # "line": one point on "arm".
    out += u32(1) + f32(0.5) + f32(0.0) + u32(name_id("arm"))
    out += key_array([], [])
    out += u32(name_id("line")) + u32(0) + u32(0)
    # Polyline table: "missing" names polyline 5 of 2.
    out += key_array([name_id(n) for n in ("outline", "line", "missing")], [0, 1, 5])
    return out


def point(key, index, uv, uv_normal, bone_key, pos, normal):
    out = u32(key) + u32(index) + f32(uv[0]) + f32(uv[1]) + f32(uv_normal[0]) + f32(uv_normal[1])
    out += u32(0xFFFFFFFF) + u32(bone_key) + f32(pos[0]) + f32(pos[1]) + f32(normal[0]) + f32(normal[1])
    return out


def patch(bank_key, template_index, point_keys):
    return u32(bank_key) + u32(template_index) + u8(len(point_keys)) + b"".join(u32(k) for k in point_keys)


# Patch bank (version 20). Keys: bank 1. Template "head": bone "arm" 2 (its
# patch points 3 and 4 are met first here), bone "hand" 5, points 3, 4, 6.
# Template "body": bone "hip" 7, bone "tail" 8 (absent from the skeleton),
# point 9.
def patch_bank(**damage):
    out = u32(20) + u32(1) + f32(1.0)
    table_values = damage.get("table_values", [0, 1])
    out += key_array([name_id("head"), name_id("body"), name_id("ghost")], table_values)
    out += u32(2)
    # Template "head".
    out += key_array([name_id("arm"), name_id("hand")], [0, 1])
    out += u32(2)
    out += bone(2, "arm", 0, [3, 4], 0)
    out += bone(5, "hand", 0, [6], damage.get("hand_parent", 2))
    poses = damage.get("head_poses", 2)
    out += u32(poses)
    out += pose(0, 0, 0, 0, 0, 0, 0, 4, 1, 0)
    out += pose(0, 0, 0, 1, 0, 0, 0, 2, 1, 0)
    if poses == 3:
        out += pose(0, 0, 0, 0, 0, 0, 0, 1, 1, 0)
    out += u32(3)
    out += point(3, 0, (0.0, 0.0), (0.0, 1.0), 2, (0.0, 1.0), (0.0, 1.0))
    out += point(4, damage.get("second_index", 1), (1.0, 0.0), (0.0, 1.0), damage.get("second_bone", 2),
                 (1.0, -1.0), (1.0, 0.0))
    out += point(6, 2, (1.0, 1.0), (1.0, 1.0), 5, (0.5, 0.5), (0.0, -1.0))
    out += u32(2)
    out += patch(damage.get("patch_bank", 1), damage.get("patch_template", 0),
                 damage.get("patch_points", [3, 4, 6, 3]))
    out += patch(1, 0, [4, 6])
    # Template "body".
    out += key_array([], [])
    out += u32(2)
    out += bone(7, "hip", 0, [], 0)
    out += bone(8, "tail", 0, [], 7)
    out += u32(2)
    out += pose(0, 0, 0, 0, 0, 0, 0, 2, 1, 0)
    out += pose(0, 0, 0, 1, 0, 0, 0, 1, 1, 0)
    out += u32(1)
    out += point(9, 0, (0.5, 0.5), (0.0, 1.0), 7, (0.5, 0.0), (0.0, 1.0))
    out += u32(1)
    out += patch(1, 1, damage.get("last_patch_points", [9, 9]))
    return out


def mesh_vertex(**damage):
    out = u32(14)
    out += u32(2) + u64(name_id("walk")) + u64(name_id("run"))
    out += u32(2) + u32(0) + u32(1)
    out += u32(2)  # animations
    out += u32(2) + u32(0) + u32(1) + u32(1) + u32(2)  # walk: frames (0, 1), (1, 2)
    out += u32(1) + u32(damage.get("run_first", 3)) + u32(0)  # run: frame (3, 0)
    out += u32(2) + u32(7) + u32(8)  # quad values
    out += u32(2) + u32(2) + u32(1) + u32(2) + u32(1) + u32(3)  # uv alternatives
    boxes = damage.get("boxes", 2)
    out += u32(boxes)
    for i in range(boxes):
        out += f32(-1 - i) + f32(-2) + f32(3 + i) + f32(4)
    out += u32(8) + b"".join(f32(i * 0.125) + f32(1 - i * 0.125) for i in range(8))
    out += u32(3)
    for uv_index, alpha in ((0, 0x00FF), (4, 0xFF00), (damage.get("last_uv", 4), 0x8080)):
        out += u16(uv_index) + u16(alpha)
        out += b"".join(f32(v) for v in (0, 0, 1, 0, 1, 1, 0, 1))
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    good = {
        "skeleton.skl": skeleton(),
        "skeleton_nobank.skl": skeleton(polyline_bank=False),
        "patchbank.pbk": patch_bank(),
        # "hand"'s parent key is the bank's: it reads as a root.
        "patchbank_parent_bank.pbk": patch_bank(hand_parent=1),
        "meshvertex.asc": mesh_vertex(),
        # One box for two animations: the second is drawn without its box.
        "meshvertex_boxes.asc": mesh_vertex(boxes=1),
    }
    sk = skeleton()
    bad = {
        # One pose fewer than bones (the rest of the file reads well).
        "skeleton_poses.skl": sk.replace(u32(4) + pose(0, 0, 0, 0, 0, 0, 0.5, 1, 1, 0),
                                         u32(3) + pose(0, 0, 0, 0, 0, 0, 0.5, 1, 1, 0), 1)
                                .replace(pose(0, 0, 0, 10, 20, 0, 0, 1, 1, 0), b"", 1),
        # A bone count far beyond the bytes.
        "skeleton_count.skl": sk.replace(u32(4) + bone(1, "hip", 0x01, [], 0),
                                         u32(0x10000000) + bone(1, "hip", 0x01, [], 0), 1),
        "skeleton_short.skl": sk[:-3],
        "patchbank_poses.pbk": patch_bank(head_poses=3),
        "patchbank_five_points.pbk": patch_bank(patch_points=[3, 4, 6, 3, 4]),
        "patchbank_five_points_last.pbk": patch_bank(last_patch_points=[9, 9, 9, 9, 9]),
        "patchbank_point_unresolved.pbk": patch_bank(patch_points=[3, 4, 6, 99]),
        "patchbank_point_is_bone.pbk": patch_bank(patch_points=[3, 4, 6, 2]),
        "patchbank_other_template.pbk": patch_bank(patch_points=[3, 4, 6, 9]),
        "patchbank_no_bank.pbk": patch_bank(patch_bank=0),
        "patchbank_template_index.pbk": patch_bank(patch_template=2),
        "patchbank_table_value.pbk": patch_bank(table_values=[0, 2]),
        "patchbank_point_index.pbk": patch_bank(second_index=2),
        "patchbank_point_bone.pbk": patch_bank(second_bone=0),
        "patchbank_short.pbk": patch_bank()[:-1],
        "meshvertex_run.asc": mesh_vertex(run_first=4),
        "meshvertex_uv.asc": mesh_vertex(last_uv=5),
        "meshvertex_short.asc": mesh_vertex()[:-2],
    }
    for name, data in good.items():
        write(os.path.join(HERE, name), data)
    for name, data in bad.items():
        write(os.path.join(HERE, "bad", name), data)
    corpus = {".skl": "anim_skeleton", ".pbk": "anim_patchbank", ".asc": "anim_meshvertex"}
    for name, data in list(good.items()) + list(bad.items()):
        target = corpus[os.path.splitext(name)[1]]
        write(os.path.join(FUZZ, target, name), data)
    for target in corpus.values():
        write(os.path.join(FUZZ, target, "empty"), b"")


if __name__ == "__main__":
    main()
