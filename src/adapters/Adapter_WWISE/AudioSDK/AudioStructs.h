#pragma once

#include "core/types.h"

// The WAV format block as WAV files hold it (little-endian, unaligned):
// format tag, channels, samples per second, average bytes per second, block
// align, bits per sample, extra size, valid bits per sample, channel mask,
// sub-format GUID, then 4 bytes that follow them in the 44-byte form.

namespace ZOR::AudioStructs
{
constexpr u16 WaveFormatTag_PCM = 1;
constexpr u16 WaveFormatTag_Float = 3;
constexpr u16 WaveFormatTag_Extensible = 0xFFFE;

struct WaveFormatExtensible
{
    static constexpr u32 ShortSize = 20; // the fields up to the valid bits
    static constexpr u32 LongSize = 44;  // every field and the 4 bytes after them
    static constexpr u32 PlainSize = 16; // a plain PCM block: no extra size

    u16 formatTag = 0;
    u16 channels = 0;
    u32 samplesPerSec = 0;
    u32 avgBytesPerSec = 0;
    u16 blockAlign = 0;
    u16 bitsPerSample = 0;
    u16 extraSize = 0;
    u16 validBitsPerSample = 0;
    u32 channelMask = 0;
    u8 subFormat[16] = {};
    u8 trailing[4] = {};

    // The size of the block a writer stores: 44 for the extensible tag, 20
    // otherwise.
    u32 getWrittenSize() const { return formatTag == WaveFormatTag_Extensible ? LongSize : ShortSize; }
    // Reads size (16, 20 or 44) bytes of block; fields beyond them are 0.
    void load(const u8* bytes, u32 size);
    // Writes size (20 or 44) bytes of block.
    void store(u8* bytes, u32 size) const;
    // The tag itself, or the one named by the sub-format of an extensible
    // block.
    u16 getEffectiveTag() const;
};

// Null when samples can be read with the format, else why not: sample rate
// 0, no channel, or a block align that is 0 or not channels x bits / 8.
const char* checkSampleLayout(const WaveFormatExtensible& format);

// The tag (1 or 3) named by a standard sub-format GUID
// {xxxxxxxx-0000-0010-8000-00AA00389B71}; 0 for anything else.
u16 s_extractWaveFormatTag(const u8 guid[16]);
} // namespace ZOR::AudioStructs
