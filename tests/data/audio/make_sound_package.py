"""Writes sample.pck, a small sound file package, without the project's code.

Layout (little-endian): "AKPK", header size (bytes after this field),
version 1, language-map size, bank-table size, stream-table size,
external-table size, then the map and the tables, then the files, each
starting on a 16-byte block.

Contents:
  languages  english(us) = 1, french(france) = 2
  banks      "bootstrap", "music" (ids: the sound engine's 32-bit FNV-1a over
             the lower-cased name), language 0
  streams    1234 (language 0), 77 in English and in French
  externals  "voice.wem" (64-bit FNV-1 over the lower-cased name) in English
             and in French
"""
import os
import struct

BLOCK = 16


def engine_id(name):
    h = 2166136261
    for c in name.lower().encode():
        h ^= c
        h = (h * 16777619) & 0xFFFFFFFF
    return h


def external_id(name):
    h = 0xCBF29CE484222325
    for c in name.lower().encode():
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
        h ^= c
    return h


def u32(v):
    return struct.pack("<I", v)


def build():
    languages = [(b"english(us)", 1), (b"french(france)", 2)]
    banks = sorted([(engine_id("bootstrap"), 0, b"BANK:bootstrap"), (engine_id("music"), 0, b"BANK:music")])
    streams = sorted([(1234, 0, b"STREAM:1234"), (77, 1, b"VO:english"), (77, 2, b"VO:french")])
    externals = sorted([(external_id("voice.wem"), 1, b"EXT:english"), (external_id("voice.wem"), 2, b"EXT:french")])

    lang_map = u32(len(languages))
    offset = 4 + 8 * len(languages)
    names = b""
    for name, ident in languages:
        lang_map += u32(offset + len(names)) + u32(ident)
        names += name + b"\0"
    lang_map += names
    lang_map += b"\0" * (-len(lang_map) % 4)

    bank_size = 4 + 20 * len(banks)
    stream_size = 4 + 20 * len(streams)
    external_size = 4 + 24 * len(externals)
    header_block = 28 + len(lang_map) + bank_size + stream_size + external_size

    cursor = -(-header_block // BLOCK) * BLOCK
    placed = []
    for table in (banks, streams, externals):
        for entry in table:
            placed.append((entry, cursor // BLOCK))
            cursor += -(-len(entry[2]) // BLOCK) * BLOCK

    out = b"AKPK" + u32(header_block - 8) + u32(1) + u32(len(lang_map))
    out += u32(bank_size) + u32(stream_size) + u32(external_size) + lang_map
    index = 0
    for table, wide in ((banks, False), (streams, False), (externals, True)):
        out += u32(len(table))
        for _ in table:
            (ident, lang, data), start = placed[index]
            index += 1
            out += struct.pack("<Q", ident) if wide else u32(ident)
            out += u32(BLOCK) + u32(len(data)) + u32(start) + u32(lang)
    for (ident, lang, data), start in placed:
        out += b"\0" * (start * BLOCK - len(out))
        out += data
    return out


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "sample.pck"), "wb") as f:
        f.write(build())
