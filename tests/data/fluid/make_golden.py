#!/usr/bin/env python3
"""Independent model of a three-edge water string: 120 steps with one splash.

Writes string_golden.inc (heights of the simulated and the drawn set after
steps 5, 30 and 120). Every operation is rounded to single precision in the
order the step rule gives, so the engine's float results match exactly.

Run: python3 tests/data/fluid/make_golden.py > tests/engine/fluid/string_golden.inc
"""
import struct


def f(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


# Configuration (the test sets the same values).
DAMPING = f(0.98)
INTEGRATION = f(0.04)
RESTORE = f(0.05)
REST = f(0.5)
PROPAGATION = f(0.01)
HEIGHT_MAX = f(1.0)
HEIGHT_MIN = f(0.0)
INFLUENCE_FORCE = f(-0.005)
ABSORB_START = f(0.5)
ABSORB_STOP = f(0.5)
ABSORB_LENGTH = f(0.3)
BLEND = f(0.5)
SPACING = f(0.1)
WIDTH_FACTOR = f(1.0)
INFLUENCE_DISTANCE = f(1.0)

# Edges along y = 0, joined end to start, quads one unit high.
EDGES = [(0.0, 1.0, 10), (1.0, 1.8, 8), (1.8, 3.0, 12)]  # x0, x2, N
SPLASH_STEP = 5
SPLASH_X, SPLASH_Y = f(1.05), f(0.5)
SPLASH_STRENGTH, SPLASH_SIZE = f(40.0), f(0.25)

edges = []
for x0, x2, n in EDGES:
    edges.append({'x0': f(x0), 'x2': f(x2), 'n': n,
                  'v': [0.0] * 129, 'h': [REST] * 129,
                  'bv': [0.0] * 129, 'bh': [REST] * 129})


def joined(a, b):
    # a ends where b starts (within 0.00001).
    return abs(edges[a]['x2'] - edges[b]['x0']) <= f(0.00001)


def absorb():
    for e, edge in enumerate(edges):
        n_pts = edge['n']
        length = f(edge['x2'] - edge['x0'])
        n = int(f(n_pts * min(f(ABSORB_LENGTH / length), 1.0)))
        h = edge['h']
        if not (e > 0 and joined(e - 1, e)):
            g = ABSORB_START
            fall = f(ABSORB_START / f(n + 1))
            for k in range(0, n + 1):
                h[k] = f(h[k] - f(g * f(h[k] - REST)))
                g = f(g - fall)
        if not (e + 1 < len(edges) and joined(e, e + 1)):
            s = 0.0
            rise = f(ABSORB_STOP / f(n + 1))
            for k in range(n_pts - n, n_pts + 1):
                h[k] = f(h[k] - f(s * f(h[k] - REST)))
                s = f(s + rise)


def update(v, h, k, neighbour_h):
    v[k] = f(f(f(v[k] * DAMPING) + f(neighbour_h - h[k])) + f(f(REST - h[k]) * RESTORE))
    h[k] = f(h[k] + f(INTEGRATION * v[k]))


def propagate():
    for e, edge in enumerate(edges):
        v, h, n = edge['v'], edge['h'], edge['n']
        for k in range(0, n):
            update(v, h, k, h[k + 1])
            v[k + 1] = f(v[k + 1] + f(PROPAGATION * v[k]))
        if e + 1 < len(edges) and joined(e, e + 1):
            nxt = edges[e + 1]
            update(v, h, n, nxt['h'][1])
            nxt['v'][1] = f(nxt['v'][1] + f(PROPAGATION * v[n]))
            nxt['v'][0], nxt['h'][0] = v[n], h[n]
        else:
            update(v, h, n, h[n - 1])
            v[n - 1] = f(v[n - 1] - f(PROPAGATION * v[n]))
    for e in range(len(edges) - 1, -1, -1):
        edge = edges[e]
        v, h, n = edge['v'], edge['h'], edge['n']
        for k in range(n - 1, 0, -1):
            update(v, h, k, h[k - 1])
            v[k - 1] = f(v[k - 1] + f(PROPAGATION * v[k]))
        if e > 0 and joined(e - 1, e):
            prv = edges[e - 1]
            np_ = prv['n']
            update(v, h, 0, prv['h'][np_ - 1])
            prv['v'][np_ - 1] = f(prv['v'][np_ - 1] + f(PROPAGATION * v[0]))
            prv['v'][np_], prv['h'][np_] = v[0], h[0]
        else:
            update(v, h, 0, h[1])
            v[1] = f(v[1] - f(PROPAGATION * v[0]))


def blend():
    for edge in edges:
        for k in range(edge['n'] + 1):
            edge['bv'][k] = f(f(BLEND * edge['bv'][k]) + f(f(1.0 - BLEND) * edge['v'][k]))
            edge['bh'][k] = f(f(BLEND * edge['bh'][k]) + f(f(1.0 - BLEND) * edge['h'][k]))


def splash():
    # The edge whose lower side spans the splash; it lies inside the quad,
    # distance 0, proximity 1.
    for e, edge in enumerate(edges):
        length = f(edge['x2'] - edge['x0'])
        along = f(SPLASH_X - edge['x0'])
        if 0.0 <= along <= length:
            break
    factor = max(f(f(INFLUENCE_DISTANCE - 0.0) / INFLUENCE_DISTANCE), 1.0)
    centre = int(f(f(along / length) * edge['n']))
    import math
    w = int(math.ceil(f(f(WIDTH_FACTOR * SPLASH_SIZE) / SPACING)))
    width = max(w, 2)
    force = f(f(f(INFLUENCE_FORCE * SPLASH_STRENGTH) * factor) * 1.0)
    indices = list(range(centre, centre + width)) + list(range(centre - 1, centre - width, -1))
    for i in indices:
        ei, idx = e, i
        while idx < 0:
            ei -= 1
            idx += edges[ei]['n'] + 1
        while idx > edges[ei]['n']:
            idx -= edges[ei]['n'] + 1
            ei += 1
        r = f(f(i - centre) / f(width))
        g = f(1.0 - f(r * r))
        h = edges[ei]['h']
        h[idx] = f(h[idx] + f(g * force))
        h[idx] = min(h[idx], HEIGHT_MAX)
        h[idx] = max(h[idx], HEIGHT_MIN)
    return e, centre, width


def dump(step):
    print('    {%d,' % step)
    for key in ('h', 'bh'):
        print('     {')
        for edge in edges:
            print('      {' + ', '.join('%.9gf' % x for x in edge[key][:edge['n'] + 1]) + '},')
        print('     },')
    print('    },')


print('// Written by tests/data/fluid/make_golden.py: do not edit.')
print('// Heights of the simulated set, then of the drawn set, per edge.')
print('static const StringGoldenStep kStringGolden[] = {')
for step in range(1, 121):
    if step == SPLASH_STEP:
        splash()
    absorb()
    propagate()
    blend()
    if step in (5, 30, 120):
        dump(step)
print('};')
