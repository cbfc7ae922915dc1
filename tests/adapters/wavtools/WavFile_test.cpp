#include "LogLineCapture.h"
#include "WavTestSupport.h"

#include <gtest/gtest.h>

#include "adapters/Adapter_WWISE/AudioSDK/AudioInput.h"
#include "adapters/Adapter_WWISE/AudioSDK/WavFile.h"

#include <cstring>
#include <string>

using namespace ZOR;
using namespace ZOR::AudioSDK;
using ZOR::Test::readBytes;
using ZOR::Test::wavFixture;

namespace
{
TEST(WavFile, ReaderAndWriterReproduceAFileByteForByte)
{
    TempFolder folder("wav_copy");
    const std::string source = wavFixture("tone_stereo.wav");
    WavReader reader;
    ASSERT_TRUE(reader.open(source.c_str()));
    const AudioStructs::WaveFormatExtensible& format = reader.getFormat();
    EXPECT_EQ(reader.getFormatSize(), 20u);
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, 22050u);
    EXPECT_EQ(format.avgBytesPerSec, 88200u);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.bitsPerSample, 16);
    const u32 size = reader.gotoChunk("data");
    ASSERT_EQ(size, 400u);
    std::string samples(size, '\0');
    ASSERT_TRUE(reader.read(samples.data(), size));
    EXPECT_FALSE(reader.read(samples.data(), 1)); // the end of the file

    // Written in uneven pieces, closed: the same bytes as the fixture.
    const std::string copy = folder / "copy.wav";
    WavWriter writer;
    ASSERT_TRUE(writer.open(copy.c_str()));
    ASSERT_TRUE(writer.writeHeader(format));
    // Until closing, the RIFF size is 0 and the data size holds the format
    // size.
    const std::string header = readBytes(copy);
    ASSERT_EQ(header.size(), 48u);
    EXPECT_EQ(header.substr(4, 4), std::string(4, '\0'));
    EXPECT_EQ(header.substr(44, 4), std::string("\x14\0\0\0", 4));
    ASSERT_TRUE(writer.writeData(samples.data(), 7));
    ASSERT_TRUE(writer.writeData(samples.data() + 7, size - 7));
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readBytes(copy), readBytes(source));
}

TEST(WavFile, ChunkWalkSkipsPadBytesAndReadsTheExtensibleForm)
{
    WavReader reader;
    ASSERT_TRUE(reader.open(wavFixture("float_ext.wav").c_str()));
    EXPECT_EQ(reader.getFormatSize(), 44u);
    EXPECT_EQ(reader.getFormat().getEffectiveTag(), AudioStructs::WaveFormatTag_Float);
    EXPECT_EQ(reader.gotoChunk("LIST"), 3u);
    ASSERT_EQ(reader.gotoChunk("data"), 2400u);
    u8 first[16];
    ASSERT_TRUE(reader.read(first, sizeof(first)));
    const float expected[4] = {0.0f, 0.0f, 1.0f / 300.0f, -1.0f / 300.0f};
    EXPECT_EQ(std::memcmp(first, expected, sizeof(first)), 0);
    EXPECT_EQ(reader.gotoChunk("cue "), 0u);
}

TEST(WavFile, SubFormatGuidNamesTheTag)
{
    u8 guid[16] = {3, 0, 0, 0, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    EXPECT_EQ(AudioStructs::s_extractWaveFormatTag(guid), 3);
    guid[0] = 1;
    EXPECT_EQ(AudioStructs::s_extractWaveFormatTag(guid), 1);
    guid[0] = 2;
    EXPECT_EQ(AudioStructs::s_extractWaveFormatTag(guid), 0);
    guid[0] = 1;
    guid[15] = 0x72;
    EXPECT_EQ(AudioStructs::s_extractWaveFormatTag(guid), 0);
}

// Headers whose sample layout cannot be read are refused by every reader
// of WAV files, with a log line, instead of dividing by zero later or
// reading frames of the wrong size.
TEST(WavFile, HeadersWithoutAReadableSampleLayoutAreRefused)
{
    TempFolder folder("wav_bad");
    const std::string good = readBytes(wavFixture("tone_stereo.wav"));
    writeFileText(folder / "short.wav", good.substr(0, 30));
    std::string odd = good;
    odd[16] = 18; // a format size of 18
    writeFileText(folder / "size18.wav", odd);
    std::string notWave = good;
    notWave[8] = 'X';
    writeFileText(folder / "notwave.wav", notWave);

    // The audio input reads the format block at its place without looking
    // at the chunk ids or the format size.
    const struct
    {
        std::string path;
        bool audioInputRefuses;
    } cases[] = {
        {wavFixture("rate0.wav"), true},          {wavFixture("channels0.wav"), true}, {wavFixture("align0.wav"), true},
        {wavFixture("align_mismatch.wav"), true}, {folder / "short.wav", true},        {folder / "size18.wav", false},
        {folder / "notwave.wav", false},          {folder / "absent.wav", true},
    };
    for (const auto& [path, audioInputRefuses] : cases)
    {
        SCOPED_TRACE(path);
        ZOR::Test::LogLineCapture log;
        WavReader reader;
        EXPECT_FALSE(reader.open(path.c_str()));
        EXPECT_FALSE(reader.isOpen());
        AudioInput input;
        EXPECT_EQ(input.open(path.c_str()), !audioInputRefuses);
        if (path.find("absent") == std::string::npos)
        {
            EXPECT_FALSE(log.lineList().empty());
        }
    }
}

// The rate and the frame size size the buffers of the sample readers: a
// header beyond the bounds is refused, with a log line, before anything is
// allocated from it.
TEST(WavFile, RatesAndChannelCountsBeyondTheBoundsAreRefused)
{
    TempFolder folder("wav_bounds");
    const struct
    {
        u32 rate;
        u16 channels;
        bool opens;
    } cases[] = {
        {MaxWavSampleRate, 2, true},   {MaxWavSampleRate + 1, 2, false},   {0xFFFFFFFFu, 1, false},
        {48000, MaxWavChannels, true}, {48000, MaxWavChannels + 1, false}, {48000, 0xFFFF / 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        AudioStructs::WaveFormatExtensible format;
        format.formatTag = AudioStructs::WaveFormatTag_PCM;
        format.channels = c.channels;
        format.samplesPerSec = c.rate;
        format.bitsPerSample = 16;
        format.blockAlign = static_cast<u16>(2 * c.channels);
        format.avgBytesPerSec = c.rate * format.blockAlign;
        const std::string path = folder / "bounds.wav";
        {
            WavWriter writer;
            ASSERT_TRUE(writer.open(path.c_str()));
            ASSERT_TRUE(writer.writeHeader(format));
            const std::string frame(format.blockAlign, '\x11');
            ASSERT_TRUE(writer.writeData(frame.data(), format.blockAlign));
            ASSERT_TRUE(writer.close());
        }
        ZOR::Test::LogLineCapture log;
        WavReader reader;
        EXPECT_EQ(reader.open(path.c_str()), c.opens);
        EXPECT_EQ(reader.isOpen(), c.opens);
        EXPECT_EQ(log.lineList().empty(), c.opens);
    }
}

TEST(WavFile, PathsLongerThanTheLimitAreRefused)
{
    const std::string longPath = "/tmp/" + std::string(MaxWavPathLength, 'a') + ".wav";
    WavWriter writer;
    EXPECT_FALSE(writer.open(longPath.c_str()));
    WavReader reader;
    EXPECT_FALSE(reader.open(longPath.c_str()));
}
} // namespace
