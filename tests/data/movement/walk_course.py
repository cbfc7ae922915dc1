#!/usr/bin/env python3
"""The walk course: a character on a level of a flat floor, a 30 degree
slope, a connected second polyline ending in a convex 90 degree corner, a
lower floor ending in a concave wall, a one-way platform and a moving
platform, driven by scripted forces for 300 frames.

This is an independent model of the movement rules (the mover on polylines:
forces and friction, motion along edges and round corners, speed transfer,
detaching, flight, circle sweeps and the contact rules, sticking and the
events), written from the rules alone. It prints, frame by frame, the
polyline and edge stood on, the distance along the edge, the position, the
speed and the events of the frame; the test runs the engine's mover on the
same course and compares (python3 walk_course.py > walk_course.golden).
"""
import math

EPS = 1e-5
R = 0.5
DT = 1.0 / 60.0
GRAVITY = (0.0, -40.0)
GDIR = (0.0, -1.0)
MU = 0.2  # ground friction of the template
WALL_ANGLE = 1.1070623
ROOF_ANGLE = 2.0343556
DETACH = (0.0, 0.78, 3.0, 1.0)  # angle min, max, speed at min, at max
EDGE_LOSS = (0.1, 0.8, 0.0, 0.1)
LANDING = (0.785398, 1.2566, 0.5, 1.0)
UNSTICK_PRESS = -1.0
NO_EDGE = None


def add(a, b): return (a[0] + b[0], a[1] + b[1])
def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def mul(a, k): return (a[0] * k, a[1] * k)
def dot(a, b): return a[0] * b[0] + a[1] * b[1]
def cross(a, b): return a[0] * b[1] - a[1] * b[0]
def norm(a): return math.hypot(a[0], a[1])
def sqr(a): return dot(a, a)
def perp(d): return (-d[1], d[0])


def unit(a):
    n = norm(a)
    return (a[0] / n, a[1] / n) if n > EPS else (0.0, 0.0)


def cacos(x):
    if x >= 1.0:
        return 0.0
    if x <= -1.0:
        return math.pi
    return math.acos(x)


def signed_angle(d):
    a = cacos(d[0])
    return a if d[1] > 0 else -a


def shortest_delta(a, b):
    def canon(x):
        if -math.pi < x < math.pi:
            return x
        x = math.fmod(x, 2 * math.pi)
        if x > math.pi:
            x -= 2 * math.pi
        elif x <= -math.pi:
            x += 2 * math.pi
        return x
    return canon(canon(b) - canon(a))


def law(x, a0, a1, a, b):
    if a1 == a0:
        return a
    x = min(max(x, min(a0, a1)), max(a0, a1))
    return a + (x - a0) / (a1 - a0) * (b - a)


def orientation(d):
    """1 ground, 2 wall, 4 roof against the gravity direction."""
    a = cacos(GDIR[0] * d[1] - GDIR[1] * d[0])
    return 1 if a <= WALL_ANGLE else (2 if a <= ROOF_ANGLE else 4)


class Edge:
    def __init__(self, p0, p1):
        self.pos = p0
        self.vec = sub(p1, p0)
        self.length = norm(self.vec)
        self.dir = unit(self.vec)


class Polyline:
    def __init__(self, name, points, solid=True):
        self.name = name
        self.points = points
        self.edges = [Edge(points[i], points[i + 1]) for i in range(len(points) - 1)]
        self.next = None
        self.prev = None
        self.solid = solid  # one-way edges have a material that is not solid
        self.has_material = not solid


def adjacent_edge(poly, i, forward):
    last = len(poly.edges) - 1
    if forward:
        if i < last:
            return poly, i + 1
        return (poly.next, 0) if poly.next else (None, NO_EDGE)
    if i != 0:
        return poly, i - 1
    if poly.prev and len(poly.prev.points) >= 2:
        return poly.prev, len(poly.prev.points) - 2
    return None, NO_EDGE


class Joint:
    pass


def adjacent_data(poly, i, previous, dist, default_dir=GDIR):
    e = poly.edges[i]
    j = Joint()
    j.poly, j.index = adjacent_edge(poly, i, not previous)
    if j.poly is not None:
        a = j.poly.edges[j.index]
        j.dir, j.pos, j.length = a.dir, a.pos, a.length
    else:
        j.dir = default_dir if not previous else mul(default_dir, -1)
        j.pos = add(e.pos, e.vec) if not previous else add(e.pos, default_dir)
        j.length = 1.0
    j.normal = perp(j.dir)
    if previous:
        j.corner = e.pos
        first, second = j.dir, e.dir
        j.dist_past = abs(dist)
    else:
        j.corner = add(e.pos, e.vec)
        first, second = e.dir, j.dir
        j.dist_past = dist - e.length
    j.first_normal, j.second_normal = perp(first), perp(second)
    j.cos = max(-1.0, min(1.0, -dot(first, second)))
    j.cross = first[1] * second[0] - first[0] * second[1]
    return j


def corner_angle(j):
    return cacos(dot(j.first_normal, j.second_normal))


# ---- circle sweeps ---------------------------------------------------------

def line_line(p1, d1, p2, d2):
    c = cross(d1, d2)
    if c == 0.0:
        return None
    s = cross(sub(p2, p1), d2) / c
    return add(p1, mul(d1, s))


def circle_segment_rest(centre, r, e):
    f = min(max(dot(sub(centre, e.pos), e.dir), 0.0), e.length)
    q = add(e.pos, mul(e.dir, f))
    if sqr(sub(centre, q)) > r * r:
        return None
    return (0.0, centre, q, unit(sub(q, centre)))


def circle_segment_moving(e, start, end, r):
    move = sub(end, start)
    length = norm(move)
    mdir = unit(move)
    f = min(max(dot(sub(start, e.pos), e.dir), 0.0), e.length)
    q = add(e.pos, mul(e.dir, f))
    if sqr(sub(q, start)) <= r * r:
        return (0.0, start, q, unit(sub(q, start)))
    x = line_line(start, mdir, e.pos, e.dir)
    if x is not None:
        proj = add(e.pos, mul(e.dir, dot(sub(start, e.pos), e.dir)))
        p = norm(sub(start, proj))
        if p <= EPS:
            P = sub(x, mul(mdir, r))
        else:
            P = sub(x, mul(mdir, r * norm(sub(x, start)) / p))
        travel = dot(sub(P, start), mdir)
        along = dot(sub(P, e.pos), e.dir)
        if -EPS <= travel <= length and 0.0 <= along <= e.length:
            c = add(e.pos, mul(e.dir, along))
            return (norm(sub(P, start)) / length, P, c, unit(sub(c, P)))
    p0, p1 = e.pos, add(e.pos, mul(e.dir, e.length))
    order = [p0, p1] if not sqr(sub(p1, start)) <= sqr(sub(start, p0)) else [p1, p0]
    for point in order:
        g = min(max(dot(sub(point, start), mdir), 0.0), length)
        if sqr(sub(add(start, mul(mdir, g)), point)) <= r * r:
            foot = add(start, mul(mdir, dot(sub(point, start), mdir)))
            d = norm(sub(point, foot))
            back = math.sqrt(max(r * r - d * d, 0.0))
            pos = sub(foot, mul(mdir, back))
            return (norm(sub(pos, start)) / length, pos, point, unit(sub(point, pos)))
    return None


class Contact:
    def __init__(self, poly, index, hit):
        self.poly, self.index = poly, index
        self.t, self.pos, self.point, self.normal = hit


def sweep(world, start, end, r):
    r += 1e-5
    found = []
    for poly in world:
        for i, e in enumerate(poly.edges):
            hit = circle_segment_rest(end, r, e) if start == end else circle_segment_moving(e, start, end, r)
            if hit is not None:
                found.append(Contact(poly, i, hit))
    found.sort(key=lambda c: c.t)  # stable: equal times keep their order
    return found[:31]


# ---- the mover ---------------------------------------------------------------

class Mover:
    def __init__(self, world, pos):
        self.world = world
        self.pos = pos
        self.poly = None
        self.index = NO_EDGE
        self.rel = 0.0
        self.edge_factor = 0.0
        self.corner_factor = 0.0
        self.ground = (0.0, 0.0)
        self.speed = (0.0, 0.0)
        self.force = (0.0, 0.0)
        self.memory = []
        self.passing = []
        self.travelled = []
        self.contacts = []
        self.events = []

    def edge(self):
        return self.poly.edges[self.index] if self.poly is not None else None

    # -- sticking and the events
    def set_sticked(self, poly, index):
        if poly is None and self.poly is None:
            return
        if poly is self.poly and index == self.index:
            return
        if self.poly is not None and self.poly is not poly:
            self.events.append('leave %s %d' % (self.poly.name, self.index))
        if poly is not None and poly is not self.poly:
            self.events.append('stick %s %d' % (poly.name, index))
        elif poly is not None:
            self.events.append('edge %s %d' % (poly.name, index))
        self.poly, self.index = poly, (index if poly is not None else NO_EDGE)
        if poly is not None and len(self.travelled) < 10:
            self.travelled.append((poly, index))

    def unstick(self, forced):
        if self.poly is not None:
            self.memory.append([self.poly, self.index, 0.1])
            moving = abs(self.speed[0]) > EPS or abs(self.speed[1]) > EPS
            if (forced or (moving and dot(unit(self.speed), self.ground) < 0)) and self.poly.has_material \
                    and not self.poly.solid:
                self.passing.append((self.poly, self.index))
            self.set_sticked(None, NO_EDGE)

    def in_memory(self, poly, index):
        for p, i, _ in self.memory:
            if p is poly and (index == i or index == i + 1 or index + 1 == i):
                return True
        return False

    # -- geometry
    def pos_from_rel(self, rel):
        e = self.edge()
        j = adjacent_data(self.poly, self.index, rel < e.length / 2, rel)
        if 0.0 <= rel <= e.length or j.cross <= EPS:
            return add(add(e.pos, mul(e.dir, rel)), mul(perp(e.dir), R))
        alpha = corner_angle(j)
        if dot(j.first_normal, j.second_normal) < 1 and alpha * R != 0:
            if rel < 0:
                a = alpha * (alpha * R - j.dist_past) / (alpha * R)
            else:
                a = alpha * j.dist_past / (alpha * R)
            n = j.first_normal
            n = unit((math.cos(a) * n[0] + math.sin(a) * n[1], -math.sin(a) * n[0] + math.cos(a) * n[1]))
            return add(j.corner, mul(n, R))
        return add(j.corner, mul(perp(e.dir), R))

    def rel_from_pos(self, pos):
        e = self.edge()
        b = dot(sub(pos, e.pos), e.dir)
        if 0.0 <= b <= e.length:
            return b, 0.0
        j = adjacent_data(self.poly, self.index, b < 0, b)
        if j.cross > EPS:
            if dot(j.first_normal, j.second_normal) < 1:
                alpha = corner_angle(j)
                if alpha == 0:
                    return (0.0 if b < 0 else e.length), 0.0
                d = unit(sub(pos, j.corner))
                g = cacos(dot(d, j.first_normal))
                h = alpha / 2
                if b < 0:
                    arc = alpha - g if g >= h else h
                    return -R * arc, arc
                arc = min(g, h)
                return e.length + R * arc, -arc
            return min(max(b, 0.0), e.length), 0.0
        return b, 0.0

    def update_factors(self):
        e = self.edge()
        if 0.0 <= self.rel <= e.length:
            self.edge_factor = self.rel / e.length if e.length else 0.0
            self.corner_factor = 0.0
            return
        j = adjacent_data(self.poly, self.index, self.rel < e.length / 2, self.rel)
        if j.cross > EPS and dot(j.first_normal, j.second_normal) < 1:
            h = corner_angle(j) * R / 2
            over = max(-self.rel if self.rel < 0 else self.rel - e.length, 0.0)
            self.corner_factor = min(over, h) / h if h else 0.0
            self.edge_factor = 0.0
        else:
            self.corner_factor = 0.0
            self.edge_factor = 0.0 if self.rel < 0 else 1.0

    def rel_from_factors(self):
        e = self.edge()
        if self.corner_factor == 0:
            return e.length * self.edge_factor
        start_side = self.rel < e.length / 2
        j = adjacent_data(self.poly, self.index, start_side, self.rel)
        if j.cross > EPS:
            if dot(j.first_normal, j.second_normal) < 1:
                half = corner_angle(j) * R / 2
                return -half * self.corner_factor if start_side else e.length + half * self.corner_factor
            return e.length * min(max(self.edge_factor, 0.0), 1.0)
        return self.rel

    def stop_point(self, e, j):
        return line_line(add(e.pos, mul(perp(e.dir), R)), e.vec, add(j.pos, mul(j.normal, R)),
                         mul(j.dir, j.length))

    def travel_to_edge(self, dist):
        e = self.edge()
        j = adjacent_data(self.poly, self.index, dist < 0, dist)
        forward = dist >= 0
        d = abs(dist)
        if dot(j.first_normal, j.second_normal) < 1 and j.cross > EPS:
            half = corner_angle(j) * R / 2
            if d <= half:
                return self.poly, self.index, (e.length + d if forward else -d)
            if j.poly is not None:
                return j.poly, j.index, (0.005 - half if forward else half + j.length - 0.005)
            return self.poly, self.index, (e.length + half if forward else -half)
        if dot(j.first_normal, j.second_normal) < 1 and j.cross < -EPS:
            climbs = orientation(j.dir) == 1
            if climbs and j.poly is None:
                return self.poly, self.index, (e.length if forward else 0.0)
            if climbs:
                p = self.stop_point(e, j)
                o = norm(sub(sub(p, mul(j.normal, R)), j.corner))
                return j.poly, j.index, (o + 0.001 if forward else j.length - o - 0.001)
            return self.poly, self.index, (e.length + d if forward else -d)
        if j.poly is None:
            return self.poly, self.index, (e.length if forward else 0.0)
        return j.poly, j.index, (0.0 if forward else j.length)

    def adjust(self):
        if self.poly is None:
            return True
        ground_at_entry = self.ground
        index_at_entry = self.index
        e = self.edge()
        j = adjacent_data(self.poly, self.index, self.rel < e.length / 2, self.rel)
        changed = False
        result = False
        if not (j.cross < -EPS) or j.poly is None:
            if not (0.0 <= self.rel <= e.length):
                old = e.dir
                poly, index, rel = self.travel_to_edge(self.rel if self.rel < 0 else self.rel - e.length)
                self.rel = rel
                if poly is not self.poly or index != self.index:
                    self.set_sticked(poly, index)
                    changed = True
        else:
            p = self.stop_point(e, j)
            if p is not None:
                if j.poly is not self.poly:
                    near_start = sqr(sub(self.pos, e.pos)) < sqr(sub(self.pos, add(e.pos, e.vec)))
                    a = j.poly.edges[j.index]
                    point = add(a.pos, a.vec) if near_start else a.pos
                    p = add(point, mul(add(j.normal, perp(e.dir)), R / 2))
                g = dot(sub(p, e.pos), e.dir)
                end_side = self.rel >= e.length / 2
                if (end_side and self.rel > g) or (not end_side and self.rel < g):
                    if abs(self.rel - g) < 0.0009:
                        self.rel = g
                    else:
                        l = dot(sub(p, j.pos), j.dir)
                        if orientation(j.dir) == 1:
                            self.rel = l
                            self.set_sticked(j.poly, j.index)
                            changed = True
                        else:
                            self.rel = g
                            self.blocked(j.poly, j.index, self.speed, add(j.pos, mul(j.dir, l)),
                                         self.pos_from_rel(g))
                            result = orientation(e.dir) != 1
        if self.poly is not None:
            e = self.edge()
            j = adjacent_data(self.poly, self.index, self.rel < e.length / 2, self.rel)
            self.update_factors()
            if j.cross > EPS and not (0.0 <= self.rel <= e.length):
                alpha = corner_angle(j)
                if dot(j.first_normal, j.second_normal) < 1:
                    if alpha * R == 0:
                        a = 0.0
                    elif changed:
                        a = alpha / 2
                    elif self.rel < 0:
                        a = alpha * (alpha * R - j.dist_past) / (alpha * R)
                    else:
                        a = alpha * j.dist_past / (alpha * R)
                    n = j.first_normal
                    if a != 0:
                        n = (math.cos(a) * n[0] + math.sin(a) * n[1], -math.sin(a) * n[0] + math.cos(a) * n[1])
                else:
                    n = j.first_normal
                n = unit(n)
                self.ground = (n[1], -n[0])
            else:
                self.ground = e.dir
            if self.index != index_at_entry:
                m = dot(ground_at_entry, unit(self.speed))
                if abs(m) < EPS:
                    self.speed = (0.0, 0.0)
                else:
                    self.speed = self.transfer_to_new_edge(ground_at_entry, self.ground, m <= 0, self.speed)
        return result

    def blocked(self, poly, index, speed, point, pos):
        self.events.append('blocked %s %d' % (poly.name, index))

    # -- speed transfer
    def transfer_to_new_edge(self, old, new, backwards, speed):
        v = norm(speed)
        if old == new:
            out = mul(new, v)
        else:
            turn = cross(old, new)
            if backwards:
                turn = -turn
            loss = 0.0
            if turn > EPS:
                a = abs(shortest_delta(signed_angle(old), signed_angle(new)))
                loss = min(max(law(a, *EDGE_LOSS), 0.0), 1.0)
            out = mul(new, v * (1 - loss))
        if backwards:
            out = mul(out, -1)
        return out

    def transfer_from_landing(self, ground, speed):
        speed = mul(ground, dot(ground, speed))
        if orientation(ground) == 1 and dot(GDIR, speed) > 0:
            slope = cacos(abs(GDIR[0] * ground[1] - GDIR[1] * ground[0]))
            s = min(slope, LANDING[1])
            if s >= LANDING[0]:
                speed = mul(speed, 1 - law(s, LANDING[0], LANDING[1], LANDING[2], LANDING[3]))
        return speed

    def transfer_from_obstacle(self, c, speed):
        if dot(unit(speed), c.normal) < 0:
            return speed
        n = c.normal
        b = n[0] * speed[1] - speed[0] * n[1]
        speed = mul((-n[1], n[0]), b)
        if self.poly is not None:
            d = self.edge().dir
            speed = mul(d, dot(speed, d))
        if abs(speed[0]) <= EPS and abs(speed[1]) <= EPS:
            speed = (0.0, 0.0)
        return speed

    # -- contacts
    def valid_to_stick(self, c, pos, speed):
        if self.in_memory(c.poly, c.index):
            return False
        on_current = c.poly is self.poly and c.index == self.index
        if not on_current and (c.poly, c.index) in self.travelled:
            return False
        e = c.poly.edges[c.index]
        if orientation(e.dir) != 1:
            return False  # no wall runs on this course
        d = self.ground if on_current else e.dir
        p = pos if on_current else c.pos
        n = perp(d)
        moving = not (abs(speed[0]) <= EPS and abs(speed[1]) <= EPS)
        if c.t == 0:
            if self.poly is None and moving and (dot(c.normal, n) > 0 or dot(speed, n) > EPS):
                return False
            if sqr(sub(c.pos, c.point)) > R * R + 0.001 and dot(speed, n) > -EPS:
                return False
        w = dot(sub(p, e.pos), e.dir)
        if w < 0 or w > e.length:
            j = adjacent_data(c.poly, c.index, w < 0, w)
            if j.cross > EPS:
                if dot(j.first_normal, j.second_normal) >= 1:
                    return False
                alpha = corner_angle(j)
                if alpha != 0:
                    h = cacos(dot(unit(sub(p, j.corner)), j.first_normal))
                    if (w > e.length and h > alpha / 2) or (w < 0 and h < alpha / 2):
                        return False
        if (c.poly, c.index) in self.passing:
            return False
        if self.poly is None:
            return True
        for forward in (True, False):
            if adjacent_edge(self.poly, self.index, forward) == (c.poly, c.index):
                return False
        if c.t != 0:
            return True
        return not (sqr(speed) > EPS and dot(speed, n) > 0)

    def blocking(self, c, move):
        if self.poly is not None and (c.poly is self.poly or c.poly is self.poly.next or c.poly is self.poly.prev):
            if (c.poly, c.index) in self.travelled:
                return False
        if (c.poly, c.index) in self.passing:
            return False
        e = c.poly.edges[c.index]
        if c.poly is self.poly and c.index == self.index:
            return False
        n = c.normal
        if n[1] * e.dir[0] - n[0] * e.dir[1] >= -EPS:
            return False
        dsq = sqr(sub(c.pos, c.point))
        rsq = R * R - 0.001
        along = c.t  # the contact's position along the edge is its time of impact
        if move == (0.0, 0.0):
            if dsq >= rsq:
                return False
        elif dsq >= rsq and (along <= 0.005 or along >= 0.99) and dot(n, move) < 0.02:
            return False
        if c.poly.has_material and not c.poly.solid:
            if move == (0.0, 0.0) or e.dir[0] * move[1] - e.dir[1] * move[0] >= -0.2:
                return False
        w = dot(sub(c.pos, e.pos), e.dir)
        if w <= 0 or w >= e.length:
            j = adjacent_data(c.poly, c.index, w < e.length / 2, self.rel)
            dn = dot(j.first_normal, j.second_normal)
            a = cacos(dn)
            if not (dn > 1 or a == 0):
                b = cacos(dot(unit(sub(c.pos, j.corner)), j.first_normal))
                if (w < e.length / 2 and b < a / 2) or (w > e.length / 2 and b > a / 2):
                    return False
        if self.poly is not None:
            ce = self.edge()
            d = adjacent_data(self.poly, self.index, ce.length / 2 > self.rel, self.rel)
            if d.poly is c.poly and d.index == c.index and d.cross >= 0:
                return False
        return True

    def update_platforms(self):
        if self.poly is not None:
            return
        moving_up = dot(self.speed, GDIR) < -EPS
        self.passing = [p for p in self.passing
                        if any(c.poly is p[0] and c.index == p[1] for c in self.contacts)]
        if not self.contacts:
            self.passing = []
        for c in self.contacts:
            if (c.poly, c.index) in self.passing:
                continue
            if moving_up:
                if c.poly.has_material and not c.poly.solid and not (c.t == 0 and dot(c.normal, GDIR) >= 0):
                    self.passing.append((c.poly, c.index))
            else:
                for p, i in list(self.passing):
                    if p is c.poly and abs(i - c.index) == 1:
                        self.passing.append((c.poly, c.index))
                        break

    def process_contacts(self, start, end, speed):
        self.contacts = sweep(self.world, start, end, R)
        self.update_platforms()
        move = unit(sub(end, start)) if norm(sub(end, start)) >= EPS else (0.0, 0.0)
        obstacle = candidate = None
        last_invalid = 0.0
        for c in self.contacts:
            if c.poly is self.poly and c.index == self.index:
                continue
            if (obstacle or candidate) and c.t != last_invalid:
                break
            if self.valid_to_stick(c, c.pos, speed):
                if candidate is None or sqr(sub(c.pos, c.point)) < sqr(sub(candidate.pos, candidate.point)):
                    candidate = c
                continue
            last_invalid = c.t
            if self.blocking(c, move):
                if obstacle is None or sqr(sub(c.point, start)) < sqr(sub(obstacle.point, start)):
                    obstacle = c
        blocked = False
        if obstacle is not None:
            return self.obstacle(obstacle, end, speed)
        if candidate is not None:
            end = candidate.pos
            end, speed = self.stick(candidate.poly, candidate.index, end, speed)
        return end, speed, blocked

    def obstacle(self, c, pos, speed):
        at_entry = speed
        if self.poly is None:
            pos = sub(c.point, mul(c.normal, R))
        else:
            placed = c.pos if c.t != 0 else sub(c.point, mul(c.normal, R))
            if placed == pos:
                return pos, speed, False
            pos = placed
            pos = self.recalculate(pos)
        speed = self.transfer_from_obstacle(c, speed)
        self.blocked(c.poly, c.index, at_entry, c.point, pos)
        return pos, speed, True

    def recalculate(self, pos):
        e = self.edge()
        m = dot(sub(pos, e.pos), e.dir)
        if 0 <= m <= e.length:
            q = add(e.pos, mul(e.dir, m))
            if sqr(sub(pos, q)) - R * R <= 0.05:
                self.rel, _ = self.rel_from_pos(pos)
            else:
                self.unstick(False)
                return pos
        else:
            raise RuntimeError('re-placing past an edge end is not modelled')
        self.update_factors()
        return self.pos_from_rel(self.rel)

    def stick(self, poly, index, pos, speed):
        previous = self.edge()
        self.passing = []
        self.set_sticked(poly, index)
        e = self.edge()
        self.rel, corner = self.rel_from_pos(pos)
        self.ground = e.dir
        self.speed = speed
        self.adjust()
        speed = self.speed
        e = self.edge()
        if previous is not None:
            speed = self.transfer_to_new_edge(previous.dir, e.dir, not dot(previous.dir, unit(speed)) > 0, speed)
        else:
            speed = self.transfer_from_landing(self.ground, speed)
        return self.pos_from_rel(self.rel), speed

    # -- motion
    def detach(self, s):
        e = self.edge()
        speed = self.speed
        if orientation(e.dir) != 1:
            return True
        if speed == (0.0, 0.0):
            return False
        if 0 < self.rel < e.length:
            return False
        j = adjacent_data(self.poly, self.index, s <= 0, self.rel)
        if (s == -1 and self.rel >= e.length) or (s == 1 and self.rel <= 0):
            return False
        alpha = corner_angle(j)
        if j.poly is None:
            if j.cross <= EPS:
                return False
            if dot(j.first_normal, j.second_normal) >= 1:
                return True
            if self.rel == e.length + alpha * R / 2 or (s < 0 and self.rel == -alpha * R / 2):
                return True
            # otherwise the speed decides, as with a neighbour
        if dot(j.first_normal, j.second_normal) >= 1:
            return False
        if alpha < DETACH[0]:
            return False
        need = DETACH[2] + (min(alpha, DETACH[1]) - DETACH[0]) / (DETACH[1] - DETACH[0]) * (DETACH[3] - DETACH[2])
        return abs(dot(speed, e.dir)) >= need

    def move_sticked(self, time, pos):
        s = 1.0 if dot(self.speed, self.ground) > 0 else -1.0
        self.rel += norm(self.speed) * time * s
        if self.adjust():
            self.unstick(False)
            return pos
        pos = self.pos_from_rel(self.rel)
        if self.detach(s):
            self.unstick(True)
        return pos

    def move_loop(self, time, start, pos):
        previous = start
        remaining = time
        landed = False
        travelled = 0.0
        blocked = False
        for _ in range(15):
            if remaining <= EPS or (abs(self.speed[0]) <= EPS and abs(self.speed[1]) <= EPS):
                break
            at_start = norm(self.speed)
            was = self.poly is not None
            if not was:
                pos = add(pos, mul(self.speed, remaining))
            else:
                pos = self.move_sticked(remaining, pos)
            pos, self.speed, blocked = self.process_contacts(previous, pos, self.speed)
            h = norm(sub(pos, previous))
            travelled += h
            remaining = max(remaining - (h / at_start if at_start > 0 else remaining), EPS)
            landed = not was and self.poly is not None
            if _ > 0 and h < EPS:
                break
            previous = pos
        if landed:
            pos, self.speed, blocked = self.process_contacts(previous, pos, self.speed)
        return pos, travelled, blocked

    def step(self, force):
        self.force = force
        for m in self.memory:
            m[2] -= DT
        self.memory = [m for m in self.memory if m[2] > 0]
        pos = self.pos
        if self.poly is not None:
            self.rel = self.rel_from_factors()
            # Every polyline of the course has an owner actor.
            self.adjust()
            pos = self.pos_from_rel(self.rel)
        self.travelled = [(self.poly, self.index)] if self.poly is not None else []
        # forces
        if self.poly is not None:
            press = dot(force, (self.ground[1], -self.ground[0]))
            if press < UNSTICK_PRESS:
                self.unstick(False)
        total = force
        if self.poly is None:
            total = add(total, GRAVITY)
        else:
            total = add(total, GRAVITY)
            g = self.ground
            normal_force = g[1] * total[0] - g[0] * total[1]
            friction = normal_force * MU if normal_force > 0 else 0.0
            if friction > 0:
                self.speed = add(self.speed, mul(g, dot(total, g) / 60.0))
                k = friction / 60.0
                v = norm(self.speed)
                if k > v:
                    self.speed = (0.0, 0.0)
                elif v > EPS:
                    self.speed = sub(self.speed, mul(self.speed, k / v))
            else:
                self.speed = add(self.speed, mul(total, 1 / 60.0))
        if self.poly is None:
            self.speed = add(self.speed, mul(total, DT))
        # move
        start = pos
        if self.poly is not None:
            if norm(self.speed) < 0.04 and force == (0.0, 0.0):
                self.speed = (0.0, 0.0)
            pos = self.pos_from_rel(self.rel)
        still = abs(self.speed[0]) <= EPS and abs(self.speed[1]) <= EPS
        self.pos = pos
        if still:
            pos, self.speed, blocked = self.process_contacts(start, pos, self.speed)
            if self.poly is not None and not blocked:
                self.adjust()
                if self.poly is not None:
                    pos = self.pos_from_rel(self.rel)
            travelled = 0.0
        else:
            pos, travelled, blocked = self.move_loop(DT, start, pos)
        if blocked:
            pos, self.speed, blocked = self.process_contacts(pos, pos, self.speed)
        if travelled <= EPS:
            self.speed = (0.0, 0.0)
        self.pos = pos


def course():
    c, s = math.cos(math.pi / 6), math.sin(math.pi / 6)
    a = Polyline('A', [(-2.0, 0.0), (2.0, 0.0), (2.0 + 3 * c, 3 * s), (7.0, 1.5)])
    b = Polyline('B', [(7.0, 1.5), (10.0, 1.5), (10.0, -2.0)])
    a.next, b.prev = b, a
    lower = Polyline('C', [(9.0, -2.0), (27.0, -2.0), (27.0, 3.0)])
    oneway = Polyline('D', [(17.0, 0.5), (20.0, 0.5)], solid=False)
    platform = Polyline('E', platform_points(0))
    # A yard below the course, where a bouncing object and a projectile run.
    yard = Polyline('F', [(30.0, -10.0), (40.0, -10.0)])
    return [a, b, lower, oneway, platform, yard]


def platform_points(frame):
    """The moving platform, rising and sinking, placed before each frame's step."""
    y = 0.8 + 0.3 * math.sin(0.05 * frame)
    return [(23.0, y), (25.5, y)]


# (first frame after the push, push): walk, climb the slope, coast over the
# corner and fall, brake under the one-way platform, jump up through it, walk
# along it and off its end, push against the wall, jump onto the moving
# platform and ride it.
PUSHES = [(40, (12.0, 0.0)), (75, (40.0, 0.0)), (121, (0.0, 0.0)), (152, (-12.0, 0.0)), (158, (0.0, 0.0)),
          (160, (0.0, 500.0)), (185, (3.0, 0.0)), (240, (16.0, 0.0)), (258, (20.0, 0.0)), (260, (0.0, 500.0)),
          (286, (-16.0, 0.0)), (296, (20.0, 0.0)), (300, (0.0, 0.0))]


def script(frame):
    for end, force in PUSHES:
        if frame < end:
            return force
    return (0.0, 0.0)


def main():
    world = course()
    mover = Mover(world, (-1.0, 1.5))
    platform = world[4]
    for frame in range(300):
        platform.__init__('E', platform_points(frame))
        mover.events = []
        mover.step(script(frame))
        name = mover.poly.name if mover.poly is not None else '-'
        index = mover.index if mover.poly is not None else -1
        rel = mover.rel if mover.poly is not None else 0.0
        print('%d %s %d %.4f %.4f %.4f %.4f %.4f %s' % (frame, name, index, rel, mover.pos[0], mover.pos[1],
                                                      mover.speed[0], mover.speed[1], ';'.join(mover.events) or '.'))


if __name__ == '__main__':
    main()
