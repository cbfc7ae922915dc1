#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"

#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"
#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"

#include <cstring>

namespace ZOR
{
namespace
{
[[nodiscard]] bool readAt(std::FILE* file, u64 offset, void* buffer, u32 size)
{
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, size, file) == size;
}
} // namespace

AudioInput::~AudioInput()
{
    closeFile();
}

u32 AudioInput::channelMaskOf(u32 channels)
{
    switch (channels)
    {
    case 1:
        return 0x4;
    case 2:
        return 0x3;
    case 3:
        return 0x7;
    case 4:
        return 0x603;
    case 5:
        return 0x607;
    case 6:
        return 0x60F;
    case 8:
        return 0x63F;
    default:
        return 0;
    }
}

void AudioInput::closeFile()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_position = 0;
    m_bytesLeft = 0;
}

bool AudioInput::open(const char* path)
{
    closeFile();
    if (!path || std::strlen(path) > AudioSDK::MaxWavPathLength)
        return false;
    m_file = std::fopen(path, "rb");
    if (!m_file)
        return false;

    // RIFF header, "fmt " header and a 20-byte block; the 44-byte block of
    // the extensible form instead when the tag says so.
    u8 header[20 + AudioStructs::WaveFormatExtensible::LongSize];
    if (!readAt(m_file, 0, header, 40))
    {
        closeFile();
        return false;
    }
    u64 chunks = 40;
    m_wave.load(header + 20, AudioStructs::WaveFormatExtensible::ShortSize);
    u16 tag = m_wave.formatTag;
    if (tag == AudioStructs::WaveFormatTag_Extensible)
    {
        if (!readAt(m_file, 20, header + 20, AudioStructs::WaveFormatExtensible::LongSize))
        {
            closeFile();
            return false;
        }
        m_wave.load(header + 20, AudioStructs::WaveFormatExtensible::LongSize);
        tag = AudioStructs::s_extractWaveFormatTag(m_wave.subFormat);
        chunks = 64;
    }
    const u32 mask = channelMaskOf(m_wave.channels);
    const char* why = AudioStructs::checkSampleLayout(m_wave);
    if ((tag != AudioStructs::WaveFormatTag_PCM && tag != AudioStructs::WaveFormatTag_Float) || mask == 0 || why)
    {
        ZOR_LOG_ERROR("audio input: '%s' is not played: %s", path, why ? why : "format or channel count");
        closeFile();
        return false;
    }
    m_format.sampleRate = m_wave.samplesPerSec;
    m_format.channelMask = mask;
    m_format.bitsPerSample = m_wave.bitsPerSample;
    m_format.blockAlign = m_wave.blockAlign;
    m_format.sampleType = tag == AudioStructs::WaveFormatTag_PCM ? AudioInputFormat::SampleType_Integer
                                                                 : AudioInputFormat::SampleType_Float;
    m_format.interleaved = true;

    // The chunks after the format, to the samples.
    for (;;)
    {
        if (chunks & 1)
            ++chunks;
        u8 chunk[8];
        if (!readAt(m_file, chunks, chunk, sizeof(chunk)))
        {
            closeFile();
            return false;
        }
        const u32 size = ByteOrder::loadLE<u32>(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0)
        {
            m_position = chunks + 8;
            m_bytesLeft = size;
            return true;
        }
        chunks += 8 + static_cast<u64>(size);
    }
}

void AudioInput::start(u32 playingId, AudioSDK::VuMeter* meter)
{
    m_playingId = playingId;
    m_meter = meter;
    if (m_meter)
        m_meter->onStart(m_wave);
}

void AudioInput::autostopped()
{
    if (m_meter)
        m_meter->onStop();
    m_playingId = 0;
    closeFile();
}

bool AudioInput::getFormat(u32 playingId, AudioInputFormat& format) const
{
    if (playingId == 0 || playingId != m_playingId)
        return false;
    format = m_format;
    return true;
}

u32 AudioInput::execute(u32 playingId, u8* buffer, u32 maxFrames, u32& validFrames)
{
    validFrames = 0;
    if (playingId == 0 || playingId != m_playingId || !m_file)
        return State_Fail;
    const u64 room = static_cast<u64>(m_format.blockAlign) * maxFrames;
    u32 bytes = static_cast<u32>(m_bytesLeft < room ? m_bytesLeft : room);
    u32 got = 0;
    if (bytes != 0 && std::fseek(m_file, static_cast<long>(m_position), SEEK_SET) == 0)
        got = static_cast<u32>(std::fread(buffer, 1, bytes, m_file));
    if (got < bytes)
    {
        // A file shorter than its data chunk: what is there is played, then
        // nothing is left.
        bytes = got;
        m_bytesLeft = bytes;
    }
    if (m_meter)
        m_meter->onBuffer(buffer, bytes);
    m_position += bytes;
    m_bytesLeft -= bytes;
    validFrames = bytes / m_format.blockAlign;
    std::memset(buffer + bytes, 0, static_cast<size_t>(room - bytes));
    if (m_bytesLeft == 0)
        return State_NoMoreData;
    return validFrames == 0 ? State_NoDataReady : State_DataReady;
}
} // namespace ZOR
