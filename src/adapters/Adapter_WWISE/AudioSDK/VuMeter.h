#pragma once

#include "adapters/Adapter_WWISE/AudioSDK/AudioStructs.h"
#include "core/types.h"

#include <atomic>

// Level meter of a 16-bit PCM stream. The audio (or capture) thread hands it
// buffers (onBuffer), which it analyses into block records on a
// single-producer, single-consumer ring of 1,024 records without allocating
// or locking; the caller's thread integrates the waiting records into the
// per-channel results when it asks for them (compilData).
//
// Metered sample positions per interleaved frame: 1 channel: 0; 2: 0, 1;
// 3: 0, 1, 2; 4: 0, 1, 2, 3; 6: 0 to 5; 8: 0 to 7. Other channel counts,
// other formats and a stopped meter ignore the buffers.

namespace ZOR::AudioSDK
{
class VuMeter
{
public:
    static constexpr u32 MaxChannels = 8;
    static constexpr u32 RingSize = 1024;
    static constexpr u32 LayoutStopped = 7;

    struct Block
    {
        u32 frames = 0;
        f32 peak[MaxChannels] = {};
        f32 rms[MaxChannels] = {};
        bool clip[MaxChannels] = {};
        u32 leadingRun[MaxChannels] = {};  // full-scale samples from the block's first frame
        u32 trailingRun[MaxChannels] = {}; // full-scale samples at the block's end
    };

    struct ChannelResult
    {
        f32 peakMeter = 0.0f; // decaying
        f32 rmsMeter = 0.0f;  // smoothed
        f32 heldPeak = 0.0f;
        f64 heldPeakTime = 0.0;
        bool clip = false; // sticky
        u32 carriedRun = 0;
        f32 maxPeak = 0.0f;
    };

    VuMeter();

    // Configures the layout from the format (16-bit integer PCM only) and
    // clears the ring and the results.
    void onStart(const AudioStructs::WaveFormatExtensible& format);
    // Clears the ring and the results and stops metering.
    void onStop();
    // Producer side: analyses bytes of interleaved samples.
    void onBuffer(const void* data, u32 bytes);
    // Consumer side: integrates every waiting record.
    void compilData();

    void setDecayRate(f32 rate) { m_decayRate = rate; }
    void setSmoothing(f32 smoothing) { m_smoothing = smoothing; }
    void setHoldTime(f32 seconds) { m_holdTime = seconds; }

    bool isRunning() const { return m_layout != LayoutStopped; }
    u32 getLayout() const { return m_layout; }
    u32 getMeteredChannels() const { return m_meteredChannels; }
    const ChannelResult& getResult(u32 channel) const { return m_results[channel]; }
    f64 getElapsed() const { return m_elapsed; }
    // Records waiting in the ring.
    u32 getPending() const;

private:
    void clear();

    u32 m_channels = 2;
    f32 m_sampleRate = 48000.0f;
    u32 m_meteredChannels = 2;
    u32 m_clipRunThreshold = 3;
    f32 m_range = 60.0f;
    u32 m_layout = LayoutStopped;
    const u8* m_positions = nullptr;
    f32 m_decayRate = 60.0f;
    f32 m_smoothing = 0.8f;
    f32 m_holdTime = 3.0f;

    Block* m_ring;
    std::atomic<u32> m_read{0};
    std::atomic<u32> m_write{0};
    f64 m_elapsed = 0.0;
    ChannelResult m_results[MaxChannels];

public:
    ~VuMeter();
    VuMeter(const VuMeter&) = delete;
    VuMeter& operator=(const VuMeter&) = delete;
};
} // namespace ZOR::AudioSDK
