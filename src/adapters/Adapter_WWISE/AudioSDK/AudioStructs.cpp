#include "adapters/Adapter_WWISE/AudioSDK/AudioStructs.h"

#include "core/archive/ByteOrder.h"

#include <cstring>

namespace ZOR::AudioStructs
{
namespace
{
// The bytes of the standard sub-format GUID after its first 32-bit field.
const u8 s_standardGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
} // namespace

void WaveFormatExtensible::load(const u8* bytes, u32 size)
{
    *this = WaveFormatExtensible();
    u8 block[LongSize] = {};
    std::memcpy(block, bytes, size < LongSize ? size : LongSize);
    formatTag = ByteOrder::loadLE<u16>(block + 0);
    channels = ByteOrder::loadLE<u16>(block + 2);
    samplesPerSec = ByteOrder::loadLE<u32>(block + 4);
    avgBytesPerSec = ByteOrder::loadLE<u32>(block + 8);
    blockAlign = ByteOrder::loadLE<u16>(block + 12);
    bitsPerSample = ByteOrder::loadLE<u16>(block + 14);
    extraSize = ByteOrder::loadLE<u16>(block + 16);
    validBitsPerSample = ByteOrder::loadLE<u16>(block + 18);
    channelMask = ByteOrder::loadLE<u32>(block + 20);
    std::memcpy(subFormat, block + 24, sizeof(subFormat));
    std::memcpy(trailing, block + 40, sizeof(trailing));
}

void WaveFormatExtensible::store(u8* bytes, u32 size) const
{
    u8 block[LongSize];
    ByteOrder::storeLE<u16>(block + 0, formatTag);
    ByteOrder::storeLE<u16>(block + 2, channels);
    ByteOrder::storeLE<u32>(block + 4, samplesPerSec);
    ByteOrder::storeLE<u32>(block + 8, avgBytesPerSec);
    ByteOrder::storeLE<u16>(block + 12, blockAlign);
    ByteOrder::storeLE<u16>(block + 14, bitsPerSample);
    ByteOrder::storeLE<u16>(block + 16, extraSize);
    ByteOrder::storeLE<u16>(block + 18, validBitsPerSample);
    ByteOrder::storeLE<u32>(block + 20, channelMask);
    std::memcpy(block + 24, subFormat, sizeof(subFormat));
    std::memcpy(block + 40, trailing, sizeof(trailing));
    std::memcpy(bytes, block, size < LongSize ? size : LongSize);
}

u16 WaveFormatExtensible::getEffectiveTag() const
{
    return formatTag == WaveFormatTag_Extensible ? s_extractWaveFormatTag(subFormat) : formatTag;
}

const char* checkSampleLayout(const WaveFormatExtensible& format)
{
    if (format.samplesPerSec == 0)
        return "sample rate 0";
    if (format.channels == 0)
        return "no channel";
    if (format.blockAlign == 0 ||
        static_cast<u32>(format.blockAlign) * 8 != static_cast<u32>(format.channels) * format.bitsPerSample)
        return "block align is not channels x bits / 8";
    return nullptr;
}

u16 s_extractWaveFormatTag(const u8 guid[16])
{
    if (std::memcmp(guid + 4, s_standardGuidTail, sizeof(s_standardGuidTail)) != 0)
        return 0;
    const u32 first = ByteOrder::loadLE<u32>(guid);
    return first == WaveFormatTag_PCM || first == WaveFormatTag_Float ? static_cast<u16>(first) : 0;
}
} // namespace ZOR::AudioStructs
