#!/usr/bin/env python3
"""Writes the game's cooked game-manager configuration byte by byte, without
the project's writer:
  defaults.tpl   every field at its default
  huge_count.tpl a map count far beyond the bytes that follow
  maps.tpl       four maps (two sharing a tag), two episodes, two timed
                 clues and a localised boot video
and the same files, with a truncated and a damaged one, as seeds of the
configuration's fuzz target (fuzz/corpus/lkf_gameconfig).

Layout (big-endian): data version 1, the class id, the engine configuration's
fields (no paths, no identities, no names, blend time 2.0, 5 and 10 players,
no touch name, 50), then the game's fields in their order. A vector is a u32
count then its elements; a colour is blue, green, red, alpha; an absent
event is the class id 0xFFFFFFFF."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import EMPTY_PATH, f32, i32, name_id, path, text, u32  # noqa: E402

CONFIG_CLASS = name_id("LKF_GameManagerConfig_Template")
NONE = 0xFFFFFFFF
BLACK = f32(0) + f32(0) + f32(0) + f32(1)
ZERO_COLOR = f32(0) * 4
VEC0 = f32(0) + f32(0)


def engine_part():
    return u32(0) + EMPTY_PATH + EMPTY_PATH + u32(0) + u32(0) + EMPTY_PATH + f32(2.0) + u32(5) + u32(10) + text("") + u32(50)


def video(language, directory, name, audio, track):
    return i32(language) + path(directory, name) + i32(audio) + i32(track)


def map_config(tag, directory, name, progress, episode, level, menu):
    return (u32(name_id(tag)) + path(directory, name) + u32(0) + u32(progress) + i32(episode) + u32(0) + u32(level) +
            u32(menu) + u32(NONE) + EMPTY_PATH + BLACK + BLACK + BLACK + BLACK)


def config(maps=(), episodes=(), clues=(), video1=()):
    body = u32(1) + u32(CONFIG_CLASS) + engine_part()
    body += EMPTY_PATH * 6                       # extra path, resident worlds, main menu, comic strips
    body += f32(0.1) + f32(20.0) + f32(2.5)      # comic-strip tap delay, distance, hint duration
    body += EMPTY_PATH * 3                       # extra path B, camera actor, new game map
    body += EMPTY_PATH + u32(len(video1)) + b"".join(video1)
    body += (EMPTY_PATH + u32(0)) * 6            # videos 2 to 7
    body += EMPTY_PATH                           # extra path reference
    config.maps_at = len(body)
    body += u32(len(maps)) + b"".join(maps)
    body += u32(len(episodes)) + b"".join(episodes)
    body += u32(0) * 6                           # encyclopaedia maps to diary page ids
    body += f32(0) * 9 + EMPTY_PATH * 2 + f32(0)  # collectible effect
    body += (EMPTY_PATH + VEC0) * 6              # diary, clue and extra icons
    body += u32(0)                               # clue explanations
    body += u32(len(clues)) + b"".join(clues)
    body += f32(0) * 3 + EMPTY_PATH * 6 + VEC0 + EMPTY_PATH * 3
    body += text("") * 11                        # web addresses
    body += EMPTY_PATH * 2 + VEC0 * 4 + EMPTY_PATH + f32(0) * 3 + EMPTY_PATH * 2
    body += ZERO_COLOR * 2 + VEC0 + u32(0) * 2 + u32(0) * 2 + VEC0 * 3
    body += f32(5.0) + f32(0) * 3 + u32(3) + f32(34.0) + f32(4.0)
    body += u32(NONE)                            # no start event
    return body


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    defaults = config()
    maps = config(
        maps=[map_config("town", "world/town/", "town.isc", 1, 1, 1, 0),
              map_config("forest", "world/forest/", "forest.isc", 1, 1, 2, 1),
              map_config("town", "world/town/", "town_night.isc", 2, 2, 3, 2),
              map_config("front", "world/front/", "front.isc", 3, 2, 4, 0)],
        episodes=[i32(1) + u32(name_id("chapter1")) + u32(name_id("menu_ep1")),
                  i32(2) + u32(0x36251DB5) + u32(name_id("menu_ep2"))],
        clues=[f32(1.0) + f32(2.0) + f32(3.0) + text("clue_a"), f32(4.0) + f32(5.0) + f32(6.0) + text("clue_b")],
        video1=[video(1, "videos/", "intro_fr.mp4", 2, 3)])
    with open(os.path.join(here, "defaults.tpl"), "wb") as out:
        out.write(defaults)
    with open(os.path.join(here, "maps.tpl"), "wb") as out:
        out.write(maps)
    # A map count far beyond the bytes that follow.
    huge = defaults[:config.maps_at] + u32(0x7FFFFFFF)
    with open(os.path.join(here, "huge_count.tpl"), "wb") as out:
        out.write(huge)
    corpus = os.path.join(here, "..", "..", "..", "fuzz", "corpus", "lkf_gameconfig")
    seeds = {
        "defaults.tpl": defaults,
        "maps.tpl": maps,
        "truncated.tpl": maps[: len(maps) - 40],
        "huge_count.tpl": huge,
    }
    for name, data in seeds.items():
        with open(os.path.join(corpus, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
