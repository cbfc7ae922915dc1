#include <gtest/gtest.h>

#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"

#include <vector>

using namespace ZOR;
using namespace ZOR::AudioSDK;

namespace
{
AudioStructs::WaveFormatExtensible pcm(u16 channels, u16 bits = 16, u16 tag = AudioStructs::WaveFormatTag_PCM)
{
    AudioStructs::WaveFormatExtensible format;
    format.formatTag = tag;
    format.channels = channels;
    format.samplesPerSec = 48000;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<u16>(channels * bits / 8);
    return format;
}

void feed(VuMeter& meter, const std::vector<i16>& samples)
{
    meter.onBuffer(samples.data(), static_cast<u32>(samples.size() * sizeof(i16)));
}

TEST(VuMeter, ClipsOnFourFullScaleSamplesInARowNotThree)
{
    for (int run : {3, 4})
    {
        VuMeter meter;
        meter.onStart(pcm(2));
        std::vector<i16> samples(2 * 64, 1000);
        for (int i = 0; i < run; ++i)
        {
            samples[2 * (10 + i)] = 32767;
            samples[2 * (10 + i) + 1] = -32768;
        }
        feed(meter, samples);
        meter.compilData();
        EXPECT_EQ(meter.getResult(0).clip, run == 4) << run;
        EXPECT_EQ(meter.getResult(1).clip, run == 4) << run;
        EXPECT_FLOAT_EQ(meter.getResult(0).peakMeter, 1.0f);
    }
}

TEST(VuMeter, PeakDecaysAndRmsIsSmoothed)
{
    VuMeter meter;
    meter.onStart(pcm(1));
    feed(meter, std::vector<i16>(480, 16384)); // 0.5 for 10 ms
    feed(meter, std::vector<i16>(480, 0));     // then 10 ms of silence
    EXPECT_EQ(meter.getPending(), 2u);
    meter.compilData();
    EXPECT_EQ(meter.getPending(), 0u);
    const VuMeter::ChannelResult& result = meter.getResult(0);
    const f32 half = 16384.0f / 32767.0f;
    // Decay of 60 units per second over a range of 60: 0.01 in 10 ms.
    EXPECT_NEAR(result.peakMeter, half - 0.01f, 1e-6f);
    EXPECT_NEAR(result.rmsMeter, 0.2f * 0.8f * half, 1e-6f);
    EXPECT_NEAR(result.heldPeak, half, 1e-6f);
    EXPECT_NEAR(result.maxPeak, half, 1e-6f);
    EXPECT_NEAR(meter.getElapsed(), 0.02, 1e-6);
}

// Three- and four-channel frames are metered at positions inside the frame:
// the last channel of the last frame is read, nothing after it.
TEST(VuMeter, MultiChannelLayoutsMeterOnlyInsideTheFrame)
{
    for (u16 channels : {u16(3), u16(4)})
    {
        SCOPED_TRACE(channels);
        VuMeter meter;
        meter.onStart(pcm(channels));
        ASSERT_TRUE(meter.isRunning());
        ASSERT_EQ(meter.getMeteredChannels(), channels);
        std::vector<i16> frames(static_cast<size_t>(channels) * 4);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<i16>(1000 * (i % channels + 1));
        feed(meter, frames); // exactly sized: a read past it is caught
        meter.compilData();
        for (u32 c = 0; c < channels; ++c)
            EXPECT_NEAR(meter.getResult(c).peakMeter, 1000.0f * (c + 1) / 32767.0f, 1e-6f) << c;
    }
}

TEST(VuMeter, UnsupportedFormatsAndAFullRingIgnoreBuffers)
{
    const AudioStructs::WaveFormatExtensible ignored[] = {pcm(5), pcm(7), pcm(2, 24),
                                                          pcm(2, 32, AudioStructs::WaveFormatTag_Float)};
    for (const auto& format : ignored)
    {
        VuMeter meter;
        meter.onStart(format);
        EXPECT_FALSE(meter.isRunning());
        feed(meter, std::vector<i16>(64, 30000));
        EXPECT_EQ(meter.getPending(), 0u);
    }

    VuMeter meter;
    meter.onStart(pcm(1));
    for (int i = 0; i < 1100; ++i)
        feed(meter, std::vector<i16>(4, static_cast<i16>(i)));
    EXPECT_EQ(meter.getPending(), VuMeter::RingSize - 1);
    meter.compilData();
    // The blocks after the 1,023rd were dropped.
    EXPECT_NEAR(meter.getResult(0).maxPeak, 1022.0f / 32767.0f, 1e-6f);
    meter.onStop();
    EXPECT_FALSE(meter.isRunning());
    EXPECT_EQ(meter.getResult(0).maxPeak, 0.0f);
}
} // namespace
