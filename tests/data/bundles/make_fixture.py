#!/usr/bin/env python3
"""Writes fixture_ios.ipk and fixture_secure_fat.gf byte by byte, without the
project's writer, so that a mistake made alike in the writer and the reader
shows up. Run from this folder: python3 make_fixture.py"""
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from fixture_bytes import name_id, u32, u64  # noqa: E402


def path(directory, name, stored_id=True):
    # Path form: directory, name, id, flags. The id is the hash of the whole
    # text, or 0xFFFFFFFF (none stored: the reader computes it when needed).
    d, n = directory.encode(), name.encode()
    pid = name_id(directory + name) if stored_id else 0xFFFFFFFF
    return u32(len(d)) + d + u32(len(n)) + n + u32(pid) + u32(0)

hello = b'hello, bundle'
packed_content = b'z' * 300
packed = zlib.compress(packed_content, 9)
directory = 'cache/zor_cooked/ios/data/'

data = hello + packed
entries = [
    # An earlier record of hello.txt without a stored id, overridden by the
    # later one below.
    (u32(1) + u32(5) + u32(0) + u64(1) + u64(0), path(directory, 'hello.txt.ckd', stored_id=False)),
    (u32(1) + u32(len(packed_content)) + u32(len(packed)) + u64(7) + u64(len(hello)),
     path(directory, 'packed.bin.ckd')),
    (u32(2) + u32(len(hello)) + u32(0) + u64(0x0102030405060708) + u64(0) + u64(999),
     path(directory, 'hello.txt.ckd')),
]
table = u32(len(entries)) + b''.join(r + p for r, p in entries)
base = 56 + len(table)
boot = [0x50EC12BA, 1, 2, base, 4, 1, 0, 1, 0, 4242, 0x0BADF00D, 11, 12, 13]
with open('fixture_ios.ipk', 'wb') as f:
    f.write(b''.join(u32(w) for w in boot) + table + data)

# Global file table: two bundles and two files, one under an arbitrary path
# id, one under the id of its path.
names = [(0, b'bundle'), (1, b'patch')]
files = [(0x6E1C3F5A, [1, 0]), (name_id(directory + 'packed.bin.ckd'), [0])]
fat = u32(len(names)) + b''.join(bytes([i]) + u32(len(n)) + n for i, n in names)
fat += u32(len(files)) + b''.join(u32(pid) + u32(len(ids)) + bytes(ids) for pid, ids in files)
with open('fixture_secure_fat.gf', 'wb') as f:
    f.write(fat)
