#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"

#include <cstring>

namespace ZOR::AudioSDK
{
namespace
{
bool pathFits(const char* path)
{
    if (path && std::strlen(path) <= MaxWavPathLength)
        return true;
    ZOR_LOG_ERROR("wav: a path of more than %u characters is refused", MaxWavPathLength);
    return false;
}

[[nodiscard]] bool writeU32(std::FILE* file, u32 value)
{
    u8 bytes[4];
    ByteOrder::storeLE<u32>(bytes, value);
    return std::fwrite(bytes, 1, 4, file) == 4;
}
} // namespace

// --- WavWriter --------------------------------------------------------------------

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::open(const char* path)
{
    close();
    if (!pathFits(path))
        return false;
    m_file = std::fopen(path, "w+b");
    if (!m_file)
    {
        ZOR_LOG_ERROR("wav: '%s' cannot be created", path);
        return false;
    }
    m_dataSize = 0;
    m_dataSizeOffset = 0;
    return std::fwrite("RIFF", 1, 4, m_file) == 4 && writeU32(m_file, 0) && std::fwrite("WAVE", 1, 4, m_file) == 4;
}

bool WavWriter::writeHeader(const AudioStructs::WaveFormatExtensible& format)
{
    if (!m_file)
        return false;
    const u32 size = format.getWrittenSize();
    u8 block[AudioStructs::WaveFormatExtensible::LongSize];
    format.store(block, size);
    bool ok = std::fwrite("fmt ", 1, 4, m_file) == 4 && writeU32(m_file, size);
    ok = ok && std::fwrite(block, 1, size, m_file) == size;
    ok = ok && std::fwrite("data", 1, 4, m_file) == 4;
    m_dataSizeOffset = std::ftell(m_file);
    ok = ok && writeU32(m_file, size);
    return std::fflush(m_file) == 0 && ok;
}

bool WavWriter::writeData(const void* data, u32 size)
{
    if (!m_file)
        return false;
    if (std::fwrite(data, 1, size, m_file) != size)
        return false;
    m_dataSize += size;
    return true;
}

bool WavWriter::close()
{
    if (!m_file)
        return false;
    bool ok = true;
    if (m_dataSizeOffset != 0)
    {
        const long end = std::ftell(m_file);
        ok = std::fseek(m_file, m_dataSizeOffset, SEEK_SET) == 0 && writeU32(m_file, m_dataSize);
        ok = ok && std::fseek(m_file, 4, SEEK_SET) == 0 && writeU32(m_file, static_cast<u32>(end - 8));
    }
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
}

// --- WavReader --------------------------------------------------------------------

WavReader::~WavReader()
{
    close();
}

bool WavReader::fail(const char* path, const char* why)
{
    ZOR_LOG_ERROR("wav: '%s' refused: %s", path, why);
    close();
    return false;
}

bool WavReader::open(const char* path)
{
    close();
    if (!pathFits(path))
        return false;
    m_file = std::fopen(path, "rb");
    if (!m_file)
        return false;

    u8 header[20];
    if (!read(header, sizeof(header)))
        return fail(path, "short header");
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVEfmt ", 8) != 0)
        return fail(path, "not a RIFF WAVE file with its format first");
    const u32 declared = ByteOrder::loadLE<u32>(header + 16);
    if (declared >= AudioStructs::WaveFormatExtensible::LongSize)
        m_formatSize = AudioStructs::WaveFormatExtensible::LongSize;
    else if (declared >= AudioStructs::WaveFormatExtensible::ShortSize)
        m_formatSize = AudioStructs::WaveFormatExtensible::ShortSize;
    else if (declared == AudioStructs::WaveFormatExtensible::PlainSize)
        m_formatSize = AudioStructs::WaveFormatExtensible::PlainSize;
    else
        return fail(path, "format size");
    u8 block[AudioStructs::WaveFormatExtensible::LongSize];
    if (!read(block, m_formatSize))
        return fail(path, "short format block");
    m_format.load(block, m_formatSize);

    // Every reader of the samples divides by these: a file where they say
    // nothing sensible is refused here.
    if (const char* why = AudioStructs::checkSampleLayout(m_format))
        return fail(path, why);
    if (m_format.samplesPerSec > MaxWavSampleRate || m_format.channels > MaxWavChannels)
    {
        ZOR_LOG_ERROR("wav: '%s' refused: %u samples a second and %u channels, beyond %u and %u", path,
                      m_format.samplesPerSec, static_cast<u32>(m_format.channels), MaxWavSampleRate, MaxWavChannels);
        close();
        return false;
    }
    return true;
}

u32 WavReader::gotoChunk(const char id[4])
{
    if (!m_file)
        return 0;
    long offset = 12;
    for (;;)
    {
        if (offset & 1)
            ++offset;
        u8 header[8];
        if (std::fseek(m_file, offset, SEEK_SET) != 0 || !read(header, sizeof(header)))
            return 0;
        const u32 size = ByteOrder::loadLE<u32>(header + 4);
        if (std::memcmp(header, id, 4) == 0)
            return size;
        offset += 8 + static_cast<long>(size);
    }
}

bool WavReader::read(void* buffer, u32 size)
{
    return readSome(buffer, size) == size;
}

u32 WavReader::readSome(void* buffer, u32 size)
{
    if (!m_file || size == 0)
        return 0;
    return static_cast<u32>(std::fread(buffer, 1, size, m_file));
}

void WavReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}
} // namespace ZOR::AudioSDK
