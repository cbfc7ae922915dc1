#!/usr/bin/env python3
"""Writes the WAV files used by the tests, byte by byte from the layout
(independently of the engine's WAV writer, reader and cleaner).

Written form (little-endian): "RIFF", u32 file size - 8, "WAVE", "fmt ", u32
format size (20, or 44 for tag 0xFFFE), the format block (tag u16, channels
u16, rate u32, bytes per second u32, block align u16, bits u16, extra size
u16, valid bits u16 [, channel mask u32, sub-format GUID 16 bytes, 4 bytes]),
"data", u32 data size, the samples.

cleaned_8k.wav is what cleaning voice_8k.wav with the default settings gives
(level 0.025, window 0.01 s, fade 0.1 s, start trimmed), computed here from
the cleaning rules: moving sum of frame energies over the window, start one
fade before the first loud frame, gain from 0 by 1/fade per frame up to the
fade-out start (last loud frame - fade) then down, stop at fade-out start +
fade without writing the frame processed last.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def guid(tag):
    return struct.pack("<IHH", tag, 0, 0x10) + bytes([0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])


def fmt_block(tag, channels, rate, bits, align=None, sub=None):
    if align is None:
        align = channels * bits // 8
    block = struct.pack("<HHIIHHHH", tag, channels, rate, rate * align, align, bits, 0, 0)
    if tag == EXTENSIBLE:
        block = struct.pack("<HHIIHHHH", tag, channels, rate, rate * align, align, bits, 22, bits)
        block += struct.pack("<I", 0) + guid(sub) + bytes(4)
    return block


def wav(block, data, extra_chunks=b""):
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(block)) + block + extra_chunks
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def samples(values):
    return b"".join(struct.pack("<h", v) for v in values)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# A short stereo tone, as the writer writes it.
tone = []
for i in range(100):
    tone += [int(12000 * math.sin(i * 0.3)), -int(9000 * math.sin(i * 0.11))]
write("tone_stereo.wav", wav(fmt_block(PCM, 2, 22050, 16), samples(tone)))

# Voice between silences, 8 kHz mono: 1 s silence, 2 s voice, 1 s silence.
RATE = 8000
voice = [0] * RATE
voice += [int(6000 * math.sin(i * 0.05)) + (700 if i % 3 == 0 else -300) for i in range(2 * RATE)]
voice += [0] * RATE
write("voice_8k.wav", wav(fmt_block(PCM, 1, RATE, 16), samples(voice)))


def clean(values, channels, rate):
    level = f32(0.025)
    window = int(math.trunc(f32(f32(rate) * f32(0.01))))
    fade = int(math.trunc(f32(f32(rate) * f32(0.1))))
    threshold = level * level * window
    frames = len(values) // channels
    ring = [0.0] * window
    total = 0.0
    index = 0
    first = last = 0
    for f in range(frames):
        energy = 0.0
        for c in range(channels):
            x = values[f * channels + c] / 32767.0
            energy += x * x
        total = max(total - ring[index], 0.0) + energy
        ring[index] = energy
        index = (index + 1) % window
        if total >= threshold:
            last = f
            if first == 0:
                first = f
    assert first and last
    start = max(first - fade, 0)
    fade_out = max(last - fade, 0)
    end = fade_out + fade
    step = 1.0 / fade
    gain = 0.0
    count = start
    out = []
    while count < frames:
        frame = values[count * channels:(count + 1) * channels]
        count += 1
        if count >= end:
            break
        out += [int(math.trunc(v * gain)) for v in frame]
        gain = min(gain + step, 1.0) if count < fade_out else max(gain - step, 0.0)
    return out, start, count


cleaned, start, reached = clean(voice, 1, RATE)
write("cleaned_8k.wav", wav(fmt_block(PCM, 1, RATE, 16), samples(cleaned)))
with open(os.path.join(HERE, "cleaned_8k.txt"), "w") as f:
    f.write("start %d reached %d total %d\n" % (start, reached, len(voice)))

# Headers no sample can be read with, and formats the audio input refuses.
write("rate0.wav", wav(struct.pack("<HHIIHHHH", PCM, 1, 0, 0, 2, 16, 0, 0), samples([1, 2])))
write("channels0.wav", wav(struct.pack("<HHIIHHHH", PCM, 0, 8000, 0, 2, 16, 0, 0), samples([1, 2])))
write("align0.wav", wav(fmt_block(PCM, 2, 8000, 16, align=0), samples([1, 2])))
write("align_mismatch.wav", wav(fmt_block(PCM, 2, 8000, 16, align=2), samples([1, 2])))
write("float7.wav", wav(fmt_block(FLOAT, 7, 8000, 32), bytes(7 * 4 * 3)))

# Float stereo in the extensible form, with a chunk of odd size (and its pad
# byte) before the samples: 300 frames of counting values.
floats = b"".join(struct.pack("<ff", i / 300.0, -i / 300.0) for i in range(300))
odd_chunk = b"LIST" + struct.pack("<I", 3) + b"abc" + b"\0"
write("float_ext.wav", wav(fmt_block(EXTENSIBLE, 2, 44100, 32, sub=FLOAT), floats, odd_chunk))
