#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"

#include <cmath>
#include <cstring>

namespace ZOR::AudioSDK
{
namespace
{
struct Layout
{
    u32 channels;
    u32 metered;
    u8 positions[VuMeter::MaxChannels];
};

// Every position lies inside the interleaved frame of its channel count.
const Layout s_layouts[] = {
    {1, 1, {0}},
    {2, 2, {0, 1}},
    {3, 3, {0, 1, 2}},
    {4, 4, {0, 1, 2, 3}},
    {6, 6, {0, 1, 2, 3, 4, 5}},
    {8, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
};
} // namespace

VuMeter::VuMeter() : m_ring(new Block[RingSize]) {}

VuMeter::~VuMeter()
{
    delete[] m_ring;
}

void VuMeter::clear()
{
    m_read.store(0, std::memory_order_relaxed);
    m_write.store(0, std::memory_order_relaxed);
    m_elapsed = 0.0;
    for (ChannelResult& result : m_results)
        result = ChannelResult();
}

void VuMeter::onStart(const AudioStructs::WaveFormatExtensible& format)
{
    clear();
    m_layout = LayoutStopped;
    m_positions = nullptr;
    if (format.getEffectiveTag() != AudioStructs::WaveFormatTag_PCM || format.bitsPerSample != 16)
        return;
    for (u32 i = 0; i < sizeof(s_layouts) / sizeof(s_layouts[0]); ++i)
    {
        if (s_layouts[i].channels == format.channels)
        {
            m_layout = i;
            m_channels = format.channels;
            m_meteredChannels = s_layouts[i].metered;
            m_positions = s_layouts[i].positions;
            m_sampleRate = static_cast<f32>(format.samplesPerSec);
            return;
        }
    }
}

void VuMeter::onStop()
{
    clear();
    m_layout = LayoutStopped;
    m_positions = nullptr;
}

u32 VuMeter::getPending() const
{
    return (m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire)) % RingSize;
}

void VuMeter::onBuffer(const void* data, u32 bytes)
{
    if (m_layout == LayoutStopped || !data)
        return;
    const u32 frameBytes = m_channels * 2;
    const u32 frames = bytes / frameBytes;
    const u32 write = m_write.load(std::memory_order_relaxed);
    const u32 next = (write + 1) % RingSize;
    if (next == m_read.load(std::memory_order_acquire))
        return; // full: the block is dropped
    Block& block = m_ring[write];
    block = Block();
    block.frames = frames;
    f64 sums[MaxChannels] = {};
    u32 runs[MaxChannels] = {};
    bool leading[MaxChannels];
    for (u32 c = 0; c < m_meteredChannels; ++c)
        leading[c] = true;

    const u8* bytesIn = static_cast<const u8*>(data);
    for (u32 f = 0; f < frames; ++f)
    {
        const u8* frame = bytesIn + static_cast<u64>(f) * frameBytes;
        for (u32 c = 0; c < m_meteredChannels; ++c)
        {
            i16 sample;
            std::memcpy(&sample, frame + 2u * m_positions[c], 2);
            const f32 x = static_cast<f32>(sample) / 32767.0f;
            const f32 magnitude = std::fabs(x);
            sums[c] += static_cast<f64>(x) * x;
            if (magnitude > block.peak[c])
                block.peak[c] = magnitude;
            if (magnitude >= 1.0f)
            {
                if (runs[c] >= m_clipRunThreshold)
                    block.clip[c] = true;
                ++runs[c];
                if (leading[c])
                    ++block.leadingRun[c];
            }
            else
            {
                runs[c] = 0;
                leading[c] = false;
            }
        }
    }
    for (u32 c = 0; c < m_meteredChannels; ++c)
    {
        block.rms[c] = frames ? static_cast<f32>(std::sqrt(sums[c] / frames)) : 0.0f;
        block.trailingRun[c] = runs[c];
    }
    m_write.store(next, std::memory_order_release);
}

void VuMeter::compilData()
{
    u32 read = m_read.load(std::memory_order_relaxed);
    const u32 write = m_write.load(std::memory_order_acquire);
    while (read != write)
    {
        const Block block = m_ring[read];
        read = (read + 1) % RingSize;
        m_read.store(read, std::memory_order_release);

        const f32 dt = static_cast<f32>(block.frames) / m_sampleRate;
        m_elapsed += dt;
        for (u32 c = 0; c < m_meteredChannels; ++c)
        {
            ChannelResult& result = m_results[c];
            const f32 decayed = result.peakMeter - dt * m_decayRate / m_range;
            result.peakMeter = block.peak[c] >= decayed ? block.peak[c] : decayed;
            result.rmsMeter = (1.0f - m_smoothing) * result.rmsMeter + m_smoothing * block.rms[c];
            if (m_elapsed - result.heldPeakTime > m_holdTime || result.peakMeter > result.heldPeak)
            {
                result.heldPeak = result.peakMeter;
                result.heldPeakTime = m_elapsed;
            }
            if (result.peakMeter > result.maxPeak)
                result.maxPeak = result.peakMeter;
            if (block.clip[c] || result.carriedRun + block.leadingRun[c] >= m_clipRunThreshold)
                result.clip = true;
            result.carriedRun = block.trailingRun[c];
        }
    }
}
} // namespace ZOR::AudioSDK
