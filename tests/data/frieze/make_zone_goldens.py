#!/usr/bin/env python3
"""Expected build results of the zone and sector frieze build methods
(architecture 3 and 11, pipe 5, pipe patch 12, roundness 0), the frame
method (10) and the extremity methods (2 and 13; 6 on the open shapes) for
the reference shapes "open", "loop", "zigzag", "snap_rounded",
"square_rounded" (their points only: no rounding is asked here) and "holes"
(a collision hole at point 2, a visual hole at point 3).

Built on the independent model of make_goldens.py (edge list, corners, UV
lengths, the strip of one run, collision outlines), with the rules of these
methods added here: the run minimum length of an edge forming a run by
itself, the chamfer edges bridging corners between zones that do not follow
each other, zones and sectors, edge runs, corner tiles, caps, patches, fans,
the shortened ends of capped bands and the collision joints. Nothing is
read from the engine's sources. It writes one golden file per method and
shape:

    python3 make_zone_goldens.py    (writes zone<method>_<shape>.txt and
                                     pipe_rounded_<shape>.txt here)

Settings are those of make_goldens.py; the pipe patch also has a border
ratio of 0.5, a patch size ratio of 1 and a collision patch limit of 1.
The pipe_rounded files are the pipe with a collision offset per zone and
rounded collision joints (PIPE_ZONE_OFFSETS, PIPE_SMOOTH below).
tests/engine/frieze/FriseZoneGolden_test.cpp builds the same friezes.
"""

import math
import os

import make_goldens as mg
from make_goldens import add, sub, mul, dot, length, unit

PI = mg.PI
PATCH_BORDER_RATIO = 0.5
PATCH_SIZE_RATIO = 1.0
SHAPES = {k: mg.SHAPES[k] for k in ("open", "loop", "zigzag", "snap_rounded", "square_rounded", "holes")}
METHODS = (0, 3, 5, 11, 12, 10)

COLOR = mg.BAND_COLOR
RGB = COLOR & 0x00FFFFFF
UP = RGB | (mg.ALPHA_UP << 24)
DOWN = COLOR


def end_colours(loop):
    if loop:
        return UP, DOWN
    own = COLOR >> 24
    if mg.ALPHA_UP == own:
        a = mg.ALPHA_BORDER
    elif mg.ALPHA_BORDER == own:
        a = mg.ALPHA_UP
    else:
        a = int((mg.ALPHA_UP + mg.ALPHA_BORDER) * 0.5)
    return RGB | (a << 24), RGB | (mg.ALPHA_BORDER << 24)


def f32(x):
    import struct

    return struct.unpack("f", struct.pack("f", x))[0]


# ---- zones and sectors
def zone(direction):
    a = math.atan2(direction[1], direction[0])
    q = PI / 4
    for lo, hi, z in ((-q, q, 0), (q - PI, -q, 1), (q, PI - q, 2), (PI - q, PI, 3), (-PI, q - PI, 3)):
        if lo <= a <= hi:
            return z
    return 0


def sector(direction):
    f = (math.atan2(direction[1], direction[0]) + PI) / (PI / 8) + 0.5
    return int(math.floor(f))


OUT = [1, 3, 0, 2]
IN = [2, 0, 3, 1]

# ---- UV tables (per zone): architecture (strip V down, V up, U sign,
# corner tiles of a positive corner and of the others with their
# alternation switch), pipe (V down, V up, U sign, corner tiles, caps),
# pipe patch (one record for every zone).
ARCHI = {
    3: [
        (0.125, 0, 1, [(0, 0.625), (0, 0.5), (0.25, 0.625), (0.25, 0.5)], 1, [(0.25, 0.75), (0.25, 0.625), (0.5, 0.75), (0.5, 0.625)], 1),
        (0.25, 0.125, 1, [(0.25, 0.5), (0.5, 0.5), (0.25, 0.625), (0.5, 0.625)], 1, [(0.25, 0.75), (0.5, 0.75), (0.25, 0.875), (0.5, 0.875)], 0),
        (0.375, 0.25, 1, [(0.25, 1), (0, 1), (0.25, 0.875), (0, 0.875)], 0, [(0.25, 0.75), (0, 0.75), (0.25, 0.625), (0, 0.625)], 1),
        (0.375, 0.5, -1, [(0.5, 0.875), (0.5, 1), (0.25, 0.875), (0.25, 1)], 0, [(0.25, 0.75), (0.25, 0.875), (0, 0.75), (0, 0.875)], 0),
    ],
    11: [
        (0.125, 0, 1, [(0, 0.625), (0, 0.5), (0.5, 0.625), (0.5, 0.5)], 0, [(0.5, 0.75), (0.5, 0.625), (1, 0.75), (1, 0.625)], 0),
        (0.25, 0.125, 1, [(0.5, 0.5), (1, 0.5), (0.5, 0.625), (1, 0.625)], 0, [(0.5, 0.75), (1, 0.75), (0.5, 0.875), (1, 0.875)], 0),
        (0.375, 0.25, 1, [(0.5, 1), (0, 1), (0.5, 0.875), (0, 0.875)], 0, [(0.5, 0.75), (0, 0.75), (0.5, 0.625), (0, 0.625)], 0),
        (0.375, 0.5, -1, [(1, 0.875), (1, 1), (0.5, 0.875), (0.5, 1)], 0, [(0.5, 0.75), (0.5, 0.875), (0, 0.75), (0, 0.875)], 0),
    ],
}
PIPE = [
    (0.25, 0, 1, [(0, 0.75), (0, 0.5), (0.25, 0.75), (0.25, 0.5)], [(0, 1), (0, 0.75), (0.25, 1), (0.25, 0.75)],
     [(0.5, 0.5), (0.75, 0.5), (0.5, 0.75), (0.75, 0.75)], [(0.5, 0.75), (0.75, 0.75), (0.5, 1), (0.75, 1)]),
    (0.5, 0.25, 1, [(0.25, 0.5), (0.5, 0.5), (0.25, 0.75), (0.5, 0.75)], [(0, 0.5), (0.25, 0.5), (0, 0.75), (0.25, 0.75)],
     [(0.75, 0.5), (1, 0.5), (0.75, 0.75), (1, 0.75)], [(0.75, 0.75), (1, 0.75), (0.75, 1), (1, 1)]),
    (0.25, 0.5, -1, [(0.25, 1), (0, 1), (0.25, 0.75), (0, 0.75)], [(0.5, 1), (0.25, 1), (0.5, 0.75), (0.25, 0.75)],
     [(1, 1), (0.75, 1), (1, 0.75), (0.75, 0.75)], [(1, 0.75), (0.75, 0.75), (1, 0.5), (0.75, 0.5)]),
    (0, 0.25, -1, [(0.5, 0.75), (0.5, 1), (0.25, 0.75), (0.25, 1)], [(0.5, 0.5), (0.5, 0.75), (0.25, 0.5), (0.25, 0.75)],
     [(0.75, 1), (0.5, 1), (0.75, 0.75), (0.5, 0.75)], [(0.75, 0.75), (0.5, 0.75), (0.75, 0.5), (0.5, 0.5)]),
]
# Frame sides: V of the band's lower and upper border, the corner square's
# UVs (never shifted).
FRAME = [
    (0.125, 0, [(0, 0.625), (0, 0.5), (1, 0.625), (1, 0.5)]),
    (0.25, 0.125, [(0, 0.625), (1, 0.625), (0, 0.75), (1, 0.75)]),
    (0.5, 0.375, [(1, 1), (0, 1), (1, 0.875), (0, 0.875)]),
    (0.375, 0.25, [(1, 0.75), (1, 0.875), (0, 0.75), (0, 0.875)]),
]
PATCH = {
    "v": (0.5, 0, 1),
    "patch": [(0.25, 1), (0.25, 0.5), (0.5, 1), (0.5, 0.5)],
    "start": [(0, 1), (0, 0.5), (0.125, 1), (0.125, 0.5)],
    "stop": [(0.125, 1), (0.125, 0.5), (0.25, 1), (0.25, 0.5)],
    "start_joint": [(0.5, 1), (0.5, 0.5), (0.75, 1), (0.75, 0.5)],
    "stop_joint": [(0.75, 1), (0.75, 0.5), (1, 1), (1, 0.5)],
}
A, B, C, D = 0.5732233, 0.9267767, 0.07322331, 0.4267767
FAN_LEFT = {0: ((0.75, 0.75), (A, B), (0.75, 0.5)), 1: ((0.75, 0.75), (A, B), (0.75, 0.5)),
            2: ((0.25, 0.5), (0, 0.5), (0.25, 0.25)), 3: ((0.25, 0.75), (C, A), (0.25, 0.5)),
            5: ((0.75, 0.75), (0.75, 1), (A, B)), 6: ((0.5, 0.25), (0.5, 0.5), (0.25, 0.25)),
            7: ((0.25, 0.75), (0.25, 1), (C, A)), 8: ((0.25, 0.75), (0.25, 1), (C, A))}
FAN_RIGHT = {0: ((0.25, 0.75), (0.25, 0.5), (D, B)), 1: ((0.25, 0.75), (0.25, 0.5), (D, B)),
             2: ((0.75, 0.5), (0.75, 0.25), (1, 0.5)), 3: ((0.75, 0.75), (0.75, 0.5), (B, A)),
             5: ((0.25, 0.75), (D, B), (0.25, 1)), 6: ((0.5, 0.25), (0.75, 0.25), (0.5, 0.5)),
             7: ((0.75, 0.75), (B, A), (0.75, 1)), 8: ((0.75, 0.75), (B, A), (0.75, 1))}
FAN_SWEEP = [3 * PI / 4, 3 * PI / 4, PI / 2, PI / 4, 0, PI / 4, PI / 2, 3 * PI / 4, 3 * PI / 4]


class Mesh:
    def __init__(self):
        self.verts = []
        self.idx = []

    def vert(self, pos, z, color, uv):
        self.verts.append([pos[0], pos[1], z, color, uv[0], uv[1]])
        return len(self.verts) - 1

    def quad_indices(self, first, flip):
        d, u = first, first + 1
        nd, nu = len(self.verts) - 2, len(self.verts) - 1
        ad, an = (self.verts[d][3] >> 24) / 255.0, (self.verts[nd][3] >> 24) / 255.0
        if ad < an:
            flip = True
        elif ad > an:
            flip = False
        self.idx.extend([d, u, nd, u, nu, nd] if flip else [d, u, nu, d, nu, nd])

    def quad(self, pos, uvs, colors, flip, depths=(0, 0, 0, 0)):
        first = len(self.verts)
        for k in range(4):
            self.vert(pos[k], (mg.Z_UP if k & 1 else mg.Z_DOWN) + depths[k], colors[k], uvs[k])
        self.quad_indices(first, flip)

    def corner_square(self, e, p, uvs, up, down, flip):
        first = len(self.verts)
        if e.corner_angle > 0:
            self.vert(p.p[3], mg.Z_UP, up, uvs[0])
            self.vert(e.inter_up, mg.Z_UP, up, uvs[1])
        else:
            self.vert(e.inter_down, mg.Z_DOWN, down, uvs[0])
            self.vert(p.p[2], mg.Z_DOWN, down, uvs[1])
        self.vert(e.p[0], mg.Z_DOWN, down, uvs[2])
        self.vert(e.p[1], mg.Z_UP, up, uvs[3])
        self.quad_indices(first, flip)

    def strip(self, b, run, coeff, u0, v_up, v_down, factor, up, down):
        """One run's strip by the model's single-run strip, its U scaled by
        factor from u0 and its two V rows set."""
        start, count = run[0], run[1]
        sub_build = mg.Build.__new__(mg.Build)
        sub_build.points, sub_build.holes, sub_build.loop = b.points, b.holes, False
        sub_build.scales = b.scales
        sub_build.edges = [b.edges[(start + i) % b.count] for i in range(count)]
        sub_build.count = count
        sub_build.colours = lambda: (up, down, up, down)
        before, after = beside(b, run)
        verts, idx, _ = sub_build.strip(coeff, after, before)
        # The last quad's diagonal follows the sign of the U shift the last
        # corner left pending, which a negative U factor turns round.
        last = sub_build.edges[-1]
        if factor < 0 and count >= 2 and last.corner_angle != 0 and len(idx) >= 6:
            d, u = idx[-6], idx[-5]
            if (verts[d][3] >> 24) == (verts[len(verts) - 2][3] >> 24):
                nd, nu = len(verts) - 2, len(verts) - 1
                flipped = idx[-6:] == [d, u, nd, u, nu, nd]
                idx[-6:] = [d, u, nu, d, nu, nd] if flipped else [d, u, nd, u, nu, nd]
        base = len(self.verts)
        for v in verts:
            v[4] = u0 + factor * v[4]
            v[5] = v_up if v[5] == 0.0 else v_down
            self.verts.append(v)
        self.idx.extend(i + base for i in idx)
        return verts[-1][4] if verts else u0


def beside(b, run):
    """The edges before and after a run that does not cover a whole loop
    (None where the point list ends)."""
    start, count, n = run[0], run[1], b.count
    if b.loop:
        if count >= n:
            return None, None
        return b.edges[(start - 1) % n], b.edges[(start + count) % n]
    before = b.edges[start - 1] if start > 0 else None
    after = b.edges[start + count] if start + count < n else None
    return before, after


def run_coeff(b, run, factor):
    """UV lengths of one run's edges, then its U coefficient: a whole number
    of texture parts of length factor."""
    sub_build = mg.Build.__new__(mg.Build)
    sub_build.points, sub_build.holes, sub_build.loop = b.points, b.holes, False
    sub_build.scales = b.scales
    sub_build.edges = [b.edges[(run[0] + i) % b.count] for i in range(run[1])]
    sub_build.count = run[1]
    sub_build.run_norm_uv(1.0, *beside(b, run))
    if factor is None:
        return 1.0 / mg.WIDTH
    total = sum(e.norm_uv for e in sub_build.edges)
    if total == 0:
        return 0.0
    g = total / mg.WIDTH
    m = math.floor(g) + factor * math.floor((g - math.floor(g)) / factor + 0.5)
    return max(factor, m) / (mg.WIDTH * g)


BREAK_ANGLE = 0.5235988


def breaks(e):
    """A roundness corner that ends a run."""
    return abs(e.corner_angle) >= f32(BREAK_ANGLE)


class ZoneBuild(mg.Build):
    """The edge list of a zone method: an edge forming a run by itself must
    reach the run minimum length, and the architecture and pipe methods
    bridge a corner between zones that do not follow each other with a
    chamfer edge."""

    def __init__(self, points, loop, method, holes):
        super().__init__(points, loop, holes)
        self.method = method

    def copy_edges(self):
        super().copy_edges()
        self.count_max = 3 * self.count

    def kept_before(self, p):
        """The kept edge before p (cyclic for a loop); None for none."""
        if self.loop:
            for k in range(1, self.count + 1):
                q = (p - k) % self.count
                if self.edges[q].build:
                    return q if q != p else None
            return None
        for q in range(p - 1, -1, -1):
            if self.edges[q].build:
                return q
        return None

    def is_edge_run(self, i, p):
        if self.method in EXTREMITY:
            return sum(1 for e in self.edges[: self.count] if e.build) == 1
        if self.method not in (0, 3, 5, 11):
            return False
        q = self.kept_before(p)
        if q is None:
            return False
        e, cur, prev = self.edges[i], self.edges[p], self.edges[q]
        if self.method == 0:
            # One texture: only the corners break runs.
            if not breaks(cur):
                return False
            return breaks(e)
        zc = zone(cur.dir)
        return zc != zone(prev.dir) and zc != zone(e.dir)

    def insert_edge(self, i, p):
        if self.method not in (3, 5, 11):
            return False
        E, P = self.edges[i], self.edges[p]
        if E.corner_angle == 0 or self.count >= self.count_max:
            return False
        ze, zp = zone(E.dir), zone(P.dir)
        if ze == zp:
            return False
        c = IN[ze] if E.corner_angle > 0 else OUT[ze]
        if zp == c:
            return False
        keep_e, keep_p = E.copy(), P.copy()
        # The chamfer along the corner line, its length by the turned share
        # of a half turn and the share of the band on the outer side.
        v = mg.VISUAL_OFFSET if E.corner_angle >= 0 else 1 - mg.VISUAL_OFFSET
        L = E.h_start * abs(E.corner_angle) / PI * max(v, 0.001)
        cn = E.corner_normal
        w = (-cn[1], cn[0])
        k = E.pos
        start = add(k, mul(w, 2 * L if i == 0 else L))
        end = k if i == 0 else sub(k, mul(w, L))
        n = mg.Edge()
        n.pos, n.hole, n.id_point = start, E.hole, E.id_point
        n.set_sight(sub(end, start))
        n.snap = True
        n.scale, n.h_start, n.h_stop = E.scale, P.h_stop, E.h_start
        e_end = add(E.pos, E.sight)
        E.pos = end
        E.set_sight(sub(e_end, end))
        P.set_sight(sub(start, P.pos))
        ok = all(length(x.dir) > 0 for x in (n, E, P))
        if ok and zone(n.dir) == c and zone(E.dir) == ze and zone(P.dir) == zp:
            if i == 0:
                self.edges.insert(self.count, n)
            else:
                self.edges.insert(i, n)
            self.count += 1
            return True
        E.__dict__.update(keep_e.__dict__)
        P.__dict__.update(keep_p.__dict__)
        return False


# Extremity methods: the band's U factor, the cap length in widths and the
# caps' U pairs (start: outer, inner; stop: inner, outer).
EXTREMITY = {
    2: (0.5, 0.25, ((0.25, 0.5), (0.0, 0.25))),
    13: (0.25, 0.25, ((0.25, 0.5), (0.0, 0.25))),
    6: (1.0, 0.5, ((0.5, 1.0), (0.0, 0.5))),
}


def shorten(b, cut):
    """Both ends of the point list shortened by cut, the first edge never
    past its own end (no overhang, unit scales)."""
    first, last = b.edges[0], b.edges[b.count - 1]
    end = add(first.pos, first.sight)
    L = length(first.sight)
    f = cut
    if b.count == 1 and f > L / 2 + 0.001:
        f = L / 2 - 0.001
    elif L <= f + 0.001:
        f = L - 0.001
    first.pos = add(first.pos, mul(first.dir, f))
    first.set_sight(sub(end, first.pos))
    if length(last.sight) > cut + 0.001:
        last.set_sight(sub(last.sight, mul(last.dir, cut)))
    else:
        last.set_sight(mul(last.dir, 0.001))


def build_edges(points, loop, method, holes=None):
    factors = {0: 0.25, 3: 0.25, 11: 0.5, 5: 0.25, 12: 1.0, 10: 1.0}
    factor = EXTREMITY[method][0] if method in EXTREMITY else factors[method]
    mg.NORM_MIN = mg.WIDTH * factor * 0.1
    mg.RUN_NORM_MIN = mg.WIDTH * factor * 0.6
    # The roundness method accepts no overlap of its edges.
    mg.JOIN_TOLERANCE = 0.0 if method == 0 else 0.75
    b = ZoneBuild(points, loop, method, holes or {})
    b.copy_edges()
    if not loop and method in (5, 12):
        shorten(b, mg.HEIGHT if method == 5 else 0.25 * mg.HEIGHT)
    elif method in EXTREMITY:
        shorten(b, mg.WIDTH * EXTREMITY[method][1])
    b.edge_list()
    return b, factor


def zone_runs(b, method):
    """(first edge, edge count, zone) of each run."""
    n, edges = b.count, b.edges
    if method in EXTREMITY:
        return [[0, n, 0]]
    if method == 0:
        brk = lambda e: abs(e.corner_angle) >= f32(PI / 6)
        s = 0
        if b.loop and not brk(edges[0]):
            s = next((i for i in range(1, n) if brk(edges[i])), 0)
        runs, e, counted = [], s, 0
        while counted < n:
            r = [e, 1, 0]
            e = (e + 1) % n
            while counted + r[1] < n and not brk(edges[e]):
                r[1] += 1
                e = (e + 1) % n
            runs.append(r)
            counted += r[1]
        return runs
    if method == 5:
        return pipe_runs(b)
    if method in (3, 10, 11):
        return frame_runs(b)
    z0 = zone(edges[0].dir)
    s = 0
    if b.loop:
        s = next((i for i in range(1, n) if zone(edges[i].dir) != z0), 0)
    runs, e, z, counted = [], s, zone(edges[s].dir), 0
    while counted < n:
        r = [e, 1, z]
        e = (e + 1) % n
        while counted + r[1] < n and zone(edges[e].dir) == z:
            r[1] += 1
            e = (e + 1) % n
        runs.append(r)
        counted += r[1]
        z = zone(edges[e].dir)
    return runs


def frame_runs(b):
    """The frame's and the architecture's runs by side from the first change
    of side of a loop."""
    n, edges = b.count, b.edges
    z0 = zone(edges[0].dir)
    s = next((i for i in range(1, n) if zone(edges[i].dir) != z0), 0) if b.loop else 0
    return side_runs(b, s)


def pipe_runs(b):
    """The pipe's runs: a closed pipe starts at a marked corner; one edge of
    another zone between two of the run's zone joins the run unless its
    corner is marked or it is the last edge."""
    n, edges, m = b.count, b.edges, mg.RUN_NORM_MIN

    def marked(e):
        a = abs(e.corner_angle)
        return a >= f32(3 * PI / 8) or (a > f32(PI / 3) and e.norm >= m)

    z0 = zone(edges[0].dir)
    s = 0
    if b.loop and n >= 2:
        s = next((i for i in range(1, n) if marked(edges[i]) and zone(edges[i].dir) != z0), 0)
    return side_runs(b, s, lambda e, z: not marked(edges[e]) and zone(edges[(e + 1) % n].dir) == z)


def side_runs(b, s, odd=None):
    """Runs by zone from edge s: a visually hidden edge is a run by itself
    and ends the run before it; odd(edge, zone) lets one edge of another
    zone join a run (never two in a row, never the last edge)."""
    n, edges = b.count, b.edges
    runs, e, z, counted = [], s, zone(edges[s].dir), 0
    while counted < n:
        r = [e, 1, z]
        hidden = edges[e].hole & 2
        e = (e + 1) % n
        nz = zone(edges[e].dir) if hidden else z
        last_in_zone = True
        while not hidden and counted + r[1] < n:
            if edges[e].hole & 2:
                break
            ze = zone(edges[e].dir)
            if ze == z:
                last_in_zone = True
            elif odd is not None and last_in_zone and counted + r[1] < n - 1 and odd(e, z):
                last_in_zone = False
            else:
                nz = ze
                break
            r[1] += 1
            e = (e + 1) % n
        runs.append(r)
        counted += r[1]
        z = nz
    return runs


def last_edge(b, run):
    return b.edges[(run[0] + run[1] - 1) % b.count]


def cap_quad(e, down_pt, up_pt, h, scale, ratio):
    c = mul(add(down_pt, up_pt), 0.5)
    v = add(add(sub(up_pt, c), mul(e.dir, scale[0] * h * ratio)), mul(e.normal, h * 0.5 * (scale[1] - 1)))
    m = dot(v, e.normal)
    return [sub(c, v), add(sub(c, v), mul(e.normal, 2 * m)), sub(add(c, v), mul(e.normal, 2 * m)), add(c, v)]


def fan(mesh, lists, tex, table, pivot, first, last, angle, c_pivot, c_rim):
    b = max(angle, 0.5235988) if angle >= 0 else min(angle, -0.5235988)
    i = 8 - int(math.floor((b + PI) * 8 / (2 * PI) + 0.5))
    z_pivot, z_rim = (mg.Z_DOWN, mg.Z_UP) if angle > 0 else (mg.Z_UP, mg.Z_DOWN)
    steps = 1  # no visual smoothness: one step a corner
    uv_pivot, uv_first, uv_last = table[i]
    idx = lists.setdefault(tex, [])
    g = mesh.vert(pivot, z_pivot, c_pivot, uv_pivot)
    mesh.vert(first, z_rim, c_rim, uv_first)
    idx.extend([g, g + 1])
    rim, rim_uv = first, uv_first
    for _ in range(1, steps):
        rim = add(pivot, mg.rotate(sub(rim, pivot), -abs(angle) / steps))
        rim_uv = add(uv_pivot, mg.rotate(sub(rim_uv, uv_pivot), FAN_SWEEP[i] / steps))
        k = mesh.vert(rim, z_rim, c_rim, rim_uv)
        idx.extend([k, g, k])
    idx.append(mesh.vert(last, z_rim, c_rim, uv_last))


def visual(b, method, runs, factor):
    mesh, lists = Mesh(), {}
    n, edges = b.count, b.edges

    def strip(run, coeff, u0, v_up, v_down, sign):
        before = len(mesh.idx)
        u = mesh.strip(b, run, coeff, u0, v_up, v_down, sign, UP, DOWN)
        lists.setdefault(0, []).extend(mesh.idx[before:])
        del mesh.idx[before:]
        return u

    def emit(fn, *args):
        before = len(mesh.idx)
        fn(*args)
        lists.setdefault(0, []).extend(mesh.idx[before:])
        del mesh.idx[before:]

    if method in (3, 11):
        table = ARCHI[method]
        state = [0, 0, 0, 0, 0, 0, 0, 0]
        coeffs = [run_coeff(b, r, factor) for r in runs]
        for r, coeff in zip(runs, coeffs):
            rec = table[r[2]]
            e, p = edges[r[0]], edges[(r[0] - 1) % n]
            if e.corner_angle != 0 and not (e.hole & 2 or p.hole & 2):
                pos = e.corner_angle > 0
                uvs, alt = (rec[3], rec[4]) if pos else (rec[5], rec[6])
                shift = 0.0
                if alt:
                    key = r[2] * 2 + (0 if pos else 1)
                    shift = 0.5 * state[key]
                    state[key] = 1 - state[key]
                emit(mesh.corner_square, e, p, [(u + shift, v) for u, v in uvs], UP, DOWN, pos)
            strip(r, coeff, 0.0, rec[1], rec[0], rec[2])
    elif method in EXTREMITY:
        # Band between two caps from the lower half of the texture, whose
        # outer ends take the end colours.
        _, cap, (start_u, stop_u) = EXTREMITY[method]
        up_x, down_x = end_colours(b.loop)
        first, last = edges[0], edges[n - 1]
        reach = mg.WIDTH * cap
        if not first.hole & 2:
            back = mul(first.dir, reach * first.h_start / mg.HEIGHT)
            quad = [sub(first.p[0], back), sub(first.p[1], back), first.p[0], first.p[1]]
            uvs = [(start_u[0], 1.0), (start_u[0], 0.5), (start_u[1], 1.0), (start_u[1], 0.5)]
            emit(mesh.quad, quad, uvs, [down_x, up_x, DOWN, UP], True)
        strip(runs[0], run_coeff(b, runs[0], factor), 0.0, 0.0, 0.5, 1.0)
        if not last.hole & 2:
            fwd = mul(last.dir, reach * last.h_stop / mg.HEIGHT)
            quad = [last.p[2], last.p[3], add(last.p[2], fwd), add(last.p[3], fwd)]
            uvs = [(stop_u[0], 1.0), (stop_u[0], 0.5), (stop_u[1], 1.0), (stop_u[1], 0.5)]
            emit(mesh.quad, quad, uvs, [DOWN, UP, down_x, up_x], False)
    elif method == 10:
        # Every corner between sides gets its square, the quad's diagonal
        # as for a positive corner; each side's band restarts its U.
        for r in runs:
            v_down, v_up, corner = FRAME[r[2]]
            e, p = edges[r[0]], edges[(r[0] - 1) % n]
            if e.corner_angle != 0 and not (e.hole & 2 or p.hole & 2):
                emit(mesh.corner_square, e, p, corner, UP, DOWN, True)
            strip(r, run_coeff(b, r, factor), 0.0, v_up, v_down, 1.0)
    elif method == 5:
        up_x, down_x = end_colours(b.loop)
        coeffs = [run_coeff(b, r, factor) for r in runs]
        for r, coeff in zip(runs, coeffs):
            rec = PIPE[r[2]]
            e, p = edges[r[0]], edges[(r[0] - 1) % n]
            if e.hole & 2:
                pass
            elif e.corner_angle != 0:
                pos = e.corner_angle > 0
                if not p.hole & 2:
                    emit(mesh.corner_square, e, p, rec[3] if pos else rec[4], UP, DOWN, pos)
            elif (r[0] == 0 and not b.loop) or not p.hole & 2:
                back = mul(e.dir, e.h_start)
                quad = [sub(e.p[0], back), sub(e.p[1], back), e.p[0], e.p[1]]
                emit(mesh.quad, quad, rec[5], [down_x, up_x, DOWN, UP], True)
            strip(r, coeff, 0.0, rec[1], rec[0], rec[2])
        if not b.loop and not last_edge(b, runs[-1]).hole & 2:
            l = last_edge(b, runs[-1])
            fwd = mul(l.dir, l.h_stop)
            quad = [l.p[2], l.p[3], add(l.p[2], fwd), add(l.p[3], fwd)]
            emit(mesh.quad, quad, PIPE[runs[-1][2]][6], [DOWN, UP, down_x, up_x], False)
    elif method == 12:
        up_x, down_x = end_colours(b.loop)
        # Run borders pulled back from every joint.
        def pull(e, at_start):
            L = length(e.sight)
            v = mg.VISUAL_OFFSET
            if at_start:
                h = e.h_start
                e.start = e.h_start * PATCH_BORDER_RATIO / L
                e.p[0] = add(sub(e.pos, mul(e.normal, h * v)), mul(e.dir, e.h_start * PATCH_BORDER_RATIO))
                e.p[1] = add(e.p[0], mul(e.normal, h))
            else:
                h = e.h_stop
                e.stop = 1 - e.h_stop * PATCH_BORDER_RATIO / L
                e.p[2] = sub(sub(add(e.pos, e.sight), mul(e.normal, h * v)), mul(e.dir, e.h_stop * PATCH_BORDER_RATIO))
                e.p[3] = add(e.p[2], mul(e.normal, h))
            e.set_norm()

        k0 = 0 if b.loop else 1
        for k in range(len(runs)):
            if b.loop or k > 0:
                pull(edges[runs[k][0]], True)
            if b.loop or k + 1 < len(runs):
                pull(last_edge(b, runs[k]), False)
        u = 0.0
        for r in runs:
            u = strip(r, run_coeff(b, r, None), u, PATCH["v"][1], PATCH["v"][0], PATCH["v"][2])
        if not b.loop:
            e = edges[runs[0][0]]
            emit(mesh.quad, cap_quad(e, e.p[0], e.p[1], e.h_start, (1, 1), 0.25), PATCH["start"], [down_x, up_x, DOWN, UP], True)
            l = last_edge(b, runs[-1])
            emit(mesh.quad, cap_quad(l, l.p[2], l.p[3], l.h_stop, (1, 1), 0.25), PATCH["stop"], [DOWN, UP, down_x, up_x], True)
        cols = [DOWN, UP, DOWN, UP]
        for j, k in enumerate(range(k0, len(runs))):
            q, r = runs[k - 1], runs[k]
            f, l = edges[r[0]], last_edge(b, q)
            start_cap = lambda: emit(mesh.quad, cap_quad(f, f.p[0], f.p[1], f.h_start, (1, 1), 0.5), PATCH["start_joint"], cols, True)
            stop_cap = lambda: emit(mesh.quad, cap_quad(l, l.p[2], l.p[3], l.h_stop, (1, 1), 0.5), PATCH["stop_joint"], cols, True)
            if j & 1:
                start_cap()
                stop_cap()
            else:
                stop_cap()
                start_cap()
            s = f.h_start * 0.5 * PATCH_SIZE_RATIO
            quad = [add(f.pos, o) for o in ((-s, -s), (-s, s), (s, -s), (s, s))]
            emit(mesh.quad, quad, PATCH["patch"], cols, False)
    else:
        coeffs = [run_coeff(b, r, factor) for r in runs]
        for k, (r, coeff) in enumerate(zip(runs, coeffs)):
            f = edges[r[0]]
            a = f.corner_angle
            if a != 0:
                p = last_edge(b, runs[k - 1])
                if a > 0:
                    args = (f.inter_down, p.p[3], f.p[1], a)
                    fan(mesh, lists, 0, FAN_RIGHT, *args, DOWN, UP)
                    fan(mesh, lists, 0, FAN_LEFT, *args, DOWN, UP)
                else:
                    args = (f.inter_up, f.p[0], p.p[2], a)
                    fan(mesh, lists, 0, FAN_RIGHT, *args, UP, DOWN)
                    fan(mesh, lists, 0, FAN_LEFT, *args, UP, DOWN)
            strip(r, coeff, 0.0, 0.0, 0.25, 1.0)
    return mesh.verts, lists


def merge_collision(out):
    pts, last_p, before = [], (3.4e38, 3.4e38), (-3.4e38, -3.4e38)
    for p in out:
        if dot(sub(p, last_p), sub(p, last_p)) < 0.010000001:
            continue
        if len(pts) >= 2 and mg.parallel(p, last_p, before, mg.PARALLEL_TOLERANCE):
            pts[-1] = p
            last_p = p
            continue
        pts.append(p)
        before, last_p = last_p, p
    return pts


def collision(b, method, runs):
    """One collision run: square corners inside the
    runs; at a joint the corner of the two runs (or, for the pipe patch, the
    joint point itself: both offset lines are the centre line)."""
    n, edges, t = b.count, b.edges, mg.COLLISION_OFFSET
    if method in EXTREMITY or (not b.loop and any(e.hole & 1 for e in edges)):
        # Collision holes cut an open frieze's collision into runs, each
        # outlined with square corners as the generic method's.
        return b.collision()
    # A looping frieze without collision holes starts its collision run at
    # its second edge run.
    s = runs[1 % len(runs)][0] if b.loop else runs[0][0]
    order = [(s + i) % n for i in range(n)]
    starts = {r[0] for r in runs}
    out = []
    e = edges[order[0]]
    if e.corner_angle != 0:
        out.extend([mg.corner_on(e, t), mg.start_on(e, t)])
    else:
        out.append(mg.start_on(e, t))
    for i in order[1:]:
        e, p = edges[i], edges[(i - 1) % n]
        if method == 12 and i in starts:
            out.append(e.pos)
        elif e.corner_angle != 0:
            out.extend([mg.stop_on(p, t), mg.corner_on(e, t), mg.start_on(e, t)])
        else:
            out.append(mg.start_on(e, t))
    e = edges[order[-1]]
    if not b.loop:
        out.append(mg.stop_on(e, t))
    else:
        nx = edges[order[0]]
        if nx.corner_angle == 0:
            out.append(mg.start_on(nx, t))
        else:
            out.extend([mg.stop_on(e, t), mg.corner_on(nx, t)])
    pts = merge_collision(out)
    return [(b.loop, pts)]


# Rounded pipe collision ("pipe_rounded_<shape>"): a texture per zone with
# its own collision offset (zone 0 texture 1, zone 1 texture 0, zone 2
# texture 2, zone 3 texture 3; all four drawn into texture 0's list), the
# collision's corners rounded with smoothness 2.
PIPE_ZONE_OFFSETS = [0.2, 0.7, 0.4, 0.6]
PIPE_SMOOTH = 2.0
PIPE_ROUNDED_SHAPES = ("open", "loop", "zigzag", "snap_rounded", "square_rounded")


def pipe_curve(out, p, e, ra, rb, point, half):
    """The collision curve of a pipe joint from p's end at ra to e's start at
    rb, both control points at point; half < 0 keeps the first half (to the
    middle), half > 0 the second, 0 all of it."""
    p0, p3 = mg.stop_on(p, ra), mg.start_on(e, rb)
    neg = e.corner_angle < 0
    mid = (ra + rb) * 0.5
    scale = max(e.scale, abs(e.h_start - p.h_stop) / mg.HEIGHT)
    n = max(mg.step_count(abs(e.corner_angle), (1 - mid if neg else mid) * PIPE_SMOOTH, scale), 2)
    n += n % 2
    first = n // 2 if half > 0 else 0
    last = n // 2 if half < 0 else n
    for j in range(first, last + 1):
        out.append(mg.bezier(p0, point, point, p3, j / n))


def pipe_corner_point(e, p, a, b):
    """Where the offset lines of a joint meet: the corner line's point at a
    when b is a (or unset), else the middle of the curve blending the two
    offsets (b on p, a on e)."""
    if a == b or b == -1:
        return mg.corner_on(e, a)
    p0, p3 = mg.stop_on(p, b), mg.start_on(e, a)
    neg = e.corner_angle < 0
    ca, cb = mg.blend_controls(p, e, p0, p3, 1 - a if neg else a, 1 - b if neg else b)
    return mul(add(add(p0, p3), mul(add(ca, cb), 3.0)), 0.125)


def pipe_rounded_collision(b, runs):
    """The one collision run of a pipe whose texture per zone sets its
    offset, its joints rounded: a looping pipe starts at its second run
    (the second half of that joint's curve, its corner point on the corner
    line at the run's own offset) and ends with the first half of the same
    joint; an open one has square ends. Corners inside a run are rounded
    as the generic outline rounds them."""
    n, edges = b.count, b.edges
    off = [PIPE_ZONE_OFFSETS[r[2]] for r in runs]
    k = len(runs)
    s = 1 % k if b.loop else 0
    out = []
    first = edges[runs[s][0]]
    d = off[s]
    if b.loop:
        before = edges[(runs[s][0] - 1) % n]
        pipe_curve(out, before, first, off[(s - 1) % k], d, pipe_corner_point(first, before, d, -1), 1)
    else:
        out.append(mg.start_on(first, d))
    last_off = d
    for j in range(k):
        r = runs[(s + j) % k]
        f = off[(s + j) % k]
        e = edges[r[0]]
        if j > 0:
            p = edges[(r[0] - 1) % n]
            pipe_curve(out, p, e, last_off, f, pipe_corner_point(e, p, f, last_off), 0)
        for i in range(1, r[1]):
            e, p = edges[(r[0] + i) % n], edges[(r[0] + i - 1) % n]
            if e.corner_angle != 0:
                mg.round_corner(out, e, p, f, PIPE_SMOOTH)
            else:
                out.append(mg.start_on(e, f))
        last_off = f
    last = edges[(runs[(s + k - 1) % k][0] + runs[(s + k - 1) % k][1] - 1) % n]
    if b.loop:
        nxt = edges[runs[s][0]]
        stop = off[s]
        pipe_curve(out, last, nxt, last_off, stop, pipe_corner_point(nxt, last, stop, last_off), -1)
    else:
        out.append(mg.stop_on(last, last_off))
    pts = merge_collision(out)
    k = 0
    while len(pts) > 2 and k + 2 < len(pts):
        a, m, c = pts[k], pts[k + 1], pts[k + 2]
        if abs(mg.cross(sub(m, a), sub(c, a))) < 1e-4 and dot(sub(m, a), sub(c, m)) >= 0:
            del pts[k + 1]
            k = max(k - 1, 0)
        else:
            k += 1
    closed = abs(pts[0][0] - pts[-1][0]) <= 0.1 and abs(pts[0][1] - pts[-1][1]) <= 0.1
    return [(closed, pts)]


def write(method, name, points, loop, holes=None, rounded_pipe=False):
    mg.SMOOTH["fill"] = mg.SMOOTH["collision"] = None
    b, factor = build_edges(points, loop, method, holes)
    runs = zone_runs(b, method)
    verts, lists = visual(b, method, runs, factor)
    lines = ["runs %d" % len(runs)]
    for r in runs:
        lines.append("r %d %d %d" % (r[0], r[1], r[2]))
    lines.append("vertices %d" % len(verts))
    fmt = mg.fmt
    for v in verts:
        lines.append("v %s %s %s %08X %s %s" % (fmt(v[0]), fmt(v[1]), fmt(v[2]), v[3], fmt(v[4]), fmt(v[5])))
    for tex in sorted(lists):
        lines.append("list %d " % tex + " ".join(str(i) for i in lists[tex]))
    if rounded_pipe:
        # The zones' other textures draw nothing of their own.
        lines.extend("list %d" % tex for tex in (1, 2, 3))
        save("pipe_rounded_%s.txt" % name, lines + collision_lines(pipe_rounded_collision(b, runs)))
        return
    # A frame keeps no collision.
    lists_c = collision(b, method, runs) if method != 10 else []
    save("zone%d_%s.txt" % (method, name), lines + collision_lines(lists_c))


def collision_lines(lists):
    """The collision point lists, each (closed, points), as dumped."""
    lines = ["collision %d" % len(lists)]
    for closed, pts in lists:
        lines.append("c %d %d" % (1 if closed else 0, len(pts)))
        lines.extend("p %s %s" % (mg.fmt(p[0]), mg.fmt(p[1])) for p in pts)
    return lines


def save(name, lines):
    """Writes a golden file next to this script."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for method in METHODS:
        for shape_name, (shape_points, shape_loop, shape_holes) in SHAPES.items():
            write(method, shape_name, shape_points, shape_loop, shape_holes)
    # The extremity methods: method 6's longer caps fold the loops away.
    for method in EXTREMITY:
        for shape_name, (shape_points, shape_loop, shape_holes) in SHAPES.items():
            if not (method == 6 and shape_loop):
                write(method, shape_name, shape_points, shape_loop, shape_holes)
    for shape_name in PIPE_ROUNDED_SHAPES:
        shape_points, shape_loop, shape_holes = SHAPES[shape_name]
        write(5, shape_name, shape_points, shape_loop, shape_holes, rounded_pipe=True)
