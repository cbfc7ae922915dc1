#!/usr/bin/env python3
"""Writes seeds of the behaviour-tree AI component's cooked template, byte by
byte, into fuzz/corpus/behavior_tree (independently of the engine's writer).

Layout (big-endian): data version 1, then the fields in order: the root
reference, the listed node templates (count, per element its class id and
fields), registerToAIManager (bool as u32), faction (u32).
A reference is its id (StringID, 0xFFFFFFFF for none) and an optional inline
template: its class id (0xFFFFFFFF when absent) and fields. Every node
template starts with its name (StringID); then
  decider:  child references (count, references), factsToRemove (count,
            StringIDs), recheckCondition (bool as u32);
  sequence: child references (count, references);
  timer:    the child reference, minTime, maxTime (f32);
  delay:    minTime, maxTime (f32)."""
import os
import struct

NONE = 0xFFFFFFFF
DECIDER = 0x1F80085C  # "BTDecider_Template"
SEQUENCE = 0xAACC4387  # "BTSequence_Template"
TIMER = 0xE180188C  # "BTTimer_Template"
DELAY = 0x0968EAE6  # "BTDelay_Template"

# Names (StringIDs of the texts).
ROOT = 0x0A22DD9C  # "ROOT"
SEQ = 0x4FE89C34  # "SEQ"
WAIT = 0x0E1DD749  # "WAIT"
SEEN = 0x80FA385E  # "SEEN"
T = 0x312C4181  # "T"
D = 0x9CD60476  # "D"


def u32(value):
    return struct.pack(">I", value)


def f32(value):
    return struct.pack(">f", value)


def ref(ident=NONE, inline=None):
    return u32(ident) + (inline if inline is not None else u32(NONE))


def delay(name, low, high):
    return u32(DELAY) + u32(name) + f32(low) + f32(high)


def timer(name, child, low, high):
    return u32(TIMER) + u32(name) + child + f32(low) + f32(high)


def sequence(name, children):
    return u32(SEQUENCE) + u32(name) + u32(len(children)) + b"".join(children)


def decider(name, children, facts=(), recheck=False):
    body = u32(DECIDER) + u32(name) + u32(len(children)) + b"".join(children)
    return body + u32(len(facts)) + b"".join(u32(f) for f in facts) + u32(1 if recheck else 0)


def template(root, nodes, register=True, faction=1):
    return u32(1) + root + u32(len(nodes)) + b"".join(nodes) + u32(1 if register else 0) + u32(faction)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "fuzz", "corpus",
                       "behavior_tree")
    os.makedirs(out, exist_ok=True)
    # A decider over a timer (with an inline delay) and a sequence naming a
    # listed delay and holding an inline one.
    fixture = template(
        ref(inline=decider(ROOT, [
            ref(inline=timer(T, ref(inline=delay(D, 0.25, 0.5)), 0.5, 1.0)),
            ref(inline=sequence(SEQ, [ref(WAIT), ref(inline=delay(D, 0.0, 0.0))])),
        ], facts=[SEEN])),
        [delay(WAIT, 1.0, 2.0)])
    seeds = {
        "fixture": fixture,
        "truncated": fixture[:len(fixture) // 2],
        # A listed decider naming itself: refused at load.
        "loop": template(ref(ROOT), [decider(ROOT, [ref(ROOT)], recheck=True)]),
        # A child reference naming no template: refused at load.
        "dangling": template(ref(inline=sequence(SEQ, [ref(WAIT), ref(SEEN)])), [delay(WAIT, 0.5, 0.5)]),
        # A child count far beyond the data.
        "huge_count": u32(1) + ref(inline=u32(SEQUENCE) + u32(SEQ) + u32(0x7FFFFFFF)),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
