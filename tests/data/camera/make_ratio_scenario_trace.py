#!/usr/bin/env python3
"""Writes ratio_scenario_trace.txt: the camera position, frame by frame, of
the second headless camera scenario that
tests/engine/camera/CameraScenario_test.cpp plays, worked out here from the
camera's rules alone (not from its code).

The scenario (every number is repeated in the test):
- a screen of 320 x 160 pixels: a view of ratio 2, field of view pi/4;
- one player subject, a box of 1 x 1 around its position, at y = 0, moving
  right from x = -10.05 by 0.3 a frame, 150 frames of 1/30 s;
- the in-game camera follows at once (as in the first scenario), so its
  unconstrained camera is the subject's centre at the zone's distance;
- zone A: x in [-50, 0], y in [-20, 20], no constraints, distance 13, blend
  time 0, smoothing 0;
- zone B (registered after A): x in [0, 80], y in [-4, 40], left and bottom
  constraints, no border band, blend time 0.5, smoothing 0.5, distance 16.

The rules used:
- the zone holding the subject's centre (edges included; the first
  registered on a tie) is the current zone;
- half visible height h = distance * tan(pi/8), half width w = h * ratio; a
  left constraint moves the camera right by (edge - (x - w)) when the view's
  left side passes the edge, a bottom one upwards by (edge - (y - h));
- the blend target is an offset from the subject's centre; on a change of
  zone the blend starts from the last blend target, its progress from 0, and
  each update adds dt / blend time; while below 1 the target is the cosine
  blend w = (1 - cos(p pi)) / 2 of the start and the zone's solution; a zone
  with blend time 0 gives its solution at once;
- the smoothing factor glides to the zone's smoothing with smoothMove
  (maximum speed 1); while above 0.00001 the shown camera glides to the
  blended one with the 3D smoothMove of maximum speed 1 / factor, otherwise
  it is the blended one. smoothMove (value v, speed s, target g, maximum m):
  d = g - v; desired = d * 0.1 (3D form: d * clamp01(0.1 m)), at most 2m
  long; the change desired - s at most 2 sqrt(m) dt long; the new speed at
  most |d| long; v += speed.
"""

import math
import os

DT = 1.0 / 30.0
FRAMES = 150
TAN = math.tan(math.pi / 8.0)
RATIO = 2.0

A = dict(box=(-50.0, -20.0, 0.0, 20.0), distance=13.0, blend=0.0, smoothing=0.0)
B = dict(box=(0.0, -4.0, 80.0, 40.0), distance=16.0, blend=0.5, smoothing=0.5)


def subject_x(frame):
    return -10.05 + 0.3 * frame


def inside(box, x, y):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def zone_at(x, y):
    if inside(A["box"], x, y):
        return A
    if inside(B["box"], x, y):
        return B
    return None


def solution(zone, x, y):
    """Camera offset from the subject's centre (x, y) and camera z."""
    d = zone["distance"]
    if zone is B:
        h = d * TAN
        w = h * RATIO
        left, bottom = B["box"][0], B["box"][1]
        ox = left - (x - w) if x - w < left else 0.0
        oy = bottom - (y - h) if y - h < bottom else 0.0
        return [ox, oy, d]
    return [0.0, 0.0, d]


def cosine(t):
    return (1.0 - math.cos(t * 3.1415927)) * 0.5


def cap(vector, length):
    size = math.sqrt(sum(c * c for c in vector))
    if size > length and size > 0.0:
        return [c * length / size for c in vector]
    return vector


def smooth_scalar(v, s, g, m, dt):
    d = g - v
    desired = max(-2.0 * m, min(2.0 * m, d * 0.1))
    a = 2.0 * math.sqrt(m) * dt
    change = max(-a, min(a, desired - s))
    s = s + change
    if abs(s) > abs(d):
        s = math.copysign(abs(d), s) if s != 0.0 else 0.0
    return v + s, s


def smooth_vector(v, s, g, m, dt):
    d = [gi - vi for gi, vi in zip(g, v)]
    desired = cap([c * min(max(0.1 * m, 0.0), 1.0) for c in d], 2.0 * m)
    change = cap([di - si for di, si in zip(desired, s)], 2.0 * math.sqrt(m) * dt)
    s = cap([si + ci for si, ci in zip(s, change)], math.sqrt(sum(c * c for c in d)))
    return [vi + si for vi, si in zip(v, s)], s


def main():
    lines = ["# frame x y z (camera position after the frame's step)"]
    zone = None
    blend_target = [0.0, 0.0, 0.0]
    blend_start = [0.0, 0.0, 0.0]
    progress = 1.0
    factor, factor_speed = 0.0, 0.0
    shown, speed = None, [0.0, 0.0, 0.0]
    for frame in range(FRAMES):
        x, y = subject_x(frame), 0.0
        now = zone_at(x, y)
        if now is not zone:
            blend_start = list(blend_target)
            progress = 0.0
            zone = now
        target = solution(zone, x, y)
        factor, factor_speed = smooth_scalar(factor, factor_speed, zone["smoothing"], 1.0, DT)
        if zone["blend"] > 0.0:
            progress += DT / zone["blend"]
            if progress < 1.0:
                w = cosine(min(max(progress, 0.0), 1.0))
                blend_target = [a * (1.0 - w) + b * w for a, b in zip(blend_start, target)]
            else:
                blend_target = target
        else:
            progress = 1.0
            blend_target = target
        position = [x + blend_target[0], y + blend_target[1], blend_target[2]]
        if shown is None or factor <= 0.00001:
            shown = position
        else:
            shown, speed = smooth_vector(shown, speed, position, 1.0 / factor, DT)
        lines.append("%d %.5f %.5f %.5f" % (frame, shown[0], shown[1], shown[2]))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ratio_scenario_trace.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
