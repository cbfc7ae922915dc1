#!/usr/bin/env python3
# Writes the golden dumps of the extremity build methods (2, 13 and 6) on a
# straight open line, from the build rules alone (written apart from the
# engine): both ends shortened by the cap length less the overhang, a band
# of one quad along what is left, and a cap quad at each end whose outer end
# fades to the end colours. Run from this folder: python3 make_method_goldens.py
#
# Settings: height 1, width 2 (caps of 0.25 or 0.5 widths), texture colour
# 0xC0336699 with alphaUp 128 and alphaBorder 64, depths 0, uvXStart 0,
# collision at half the band's height, line from (0, 0) to (length, 0).
import os

HERE = os.path.dirname(os.path.abspath(__file__))

COLOR = 0x336699
OWN, UP, BORDER = 0xC0, 128, 64
DOWN = (OWN << 24) | COLOR
UPC = (UP << 24) | COLOR
DOWN_END = (BORDER << 24) | COLOR
UP_END = ((UP + BORDER) // 2 << 24) | COLOR  # neither alpha is the colour's own


def fmt(x):
    s = "%.6f" % x
    return "0.000000" if s == "-0.000000" else s


def alpha(c):
    return c >> 24


def quad_indices(first, flip, color_a, color_b):
    # The diagonal towards the more opaque lower border wins over the flag.
    if alpha(color_a) < alpha(color_b):
        flip = True
    elif alpha(color_a) > alpha(color_b):
        flip = False
    d0, u0, d1, u1 = first, first + 1, first + 2, first + 3
    return [d0, u0, d1, u0, u1, d1] if flip else [d0, u0, u1, d0, u1, d1]


def build(method, length, overhang, width=2.0, height=1.0):
    cap = 0.5 if method == 6 else 0.25          # in widths
    factor = {2: 0.5, 13: 0.25, 6: 1.0}[method]
    cut = width * cap - overhang * width
    # Start: never past the middle of a single edge.
    if cut > length / 2 + 0.001:
        start = length / 2 - 0.001
    elif length <= cut + 0.001:
        start = length - 0.001
    else:
        start = cut
    left = length - start
    end = length - cut if left > cut + 0.001 else start + 0.001
    # Band U: a whole number of texture pieces of the factor's width.
    g = (end - start) / width
    m = int(g) + factor * int((g - int(g)) / factor + 0.5)
    total = max(factor, m)
    if method == 6:
        start_u, stop_u = (0.5, 1.0), (0.0, 0.5)
    else:
        start_u, stop_u = (0.25, 0.5), (0.0, 0.25)
    h = height / 2
    c = width * cap
    v = []
    idx = []
    # Start cap: outer end, inner end.
    for x, col_d, col_u, u in ((start - c, DOWN_END, UP_END, start_u[0]), (start, DOWN, UPC, start_u[1])):
        v.append((x, -h, col_d, u, 1.0))
        v.append((x, h, col_u, u, 0.5))
    idx += quad_indices(0, True, v[0][2], v[2][2])
    # Band.
    for x, u in ((start, 0.0), (end, total)):
        v.append((x, -h, DOWN, u, 0.5))
        v.append((x, h, UPC, u, 0.0))
    idx += quad_indices(4, False, v[4][2], v[6][2])
    # Stop cap: inner end, outer end.
    for x, col_d, col_u, u in ((end, DOWN, UPC, stop_u[0]), (end + c, DOWN_END, UP_END, stop_u[1])):
        v.append((x, -h, col_d, u, 1.0))
        v.append((x, h, col_u, u, 0.5))
    idx += quad_indices(8, False, v[8][2], v[10][2])
    out = ["vertices %d" % len(v)]
    for x, y, col, u, vv in v:
        out.append("v %s %s 0.000000 %08X %s %s" % (fmt(x), fmt(y), col, fmt(u), fmt(vv)))
    out.append("list 0 " + " ".join(str(i) for i in idx))
    # Collision along the middle of the band, from its start to its end.
    out.append("collision 1")
    out.append("c 0 2")
    out.append("p %s 0.000000" % fmt(start))
    out.append("p %s 0.000000" % fmt(end))
    return "\n".join(out) + "\n"


CASES = [
    ("extremity_m2", 2, 3.0, 0.0),
    ("extremity_m13", 13, 5.0, 0.0),
    ("extremity_m6", 6, 7.0, 0.0),
    ("extremity_m2_overhang", 2, 3.0, 0.25),
]

if __name__ == "__main__":
    for name, method, length, overhang in CASES:
        with open(os.path.join(HERE, name + ".txt"), "w") as f:
            f.write(build(method, length, overhang))
