#pragma once

#include "adapters/Adapter_WWISE/AudioSDK/AudioStructs.h"
#include "core/types.h"

#include <cstdio>

// WAV files of the voice tools (recordings, cleaned copies, files played as
// live sources), by file-system path. All integers are little-endian.
//
// Written form: "RIFF", u32 file size - 8, "WAVE", "fmt ", u32 format size F
// (20, or 44 for the extensible tag), the F-byte format block, "data", u32
// data size, the samples. Until close the two sizes hold 0 and F.

namespace ZOR::AudioSDK
{
// Paths of the voice tools hold at most this many characters.
constexpr u32 MaxWavPathLength = 1023;
// The readers of the samples size their buffers from the rate and the frame
// size: a file beyond these is refused rather than asking for gigabytes.
constexpr u32 MaxWavSampleRate = 384000;
constexpr u32 MaxWavChannels = 64;

class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates or truncates the file and writes "RIFF", a zero size, "WAVE".
    [[nodiscard]] bool open(const char* path);
    // The "fmt " chunk and the "data" header.
    [[nodiscard]] bool writeHeader(const AudioStructs::WaveFormatExtensible& format);
    // Appends size bytes; only a fully written piece is counted.
    [[nodiscard]] bool writeData(const void* data, u32 size);
    // Writes the data size and the RIFF size, closes the file.
    bool close();
    bool isOpen() const { return m_file != nullptr; }
    u32 getDataSize() const { return m_dataSize; }

private:
    std::FILE* m_file = nullptr;
    long m_dataSizeOffset = 0;
    u32 m_dataSize = 0;
};

class WavReader
{
public:
    WavReader() = default;
    ~WavReader();
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    // Reads the RIFF header and the format block (44 bytes for a format size
    // of 44 or more, 20 for 20 to 43, 16 for exactly 16). Fails, closed and
    // with a log line, on any mismatch or short read, and on a format no
    // sample can be read with: rate 0, no channel, or a block align that is
    // 0 or not channels x bits / 8; also on a rate above MaxWavSampleRate or
    // more than MaxWavChannels channels.
    [[nodiscard]] bool open(const char* path);
    // Walks the chunks from offset 12 (one pad byte before a chunk at an odd
    // offset) to the chunk id; its size with the read position at its data,
    // or 0 when it cannot be reached.
    u32 gotoChunk(const char id[4]);
    // Reads size bytes at the read position, which advances by size; true
    // only when every byte was read.
    [[nodiscard]] bool read(void* buffer, u32 size);
    // Reads at most size bytes; the count read.
    u32 readSome(void* buffer, u32 size);
    void close();

    bool isOpen() const { return m_file != nullptr; }
    const AudioStructs::WaveFormatExtensible& getFormat() const { return m_format; }
    u32 getFormatSize() const { return m_formatSize; }

private:
    bool fail(const char* path, const char* why);

    std::FILE* m_file = nullptr;
    AudioStructs::WaveFormatExtensible m_format;
    u32 m_formatSize = 0;
};
} // namespace ZOR::AudioSDK
