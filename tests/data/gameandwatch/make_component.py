#!/usr/bin/env python3
"""Writes the game-and-watch component's cooked fields byte by byte, without
the project's writer:
  component.bin  a steer-mode sequence with one gameplay element (an actor),
                 two decor elements (a template and a sub-scene), a random
                 pattern of three values, a projectile and a weapon
and the same bytes, a truncated copy and one whose pattern count far exceeds
the bytes left, as seeds of the component's fuzz target
(fuzz/corpus/gameandwatch_component).

Layout (big-endian): data version 1, then the fields in their order, no
class id. An enumeration
and a bool take a 32-bit word; a vector is a u32 count, then its elements;
the fire settings follow only a fire element other than 0xFFFF and the
weapon's bone and animation only a weapon path."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import f32, i32, name_id, path, u16, u32  # noqa: E402


def vec2(x, y):
    return f32(x) + f32(y)


def element(flip, directory, name):
    return i32(flip) + path(directory, name)


def component():
    b = u32(1) + i32(1) + f32(0.6) + f32(2.5) + f32(3.0) + f32(4.0) + u32(3) + f32(0.5)
    b += u32(1) + element(2, "world/gaw/", "car.act")
    b += u32(2) + element(0, "world/gaw/", "tree.tpl") + element(1, "world/gaw/", "house.isc")
    b += u32(1) + i32(2) + u32(3) + u16(0) + u16(1) + u16(1) + u32(0)
    b += i32(0) + f32(10.0) + f32(0.5) + f32(0.5) + f32(1.0)
    b += vec2(1.0, 2.0) + vec2(1.0, 4.0)
    b += f32(0.4) + f32(2.0) + f32(0.1) + f32(1.0) + f32(0.5)
    b += u16(0) + vec2(0.5, 1.0) + f32(2.0) + f32(1.0)
    b += path("world/gaw/", "gun.act") + u32(name_id("B_Gun")) + u32(name_id("Fire"))
    b += f32(0.25) + f32(0.8) + f32(5.0)
    return b


def huge_pattern_count():
    b = u32(1) + i32(1) + f32(0.6) + f32(2.5) + f32(3.0) + f32(4.0) + u32(3) + f32(0.5)
    return b + u32(0) + u32(0) + u32(0x7FFFFFFF)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = os.path.join(here, "..", "..", "..", "fuzz", "corpus", "gameandwatch_component")
    write(here, "component.bin", component())
    write(corpus, "component", component())
    write(corpus, "truncated", component()[:57])
    write(corpus, "huge_pattern_count", huge_pattern_count())
