#!/usr/bin/env python3
"""Expected build results of the atlas build method (8).

A rectangle entry of the atlas, U 0.25 to 0.5 and V 0 to 0.5, stretched once
as one band along the reference shapes "open", "loop", "zigzag",
"snap_rounded", "square_rounded" (their points only) and "holes"; and a shape
entry of five UV points with its own triangles and per-point depths, laid
flat and centred on the frieze. Built on the independent model of
make_goldens.py (edge list, UV lengths, the strip of one run) with the rules
of this method added here. Nothing is read from the engine's sources.

    python3 make_atlas_goldens.py    (writes atlas_<shape>.txt here)

Settings are those of make_goldens.py; the edge minimum follows the
rectangle's U width. tests/engine/frieze/FriseZoneGolden_test.cpp builds the
same friezes.
"""

import make_goldens as mg
import make_zone_goldens as mz

SHAPES = {k: mg.SHAPES[k] for k in ("open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes")}
RECT = ((0.25, 0.0), (0.5, 0.5))
SHAPE_UVS = [(0.1, 0.1), (0.5, 0.0), (0.9, 0.2), (0.7, 0.6), (0.2, 0.5)]
SHAPE_DEPTHS = [0.1, -0.2, 0.0, 0.3, 0.0]
SHAPE_TRIANGLES = [(0, 1, 2), (0, 2, 3), (0, 3, 4)]


def rectangle(points, loop, holes):
    p0, p1 = RECT
    factor = abs(p1[0] - p0[0])
    mg.NORM_MIN = mg.WIDTH * factor * 0.1
    mg.RUN_NORM_MIN = mg.WIDTH * factor * 0.6
    mg.JOIN_TOLERANCE = 0.75
    b = mg.Build(points, loop, holes)
    b.copy_edges()
    b.edge_list()
    # The rectangle's U width spans the whole frieze once.
    b.run_norm_uv(1.0)
    total = sum(e.norm_uv for e in b.edges)
    coeff = factor / total
    verts, idx, _ = b.strip(coeff)
    for v in verts:
        v[4] = p0[0] + v[4]
        v[5] = p0[1] if v[5] == 0.0 else p1[1]
    return verts, idx


def shape():
    us = [u for u, _ in SHAPE_UVS]
    vs = [v for _, v in SHAPE_UVS]
    c = ((min(us) + max(us)) * 0.5, (min(vs) + max(vs)) * 0.5)
    pos = [((u - c[0]) * mg.WIDTH, (c[1] - v) * mg.HEIGHT) for u, v in SHAPE_UVS]
    xs = [p[0] for p in pos]
    ys = [p[1] for p in pos]

    def place(x, lo, hi):
        return (x - lo) / (hi - lo) if hi - lo > 1e-5 else 0.0

    verts = []
    for (x, y), uv, d in zip(pos, SHAPE_UVS, SHAPE_DEPTHS):
        yr = place(y, min(ys), max(ys))
        z = mg.Z_DOWN + (mg.Z_UP - mg.Z_DOWN) * yr + d
        verts.append([x, y, z, mg.BAND_COLOR, uv[0], uv[1]])
    idx = [i for t in SHAPE_TRIANGLES for i in t]
    return verts, idx


def write(name, verts, idx):
    fmt = mg.fmt
    lines = ["vertices %d" % len(verts)]
    for v in verts:
        lines.append("v %s %s %s %08X %s %s" % (fmt(v[0]), fmt(v[1]), fmt(v[2]), v[3], fmt(v[4]), fmt(v[5])))
    lines.append("list 0 " + " ".join(str(i) for i in idx))
    mz.save("atlas_%s.txt" % name, lines)


if __name__ == "__main__":
    for shape_name, (shape_points, shape_loop, shape_holes) in SHAPES.items():
        write(shape_name, *rectangle(shape_points, shape_loop, shape_holes))
    write("shape", *shape())
