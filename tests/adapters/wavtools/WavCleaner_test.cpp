#include "LogLineCapture.h"
#include "WavTestSupport.h"

#include <gtest/gtest.h>

#include "adapters/Adapter_WWISE/AudioSDK/CaptureSettings.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavCleaner.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace ZOR;
using namespace ZOR::AudioSDK;
using ZOR::Test::readBytes;
using ZOR::Test::wavFixture;

namespace
{
AudioStructs::WaveFormatExtensible pcm16(u16 channels, u32 rate)
{
    AudioStructs::WaveFormatExtensible format;
    format.formatTag = AudioStructs::WaveFormatTag_PCM;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<u16>(2 * channels);
    format.avgBytesPerSec = rate * format.blockAlign;
    return format;
}

void writeWav(const std::string& path, const AudioStructs::WaveFormatExtensible& format, const std::vector<i16>& values)
{
    WavWriter writer;
    ASSERT_TRUE(writer.open(path.c_str()));
    ASSERT_TRUE(writer.writeHeader(format));
    ASSERT_TRUE(writer.writeData(values.data(), static_cast<u32>(values.size() * 2)));
    ASSERT_TRUE(writer.close());
}

// Voice between 1 s silences at 8 kHz, cleaned with the defaults (window 80
// frames, fade 800): the fixture script computed the result from the rules.
TEST(WavCleaner, CutsTheSilencesAroundTheVoiceWithFades)
{
    TempFolder folder("wav_clean");
    const std::string out = folder / "clean.wav";
    WavCleaner cleaner;
    ASSERT_TRUE(cleaner.run(out.c_str(), wavFixture("voice_8k.wav").c_str()));
    EXPECT_EQ(readBytes(out), readBytes(wavFixture("cleaned_8k.wav")));
    // cleaned_8k.txt: start 7212 reached 24077 total 32000
    EXPECT_EQ(cleaner.getStartFrame(), 7212u);
    EXPECT_EQ(cleaner.getReachedFrame(), 24077u);
    EXPECT_EQ(cleaner.getTotalFrames(), 32000u);
    EXPECT_FLOAT_EQ(cleaner.getDeletedDurationAtTheEnd(), (32000.0f - 24077.0f + 1.0f) / 8000.0f);

    // Without trimming the start, the copy begins at frame 0.
    WavCleaner endOnly;
    endOnly.setTrimStart(false);
    ASSERT_TRUE(endOnly.run(out.c_str(), wavFixture("voice_8k.wav").c_str()));
    EXPECT_EQ(endOnly.getStartFrame(), 0u);
    WavReader reader;
    ASSERT_TRUE(reader.open(out.c_str()));
    EXPECT_EQ(reader.gotoChunk("data"), 2u * (24077u - 1u));
}

TEST(WavCleaner, QuietFilesAreCopiedAndOtherFormatsLeftAlone)
{
    TempFolder folder("wav_quiet");
    std::vector<i16> quiet;
    for (int i = 0; i < 4000; ++i)
        quiet.push_back(static_cast<i16>((i % 7) * 40 - 120)); // far below the level
    const std::string source = folder / "quiet.wav";
    writeWav(source, pcm16(2, 16000), quiet);

    WavCleaner cleaner;
    const std::string out = folder / "out.wav";
    ASSERT_TRUE(cleaner.run(out.c_str(), source.c_str()));
    EXPECT_EQ(readBytes(out), readBytes(source));

    // Float samples: nothing written, and still a success.
    const std::string untouched = folder / "untouched.wav";
    EXPECT_TRUE(cleaner.run(untouched.c_str(), wavFixture("float_ext.wav").c_str()));
    EXPECT_FALSE(std::filesystem::exists(untouched));
    // Only a source that cannot be read fails.
    EXPECT_FALSE(cleaner.run(untouched.c_str(), (folder / "absent.wav").c_str()));
    EXPECT_FALSE(cleaner.run(untouched.c_str(), wavFixture("align0.wav").c_str()));
}

// Lowers the largest size a file of this process may reach, and ignores the
// signal a write beyond it raises, so that the write fails instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
};

// A copy that cannot be written whole is a failure, wherever the writing
// stops: creating the file, its header, its samples, or the sizes written
// into the headers on closing (a file with wrong sizes is no copy).
TEST(WavCleaner, EveryFailureToWriteTheCopyIsReported)
{
    TempFolder folder("wav_unwritable");
    // 10 stereo frames: 40 bytes of samples, held in the stream's buffer
    // until closing.
    const std::string small = folder / "small.wav";
    writeWav(small, pcm16(2, 16000), std::vector<i16>(20, 3));
    // 64 KiB of samples: written through while copying.
    const std::string large = folder / "large.wav";
    writeWav(large, pcm16(2, 16000), std::vector<i16>(32 * 1024, 3));
    const std::string out = folder / "out.wav";
    const struct
    {
        const char* what;
        std::string destination;
        const std::string& source;
        rlim_t sizeLimit; // 0 for none
    } cases[] = {
        {"no folder to create it in", folder / "absent/out.wav", small, 0},
        {"a device that takes no byte", "/dev/full", small, 0},
        {"samples beyond the size limit", out, large, 1024},
        {"sizes beyond the size limit", out, small, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.destination == "/dev/full" && !std::filesystem::exists(c.destination))
            continue;
        ZOR::Test::LogLineCapture log;
        WavCleaner cleaner;
        bool done = true;
        if (c.sizeLimit != 0)
        {
            FileSizeLimit limit(c.sizeLimit);
            done = cleaner.run(c.destination.c_str(), c.source.c_str());
        }
        else
        {
            done = cleaner.run(c.destination.c_str(), c.source.c_str());
        }
        EXPECT_FALSE(done);
        EXPECT_FALSE(log.lineList().empty());
    }

    // The same copies without a limit succeed.
    WavCleaner cleaner;
    ASSERT_TRUE(cleaner.run(out.c_str(), small.c_str()));
    EXPECT_EQ(readBytes(out), readBytes(small));
    ASSERT_TRUE(cleaner.run(out.c_str(), large.c_str()));
    EXPECT_EQ(readBytes(out), readBytes(large));
}

// The window and fade frame counts divide the analysis and the gain step:
// at low rates they would be 0; they are at least 1.
TEST(WavCleaner, WindowAndFadeFramesAreAtLeastOne)
{
    const struct
    {
        u32 rate;
        u32 window;
        u32 fade;
    } cases[] = {{48000, 480, 4800}, {8000, 80, 800}, {50, 1, 5}, {5, 1, 1}, {1, 1, 1}};
    WavCleaner cleaner;
    for (const auto& c : cases)
    {
        EXPECT_EQ(cleaner.getWindowFrames(c.rate), c.window) << c.rate;
        EXPECT_EQ(cleaner.getFadeFrames(c.rate), c.fade) << c.rate;
    }

    // A 5 Hz file with a loud stretch is cut with one-frame fades.
    TempFolder folder("wav_lowrate");
    const std::vector<i16> values = {0, 0, 0, 0, 20000, 20000, 20000, 0, 0, 0};
    const std::string source = folder / "low.wav";
    writeWav(source, pcm16(1, 5), values);
    const std::string out = folder / "out.wav";
    ASSERT_TRUE(cleaner.run(out.c_str(), source.c_str()));
    EXPECT_EQ(cleaner.getStartFrame(), 3u);   // first loud 4, one fade frame before
    EXPECT_EQ(cleaner.getReachedFrame(), 6u); // last loud 6: fade-out from 5, end 6
    WavReader reader;
    ASSERT_TRUE(reader.open(out.c_str()));
    ASSERT_EQ(reader.gotoChunk("data"), 4u);
    i16 kept[2];
    ASSERT_TRUE(reader.read(kept, sizeof(kept)));
    EXPECT_EQ(kept[0], 0);     // frame 3 at gain 0
    EXPECT_EQ(kept[1], 20000); // frame 4 at gain 1
}

TEST(CaptureSettings, ParametersAndToolboxSettingsTakeOnlyValuesInRange)
{
    CaptureParameters parameters;
    EXPECT_TRUE(parameters.set(3, 1.7f));
    EXPECT_EQ(parameters.smoothing, 1.0f);
    EXPECT_TRUE(parameters.set(3, -0.2f));
    EXPECT_EQ(parameters.smoothing, 0.0f);
    EXPECT_TRUE(parameters.set(2, 42.9f));
    EXPECT_EQ(parameters.decayRate, 42u);
    EXPECT_FALSE(parameters.set(4, 1u));
    EXPECT_FALSE(parameters.set(7, 2.0f));
    parameters.restoreDefaults();
    EXPECT_EQ(parameters.channels, 1u);
    EXPECT_EQ(parameters.sampleRate, 24000u);
    EXPECT_EQ(parameters.decayRate, 60u);
    EXPECT_FLOAT_EQ(parameters.smoothing, 0.9f);

    WavToolboxSettings settings;
    EXPECT_EQ(settings.levelDb, -40.0f);
    settings.reset();
    EXPECT_NEAR(settings.levelDb, 20.0f * std::log10(0.025f), 1e-4f);
    settings.setSilenceThreshold(20.0f, -40.0f); // window out of range: its default
    EXPECT_NEAR(settings.levelDb, -40.0f, 1e-4f);
    EXPECT_FLOAT_EQ(settings.window, 0.01f);
    settings.setSilenceThreshold(0.5f, 3.0f); // level out of range: its default
    EXPECT_NEAR(settings.levelDb, -32.0412f, 1e-3f);
    EXPECT_FLOAT_EQ(settings.window, 0.5f);
    settings.setFadeDuration(0.25f);
    EXPECT_FLOAT_EQ(settings.fade, 0.25f);
    settings.setFadeDuration(0.0f);
    EXPECT_FLOAT_EQ(settings.fade, 0.1f);
}
} // namespace
