#!/usr/bin/env python3
"""Expected per-frame results of the scripted 2D animation tree.

This is a small model of the blend-tree rules written apart from the engine
(nothing here is read from its sources), used to write golden_trace.txt:

    python3 golden_trace.py > golden_trace.txt

The tree, the sub-animations and the input script are the ones the C++ test
builds (tests/engine/blendTree/AnimTreeGoldenTrace_test.cpp); keep the two in
step. Every time, step and weight below is a multiple of 1/16 so that the
engine's 32-bit floats and Python's doubles agree exactly.

Tree:
  loco    choose-branch, blend time 0.25
            leaf 0 (speed < 0.25): play-anim idle
            leaf 1 (no criteria):  blend-branches on speed, positions 0.5, 1
                                     walk, run
  jump    sequence, played once: hop, land
  emote   random branch (repick on finish): wave1, wave2, wave3
  aimpose interpolate-cursor play-anim "look", cursor from input aim,
          interpolation 0.25 s from 0.5
  transitions
    T1 loco -> jump, 6 blend frames, flags 1, node: branch transition of
       0.125 s from crouch into spring
    T2 jump -> loco, 4 blend frames, no node
    T3 (anywhere) -> emote, 3 blend frames, flags 2, no node
  one additive layer: play-anim breath (weight 0.5)
"""

import math
import struct

DT = 0.0625
FRAMES = 100
SEED = 7
NO_BLEND = 0xFFFFFFFF
FRAME_STEP = struct.unpack("<f", struct.pack("<f", 0.016666668))[0]

# name: (stop time, loops); every window starts at 0.
SUBANIMS = {
    "idle": (0.5, True),
    "walk": (1.0, True),
    "run": (0.5, True),
    "crouch": (0.125, False),
    "spring": (0.25, False),
    "hop": (0.25, False),
    "land": (0.25, False),
    "wave1": (0.1875, False),
    "wave2": (0.25, False),
    "wave3": (0.125, False),
    "look": (1.0, False),
    "breath": (1.0, True),
}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class CRand:
    """The C library's rand() after srand(seed) (the additive feedback
    generator with a 34-word state)."""

    def __init__(self, seed):
        r = [0] * 34
        r[0] = seed if seed != 0 else 1
        for i in range(1, 31):
            hi, lo = divmod(r[i - 1], 127773)
            word = 16807 * lo - 2836 * hi
            if word < 0:
                word += 2147483647
            r[i] = word
        for i in range(31, 34):
            r[i] = r[i - 31]
        self.r = r
        for _ in range(310):
            self._step()

    def _step(self):
        value = (self.r[-31] + self.r[-3]) & 0xFFFFFFFF
        self.r.append(value)
        self.r = self.r[-34:]
        return value >> 1

    def fraction(self):
        u = f32(self._step() / 2147483648.0)
        return u if u < 1.0 else f32(0.99999994)


RNG = None


def frame(t):
    return math.floor(f32(f32(t) / FRAME_STEP) + 0.5)


# ---- results


class Leaf:
    def __init__(self, node):
        self.node = node
        self.weight = node.weight
        self.patches = node.use_patches
        self.events = node.use_events

    def copy(self):
        c = Leaf.__new__(Leaf)
        c.node, c.weight, c.patches, c.events = self.node, self.weight, self.patches, self.events
        return c


class Result:
    def __init__(self):
        self.clear()

    def clear(self):
        self.leaves = []
        self.cursor = 0.0
        self.finished = False
        self.looped = False

    def merge(self, other, is_main, is_dominant, w):
        for leaf in other.leaves:
            leaf.weight *= w
            leaf.patches = leaf.patches and is_dominant
            leaf.events = leaf.events and is_main
            self.leaves.append(leaf.copy())
        if is_main:
            self.finished, self.looped, self.cursor = other.finished, other.looped, other.cursor

    def add_layer(self, layer):
        self.leaves.extend(leaf.copy() for leaf in layer.leaves)

    def copy(self):
        c = Result()
        c.leaves = [leaf.copy() for leaf in self.leaves]
        c.cursor, c.finished, c.looped = self.cursor, self.finished, self.looped
        return c


# ---- nodes


class Node:
    def __init__(self, name, children=()):
        self.name = name
        self.children = list(children)
        self.trans_from = []
        self.trans_to = []

    def subtree(self):
        yield self
        for child in self.children:
            yield from child.subtree()

    def playing(self, inputs, out):
        out.append(self)

    def activate(self, inputs):
        pass

    def transition_play(self):
        pass

    def evaluate(self, child, dt, inputs, result, is_main, is_dominant, w):
        scratch = Result()
        child.update(dt, inputs, scratch)
        result.merge(scratch, is_main, is_dominant, w)


class PlayAnim(Node):
    def __init__(self, name, anim, weight=1.0, cursor_input=None):
        super().__init__(name)
        self.anim = anim
        self.stop, self.loop = SUBANIMS[anim]
        self.weight = weight
        self.use_patches = True
        self.use_events = True
        self.cursor_input = cursor_input
        self.procedural = cursor_input is not None
        self.time = 0.0
        self.cursor = 0.0
        self.skip = True

    def activate(self, inputs):
        self.skip = self.cursor_input is None
        self.time = 0.0

    def t(self):
        return abs(self.time) / self.stop

    def set_cursor(self, dt, inputs):
        if self.cursor_input is not None:
            self.cursor = self.wrap(min(max(inputs[self.cursor_input], 0.0), 1.0))

    def wrap(self, v):
        if self.loop:
            return math.fmod(v, 1.0)
        if v < 0.0:
            return 0.0
        return 1.0 if v - 1.0 >= 0.0 else v

    def move(self, x):
        new_f, stop_f = frame(x), frame(self.stop)
        self.time = x
        if new_f >= stop_f:
            if self.loop:
                self.time = math.fmod(x, self.stop) if x > self.stop else 0.0
            else:
                self.time = self.stop

    def update(self, dt, inputs, result):
        self.set_cursor(dt, inputs)
        if self.skip:
            self.skip = False
        elif self.procedural:
            self.move(self.cursor * self.stop)
        else:
            self.move(self.time + dt)
        result.leaves.append(Leaf(self))
        result.looped = self.loop
        result.finished = False if self.loop else frame(self.time) >= frame(self.stop)
        result.cursor = self.t()


class InterpolateCursor(PlayAnim):
    def __init__(self, name, anim, cursor_input, interpolation, start):
        super().__init__(name, anim, cursor_input=cursor_input)
        self.interpolation = interpolation
        self.start = start
        self.elapsed = 0.0

    def activate(self, inputs):
        super().activate(inputs)
        self.elapsed = 0.0

    def set_cursor(self, dt, inputs):
        target = min(max(inputs[self.cursor_input], 0.0), 1.0)
        if self.elapsed + dt - self.interpolation >= 0.0:
            self.elapsed = self.interpolation
        else:
            self.elapsed += dt
        v = self.start + (target - self.start) * (self.elapsed / self.interpolation)
        self.cursor = self.wrap(v)


class ChooseBranch(Node):
    """Leaves carry a predicate on the inputs (None: always)."""

    def __init__(self, name, children, criteria, blend_time):
        super().__init__(name, children)
        self.criteria = criteria
        self.blend_time = blend_time
        self.active = None
        self.dominant = 0
        self.left = 0.0
        n = len(children)
        self.weight = [0.0] * n
        self.start_weight = [0.0] * n
        self.target = [0.0] * n

    def matching(self, inputs):
        for k, test in enumerate(self.criteria):
            if test is None or test(inputs):
                return k
        return None

    def choose(self, inputs, force):
        k = self.matching(inputs)
        if k is not None:
            self.set_active(inputs, k, force)

    def set_active(self, inputs, index, force):
        if index == self.active and not force:
            return
        for k in range(len(self.children)):
            self.target[k] = 1.0 if k == index else 0.0
            if self.blend_time != 0.0 and not force:
                self.start_weight[k] = self.weight[k]
            else:
                self.weight[k] = self.target[k]
        self.active = index
        self.left = 0.0 if force else self.blend_time
        self.children[index].activate(inputs)

    def activate(self, inputs):
        self.active = None
        self.choose(inputs, True)

    def fade(self, dt):
        self.left = max(self.left - dt, 0.0)
        t = 1.0 - self.left / self.blend_time
        best = 0.0
        for k in range(len(self.children)):
            self.weight[k] = self.start_weight[k] + t * (self.target[k] - self.start_weight[k])
            if self.weight[k] > best:
                best = self.weight[k]
                self.dominant = k

    def process(self, k, dt, inputs, result):
        w = self.weight[k]
        if w == 0.0:
            return
        self.evaluate(self.children[k], dt, inputs, result, k == self.active or w == 1.0, k == self.dominant, w)

    def blend(self, dt, inputs, result):
        if self.left == 0.0:
            self.dominant = self.active
        else:
            self.fade(dt)
        if self.left == 0.0 and self.active is not None:
            self.process(self.active, dt, inputs, result)
        else:
            for k in range(len(self.children)):
                self.process(k, dt, inputs, result)

    def update(self, dt, inputs, result):
        self.choose(inputs, False)
        self.blend(dt, inputs, result)

    def playing(self, inputs, out):
        k = self.matching(inputs)
        if k is not None:
            self.children[k].playing(inputs, out)
        out.append(self)

    def transition_play(self):
        if self.active is not None:
            self.children[self.active].transition_play()


class RandomBranch(ChooseBranch):
    def __init__(self, name, children):
        super().__init__(name, children, [None] * len(children), 0.0)

    def choose(self, inputs, force):
        pass

    def draw(self, inputs):
        u = RNG.fraction()
        self.set_active(inputs, int(f32(len(self.children) * u)), True)

    def activate(self, inputs):
        super().activate(inputs)
        self.draw(inputs)

    def update(self, dt, inputs, result):
        super().update(dt, inputs, result)
        if self.active is not None and result.finished:
            self.draw(inputs)
            result.finished = False

    def playing(self, inputs, out):
        if self.active is not None:
            self.children[self.active].playing(inputs, out)
        out.append(self)


class BlendBranches(Node):
    def __init__(self, name, children, positions, input_name):
        super().__init__(name, children)
        self.positions = positions
        self.input_name = input_name
        self.weight = [0.0] * len(children)

    def segment(self, v):
        """('high',) or ('seg', i, e)."""
        p = self.positions
        n = len(p)
        for i in range(n - 1):
            if i == n - 2 and v >= p[n - 1]:
                return ("high", None, None)
            if p[i + 1] < v:
                continue
            a = max(v, p[i])
            e = 1.0 - (a - p[i]) / (p[i + 1] - p[i])
            return ("seg", i, e)

    def weights(self, inputs, activate_all):
        kind, i, e = self.segment(inputs[self.input_name])
        n = len(self.children)
        if kind == "high":
            for k in range(n - 2):
                self.weight[k] = 0.0
            if self.weight[n - 1] == 0.0 or activate_all:
                self.children[n - 1].activate(inputs)
            self.weight[n - 2] = 0.0
            self.weight[n - 1] = 1.0
            return
        for k in range(i):
            self.weight[k] = 0.0
        if e != 0.0 and (activate_all or self.weight[i] == 0.0):
            self.children[i].activate(inputs)
        if e != 1.0 and (activate_all or self.weight[i + 1] == 0.0):
            self.children[i + 1].activate(inputs)
        self.weight[i] = e
        self.weight[i + 1] = 1.0 - e
        for k in range(i + 2, n):
            self.weight[k] = 0.0

    def activate(self, inputs):
        self.weights(inputs, True)

    def transition_play(self):
        for k, child in enumerate(self.children):
            if self.weight[k] != 0.0:
                child.transition_play()

    def playing(self, inputs, out):
        kind, i, e = self.segment(inputs[self.input_name])
        if kind == "high":
            self.children[-1].playing(inputs, out)
        elif e > 0.5:
            self.children[i].playing(inputs, out)
        else:
            self.children[i + 1].playing(inputs, out)
        out.append(self)

    def child(self, dt, inputs, k, dominant, result):
        self.evaluate(self.children[k], dt, inputs, result, dominant, dominant, self.weight[k])

    def update(self, dt, inputs, result):
        self.weights(inputs, False)
        first = next((k for k, w in enumerate(self.weight) if w != 0.0), None)
        if first is None:
            return
        w = self.weight
        if first == len(w) - 1 or w[first] == 1.0:
            self.child(dt, inputs, first, True, result)
        else:
            self.child(dt, inputs, first, w[first] >= w[first + 1], result)
            self.child(dt, inputs, first + 1, w[first] < w[first + 1], result)


class Sequence(Node):
    def __init__(self, name, children, loop_count):
        super().__init__(name, children)
        self.loop_count = loop_count
        self.current = None
        self.target = 0
        self.done = 0

    def activate(self, inputs):
        self.current = 0
        self.children[0].activate(inputs)
        self.target = self.loop_count
        self.done = 0

    def update(self, dt, inputs, result):
        child = self.children[self.current]
        child.update(dt, inputs, result)
        if not result.finished:
            return
        if self.current + 1 < len(self.children):
            self.current += 1
            self.children[self.current].activate(inputs)
            result.finished = False
            return
        d = self.done
        self.done = d + 1
        if self.target == 0 or (self.target != -1 and d >= self.target):
            return
        self.current = 0
        self.children[0].activate(inputs)
        result.finished = False

    def transition_play(self):
        if self.current is not None:
            self.children[self.current].transition_play()

    def playing(self, inputs, out):
        if self.current is not None:
            self.children[self.current].playing(inputs, out)
        out.append(self)


class BranchTransitionNode(Node):
    def __init__(self, name, children, duration):
        super().__init__(name, children)
        self.duration = duration
        self.elapsed = 0.0

    def activate(self, inputs):
        self.elapsed = 0.0
        self.children[0].activate(inputs)
        self.children[1].activate(inputs)

    def update(self, dt, inputs, result):
        t, d = self.elapsed, self.duration
        if t == 0.0:
            self.evaluate(self.children[0], dt, inputs, result, True, True, 1.0)
        elif t == d:
            self.evaluate(self.children[1], dt, inputs, result, True, True, 1.0)
        else:
            w = 1.0 - t / d
            self.evaluate(self.children[0], dt, inputs, result, False, w > 0.5, w)
            self.evaluate(self.children[1], dt, inputs, result, True, 1.0 - w >= 0.5, 1.0 - w)
        self.elapsed = d if t + dt >= d else t + dt


class Transition:
    def __init__(self, name, from_nodes, to_nodes, blend_frames, flags, node=None, interrupt=4):
        self.name = name
        self.from_nodes = from_nodes
        self.to_nodes = to_nodes
        self.blend_frames = blend_frames
        self.flags = flags
        self.node = node
        self.interrupt = interrupt


# ---- the tree


class Tree:
    def __init__(self, roots, transitions, layer_root):
        self.roots = {root.name: root for root in roots}
        self.names = {}
        for root in roots:
            for node in root.subtree():
                self.names[node.name] = node
        self.transitions = transitions
        for tr in transitions:
            for name in tr.from_nodes:
                for node in self.names[name].subtree():
                    node.trans_from.append(tr)
            for name in tr.to_nodes:
                for node in self.names[name].subtree():
                    node.trans_to.append(tr)
        self.default = None
        for tr in transitions:
            if not tr.from_nodes and not tr.to_nodes:
                self.default = tr
        self.layer_root = layer_root
        self.layer_started = False
        self.active = None
        self.current = None
        self.previous = None
        self.playing_nodes = []
        self.work = Result()
        self.result = Result()
        self.requested = None
        self.restart = False
        self.blend_frames = NO_BLEND
        self.flags = 0

    def search(self, before, now):
        if not before:
            return
        for n in now:
            if n in before:
                return
            if self.current is not None:
                if self.current in n.trans_to:
                    return
                self.current = None
            self.blend_frames = 0
            for tr in n.trans_to:
                chosen = None
                for p in before:
                    if tr in p.trans_to:
                        chosen = False
                        break
                    if tr in p.trans_from:
                        chosen = True
                        break
                if chosen is None and not tr.from_nodes:
                    chosen = True
                if chosen:
                    self.set_transition(tr)
                    return
        if self.default is not None:
            self.set_transition(self.default)

    def set_transition(self, tr):
        if tr is self.current:
            return
        self.current = tr
        self.active.transition_play()

    def transition_step(self, dt, inputs):
        if self.current is None:
            if self.previous is not None:
                self.blend_frames = 0
        elif self.current is self.previous:
            self.work.clear()
            self.current.node.update(dt, inputs, self.work)
        else:
            tr = self.current
            self.flags = tr.flags
            if tr.blend_frames != 0:
                self.blend_frames = tr.blend_frames
            elif self.previous is not None and tr.interrupt != 0:
                self.blend_frames = tr.interrupt
            else:
                self.blend_frames = 0
            if tr.node is None:
                self.current = None
            else:
                tr.node.activate(inputs)
                self.work.clear()
                tr.node.update(dt, inputs, self.work)
        # A transition ends when what it plays has finished.
        if self.current is not None and self.work.finished:
            self.current = None

    def update(self, dt, inputs):
        if self.requested is not None:
            node = self.names.get(self.requested)
            self.requested = None
            if node is not None and node is not self.active:
                self.active = node
                node.activate(inputs)
                self.current = None
            elif self.restart and self.active is not None:
                self.active.activate(inputs)
        elif self.restart and self.active is not None:
            self.active.activate(inputs)
        if self.active is None:
            return
        self.restart = False
        self.blend_frames = NO_BLEND
        self.flags = 0
        self.previous = self.current
        before = self.playing_nodes
        self.playing_nodes = []
        self.active.playing(inputs, self.playing_nodes)
        self.search(before, self.playing_nodes)
        self.transition_step(dt, inputs)
        if self.current is None:
            self.work.clear()
            if self.previous is not None:
                self.active.activate(inputs)
            self.active.update(dt, inputs, self.work)
        self.result = self.work.copy()
        # The layer: its root only, never a transition.
        if not self.layer_started:
            self.layer_root.activate(inputs)
            self.layer_started = True
        layer = Result()
        self.layer_root.update(dt, inputs, layer)
        self.result.add_layer(layer)


def build():
    speed_low = lambda inputs: inputs["speed"] < 0.25
    loco = ChooseBranch(
        "loco",
        [
            PlayAnim("idle", "idle"),
            BlendBranches("move", [PlayAnim("walk", "walk"), PlayAnim("run", "run")], [0.5, 1.0], "speed"),
        ],
        [speed_low, None],
        0.25,
    )
    jump = Sequence("jump", [PlayAnim("hop", "hop"), PlayAnim("land", "land")], 0)
    emote = RandomBranch("emote", [PlayAnim("wave1", "wave1"), PlayAnim("wave2", "wave2"), PlayAnim("wave3", "wave3")])
    aim = InterpolateCursor("aimpose", "look", "aim", 0.25, 0.5)
    t1_node = BranchTransitionNode("t1", [PlayAnim("crouch", "crouch"), PlayAnim("spring", "spring")], 0.125)
    transitions = [
        Transition("T1", ["loco"], ["jump"], 6, 1, t1_node),
        Transition("T2", ["jump"], ["loco"], 4, 0),
        Transition("T3", [], ["emote"], 3, 2),
    ]
    return Tree([loco, jump, emote, aim], transitions, PlayAnim("breath", "breath", weight=0.5))


# frame: (what to set) -- the same script as the C++ test.
SCRIPT = {
    0: {"request": "loco"},
    10: {"speed": 0.75},
    20: {"speed": 1.0},
    24: {"speed": 0.875},
    28: {"speed": 0.5},
    30: {"request": "jump"},
    50: {"speed": 0.875, "request": "loco"},
    56: {"speed": 0.0},
    62: {"request": "emote"},
    75: {"aim": 1.0, "request": "aimpose"},
    85: {"aim": 0.25},
    90: {"restart": True},
    95: {"request": "loco"},
}


def fmt(x):
    return "%.4f" % x


def main():
    global RNG
    RNG = CRand(SEED)
    tree = build()
    inputs = {"speed": 0.0, "aim": 0.0}
    for f in range(FRAMES):
        for key, value in SCRIPT.get(f, {}).items():
            if key == "request":
                tree.requested = value
            elif key == "restart":
                tree.restart = True
            else:
                inputs[key] = value
        tree.update(DT, inputs)
        r = tree.result
        leaves = " ".join(
            "%s:%s:%s%s@%s" % (l.node.anim, fmt(l.weight), "P" if l.patches else "-", "E" if l.events else "-",
                               fmt(l.node.time))
            for l in r.leaves
        )
        blend = "-" if tree.blend_frames == NO_BLEND else str(tree.blend_frames)
        print("%02d %s | c %s%s | blend %s flags %d | %s%s" % (
            f, leaves, fmt(r.cursor), " fin" if r.finished else "", blend, tree.flags, tree.active.name,
            " in " + tree.current.name if tree.current is not None else ""))


if __name__ == "__main__":
    main()
