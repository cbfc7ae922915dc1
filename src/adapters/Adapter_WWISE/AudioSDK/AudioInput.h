#pragma once

#include "adapters/Adapter_WWISE/AudioSDK/AudioStructs.h"
#include "core/types.h"

#include <cstdio>

// The audio-input player: plays one WAV file through the sound engine's
// audio-input source. open reads the file's header and finds its samples;
// the source's callbacks (sound-engine audio thread) then ask for the format
// of the id being served and for buffers of PCM frames, which are read from
// the file as they are asked for and given to the attached meter.

namespace ZOR
{
namespace AudioSDK
{
class VuMeter;
}

// The sound engine's description of the samples of a live source.
struct AudioInputFormat
{
    static constexpr u32 SampleType_Integer = 0;
    static constexpr u32 SampleType_Float = 1;

    u32 sampleRate = 0;
    u32 channelMask = 0; // standard configuration of the channel count
    u32 bitsPerSample = 0;
    u32 blockAlign = 0;
    u32 sampleType = SampleType_Integer;
    bool interleaved = true;
};

class AudioInput
{
public:
    // Buffer states answered by execute.
    static constexpr u32 State_Fail = 2;
    static constexpr u32 State_NoMoreData = 17;
    static constexpr u32 State_DataReady = 45;
    static constexpr u32 State_NoDataReady = 46;

    AudioInput() = default;
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // The standard channel mask of a channel count (1 to 6 or 8), 0 else.
    static u32 channelMaskOf(u32 channels);

    // Opens the file and reads its header: integer PCM or float, 1 to 6 or 8
    // channels, a sample layout that can be read, and a "data" chunk; false
    // (closed) otherwise. The file stays open, positioned on its samples.
    [[nodiscard]] bool open(const char* path);
    // Serves playingId from the opened file with the meter (or none), which
    // is started with the file's format.
    void start(u32 playingId, AudioSDK::VuMeter* meter);
    // The served playing id ended: stops the meter, closes the file.
    void autostopped();

    // Source callbacks.
    bool getFormat(u32 playingId, AudioInputFormat& format) const;
    // Fills buffer (room for maxFrames frames) from the file: the frames read,
    // then zeros. Answers the buffer state and the valid frame count.
    u32 execute(u32 playingId, u8* buffer, u32 maxFrames, u32& validFrames);

    u32 getPlayingId() const { return m_playingId; }
    u32 getBytesLeft() const { return m_bytesLeft; }
    const AudioStructs::WaveFormatExtensible& getWaveFormat() const { return m_wave; }
    AudioSDK::VuMeter* getMeter() const { return m_meter; }
    void setMeter(AudioSDK::VuMeter* meter) { m_meter = meter; }

private:
    void closeFile();

    u32 m_playingId = 0;
    std::FILE* m_file = nullptr;
    u64 m_position = 0;
    u32 m_bytesLeft = 0;
    AudioStructs::WaveFormatExtensible m_wave;
    AudioInputFormat m_format;
    AudioSDK::VuMeter* m_meter = nullptr;
};
} // namespace ZOR
