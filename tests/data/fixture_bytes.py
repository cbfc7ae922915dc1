"""Shared pieces of the fixture scripts, written without the project's code:
big-endian packers, the engine's name hash and the cooked path form.

A script in a folder below this one imports it with
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
"""
import struct

M = 0xFFFFFFFF


def u8(v):
    return struct.pack(">B", v)


def u16(v):
    return struct.pack(">H", v)


def i16(v):
    return struct.pack(">h", v)


def u32(v):
    return struct.pack(">I", v & M)


def i32(v):
    return struct.pack(">i", v)


def u64(v):
    return struct.pack(">Q", v)


def f32(v):
    return struct.pack(">f", v)


def _mix(a, b, c):
    a = (a - b - c) & M; a ^= c >> 13
    b = (b - c - a) & M; b ^= (a << 8) & M
    c = (c - a - b) & M; c ^= b >> 13
    a = (a - b - c) & M; a ^= c >> 12
    b = (b - c - a) & M; b ^= (a << 16) & M
    c = (c - a - b) & M; c ^= b >> 5
    a = (a - b - c) & M; a ^= c >> 3
    b = (b - c - a) & M; b ^= (a << 10) & M
    c = (c - a - b) & M; c ^= b >> 15
    return a, b, c


def name_id(text):
    """The engine's name hash (StringID): Bob Jenkins' 1996 lookup2 hash
    (golden-ratio start values, initial value 0) over the text with a-z folded
    to upper case. Texts here are plain ASCII."""
    assert text.isascii()
    k = text.upper().encode()
    a = b = 0x9E3779B9
    c = 0
    i = 0
    while len(k) - i >= 12:
        a = (a + int.from_bytes(k[i:i + 4], "little")) & M
        b = (b + int.from_bytes(k[i + 4:i + 8], "little")) & M
        c = (c + int.from_bytes(k[i + 8:i + 12], "little")) & M
        a, b, c = _mix(a, b, c)
        i += 12
    t = k[i:] + bytes(12)
    c = (c + len(k)) & M
    a = (a + int.from_bytes(t[0:4], "little")) & M
    b = (b + int.from_bytes(t[4:8], "little")) & M
    c = (c + (int.from_bytes(t[8:11], "little") << 8)) & M
    return _mix(a, b, c)[2]


assert name_id("Actor") == 0x97CA628B  # the actor class id found in cooked data


def text(s):
    """A u32 length, then the bytes."""
    b = s.encode()
    return u32(len(b)) + b


def path(directory, name, flags=0):
    """Directory text, file name, the id of the whole text, flags word."""
    return text(directory) + text(name) + u32(name_id(directory + name)) + u32(flags)


# An empty path has no text and the invalid id.
EMPTY_PATH = u32(0) + u32(0) + u32(0xFFFFFFFF) + u32(0)
