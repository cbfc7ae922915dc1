#!/usr/bin/env python3
"""Golden tween coordinates, computed in double precision straight from the
path formulas (independent of the C++ code). Prints the rows pasted into
TweenPaths_test.cpp: case, time fraction, x, y, z, angle."""
import math

TWO_PI = 2 * math.pi


def line(offset, u, ease=False):
    f = 0.5 * (1 - math.cos(u * math.pi)) if ease else u
    return tuple(c * f for c in offset), math.atan2(offset[1], offset[0])


def sine_pos(length, amp, freq, phase, u):
    return length * u, math.sin((freq * u + phase) * TWO_PI) * amp


def sine(offset, amp, freq, phase, u):
    length = math.sqrt(sum(c * c for c in offset))
    direction = math.atan2(offset[1], offset[0])
    sa, sb = sine_pos(length, amp, freq, phase, 0)
    a, b = sine_pos(length, amp, freq, phase, u)
    a, b = a - sa, b - sb
    x = a * math.cos(direction) - b * math.sin(direction)
    y = a * math.sin(direction) + b * math.cos(direction)
    slope0 = math.atan(math.cos(phase * TWO_PI) * amp)
    angle = math.atan(math.cos((freq * u + phase) * TWO_PI) * amp) - slope0
    return (x, y, offset[2] * u), angle


def circle(center, turns, u):
    radius = math.hypot(center[0], center[1])
    c_angle = math.atan2(center[1], center[0])
    theta = turns * u * TWO_PI
    x = center[0] - radius * math.cos(theta + c_angle)
    y = center[1] - radius * math.sin(theta + c_angle)
    z = (1 - math.cos(theta)) * center[2]
    angle = math.atan2(math.sin(theta), math.cos(theta))
    return (x, y, z), angle


def ballistic(p3, u):
    p0 = (0.0, 0.0, 0.0)
    d = math.dist(p0, p3)
    dx = p3[0] - p0[0]
    p1 = (p0[0] + 0.5 * dx, p0[1] + 0.5 * d, p0[2])
    p2 = (p3[0] - 0.2 * dx, p3[1] + 0.5 * d, p3[2])
    s = 1 - u
    pt = tuple(s**3 * a + 3 * u * s * s * b + 3 * u * u * s * c + u**3 * e for a, b, c, e in zip(p0, p1, p2, p3))

    def deriv(t):
        q = 1 - t
        return [3 * (-q * q * a + q * (1 - 3 * t) * b + t * (2 - 3 * t) * c + t * t * e)
                for a, b, c, e in zip(p0, p1, p2, p3)]

    d0, du = deriv(0), deriv(u)
    angle = math.atan2(du[1], du[0]) - math.atan2(d0[1], d0[0])
    return pt, angle


CASES = [
    ("line", lambda u: line((3, 4, 0), u), [0.25, 0.5, 1.0]),
    ("lineEase", lambda u: line((3, 4, 0), u, True), [0.25, 0.5]),
    ("sine", lambda u: sine((4, 0, 0), 1, 1, 0, u), [0.25, 0.6, 1.0]),
    ("sineTilted", lambda u: sine((0, 4, 2), 0.5, 0.5, 0.25, u), [0.3, 0.75]),
    ("circle", lambda u: circle((1, 0, 0.5), 1, u), [0.25, 0.4, 0.9]),
    ("circleBack", lambda u: circle((0, 2, 0), -0.5, u), [0.5, 0.75]),
    ("ballistic", lambda u: ballistic((4, 0, 0), u), [0.25, 0.5]),
]

for name, fn, times in CASES:
    for u in times:
        (x, y, z), a = fn(u)
        print(f'    {{"{name}", {u}f, {x:.6f}f, {y:.6f}f, {z:.6f}f, {a:.6f}f}},')
