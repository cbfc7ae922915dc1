#!/usr/bin/env python3
"""Expected build results of the generic frieze build for reference shapes.

A small model of the frieze build rules (edge list, corners and snapping, UV
lengths, the strip of one edge run with square corners, collision runs and
outlines, the filling outline) written apart from the engine: nothing here is
read from its sources. It writes one golden file per reference shape:

    python3 make_goldens.py      (writes <shape>.txt next to this script)

The shapes and settings below are the ones tests/engine/frieze/
FriseGolden_test.cpp builds; keep the two in step. Numbers are written with
six decimals; the test compares them within 1e-3 (the engine works in 32-bit
floats, this model in doubles).

Settings: height 1, width 1.5, visual offset 0.5 (0.3 and 0.7 for the
"offset_scaled" shapes, whose points also scale the band), corner snap ratio 1.5, edge
minimum ratios 0.1 and 0.6, join tolerance 0.75; texture 0 draws the band
(colour 0xC0336699, alphaUp 128, alphaBorder 64, collision on at offset 0.5,
fill offset 0.5), texture 1 is the fill (colour 0xFF808080, fill size (2, 2),
no angle, fill depth 0.25); upper depth 0.1, lower depth -0.1. The
"_rounded" shapes also round the corners of their fill (smoothness 6) and of
their collision runs (smoothness 5).
"""

import math
import os

PI = 3.14159265358979323846

HEIGHT = 1.0
WIDTH = 1.5
VISUAL_OFFSET = 0.5
CORNER_RATIO = 1.5
NORM_MIN = WIDTH * 0.1
RUN_NORM_MIN = WIDTH * 0.6
JOIN_TOLERANCE = 0.75
Z_UP = 0.1
Z_DOWN = -0.1
BAND_COLOR = 0xC0336699
ALPHA_UP = 128
ALPHA_BORDER = 64
COLLISION_OFFSET = 0.5
PARALLEL_TOLERANCE = 0.075
FILL_OFFSET = 0.5
FILL_COLOR = 0xFF808080
FILL_SIZE = (2.0, 2.0)
FILL_Z = 0.25

# Rounded corners: the "_rounded" shapes trace their fill and the inside of
# their collision runs with rounded corners of these smoothness values
# (None: square corners).
ROUNDED = {"fill": 6.0, "collision": 5.0}
SMOOTH = {"fill": None, "collision": None, "visual": None}

# The "square" shapes also round the corners of their band (smoothness 2);
# "_anim" draws the band as an animated strip with these vertex-animation
# settings: frequencies, phase steps per animated vertex (x, y, common) and
# amplitudes. Both meshes are welded as the mesh builder welds them.
VISUAL_SMOOTH = 2.0
ANIM = {"speed": (1.5, 0.5), "sync": (0.25, 0.125, 0.5), "amplitude": (0.2, 0.1)}

SHAPES = {
    "open": ([(0, 0), (3, 0), (5, 1.5), (7, 1.5), (8, -1)], False, {}),
    "loop": ([(0, 0), (5, 0), (6, 3), (2.5, 5), (-1, 3)], True, {}),
    "holes": ([(0, 0), (3, 0), (6, 0.5), (9, 0.5), (12, 0), (15, 1)], False, {2: 1, 3: 2}),
    "zigzag": ([(0, 0), (0.3, 0.8), (0.6, 0), (0.9, 0.8), (1.2, 0), (4, 0), (6, 2)], False, {}),
    "open_rounded": ([(0, 0), (3, 0), (5, 1.5), (7, 1.5), (8, -1)], False, {}),
    "loop_rounded": ([(0, 0), (5, 0), (6, 3), (2.5, 5), (-1, 3)], True, {}),
    # A short second edge is snapped: the corner after the first edge joins
    # bands of different heights and is rounded by a curve.
    "snap_rounded": ([(0, 0), (3, 0), (3.115, 0.035), (5.6, 1.73), (7.6, 3.7)], False, {}),
    # A closed 10 x 10 frieze turning clockwise: the band's upper side is
    # the outer side of every corner.
    "square_rounded": ([(0, 0), (0, 10), (10, 10), (10, 0)], True, {}),
    "square_rounded_anim": ([(0, 0), (0, 10), (10, 10), (10, 0)], True, {}),
    # Points of their own scales (x, y, scale) on a band whose line lies
    # off its middle (VISUAL_OFFSETS below).
    "offset_scaled": ([(0, 0, 1.0), (3, 0, 1.5), (5, 1.5, 0.75), (7, 1.5, 1.25), (8, -1, 1.0)], False, {}),
    "offset_scaled_loop": ([(0, 0, 1.25), (5, 0, 0.8), (6, 3, 1.5), (2.5, 5, 1.0), (-1, 3, 0.6)], True, {}),
}

# The visual offset of the shapes that do not use 0.5.
VISUAL_OFFSETS = {"offset_scaled": 0.3, "offset_scaled_loop": 0.7}


# ---- vectors
def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def length(a):
    return math.sqrt(dot(a, a))


def perp(a):
    return (-a[1], a[0])


def unit(a, eps=1e-5):
    n = length(a)
    return (0.0, 0.0) if n <= eps else (a[0] / n, a[1] / n)


def rotate(a, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (c * a[0] - s * a[1], s * a[0] + c * a[1])


def line_line(a0, a1, b0, b1):
    """Parameter along a0-a1 of the crossing with the line b0-b1, or None."""
    da, db = sub(a1, a0), sub(b1, b0)
    den = cross(da, db)
    if den == 0.0:
        return None
    return cross(sub(b0, a0), db) / den


def line_point(a0, a1, b0, b1):
    t = line_line(a0, a1, b0, b1)
    return None if t is None else add(a0, mul(sub(a1, a0), t))


class Edge:
    def __init__(self):
        self.pos = (0.0, 0.0)
        self.sight = (0.0, 0.0)
        self.dir = (0.0, 0.0)
        self.normal = (0.0, 0.0)
        self.inter_up = (0.0, 0.0)
        self.inter_down = (0.0, 0.0)
        self.corner_normal = (0.0, 0.0)
        self.corner_angle = 0.0
        self.norm = 0.0
        self.start = 0.0
        self.stop = 1.0
        self.norm_uv = 0.0
        self.hole = 0
        self.scale = 1.0
        self.scale_init = 1.0
        self.h_start = 1.0
        self.h_stop = 1.0
        self.p = [(0.0, 0.0)] * 4
        self.id_point = 0
        self.snap = False
        self.build = True

    def copy(self):
        e = Edge()
        e.__dict__.update(self.__dict__)
        e.p = list(self.p)
        return e

    def set_sight(self, sight):
        self.sight = sight
        self.dir = unit(sight)
        self.normal = perp(self.dir)

    def border(self):
        v = VISUAL_OFFSET
        self.p[0] = sub(self.pos, mul(self.normal, self.h_start * v))
        self.p[1] = add(self.p[0], mul(self.normal, self.h_start))
        self.p[2] = sub(add(self.pos, self.sight), mul(self.normal, self.h_stop * v))
        self.p[3] = add(self.p[2], mul(self.normal, self.h_stop))

    def set_norm(self):
        self.norm = max(0.0, length(self.sight) * (self.stop - self.start))

    def collapse(self):
        self.snap = True
        self.norm = 0.0
        self.stop = self.start


def step_count(angle, factor, scale):
    return max(1, int(math.floor(angle * factor * scale + 0.5)))


def chord(angle, radius):
    return 2.0 * radius * math.sin(angle * 0.5)


def bezier(p0, a, b, p3, t):
    u = 1.0 - t
    return add(add(mul(p0, u * u * u), mul(a, 3 * u * u * t)), add(mul(b, 3 * u * t * t), mul(p3, t * t * t)))


def blend_controls(p, e, a, b, ra, rb):
    """Control points of a rounded corner whose band height changes: pulled
    from the two ends along the border of the outer side, by the turned share
    of a half turn."""
    k = abs(e.corner_angle) / PI
    pos = e.corner_angle > 0
    if p.snap:
        dp = p.dir
    else:
        dp = unit(sub(p.p[3], p.p[1])) if pos else unit(sub(p.p[2], p.p[0]))
    if e.snap:
        de = mul(e.dir, -1.0)
    else:
        de = unit(sub(e.p[1], e.p[3])) if pos else unit(sub(e.p[0], e.p[2]))
    return add(a, mul(dp, k * e.h_start * ra)), add(b, mul(de, k * p.h_stop * rb))


def round_blend(out, p, e, ra, rb, smooth):
    p0, p3 = stop_on(p, ra), start_on(e, rb)
    neg = e.corner_angle < 0
    mid = (ra + rb) * 0.5
    scale = max(e.scale, abs(e.h_start - p.h_stop) / HEIGHT)
    n = max(step_count(abs(e.corner_angle), (1 - mid if neg else mid) * smooth, scale), 2)
    a, b = blend_controls(p, e, p0, p3, 1 - rb if neg else rb, 1 - ra if neg else ra)
    for j in range(n + 1):
        out.append(bezier(p0, a, b, p3, j / n))


def round_corner(out, e, p, t, smooth):
    """A rounded outline corner at height fraction t: an arc about the inner
    corner point from the end of the edge before, in steps of equal angle,
    or a curve where the heights on both sides differ."""
    if p.h_stop != e.h_start:
        round_blend(out, p, e, t, t, smooth)
        return
    pos = e.corner_angle > 0
    centre = e.inter_down if pos else e.inter_up
    n = step_count(abs(e.corner_angle), (t if pos else 1 - t) * smooth, e.scale)
    q = stop_on(p, t)
    out.append(q)
    for _ in range(n):
        q = add(centre, rotate(sub(q, centre), -e.corner_angle / n))
        out.append(q)


def start_on(e, t):
    return add(e.p[0], mul(sub(e.p[1], e.p[0]), t))


def stop_on(e, t):
    return add(e.p[2], mul(sub(e.p[3], e.p[2]), t))


def corner_on(e, t):
    return add(e.inter_down, mul(sub(e.inter_up, e.inter_down), t))


class Build:
    def __init__(self, points, loop, holes):
        # A point is (x, y) or (x, y, scale).
        self.scales = [float(p[2]) if len(p) > 2 else 1.0 for p in points]
        self.points = [tuple(map(float, p[:2])) for p in points]
        if loop:
            self.points.append(self.points[0])
            self.scales.append(self.scales[0])
        self.holes = [holes.get(i, 0) for i in range(len(self.points))]
        self.loop = loop
        self.edges = []

    # ---- edge list
    def copy_edges(self):
        edges = []
        sc = self.scales

        def start(i):
            e = Edge()
            e.pos, e.hole, e.h_start, e.id_point = self.points[i], self.holes[i], sc[i] * HEIGHT, i
            e.scale = e.scale_init = sc[i]
            return e

        e = start(0)
        for i in range(1, len(self.points)):
            sight = sub(self.points[i], e.pos)
            if length(sight) > 1e-5:
                e.set_sight(sight)
                e.h_stop = sc[i] * HEIGHT
                edges.append(e)
                e = start(i)
        self.edges = edges
        self.count = len(edges)

    def corner(self, e, p, limit):
        if abs(dot(e.dir, e.dir) - 1) > 1e-5 or abs(dot(p.dir, p.dir) - 1) > 1e-5:
            return None
        e.h_start = e.scale * HEIGHT
        p.h_stop = e.h_start
        e.border()
        p.border()
        d = dot(p.dir, e.dir)
        if d + 1e-5 >= 1:
            e.inter_down, e.inter_up = e.p[0], e.p[1]
            e.corner_angle, e.corner_normal = 0.0, e.normal
            return 1.0
        reach = e.scale * limit
        if d - 1e-5 <= -1:
            return None  # visual offset 0.5: a fold-back fails
        cn = mul(add(e.normal, p.normal), 0.5)
        cn = unit(cn)
        e.corner_normal = cn
        a = math.acos(max(-1.0, min(1.0, dot(e.normal, p.normal))))
        if dot(e.sight, cn) < 0:
            a = -a
        e.corner_angle = -a
        for lower in (True, False):
            i0, i1 = (0, 2) if lower else (1, 3)
            end = add(e.pos, cn)
            x = line_point(e.pos, end, p.p[i0], p.p[i1])
            y = line_point(e.pos, end, e.p[i0], e.p[i1])
            if x is None or y is None:
                return None
            inner = e.corner_angle > 0 if lower else e.corner_angle < 0
            if inner and (dot(sub(x, e.pos), e.sight) < -1e-5 or dot(sub(y, e.pos), e.sight) < -1e-5):
                return None
            m = mul(add(x, y), 0.5)
            if lower:
                e.inter_down = m
            else:
                e.inter_up = m
        if length(sub(e.inter_up, e.inter_down)) > reach:
            if e.corner_angle >= 0:
                e.inter_up = add(e.inter_down, mul(cn, reach))
            else:
                e.inter_down = sub(e.inter_up, mul(cn, reach))
        return d

    def wrong(self, e, p, d):
        if d in (1.0, -1.0):
            p.stop, e.start = 1.0, 0.0
            return False
        c = e.inter_down if e.corner_angle >= 0 else e.inter_up
        t = line_line(p.pos, e.pos, c, add(c, p.normal))
        if t is None:
            return True
        p.stop = t
        if t < -0.001 or t > 1.001 or t < p.start - JOIN_TOLERANCE:
            return True
        u = line_line(e.pos, add(e.pos, e.sight), c, add(c, e.normal))
        if u is None or u > 1.001 or u < -0.001:
            return True
        e.start = u
        p.stop = max(p.stop, p.start)
        return False

    def small(self, p, e, before, limit=None):
        """Whether p is too short (at most limit, the edge minimum by
        default); never next to a visual hole."""
        if p.hole & 2 or e.hole & 2:
            return False
        if 0 <= before < self.count and self.edges[before].hole & 2:
            return False
        return p.norm <= (NORM_MIN if limit is None else limit)

    # ---- hooks of the zone methods (make_zone_goldens.py)
    def insert_edge(self, i, p):
        """Whether an edge was inserted before edge i at its corner with the
        kept edge p."""
        return False

    def is_edge_run(self, i, p):
        """Whether edge p, before edge i, is a run by itself."""
        return False

    def min_to_snap(self, i, p):
        m = RUN_NORM_MIN if self.is_edge_run(i, p) else NORM_MIN
        return m * (self.edges[i].scale + self.edges[p].scale) * 0.5

    def skip(self, index, prev, prevprev):
        r, q = self.edges[index], self.edges[prev]
        r.build = False
        q.snap = False
        q.scale = q.scale_init
        q.h_stop = r.h_stop
        q.start, q.stop = 0.0, 1.0
        if prevprev != prev and self.edges[prevprev].snap:
            pp = self.edges[prevprev]
            pp.snap = False
            q.pos = add(pp.pos, pp.sight)
        q.set_sight(sub(add(r.pos, r.sight), q.pos))

    def next_kept(self, i):
        while i < self.count and not self.edges[i].build:
            i += 1
        return i

    def snap_edge(self, s_id, n_id):
        s = self.edges[s_id]
        l = s.norm
        s.collapse()
        if l < 0.01:
            return
        m = self.next_kept(n_id + 1)
        found = m < self.count
        if not found and self.loop:
            return
        n = self.edges[n_id]
        delta = mul(s.dir, -l)
        n.pos = add(n.pos, delta)
        n.inter_up = add(n.inter_up, delta)
        n.inter_down = add(n.inter_down, delta)
        n.p = [add(x, delta) for x in n.p]
        if found:
            me = self.edges[m]
            end = add(me.pos, me.sight)
            me.pos = add(n.pos, n.sight)
            me.set_sight(sub(end, me.pos))

    def edge_list(self):
        edges = self.edges
        if self.count == 1:
            e = edges[0]
            e.border()
            e.norm = length(e.sight)
            if e.norm <= self.min_to_snap(0, 0):
                e.collapse()
                e.p[2], e.p[3] = e.p[0], e.p[1]
            e.inter_down, e.inter_up = e.p[0], e.p[1]
            e.corner_normal = e.normal
            self.finalize()
            return
        limit = CORNER_RATIO * HEIGHT
        prev_of = [0] * (3 * self.count)
        budget = max(100, self.count * self.count)
        i, p = 1, 0
        insert_at_close = True

        def back(i, p):
            i = 1 if p == 0 else p
            return i, prev_of[i]

        while True:
            while i < self.count and budget > 0:
                budget -= 1
                e = edges[i]
                if not e.build:
                    i += 1
                    continue
                P = edges[p]
                d = self.corner(e, P, limit)
                if d is None:
                    self.skip(i, p, prev_of[p])
                    i, p = back(i, p)
                    continue
                if self.insert_edge(i, p):
                    i, p = back(i, p)
                    continue
                if self.wrong(e, P, d):
                    self.skip(i, p, prev_of[p])
                    i, p = back(i, p)
                    continue
                P.set_norm()
                if not (self.loop and p == 0):
                    if self.small(P, e, p - 1, self.min_to_snap(i, p)) or P.snap:
                        if e.corner_angle == 0:
                            self.skip(i, p, prev_of[p])
                            i, p = back(i, p)
                            continue
                        if abs(e.scale - P.scale) > 1e-5:
                            # Bands of two heights meet: both take the mean
                            # and the short edge is snapped on the way back.
                            e.scale = P.scale = (e.scale + P.scale) * 0.5
                            P.snap = True
                            i, p = back(i, p)
                            continue
                        self.snap_edge(p, i)
                prev_of[i] = p
                p, i = i, i + 1
            if not self.loop or sum(1 for x in edges[: self.count] if x.build) < 2:
                break
            e, P = edges[0], edges[p]
            final = False
            remove_last = False
            if budget == 0:
                self.count = 0
                final = True
            else:
                d = self.corner(e, P, limit)
                if d is not None and insert_at_close and self.insert_edge(0, p):
                    insert_at_close = False
                    i, p = p, prev_of[p]
                    continue
                if d is None or self.wrong(e, P, d):
                    remove_last = True
                else:
                    P.set_norm()
                    if not (self.small(P, e, p - 1, self.min_to_snap(0, p)) or P.snap):
                        final = True
                    elif e.corner_angle != 0 and abs(e.scale - P.scale) <= 1e-5:
                        P.collapse()
                        final = True
                    elif e.corner_angle != 0:
                        P.scale = e.scale
                        P.snap = True
                        i, p = p, prev_of[p]
                        continue
                    else:
                        remove_last = True
            if remove_last:
                q = prev_of[p]
                if q == 0:
                    self.count = 0
                    break
                self.skip(p, q, prev_of[q])
                i, p = q, prev_of[q]
                continue
            if final and self.count >= 2:
                e.set_norm()
                n = self.next_kept(1)
                kept = [x for x in edges[: self.count] if x.build]
                snapped = sum(1 for x in kept if x.snap)
                if snapped + 1 >= len(kept) or (n < self.count and e.norm <= self.min_to_snap(0, p)):
                    e.collapse()
            break
        if not self.loop and self.count > 0:
            kept = [k for k in range(self.count) if edges[k].build]
            if kept:
                f, l = edges[kept[0]], edges[kept[-1]]
                f.corner_normal, f.inter_down, f.inter_up, f.corner_angle = f.normal, f.p[0], f.p[1], 0.0
                if l is f:
                    l.border()
                    l.inter_down, l.inter_up = l.p[0], l.p[1]
                l.set_norm()
                if l.norm <= self.min_to_snap(0, 0):
                    if l.corner_angle == 0:
                        l.build = False
                    else:
                        l.collapse()
        self.finalize()

    def finalize(self):
        kept = []
        for e in self.edges[: self.count]:
            if not e.build:
                continue
            p0, p1, p2, p3 = e.p
            e.p = [
                add(p0, mul(sub(p2, p0), e.start)),
                add(p1, mul(sub(p3, p1), e.start)),
                add(p0, mul(sub(p2, p0), e.stop)),
                add(p1, mul(sub(p3, p1), e.stop)),
            ]
            kept.append(e)
        self.edges = kept
        self.count = len(kept)
        assert not (self.loop and self.count < 2), "reference shapes keep at least two edges"
        self.snap_with_inter()

    def snap_with_inter(self):
        n = self.count
        if n < 2:
            return
        edges = self.edges
        all_snapped = all(e.snap for e in edges)
        if not self.loop:
            pp = None
            for i in range(1, n):
                self.snap_pair(edges[i], edges[i - 1], pp, False)
                pp = edges[i - 1]
            if not all_snapped and edges[-1].snap:
                edges[-1].p[2], edges[-1].p[3] = edges[-1].p[0], edges[-1].p[1]
            return
        assert not all_snapped
        pp = edges[n - 2] if n >= 3 else None
        for i in range(n):
            prev = edges[(i - 1) % n]
            self.snap_pair(edges[i], prev, pp, all_snapped)
            pp = prev

    @staticmethod
    def snap_pair(e, p, pp, all_snapped):
        if p.snap:
            p.p[2], p.p[3] = p.p[0], p.p[1]
        if p.snap and (p.corner_angle >= 0) == (e.corner_angle >= 0):
            if e.corner_angle >= 0:
                if pp is None or (pp.snap and pp.corner_angle >= 0 and not all_snapped):
                    e.inter_down = p.inter_down
                else:
                    m = mul(add(e.inter_down, p.inter_down), 0.5)
                    delta = sub(m, p.inter_down)
                    p.inter_down = e.inter_down = m
                    p.p[2] = m
                    p.p[3] = add(p.p[3], delta)
                    pp.p[2] = m
                    if pp.snap:
                        pp.p[0] = m
                e.p[0] = p.p[2] = e.inter_down
            else:
                if pp is None or (pp.snap and pp.corner_angle <= 0 and not all_snapped):
                    e.inter_up = p.inter_up
                else:
                    m = mul(add(e.inter_up, p.inter_up), 0.5)
                    delta = sub(m, p.inter_up)
                    p.inter_up = e.inter_up = m
                    p.p[3] = m
                    p.p[2] = add(p.p[2], delta)
                    pp.p[3] = m
                    if pp.snap:
                        pp.p[1] = m
                e.p[1] = p.p[3] = e.inter_up
        elif e.corner_angle > 0:
            e.p[0] = p.p[2] = e.inter_down
        else:
            e.p[1] = p.p[3] = e.inter_up
        if p.snap:
            p.p[0], p.p[1] = p.p[2], p.p[3]
        b = dot(sub(e.p[1], e.p[0]), sub(e.p[1], e.p[0]))
        q = dot(sub(p.p[3], p.p[2]), sub(p.p[3], p.p[2]))
        if b < q - 0.01 or b > q + 0.01 or e.snap:
            p.h_stop, e.h_start = math.sqrt(q), math.sqrt(b)
            if e.h_start == p.h_stop:
                e.h_start -= 1e-5

    # ---- UV lengths of the single run
    def uv_half(self, coeff, e, p):
        differ = p.h_stop != e.h_start
        if SMOOTH["visual"] is not None:
            a = abs(e.corner_angle)
            n = step_count(a, SMOOTH["visual"], e.scale)
            h = coeff * chord(a / n, e.h_start) * n * 0.5
            if differ:
                h = (h + coeff * chord(a / n, p.h_stop) * n * 0.5) * 0.5
            return h
        if e.corner_angle > 0:
            h = coeff * length(sub(e.p[1], e.inter_up))
            if differ:
                h = (h + coeff * length(sub(p.p[3], e.inter_up))) * 0.5
        else:
            h = coeff * length(sub(e.p[0], e.inter_down))
            if differ:
                h = (h + coeff * length(sub(p.p[2], e.inter_down))) * 0.5
        return h

    def edge_norm_uv(self, e, prev, nxt):
        hs = e.h_start + e.h_stop
        if hs < 1e-5:
            e.norm_uv = 0.0
            return
        ph = prev is not None and prev.hole & 2
        nh = nxt is not None and nxt.hole & 2
        pts = self.points
        l = e.norm
        if ph and nh:
            l = length(sub(pts[e.id_point + 1], pts[e.id_point]))
        elif ph:
            l = e.norm + length(sub(add(e.pos, mul(e.sight, e.start)), pts[e.id_point]))
        elif nh:
            l = e.norm + length(sub(add(e.pos, mul(e.sight, e.stop)), pts[nxt.id_point]))
        e.norm_uv = l / (hs * 0.5 / HEIGHT)

    def run_norm_uv(self, coeff, before=None, after=None):
        """UV lengths of the run's edges; before and after: the edges next to
        an open run, whose visual holes lengthen its end edges."""
        edges, n = self.edges, self.count
        self.edge_norm_uv(edges[0], edges[-1] if self.loop else before, edges[1 % n] if (n > 1 or self.loop) else after)
        pending, last_sign = 0.0, 0.0
        for i in range(1, n):
            c, b = edges[i], edges[i - 1]
            self.edge_norm_uv(c, b, edges[(i + 1) % n] if (i + 1 < n or self.loop) else after)
            h = self.uv_half(coeff, c, b)
            s = 1.0 if c.corner_angle >= 0 else -1.0
            if b.snap:
                pending = h + (pending + h if i == 1 else pending)
            else:
                if c.snap and i == n - 1:
                    b.norm_uv += h
                b.norm_uv += pending + h if s == last_sign else max(pending, h)
                pending = h
            last_sign = s
        if not edges[-1].snap:
            edges[-1].norm_uv += pending

    def run_coeff(self):
        if not self.loop:
            self.run_norm_uv(1.0)
            return 1.0 / WIDTH
        self.run_norm_uv(1.0)
        total = sum(e.norm_uv for e in self.edges)
        g = total / WIDTH
        m = math.floor(g) + math.floor(g - math.floor(g) + 0.5)
        return max(1.0, m) / (g * WIDTH)

    # ---- the strip
    def colours(self):
        color = BAND_COLOR
        rgb = color & 0x00FFFFFF
        up = rgb | (ALPHA_UP << 24)
        down = color
        if self.loop:
            return up, down, up, down
        own = color >> 24
        if ALPHA_UP == own:
            a = ALPHA_BORDER
        elif ALPHA_BORDER == own:
            a = ALPHA_UP
        else:
            a = int((ALPHA_UP + ALPHA_BORDER) * 0.5)
        return up, down, rgb | (a << 24), rgb | (ALPHA_BORDER << 24)

    def strip(self, coeff, after=None, before=None):
        """The band of the single run: vertices [x, y, z, colour, u, v], the
        triangle indices, and per vertex how an animated strip moves it:
        None (still), ("sway", angle) or ("copy", index of the vertex whose
        motion it repeats)."""
        verts, idx, tags = [], [], []
        up_c, down_c, up_x, down_x = self.colours()
        uv_up, uv_down = [0.0, 0.0], [0.0, 1.0]
        col = [0, 0]  # down, up indices
        pend = {"up": 0.0, "down": 0.0}

        def vert(pos, z, color, uv, tag=None):
            verts.append([pos[0], pos[1], z, color, uv[0], uv[1]])
            tags.append(tag)
            return len(verts) - 1

        def edge_angle(e):
            return math.atan2(e.dir[1], e.dir[0])

        def corner_angle(e):
            return math.atan2(-e.corner_normal[0], e.corner_normal[1])

        def column(e, a, b, cd, cu):
            col[0] = vert(a, Z_DOWN, cd, uv_down)
            col[1] = vert(b, Z_UP, cu, uv_up, ("sway", edge_angle(e)))

        def quad(flip):
            nd, nu = len(verts) - 2, len(verts) - 1
            d, u = col
            ad, an = (verts[d][3] >> 24) / 255.0, (verts[nd][3] >> 24) / 255.0
            if ad < an:
                flip = True
            elif ad > an:
                flip = False
            idx.extend([d, u, nd, u, nu, nd] if flip else [d, u, nu, d, nu, nd])
            col[0], col[1] = nd, nu

        edges, n = self.edges, self.count

        def advance(e):
            a = e.norm_uv * coeff
            uv_up[0] += a + pend["up"]
            uv_down[0] += a + pend["down"]
            pend["up"] = pend["down"] = 0.0

        def hole_stop(e, end_point):
            d = unit(sub(self.points[e.id_point + 1], self.points[e.id_point]))
            nrm = perp(d)
            h = self.scales[end_point] * HEIGHT
            down = add(sub(self.points[end_point], mul(nrm, VISUAL_OFFSET * h)), mul(d, 0.001))
            return down, add(down, mul(nrm, h))

        first = edges[0]
        if before is not None and before.hole & 2 and not (first.hole & 2 or first.snap):
            # A run after a visual hole starts just past the hole's point.
            d = unit(sub(self.points[first.id_point + 1], self.points[first.id_point]))
            nrm = perp(d)
            h = self.scales[first.id_point] * HEIGHT
            down = sub(sub(self.points[first.id_point], mul(nrm, VISUAL_OFFSET * h)), mul(d, 0.001))
            column(first, down, add(down, mul(nrm, h)), down_c, up_c)
        else:
            column(first, first.p[0], first.p[1], down_x, up_x)
        started = True
        for i in range(1, n):
            cur, nxt = edges[i - 1], edges[i]
            if cur.hole & 2:
                started = False
                advance(cur)
            elif not cur.snap:
                if not started:
                    column(cur, cur.p[0], cur.p[1], down_c, up_c)
                    started = True
                a = cur.norm_uv * coeff
                uv_up[0] += a + pend["up"]
                uv_down[0] += a + pend["down"]
                lo, hi = cur.p[2], cur.p[3]
                if nxt.hole & 2:
                    lo, hi = hole_stop(cur, nxt.id_point)
                vert(lo, Z_DOWN, down_c, uv_down)
                vert(hi, Z_UP, up_c, uv_up, ("sway", corner_angle(nxt)))
                quad(nxt.corner_angle < 0)
                pend["up"] = pend["down"] = 0.0
            if nxt.hole & 2:
                started = False
                continue
            if not started:
                column(cur, cur.p[2], cur.p[3], down_c, up_c)
                started = True
            if nxt.corner_angle == 0:
                continue
            pos = nxt.corner_angle > 0
            side = "up" if pos else "down"
            cursor = uv_up if pos else uv_down
            pivot = col[0] if pos else col[1]
            outer = col[1] if pos else col[0]
            z = Z_UP if pos else Z_DOWN
            p_start = cur.p[3] if pos else cur.p[2]
            p_end = nxt.p[1] if pos else nxt.p[0]
            p_sq = nxt.inter_up if pos else nxt.inter_down
            p_pivot = nxt.inter_down if pos else nxt.inter_up
            color = verts[outer][3]
            motion = ("copy", outer)
            idx.extend([pivot, outer])

            def corner_uvs(h1, h2):
                if cur.snap:
                    pend[side] -= h1 + h2
                    return
                if nxt.snap and i == n - 1:
                    h1 += h2
                cursor[0] -= h1
                verts[outer][4] = cursor[0]
                pend[side] -= h2

            smooth = SMOOTH["visual"]
            if smooth is None:
                h1 = length(sub(p_start, p_sq)) * coeff
                h2 = h1 if cur.h_stop == nxt.h_start else length(sub(p_end, p_sq)) * coeff
                corner_uvs(h1, h2)
                cursor[0] += h1
                tip = vert(p_sq, z, color, cursor, motion)
                idx.extend([tip, pivot, tip])
                cursor[0] += h2
            elif cur.h_stop == nxt.h_start:
                # An arc about the inner corner in steps of equal angle.
                a = abs(nxt.corner_angle)
                steps = step_count(a, smooth, nxt.scale)
                uv_step = chord(a / steps, nxt.h_start) * coeff
                corner_uvs(uv_step * steps * 0.5, uv_step * steps * 0.5)
                turn = a / steps if nxt.corner_angle > 0 else -a / steps
                q = p_start
                for k in range(1, steps + 1):
                    q = add(p_pivot, rotate(sub(q, p_pivot), -turn))
                    cursor[0] += uv_step
                    if k < steps:
                        f = vert(q, z, color, cursor, motion)
                        idx.extend([f, pivot, f])
            else:
                # A curve where the heights differ, its UVs by the length
                # travelled along it.
                a = abs(nxt.corner_angle)
                steps = step_count(a, smooth, max(nxt.scale, abs(nxt.h_start - cur.h_stop) / HEIGHT))
                ca, cb = blend_controls(cur, nxt, p_start, p_end, 1.0, 1.0)
                travelled, prev, first_u, fans = 0.0, p_start, cursor[0], []
                for j in range(1, steps + 1):
                    q = p_end if j == steps else bezier(p_start, ca, cb, p_end, j / steps)
                    travelled += length(sub(q, prev))
                    prev = q
                    if j < steps:
                        fans.append(vert(q, z, color, (first_u + coeff * travelled, cursor[1]), motion))
                total = travelled * coeff
                corner_uvs(total * 0.5, total * 0.5)
                shift = total * (1.0 if nxt.snap and i == n - 1 else 0.5)
                if not (cur.snap and steps > 1):
                    for f in fans:
                        verts[f][4] -= shift
                for f in fans:
                    idx.extend([f, pivot, f])
                cursor[0] += total
            end = vert(p_end, z, color, cursor, motion)
            idx.append(end)
            if pos:
                col[1] = end
            else:
                col[0] = end
        last = edges[-1]
        if last.hole & 2:
            advance(last)
        elif not last.snap:
            if not started:
                column(last, last.p[0], last.p[1], down_c, up_c)
            a = last.norm_uv * coeff
            uv_up[0] += a + pend["up"]
            uv_down[0] += a + pend["down"]
            lo, hi = last.p[2], last.p[3]
            # An open run followed by a visual hole stops just past the hole's
            # point.
            if after is not None and after.hole & 2:
                lo, hi = hole_stop(last, after.id_point)
            vert(lo, Z_DOWN, down_x, uv_down)
            vert(hi, Z_UP, up_x, uv_up, ("sway", edge_angle(last)))
            quad(pend["up"] - pend["down"] < 0)
        return verts, idx, tags

    # ---- outlines
    def outline_run(self, out, t, skip_start=0, skip_stop=0, collision=False, smooth=None):
        edges = self.edges
        for i in range(skip_start + 1, self.count - skip_stop):
            e, p = edges[i], edges[i - 1]
            if collision and (e.hole & 1 or p.hole & 1):
                h = self.hole_point(e if p.hole & 1 else p, t, e.id_point if e.hole & 1 else None)
                out.append(h)
                continue
            if not collision and (e.hole & 2 or p.hole & 2):
                if e.hole & 2 and p.hole & 2:
                    out.append(self.points[e.id_point])
                elif e.hole & 2:
                    down = self.hole_point(p, 0.0, e.id_point)
                    out.extend([self.hole_point(p, t, e.id_point), down])
                else:
                    out.extend([self.hole_point(e, 0.0, None), self.hole_point(e, t, None)])
                continue
            if e.corner_angle != 0:
                if smooth is None:
                    out.extend([stop_on(p, t), corner_on(e, t), start_on(e, t)])
                else:
                    round_corner(out, e, p, t, smooth)
            else:
                out.append(start_on(e, t))

    def hole_point(self, e, t, hole_point):
        pts = self.points
        k = e.id_point if hole_point is None else hole_point
        q, h = pts[k], self.scales[k] * HEIGHT
        d = unit(sub(pts[e.id_point + 1], pts[e.id_point]))
        nrm = perp(d)
        down = sub(q, mul(nrm, VISUAL_OFFSET * h))
        return add(down, mul(nrm, t * h))

    def fill_outline(self):
        edges, out = self.edges, []
        t = FILL_OFFSET
        smooth = SMOOTH["fill"]
        if self.loop:
            e, p = edges[0], edges[-1]
            if smooth is None:
                out.extend([stop_on(p, t), corner_on(e, t), start_on(e, t)])
            else:
                round_corner(out, e, p, t, smooth)
        else:
            last, first = edges[-1], edges[0]
            out.append(self.points[last.id_point + 1] if last.hole & 2 else stop_on(last, t))
            out.append(self.points[first.id_point] if first.hole & 2 else start_on(first, t))
        self.outline_run(out, t, smooth=smooth)
        safe, last, before = [], (3.4e38, 3.4e38), (-3.4e38, -3.4e38)
        for p in out:
            if dot(sub(p, last), sub(p, last)) < 1e-4:
                continue
            if len(safe) >= 2 and parallel(p, last, before, 0.01):
                safe[-1] = p
                last = p
                continue
            safe.append(p)
            before, last = last, p
        return safe

    def collision(self):
        lists = (self.collision_list(first, last) for first, last in self.collision_runs())
        return [x for x in lists if x is not None]

    def collision_runs(self):
        """(first edge, last edge) of each collision run."""
        edges, n = self.edges, self.count
        runs = []
        if self.loop:
            runs.append((0, n - 1))
        else:
            start = None
            for i in range(n):
                if edges[i].hole & 1:
                    if start is not None:
                        runs.append((start, i - 1))
                    start = None
                elif start is None:
                    start = i
            if start is not None:
                runs.append((start, n - 1))
        return runs

    def collision_list(self, first, last):
        """The cleaned outline of one collision run, (closed, points), or
        None when nothing is left of it."""
        edges, n = self.edges, self.count
        t = COLLISION_OFFSET
        out = []
        e = edges[first]
        if first > 0 and edges[first - 1].hole & 1:
            out.append(self.hole_point(e, t, None))
        elif e.corner_angle != 0:
            out.extend([corner_on(e, t), start_on(e, t)])
        else:
            out.append(start_on(e, t))
        for i in range(first + 1, last + 1):
            e, p = edges[i], edges[i - 1]
            if e.corner_angle != 0 and SMOOTH["collision"] is not None:
                round_corner(out, e, p, t, SMOOTH["collision"])
            elif e.corner_angle != 0:
                out.extend([stop_on(p, t), corner_on(e, t), start_on(e, t)])
            else:
                out.append(start_on(e, t))
        e = edges[last]
        if not self.loop and last == n - 1:
            out.append(stop_on(e, t))
        else:
            nx = edges[(last + 1) % n]
            if nx.hole & 1:
                out.append(self.hole_point(e, t, nx.id_point))
            elif nx.corner_angle == 0:
                out.append(start_on(nx, t))
            else:
                out.extend([stop_on(e, t), corner_on(nx, t)])
        pts, last_p, before = [], (3.4e38, 3.4e38), (-3.4e38, -3.4e38)
        for p in out:
            if dot(sub(p, last_p), sub(p, last_p)) < 0.010000001:
                continue
            if len(pts) >= 2 and parallel(p, last_p, before, PARALLEL_TOLERANCE):
                pts[-1] = p
                last_p = p
                continue
            pts.append(p)
            before, last_p = last_p, p
        if len(pts) < 2:
            return None
        k = 0
        while len(pts) > 2 and k + 2 < len(pts):
            a, b, c = pts[k], pts[k + 1], pts[k + 2]
            if abs(cross(sub(b, a), sub(c, a))) < 1e-4 and dot(sub(b, a), sub(c, b)) >= 0:
                del pts[k + 1]
                k = max(k - 1, 0)
            else:
                k += 1
        closed = abs(pts[0][0] - pts[-1][0]) <= 0.1 and abs(pts[0][1] - pts[-1][1]) <= 0.1
        if closed and len(pts) == 2:
            return None
        return (closed, pts)


def parallel(a, b, c, tolerance):
    nrm = perp(unit(sub(a, c)))
    return abs(dot(nrm, sub(b, c))) <= tolerance


def fill_uv(p):
    return (p[0] / FILL_SIZE[0], -p[1] / FILL_SIZE[1])


def fmt(x):
    s = "%.6f" % x
    return "0.000000" if s == "-0.000000" else s


def weld(verts, lists, blocks=None):
    """The mesh builder's welding of each index list against the whole
    vertex list: in order of distance from the origin, a vertex at the place
    and UV of the current anchor is replaced by it in the list, one at its
    place only takes its data but keeps its UV, any other becomes the
    anchor."""
    if len(verts) < 2:
        return
    for idx in lists:
        order = sorted(range(len(verts)), key=lambda i: verts[i][0] ** 2 + verts[i][1] ** 2 + verts[i][2] ** 2)
        repl = list(range(len(verts)))
        anchor = order[0]
        for i in order[1:]:
            a, v = verts[anchor], verts[i]
            same = (a[0] - v[0]) ** 2 + (a[1] - v[1]) ** 2 + (a[2] - v[2]) ** 2 < 1e-5
            if same and (a[4] - v[4]) ** 2 + (a[5] - v[5]) ** 2 < 1e-5:
                repl[i] = anchor
            elif same:
                v[0:4] = a[0:4]
                if blocks is not None:
                    blocks[i] = blocks[anchor]
            else:
                anchor = i
        idx[:] = [repl[k] for k in idx]


def motion(tags):
    """The animation block of each vertex of an animated strip: frequencies,
    phases, amplitudes, common phase and angle; the phases step on at each
    swaying vertex, in the order the vertices were made."""
    (fx, fy), (sx, sy, sc), (ax, ay) = ANIM["speed"], ANIM["sync"], ANIM["amplitude"]
    px = py = pc = 0.0
    blocks = []
    for tag in tags:
        if tag is None:
            blocks.append((0.0,) * 8)
        elif tag[0] == "sway":
            blocks.append((fx, fy, px, py, ax, ay, pc, tag[1]))
            px, py, pc = px + sx, py + sy, pc + sc
        else:
            blocks.append(blocks[tag[1]])
    return blocks


def write(name, points, loop, holes):
    b = Build(points, loop, holes)
    b.copy_edges()
    b.edge_list()
    coeff = b.run_coeff()
    verts, idx, tags = b.strip(coeff)
    animated = name.endswith("_anim")
    anim_verts, anim_idx, blocks = [], [], None
    if animated:
        anim_verts, anim_idx, blocks = verts, idx, motion(tags)
        verts, idx = [], []
    lines = ["edges %d" % b.count]
    for e in b.edges:
        vals = list(e.pos) + list(e.inter_down) + list(e.inter_up) + [e.corner_angle, e.norm_uv]
        for q in e.p:
            vals += list(q)
        lines.append("e " + " ".join(fmt(v) for v in vals) + " %d %d" % (e.id_point, 1 if e.snap else 0))
    lines.append("run %d %d %s" % (0, b.count, fmt(coeff)))
    safe = b.fill_outline()
    uvs = [fill_uv(p) for p in safe]
    us = [u for u, _ in uvs]
    vs = [v for _, v in uvs]
    shift = (math.floor((min(us) + max(us)) * 0.5), math.floor((min(vs) + max(vs)) * 0.5))
    all_verts = verts + [[p[0], p[1], FILL_Z, FILL_COLOR, uv[0] - shift[0], uv[1] - shift[1]] for p, uv in zip(safe, uvs)]
    fill_idx = []  # only its triangle count is compared
    if name.startswith("square"):
        weld(all_verts, [idx, fill_idx])
        weld(anim_verts, [anim_idx], blocks)
    lines.append("vertices %d" % len(all_verts))
    for v in all_verts:
        lines.append("v %s %s %s %08X %s %s" % (fmt(v[0]), fmt(v[1]), fmt(v[2]), v[3], fmt(v[4]), fmt(v[5])))
    lines.append("list 0 " + " ".join(str(i) for i in idx))
    lines.append("filltriangles %d" % (len(safe) - 2))
    lists = b.collision()
    lines.append("collision %d" % len(lists))
    for closed, pts in lists:
        lines.append("c %d %d" % (1 if closed else 0, len(pts)))
        for p in pts:
            lines.append("p %s %s" % (fmt(p[0]), fmt(p[1])))
    if animated:
        lines.append("animvertices %d" % len(anim_verts))
        for v, m in zip(anim_verts, blocks):
            vals = " ".join(fmt(x) for x in (v[0], v[1], v[2]))
            uv = " ".join(fmt(x) for x in (v[4], v[5]))
            lines.append("w %s %08X %s %s" % (vals, v[3], uv, " ".join(fmt(x) for x in m)))
        lines.append("animlist 0 " + " ".join(str(i) for i in anim_idx))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".txt")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for shape_name, (shape_points, shape_loop, shape_holes) in SHAPES.items():
        rounded = "_rounded" in shape_name
        SMOOTH["fill"] = ROUNDED["fill"] if rounded else None
        SMOOTH["collision"] = ROUNDED["collision"] if rounded else None
        SMOOTH["visual"] = VISUAL_SMOOTH if shape_name.startswith("square") else None
        VISUAL_OFFSET = VISUAL_OFFSETS.get(shape_name, 0.5)
        write(shape_name, shape_points, shape_loop, shape_holes)
