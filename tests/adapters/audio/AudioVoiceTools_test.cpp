// The voice tools the audio adapter holds: capture parameters, microphone
// recording with its meter, WAV files played through the audio-input source,
// and the WAV cleaner, all on bare names in the temporary folder.

#include "AudioFixture.h"

#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/AudioSDK/CaptureSettings.h"
#include "adapters/Adapter_WWISE/AudioSDK/SoundRecorder.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using namespace ZOR;
using namespace ZOR::SoundEngine;

namespace
{
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class AudioVoiceTools : public ZOR::Test::AudioFixture
{
protected:
    AudioVoiceTools() { std::snprintf(WWISE_documentRoot, sizeof(WWISE_documentRoot), "%s", m_root.c_str()); }
    ~AudioVoiceTools() override { WWISE_documentRoot[0] = 0; }

    // A 16-bit PCM WAV file in the temporary folder.
    void writeWav(const std::string& name, u16 channels, const std::vector<i16>& samples)
    {
        AudioStructs::WaveFormatExtensible format;
        format.formatTag = AudioStructs::WaveFormatTag_PCM;
        format.channels = channels;
        format.samplesPerSec = 8000;
        format.bitsPerSample = 16;
        format.blockAlign = u16(2 * channels);
        format.avgBytesPerSec = 8000u * format.blockAlign;
        AudioSDK::WavWriter writer;
        ASSERT_TRUE(writer.open((m_root + "/" + name).c_str()));
        ASSERT_TRUE(writer.writeHeader(format));
        ASSERT_TRUE(writer.writeData(samples.data(), u32(samples.size() * 2)));
        ASSERT_TRUE(writer.close());
    }
};

TEST_F(AudioVoiceTools, TheModulesLiveFromInitToShutdownEvenWithoutEngine)
{
    for (const bool engineStarts : {true, false})
    {
        Stage::reset();
        if (!engineStarts)
            Stage::failNext("SoundEngine::Init");
        Adapter_WWISE audio;
        audio.init(true);
        EXPECT_EQ(audio.isRunning(), engineStarts);
        EXPECT_NE(audio.getRecorder(), nullptr);
        EXPECT_NE(audio.getAudioInput(), nullptr);
        // The output recorder only with a running engine; it cannot record.
        EXPECT_EQ(audio.getGameAudioCaptureInterface() != nullptr, engineStarts);
        if (GameAudioCaptureInterface* output = audio.getGameAudioCaptureInterface())
        {
            EXPECT_FALSE(output->isEnable());
        }
        // The WAV settings are the cleaner's defaults after init.
        EXPECT_NEAR(audio.getWavToolboxSettings().levelDb, 20.0f * std::log10(0.025f), 1e-4f);
        audio.fastDestroy();
        EXPECT_EQ(audio.getRecorder(), nullptr);
        EXPECT_EQ(audio.getAudioInput(), nullptr);
        EXPECT_EQ(Wwise::AkGameObjectFactory::ms_singleton, nullptr);
    }
}

TEST_F(AudioVoiceTools, ParametersAndSettingsTakeOnlyValuesInRange)
{
    Adapter_WWISE& audio = start();
    using P = Adapter_AudioMiddleware::CaptureParameterID;
    EXPECT_TRUE(audio.Capture_setParameter(P(3), 1.7f));
    EXPECT_FLOAT_EQ(audio.getCaptureParameters().smoothing, 1.0f);
    EXPECT_TRUE(audio.Capture_setParameter(P(3), -0.2f));
    EXPECT_FLOAT_EQ(audio.getCaptureParameters().smoothing, 0.0f);
    EXPECT_TRUE(audio.Capture_setParameter(P(2), 42.9f));
    EXPECT_EQ(audio.getCaptureParameters().decayRate, 42u);
    // Values without an integer saturate; not a number is 0.
    const struct
    {
        f32 value;
        u32 decay;
    } reals[] = {{std::numeric_limits<f32>::quiet_NaN(), 0u}, {-3.0f, 0u}, {1.0e20f, 0xFFFFFFFFu}};
    for (const auto& c : reals)
    {
        EXPECT_TRUE(audio.Capture_setParameter(P(2), c.value));
        EXPECT_EQ(audio.getCaptureParameters().decayRate, c.decay) << c.value;
    }
    // Which ids each form answers true for.
    const struct
    {
        u32 id;
        bool integer;
        bool real;
    } ids[] = {{0, true, true},   {1, true, true},   {2, true, true},  {3, false, true},
               {4, false, false}, {7, false, false}, {9, false, false}};
    for (const auto& c : ids)
    {
        EXPECT_EQ(audio.Capture_setParameter(P(c.id), 5u), c.integer) << c.id;
        EXPECT_EQ(audio.Capture_setParameter(P(c.id), 0.5f), c.real) << c.id;
    }
    EXPECT_EQ(audio.getCaptureParameters().decayRate, 0u) << "0.5 truncated";
    audio.Capture_restoreDefaultParameter();
    EXPECT_EQ(audio.getCaptureParameters().decayRate, 60u);
    EXPECT_FLOAT_EQ(audio.getCaptureParameters().smoothing, 0.9f);

    audio.WavToolbox_setSilenceThreshold(20.0f, -40.0f); // the window is out of range
    EXPECT_FLOAT_EQ(audio.getWavToolboxSettings().levelDb, -40.0f);
    EXPECT_FLOAT_EQ(audio.getWavToolboxSettings().window, 0.01f);
    audio.WavToolbox_setFadeDuration(0.5f);
    EXPECT_FLOAT_EQ(audio.getWavToolboxSettings().fade, 0.5f);
    audio.WavToolbox_setFadeDuration(11.0f);
    EXPECT_FLOAT_EQ(audio.getWavToolboxSettings().fade, 0.1f);
}

TEST_F(AudioVoiceTools, CaptureRecordsIntoTheTemporaryFolderWithItsMeter)
{
    Adapter_WWISE& audio = start();
    f32 peak = 0.0f, rms = 0.0f;
    EXPECT_FALSE(audio.Capture_getMeterResult(&peak, &rms));
    audio.getRecorder()->m_hardware = {8000, 1};
    ASSERT_TRUE(audio.Capture_start("take.wav", true));
    const std::vector<i16> loud(800, 16383);
    audio.getRecorder()->onCapturedBuffer(loud.data(), u32(loud.size() * 2));
    ASSERT_TRUE(audio.Capture_getMeterResult(&peak, &rms));
    EXPECT_NEAR(peak, 0.5f, 1e-3f);
    ASSERT_TRUE(audio.Capture_getMeterResult_dB(&peak, &rms));
    EXPECT_NEAR(peak, -6.02f, 0.01f);
    audio.Capture_stop();
    AudioSDK::WavReader reader;
    ASSERT_TRUE(reader.open((m_root + "/take.wav").c_str()));
    EXPECT_EQ(reader.gotoChunk("data"), 1600u);
    // An unmetered start deletes the meter.
    ASSERT_TRUE(audio.Capture_start("again.wav", false));
    EXPECT_FALSE(audio.Capture_getMeterResult(&peak, &rms));
    audio.Capture_stop();
    // A name that makes too long a path records nothing.
    EXPECT_FALSE(audio.Capture_start(std::string(1100, 'n').c_str(), false));
}

TEST_F(AudioVoiceTools, AWavFilePlaysThroughTheAudioInputUntilItsEnd)
{
    Adapter_WWISE& audio = start();
    std::vector<i16> samples(2 * 100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = i16(i * 10);
    writeWav("line.wav", 2, samples);
    const SoundPlayingID id = audio.AudioInput_play(AudioPlayRequest(77), "line.wav", true);
    ASSERT_NE(id, SoundPlayingID_Invalid);
    EXPECT_EQ(lines("PostEvent 77").size(), 1u);
    SoundEngine::AudioInputFormat engineFormat;
    ASSERT_TRUE(Stage::getAudioInputFormat(id, engineFormat));
    EXPECT_EQ(engineFormat.channelMask, 0x3u);
    EXPECT_EQ(engineFormat.blockAlign, 4u);
    // The source asks for 64 frames, then for 64 more of which 36 are left.
    std::vector<i16> buffer(2 * 64, -1);
    u32 valid = 0, state = 0;
    ASSERT_TRUE(Stage::pullAudioInput(id, reinterpret_cast<u8*>(buffer.data()), 64, valid, state));
    EXPECT_EQ(valid, 64u);
    EXPECT_EQ(state, AudioInput::State_DataReady);
    EXPECT_EQ(buffer[127], samples[127]);
    ASSERT_TRUE(Stage::pullAudioInput(id, reinterpret_cast<u8*>(buffer.data()), 64, valid, state));
    EXPECT_EQ(valid, 36u);
    EXPECT_EQ(state, AudioInput::State_NoMoreData);
    EXPECT_EQ(buffer[71], samples[199]);
    EXPECT_EQ(buffer[72], 0);
    f32 peak = 0.0f, rms = 0.0f;
    EXPECT_TRUE(audio.AudioInput_getMeterResult(id, &peak, &rms));
    EXPECT_FALSE(audio.AudioInput_getMeterResult(SoundPlayingID(u32(id) + 1), &peak, &rms));
    // The end of the sound closes the file.
    Stage::endEvent(id);
    audio.update(0.0f);
    audio.update(0.0f);
    EXPECT_EQ(audio.getAudioInput()->getPlayingId(), 0u);
    EXPECT_FALSE(Stage::getAudioInputFormat(id, engineFormat));

    // Missing or unsupported files post nothing.
    const std::string float7 = readAll(ZOR::Test::testDataFolder() + "/wav/float7.wav");
    writeFile("float7.wav", std::vector<u8>(float7.begin(), float7.end()));
    Stage::clearJournal();
    EXPECT_EQ(audio.AudioInput_play(AudioPlayRequest(78), "absent.wav", false), SoundPlayingID_Invalid);
    EXPECT_EQ(audio.AudioInput_play(AudioPlayRequest(78), "float7.wav", false), SoundPlayingID_Invalid);
    EXPECT_TRUE(lines("PostEvent").empty());
}

TEST_F(AudioVoiceTools, TheCleanerWorksOnNamesInTheTemporaryFolder)
{
    Adapter_WWISE& audio = start();
    const std::string voice = readAll(ZOR::Test::testDataFolder() + "/wav/voice_8k.wav");
    writeFile("voice.wav", std::vector<u8>(voice.begin(), voice.end()));
    ASSERT_TRUE(audio.WavToolbox_copyWithoutSilence("clean.wav", "voice.wav"));
    EXPECT_EQ(readAll(m_root + "/clean.wav"), readAll(ZOR::Test::testDataFolder() + "/wav/cleaned_8k.wav"));
    // cleaned_8k.txt: reached 24077 of 32000 frames at 8 kHz.
    EXPECT_NEAR(audio.WavToolbox_deleteSilenceAtTheEnd("end.wav", "voice.wav"), (32000.0f - 24077.0f + 1.0f) / 8000.0f,
                1e-5f);
    EXPECT_FALSE(readAll(m_root + "/end.wav").empty());
    EXPECT_EQ(audio.WavToolbox_deleteSilenceAtTheEnd("end2.wav", "absent.wav"), 0.0f);
    EXPECT_FALSE(audio.WavToolbox_copyWithoutSilence("none.wav", "absent.wav"));
}
} // namespace
