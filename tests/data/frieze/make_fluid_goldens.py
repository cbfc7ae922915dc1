#!/usr/bin/env python3
"""Expected water edges of the water build methods (water 4, string 7) for
the reference shapes "open", "loop", "zigzag", "snap_rounded",
"square_rounded" (their points only) and "holes" (a collision hole at point 2,
a visual hole at point 3).

Built on the independent models of make_goldens.py (edge list, UV lengths)
and make_zone_goldens.py (the U coefficient of one run), with the rules of
these methods added here: one run per edge, one water edge from each drawn
edge's start corner to the next edge's, square outer borders where no drawn
edge comes before or after, the four-colour function with both ends, the
surface subdivision and the lines along the surface, and one collision
polyline per water edge and side after the collision along visually hidden
edges. Nothing is read from the engine's sources.

    python3 make_fluid_goldens.py    (writes fluid<method>_<shape>.txt here)

Settings are those of make_goldens.py, with a subdivision length of 0.5, two
subdivisions per line point and, for the string, two collision sides.
tests/engine/frieze/FriseZoneGolden_test.cpp builds the same friezes.
"""

import math

import make_goldens as mg
import make_zone_goldens as mz
from make_goldens import add, sub, mul, dot, length, unit

SPACING = 0.5
PER_STEP = 2
SHAPES = {k: mg.SHAPES[k] for k in ("open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes")}
COLOR = mg.BAND_COLOR
UP = mz.UP
DOWN = mz.DOWN
UP_END, DOWN_END = mz.end_colours(False)


def edges_of(points, loop, holes):
    mg.NORM_MIN = mg.WIDTH * 0.25 * 0.1
    mg.RUN_NORM_MIN = mg.WIDTH * 0.25 * 0.6
    mg.JOIN_TOLERANCE = 0.75
    b = mg.Build(points, loop, holes)
    b.copy_edges()
    b.edge_list()
    return b


def line(a, b, segments):
    step = mul(sub(b, a), 1.0 / segments)
    n = unit((-step[1], step[0])) if length(step) >= 1e-5 else (0.0, 0.0)
    return {"start": a, "end": b, "segments": segments, "step": step, "normal": n}


def update(f, mode, method):
    """The subdivision and the lines of a closed water edge."""
    p = f["pos"]
    f["length"] = length(sub(p[2], p[0]))
    n = int(math.ceil(f["length"] / SPACING))
    n = min(max(n, 1), 128)
    f["n"] = n
    pow2 = 8
    while pow2 < n:
        pow2 *= 2
    f["pow2"] = pow2
    segments = max(n // PER_STEP, 1)
    v = mg.VISUAL_OFFSET
    f["visual"] = line(add(p[0], mul(sub(p[1], p[0]), v)), add(p[2], mul(sub(p[3], p[2]), v)), segments)
    if mode & 4:
        t = mg.COLLISION_OFFSET
        a = add(p[0], mul(sub(p[1], p[0]), t))
        b = add(p[2], mul(sub(p[3], p[2]), t))
        f["lines"][0].update(line(a, b, segments))
        if method == 7:
            f["lines"][1].update(line(b, a, segments))


def slide(pt, other, d):
    """pt moved along d so that the border to other is square to d."""
    return add(pt, mul(d, dot(sub(other, pt), d)))


def water_edges(b, method):
    n, edges = b.count, b.edges
    runs = [[i, 1, 0] for i in range(n)]
    coeffs = [mz.run_coeff(b, r, 0.25) for r in runs]
    drawn = lambda e: not e.snap and not (e.hole & 2)
    s = next((i for i in range(n) if drawn(edges[i])), None)
    if s is None:
        return []
    v_low, v_up = 1.0, 0.0  # uvYStart 0, uvYSize 1, no flip
    u = sum(edges[i].norm_uv * coeffs[i] for i in range(s))
    out = []

    def last_valid(i):
        if i == 0:
            return b.loop and drawn(edges[n - 1])
        return drawn(edges[i - 1])

    def open_at(i, u):
        e = edges[i]
        p0, p1 = e.inter_down, e.inter_up
        if not last_valid(i):
            p0 = slide(p0, p1, e.dir)
        collide = not (e.hole & 1)
        f = {
            "pos": [p0, p1, None, None],
            "uv": [(u, v_low), (u, v_up), (None, v_low), (None, v_up)],
            "first": i,
            "mode": 7 if collide else 3,
            "lines": [{"index": 0 if collide else -1}, {"index": 0 if collide else -1}],
        }
        return f

    def close(f, p2, p3, end_hidden, u):
        if end_hidden:
            p2 = slide(p2, p3, edges[f["first"]].dir)
        f["pos"][2], f["pos"][3] = p2, p3
        f["uv"][2], f["uv"][3] = (u, v_low), (u, v_up)
        update(f, f["mode"], method)
        out.append(f)

    f = open_at(s, u)
    u += edges[s].norm_uv * coeffs[s]
    for i in range(s + 1, n):
        e = edges[i]
        if f is not None:
            close(f, e.inter_down, e.inter_up, not drawn(e), u)
            f = None
        if drawn(e):
            f = open_at(i, u)
        u += e.norm_uv * coeffs[i]
    if f is not None:
        if b.loop:
            e = edges[0]
            close(f, e.inter_down, e.inter_up, not drawn(e), u)
        else:
            l = edges[n - 1]
            close(f, l.p[2], l.p[3], False, u)
    # Colours: a start that meets the previous edge's end takes the inner
    # colours, else the end colours; each end takes the next start's.
    for f in out:
        f["colors"] = [0, 0, 0, 0]
    for j, f in enumerate(out):
        p = out[j - 1]
        meets = abs(f["pos"][0][0] - p["pos"][2][0]) <= 1e-5 and abs(f["pos"][0][1] - p["pos"][2][1]) <= 1e-5
        f["colors"][0], f["colors"][1] = (DOWN, UP) if meets else (DOWN_END, UP_END)
        p["colors"][2], p["colors"][3] = f["colors"][0], f["colors"][1]
    for f in out:
        if f["colors"][0] == DOWN_END and f["colors"][2] == DOWN_END:
            f["colors"][2], f["colors"][3] = DOWN, UP
    return out


def hidden_collision(b):
    """The collision along visually hidden edges, the only edge runs of these
    methods that collide: consecutive hidden edges without a collision hole
    make one collision run (open point lists here)."""
    runs, start = [], None
    for i, e in enumerate(b.edges):
        if e.hole & 2 and not e.hole & 1:
            start = i if start is None else start
            continue
        if start is not None:
            runs.append((start, i - 1))
        start = None
    if start is not None:
        runs.append((start, b.count - 1))
    lists = (b.collision_list(first, last) for first, last in runs)
    return [pts for x in lists if x is not None for pts in [x[1]]]


def collision(b, out, method):
    lists = hidden_collision(b)
    sides = 2 if method == 7 else 1
    for side in range(sides):
        order = out if side == 0 else list(reversed(out))
        for f in order:
            ln = f["lines"][side]
            if ln["index"] == -1:
                continue
            ln["index"] = len(lists)
            pts = [add(ln["start"], mul(ln["step"], j)) for j in range(max(ln["segments"] - 1, 1))]
            pts.append(ln["end"])
            lists.append(pts)
    return lists


def write(method, name, points, loop, holes):
    b = edges_of(points, loop, holes)
    out = water_edges(b, method)
    lists = collision(b, out, method)
    fmt = mg.fmt
    lines = ["fluid %d" % len(out)]
    for f in out:
        row = ["f"]
        for p in f["pos"]:
            row += [fmt(p[0]), fmt(p[1])]
        for uv in f["uv"]:
            row += [fmt(uv[0]), fmt(uv[1])]
        row += ["%08X" % c for c in f["colors"]]
        row += [str(f["n"]), str(f["pow2"]), fmt(f["length"]), str(f["first"]), str(f["visual"]["segments"])]
        row += [str(f["lines"][k]["index"]) for k in range(2)]
        lines.append(" ".join(row))
    mz.save("fluid%d_%s.txt" % (method, name), lines + mz.collision_lines([(False, pts) for pts in lists]))


if __name__ == "__main__":
    for method in (4, 7):
        for shape_name, (shape_points, shape_loop, shape_holes) in SHAPES.items():
            write(method, shape_name, shape_points, shape_loop, shape_holes)
