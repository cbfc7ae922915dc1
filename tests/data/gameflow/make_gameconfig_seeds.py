#!/usr/bin/env python3
"""Writes seeds of the game manager's cooked configuration, byte by byte,
into fuzz/corpus/gameconfig (independently of the engine's writer).

Layout (big-endian): data version 1, class id, then the fields in order:
pathList (count, paths), configPath1, configPath2, playerIDInfos (count,
per element its class id and fields), nameList (count, texts), configPath3,
defaultSequenceBlendTime (f32), maxLocalPlayers, maxPlayers,
touchScreenPlayerIDName (text), configValue50. A text is a u32 length and
its bytes; an empty path is two empty texts, crc 0xFFFFFFFF and flags 0."""
import os
import struct

CONFIG_CLASS = 0x7B54A1F4  # "GameManagerConfig_Template"
PLAYER_ID_INFO_CLASS = 0x1F8C15FF  # "PlayerIDInfo"


def u32(value):
    return struct.pack(">I", value)


def text(value):
    data = value.encode()
    return u32(len(data)) + data


EMPTY_PATH = u32(0) + u32(0) + u32(0xFFFFFFFF) + u32(0)


def identity(name, channel):
    # idName, channelName, no screens, the default screen (no id, no actors).
    return u32(PLAYER_ID_INFO_CLASS) + text(name) + text(channel) + u32(0) + u32(0xFFFFFFFF) + u32(0)


def config(identities, names, max_local, max_players, touch=""):
    body = u32(1) + u32(CONFIG_CLASS)
    body += u32(0) + EMPTY_PATH + EMPTY_PATH
    body += u32(len(identities)) + b"".join(identities)
    body += u32(len(names)) + b"".join(text(n) for n in names)
    body += EMPTY_PATH + struct.pack(">f", 1.5) + u32(max_local) + u32(max_players) + text(touch) + u32(50)
    return body


def main():
    folder = os.path.join(os.path.dirname(__file__), "..", "..", "..", "fuzz", "corpus", "gameconfig")
    two = config([identity("solo", "main"), identity("pad", "touch")], ["solo"], 2, 3, "TOUCH")
    seeds = {
        "hand_written.tpl": two,
        "truncated.tpl": two[: len(two) - 9],
        # A count far beyond the bytes that follow.
        "huge_count.tpl": u32(1) + u32(CONFIG_CLASS) + u32(0x7FFFFFFF),
        # An identity of a class the factory does not hold.
        "unknown_identity.tpl": config([u32(0x12345678) + text("x")], [], 1, 1),
        "no_slots.tpl": config([], [], 0, 0),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
