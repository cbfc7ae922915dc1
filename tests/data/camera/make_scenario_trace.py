#!/usr/bin/env python3
"""Writes scenario_trace.txt: the camera position, frame by frame, of the
headless camera scenario that tests/engine/camera/CameraScenario_test.cpp
plays, worked out here from the camera's rules alone (not from its code).

The scenario (every number is repeated in the test):
- a view of ratio 1 (the headless view has no size), field of view pi/4;
- one player subject, a box of 1 x 1 around its position, at y = 0, moving
  right from x = -30.05 by 0.3 a frame, 300 frames of 1/30 s; at frame 150
  it jumps 10 units further and the camera is teleported to it;
- the in-game camera follows at once (camera base follow factor 1, no dead
  zone, no decentering, no visibility shift), so with one subject of weight 1
  its unconstrained camera is the subject's centre at the zone's distance;
- zone A: x in [-50, 0], y in [-20, 20], no constraints, distance 13;
- zone B (registered after A): x in [0, 80], y in [-4, 40], left and bottom
  constraints, a border band 4 wide at its left side (it points right), blend
  time 1, smoothing 0, distance 16;
- the named shake "quake" starts at frame 200: duration 1, fade-in 0.2,
  fade-out 0.3, curves x (frequency 3, amplitude 0.5), y (frequency 5,
  amplitude 2), z (frequency 2, amplitude 0.3, phase 0.5), intensity 1.

The rules used:
- the zone holding the subject's centre (edges included; at equal priority
  and depth the first registered) gives the distance; camera z = 0 + distance;
- half visible height h = distance * tan(pi/8), half width h * ratio;
- a left constraint moves the camera right by (edge - (x - h)) when the view's
  left side passes the edge; a bottom constraint likewise upwards;
- inside B's band (subject x below B's left edge + 4) the shown camera is the
  cosine blend w = (1 - cos(f pi)) / 2 of the neighbour's solution (zone A's:
  the subject's centre at distance 13, no constraint) and B's, with
  f = (x - B's left edge) / 4; the border blend keeps the blend progress at 1,
  so leaving the band starts no time blend;
- a teleport is a cut: the frame shows the new solution unblended;
- a shake adds to each axis the curve value at t (seconds since its start):
  envelope e (cosine rise over the fade-in, cosine fall over the fade-out)
  times amplitude, intensity and sin(2 pi frequency t + phase), clamped to
  [-1, 1]; it ends once its duration has run out.
"""

import math
import os

DT = 1.0 / 30.0
FRAMES = 300
TAN = math.tan(math.pi / 8.0)
RATIO = 1.0

A = dict(box=(-50.0, -20.0, 0.0, 20.0), distance=13.0)
B = dict(box=(0.0, -4.0, 80.0, 40.0), distance=16.0, band=4.0)
SHAKE_START = 200
SHAKE = dict(duration=1.0, blend_in=0.2, blend_out=0.3,
             curves=[(3.0, 0.5, 0.0), (5.0, 2.0, 0.0), (2.0, 0.3, 0.5)])


def subject_x(frame):
    return -30.05 + 0.3 * frame + (10.0 if frame >= 150 else 0.0)


def inside(box, x, y):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def zone_at(x, y):
    # Equal priority and depth: the first registered (A) wins a tie.
    if inside(A["box"], x, y):
        return "A"
    if inside(B["box"], x, y):
        return "B"
    return None


def solution(zone, x, y):
    """Camera offset from the subject's centre (x, y) and camera z."""
    if zone == "B":
        d = B["distance"]
        h = d * TAN
        w = h * RATIO
        left, bottom = B["box"][0], B["box"][1]
        ox = left - (x - w) if x - w < left else 0.0
        oy = bottom - (y - h) if y - h < bottom else 0.0
        return (ox, oy, d)
    return (0.0, 0.0, A["distance"])


def cosine(t):
    return (1.0 - math.cos(t * 3.1415927)) * 0.5


def shake_value(t, frequency, amplitude, phase):
    duration = SHAKE["duration"]
    t = min(max(t, 0.0), duration)
    if t < SHAKE["blend_in"]:
        e = (math.cos((1.0 - t / SHAKE["blend_in"]) * math.pi) + 1.0) * 0.5
    elif t > duration - SHAKE["blend_out"]:
        e = (math.cos((1.0 - (duration - t) / SHAKE["blend_out"]) * math.pi) + 1.0) * 0.5
    else:
        e = 1.0
    v = e * amplitude * math.sin(t * 2.0 * math.pi * frequency + phase)
    return min(max(v, -1.0), 1.0)


def main():
    lines = ["# frame x y z (camera position after the frame's step)"]
    for frame in range(FRAMES):
        x, y = subject_x(frame), 0.0
        zone = zone_at(x, y)
        ox, oy, z = solution(zone, x, y)
        if zone == "B" and frame != 150 and x < B["box"][0] + B["band"]:
            f = min(max((x - B["box"][0]) / B["band"], 0.0), 1.0)
            w = cosine(f)
            sx, sy, sz = solution("A", x, y)
            ox = sx * (1.0 - w) + ox * w
            oy = sy * (1.0 - w) + oy * w
            z = sz * (1.0 - w) + z * w
        px, py, pz = x + ox, y + oy, z
        n = frame - SHAKE_START
        if 0 <= n and n * DT <= SHAKE["duration"]:
            t = n * DT
            offsets = [shake_value(t, *curve) for curve in SHAKE["curves"]]
            px, py, pz = px + offsets[0], py + offsets[1], pz + offsets[2]
        lines.append("%d %.5f %.5f %.5f" % (frame, px, py, pz))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenario_trace.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
