#include "WavTestSupport.h"

#include <gtest/gtest.h>

#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/AudioSDK/AudioSession_ios.h"
#include "adapters/Adapter_WWISE/AudioSDK/SoundRecorder.h"
#include "adapters/Adapter_WWISE/AudioSDK/VuMeter.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"
#include "platform/media/AudioSession.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::AudioSDK;
using ZOR::Test::readBytes;
using ZOR::Test::wavFixture;

namespace
{
TEST(AudioInput, DeliversTheFilesFramesThenZeros)
{
    const std::string bytes = readBytes(wavFixture("float_ext.wav"));
    const std::string samples = bytes.substr(bytes.size() - 2400);
    AudioInput input;
    ASSERT_TRUE(input.open(wavFixture("float_ext.wav").c_str()));
    input.start(7, nullptr);
    AudioInputFormat format;
    EXPECT_FALSE(input.getFormat(8, format));
    ASSERT_TRUE(input.getFormat(7, format));
    EXPECT_EQ(format.sampleRate, 44100u);
    EXPECT_EQ(format.channelMask, 0x3u);
    EXPECT_EQ(format.bitsPerSample, 32u);
    EXPECT_EQ(format.blockAlign, 8u);
    EXPECT_EQ(format.sampleType, AudioInputFormat::SampleType_Float);

    std::vector<u8> buffer(8 * 1024, 0xAB);
    u32 frames = 99;
    EXPECT_EQ(input.execute(8, buffer.data(), 1024, frames), AudioInput::State_Fail);
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(input.execute(7, buffer.data(), 200, frames), AudioInput::State_DataReady);
    EXPECT_EQ(frames, 200u);
    EXPECT_EQ(std::memcmp(buffer.data(), samples.data(), 1600), 0);
    // 100 frames left, 1,024 asked: 100 delivered, the rest zero, no more.
    EXPECT_EQ(input.execute(7, buffer.data(), 1024, frames), AudioInput::State_NoMoreData);
    EXPECT_EQ(frames, 100u);
    EXPECT_EQ(std::memcmp(buffer.data(), samples.data() + 1600, 800), 0);
    EXPECT_EQ(std::vector<u8>(buffer.begin() + 800, buffer.end()), std::vector<u8>(buffer.size() - 800, 0));

    input.autostopped();
    EXPECT_EQ(input.getPlayingId(), 0u);
    EXPECT_EQ(input.execute(7, buffer.data(), 16, frames), AudioInput::State_Fail);
}

TEST(AudioInput, PlaysOnlyIntegerOrFloatWithKnownChannelCounts)
{
    AudioInput input;
    EXPECT_FALSE(input.open(wavFixture("float7.wav").c_str()));
    EXPECT_FALSE(input.open(wavFixture("absent.wav").c_str()));
    const struct
    {
        u32 channels;
        u32 mask;
    } masks[] = {{1, 0x4}, {2, 0x3}, {3, 0x7}, {4, 0x603}, {5, 0x607}, {6, 0x60F}, {7, 0}, {8, 0x63F}, {9, 0}};
    for (const auto& m : masks)
        EXPECT_EQ(AudioInput::channelMaskOf(m.channels), m.mask) << m.channels;

    // Integer stereo, metered while it plays.
    ASSERT_TRUE(input.open(wavFixture("tone_stereo.wav").c_str()));
    VuMeter meter;
    input.start(3, &meter);
    ASSERT_TRUE(meter.isRunning());
    std::vector<u8> buffer(4 * 64);
    u32 frames = 0;
    EXPECT_EQ(input.execute(3, buffer.data(), 64, frames), AudioInput::State_DataReady);
    EXPECT_EQ(input.execute(3, buffer.data(), 64, frames), AudioInput::State_NoMoreData);
    EXPECT_EQ(frames, 36u);
    EXPECT_EQ(meter.getPending(), 2u);
    meter.compilData();
    EXPECT_GT(meter.getResult(0).maxPeak, 0.3f);
    input.autostopped();
    EXPECT_FALSE(meter.isRunning());
}

// The input queue is a stand-in: buffers come through its callback; the
// recording is a real WAV file at the hardware's rate and channel count.
TEST(SoundRecorder, RecordsDeliveredBuffersIntoAWavFile)
{
    TempFolder folder("wav_record");
    const std::string path = folder / "voice.wav";
    SoundInputDeviceManager_ios devices;
    SoundRecorder_ios* recorder = devices.createRecorder();
    recorder->m_hardware.sampleRate = 16000;
    recorder->m_hardware.channels = 2;
    VuMeter meter;
    recorder->attachMeter(&meter);
    ASSERT_TRUE(recorder->startRecording(path.c_str()));
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_TRUE(meter.isRunning());

    std::vector<i16> samples(2 * 100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<i16>(i * 50);
    recorder->onCapturedBuffer(samples.data(), 2 * 60 * 2);
    recorder->onCapturedBuffer(samples.data() + 2 * 60, 2 * 40 * 2 + 3); // a partial frame is not kept
    EXPECT_EQ(recorder->getPacketsWritten(), 100u);
    EXPECT_EQ(meter.getPending(), 2u);
    ASSERT_TRUE(recorder->stopRecording());
    EXPECT_FALSE(recorder->isRecording());
    recorder->onCapturedBuffer(samples.data(), 40); // after the stop: nothing
    devices.destroyRecorder(recorder);
    devices.destroyRecorder(nullptr);

    WavReader reader;
    ASSERT_TRUE(reader.open(path.c_str()));
    EXPECT_EQ(reader.getFormat().samplesPerSec, 16000u);
    EXPECT_EQ(reader.getFormat().channels, 2);
    EXPECT_EQ(reader.getFormat().avgBytesPerSec, 64000u);
    ASSERT_EQ(reader.gotoChunk("data"), 400u);
    std::vector<i16> back(200);
    ASSERT_TRUE(reader.read(back.data(), 400));
    EXPECT_EQ(back, samples);
}

TEST(SoundRecorder, SessionEventsStopTheRecordingAndRouteChangesOnlyMoveTheHeadphones)
{
    TempFolder folder("wav_route");
    const std::string path = folder / "voice.wav";
    AudioSession::reset();
    AudioSession_ios::s_followRouteChanges();
    SoundRecorder_ios recorder;
    static u32 s_heard = 0;
    s_heard = 0;
    auto hear = [](i32, void*) { ++s_heard; };
    int cookie = 0;
    AudioSession_ios::s_registerListener(hear, &cookie);
    const struct
    {
        i32 reason;
        bool stops;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true},
                 {5, false}, {6, true},  {7, true},  {8, true}, {9, false}};
    for (const auto& c : cases)
    {
        // A route change, whatever its reason, reaches no listener: the
        // recording goes on and only the headphones flag follows the route.
        ASSERT_TRUE(recorder.startRecording(path.c_str()));
        const bool headphones = c.reason % 2 == 0;
        AudioSession::postRouteChange(c.reason, headphones);
        EXPECT_TRUE(recorder.isRecording()) << c.reason;
        EXPECT_EQ(AudioSession_ios::ms_headPhonesPlugged, headphones) << c.reason;
        // A session event of a rebuilt route stops it.
        AudioSession_ios::s_onSessionEvent(c.reason, headphones);
        EXPECT_EQ(recorder.isRecording(), !c.stops) << c.reason;
        recorder.stopRecording();
    }
    EXPECT_EQ(s_heard, 10u);
    AudioSession_ios::s_unregisterListener(hear, &cookie);
    // The stopped recording is a whole WAV file.
    WavReader reader;
    EXPECT_TRUE(reader.open(path.c_str()));
    // A recorder gone no longer listens.
    const u32 listeners = AudioSession_ios::s_getListenerCount();
    {
        SoundRecorder_ios other;
        EXPECT_EQ(AudioSession_ios::s_getListenerCount(), listeners + 1);
    }
    EXPECT_EQ(AudioSession_ios::s_getListenerCount(), listeners);
    AudioSession::postRouteChange(4, true);
    EXPECT_TRUE(AudioSession_ios::ms_headPhonesPlugged);
    AudioSession::postRouteChange(2, false);
    EXPECT_FALSE(AudioSession_ios::ms_headPhonesPlugged);
    AudioSession_ios::s_stopFollowingRouteChanges();
    AudioSession::reset();
}

TEST(SoundRecorder, TheSessionListenerTableHoldsFifteen)
{
    static u32 s_calls = 0;
    s_calls = 0;
    auto count = [](i32, void*) { ++s_calls; };
    const u32 before = AudioSession_ios::s_getListenerCount();
    std::vector<int> cookies(20);
    for (int& cookie : cookies)
        AudioSession_ios::s_registerListener(count, &cookie);
    EXPECT_EQ(AudioSession_ios::s_getListenerCount(), AudioSession_ios::MaxListeners);
    AudioSession_ios::s_onSessionEvent(3, false);
    EXPECT_EQ(s_calls, AudioSession_ios::MaxListeners - before);
    for (int& cookie : cookies)
        AudioSession_ios::s_unregisterListener(count, &cookie);
    EXPECT_EQ(AudioSession_ios::s_getListenerCount(), before);
}
} // namespace
