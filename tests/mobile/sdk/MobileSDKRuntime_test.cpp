// The SDK's own runtime: its leveled log, number and text helpers, inflating
// and digests, worker threads, and the hand-over to the main thread.

#include "common/MainThread.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKThread.h"
#include "common/SDKUtils.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/PlatformLog.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SdkRuntimeLogCapture
{
    SdkRuntimeLogCapture(int level)
    {
        ZOR::PlatformLog::startCapture();
        Common_SetMinimalLogLvl(level);
    }
    ~SdkRuntimeLogCapture()
    {
        Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
        ZOR::PlatformLog::stopCapture();
    }
    std::string text() const { return ZOR::PlatformLog::captured(); }
};

// What a log hook of the host's own received.
std::string g_sdkRuntimeHooked;
void sdkRuntimeHook(int32_t level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char text[128];
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    g_sdkRuntimeHooked += std::to_string(level) + " " + text + "\n";
}

std::string sdkRuntimeTake(char* text)
{
    std::string copy = text ? text : "<null>";
    msdk_Free(text);
    return copy;
}

std::vector<unsigned char> sdkRuntimeGzip(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&stream, text.size()) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
} // namespace

TEST(MobileSDKRuntime, LogLinesCarryTheirTagsAndRespectTheMinimalLevel)
{
    SdkRuntimeLogCapture capture(MSDK_LOG_ERROR);
    Common_Log(MSDK_LOG_WARNING, "hidden %d", 3);
    Common_Log(MSDK_LOG_ERROR, "shown %d", 4);
    Common_LogT("UP", MSDK_LOG_ERROR, "tagged %s", "text");
    // A tag holding conversion specifiers is printed as it is, never read as a format.
    Common_LogT("%s%n", MSDK_LOG_ERROR, "safe");
    EXPECT_EQ(capture.text(), "[MSDK] shown 4\n[MSDK UP] tagged text\n[MSDK %s%n] safe\n");

    // A line far longer than any fixed buffer arrives whole.
    ZOR::PlatformLog::clearCaptured();
    const std::string longText(5000, 'x');
    Common_Log(MSDK_LOG_ERROR, "%s", longText.c_str());
    EXPECT_EQ(capture.text(), "[MSDK] " + longText + "\n");

    Common_SetMinimalLogLvl(MSDK_LOG_NONE);
    ZOR::PlatformLog::clearCaptured();
    Common_Log(MSDK_LOG_ERROR, "silenced");
    EXPECT_EQ(capture.text(), "");
    // Stored data lost or not kept is told whatever the level; a hook of the
    // host's own gets it at the error level.
    Common_LogDataFault("not kept %d", 7);
    EXPECT_EQ(capture.text(), "[MSDK] not kept 7\n");
    g_sdkRuntimeHooked.clear();
    Common_Log = &sdkRuntimeHook;
    Common_LogDataFault("lost %s", "here");
    Common_Log = &DefaultLog;
    EXPECT_EQ(g_sdkRuntimeHooked, "4 lost here\n");
}

TEST(MobileSDKRuntime, NumberTexts)
{
    char buffer[80];
    struct
    {
        int value;
        int radix;
        const char* text;
    } const cases[] = {{-255, 16, "-ff"}, {0, 10, "0"}, {255, 2, "11111111"},
                       {7, 36, ""},       {7, 1, ""},   {-2147483647 - 1, 10, "-2147483648"}};
    for (const auto& c : cases)
    {
        msdk_itoa(c.value, buffer, c.radix);
        EXPECT_STREQ(buffer, c.text) << c.value << " radix " << c.radix;
    }
    msdk_ulltoa(18446744073709551615ULL, buffer, 10);
    EXPECT_STREQ(buffer, "18446744073709551615");
    msdk_ulltoa(5, buffer, 36);
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(msdk_atoull(" -42"), 42u);
    EXPECT_EQ(msdk_atoull("+17x9"), 17u);
    EXPECT_EQ(msdk_atoull("18446744073709551616"), 18446744073709551615ULL);
    EXPECT_EQ(msdk_atoull("99999999999999999999999"), 18446744073709551615ULL);
    EXPECT_EQ(msdk_atoi("-12"), -12);
}

TEST(MobileSDKRuntime, TextHelpers)
{
    EXPECT_EQ(sdkRuntimeTake(msdk_EscapeString("it's \"a\" x")), "it''s \"\"a\"\" x");
    EXPECT_EQ(msdk_EscapeString(nullptr), nullptr);
    EXPECT_EQ(sdkRuntimeTake(allocAndCopyStr("copy")), "copy");

    const char data[] = {'a', 0, 'b', 'c', 'd'};
    char* once = Xor(data, sizeof(data), "k3y");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once[0], 'a' ^ 'k');
    EXPECT_EQ(once[3], 'c' ^ 'k'); // the key repeats from the first byte
    EXPECT_EQ(once[sizeof(data)], 0);
    char* twice = Xor(once, sizeof(data), "k3y");
    EXPECT_EQ(std::memcmp(twice, data, sizeof(data)), 0);
    msdk_Free(once);
    msdk_Free(twice);
    // Without a key nothing can be scrambled.
    EXPECT_EQ(Xor(data, sizeof(data), ""), nullptr);

    EXPECT_EQ(sdkRuntimeTake(b64_encode("foob", 4)), "Zm9vYg==");
    EXPECT_EQ(sdkRuntimeTake(MobileSDKAPI::msdk_md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(msdk_Hash(reinterpret_cast<const unsigned char*>("abc"), 3, MSDK_HASH_CRC32), 0x352441c2u);
    EXPECT_EQ(msdk_Hash(reinterpret_cast<const unsigned char*>("abc"), 3, MSDK_HASH_ADLER32), 0x024d0127u);
    EXPECT_EQ(msdk_Hash(reinterpret_cast<const unsigned char*>("abc"), 3, static_cast<msdk_HashFormat>(2)), 0u);

    // JSON literals, appended after what is there: control characters (a
    // zero byte too) escaped, bytes above 0x7f kept as they are.
    std::string json = "x";
    const char raw[] = {'"', '\\', '\n', '\r', '\t', 0, 0x1f, ' ', static_cast<char>(0xc3), static_cast<char>(0xa9)};
    msdk_AppendJsonString(json, raw, sizeof(raw));
    EXPECT_EQ(json, "x\"\\\"\\\\\\n\\r\\t\\u0000\\u001f \xc3\xa9\"");
    json.clear();
    msdk_AppendJsonString(json, nullptr, 0);
    EXPECT_EQ(json, "\"\"");
}

TEST(MobileSDKRuntime, UnzipInflatesGzipAndRefusesOtherData)
{
    const std::string json = "{\"portal\":\"zor\"}";
    const std::vector<unsigned char> packed = sdkRuntimeGzip(json);
    EXPECT_EQ(sdkRuntimeTake(msdk_Unzip(packed.data(), static_cast<unsigned>(packed.size()), MSDK_ZIP_GZIP)), json);

    // Larger than one inflate chunk.
    const std::string big(100000, 'z');
    const std::vector<unsigned char> packedBig = sdkRuntimeGzip(big);
    EXPECT_EQ(sdkRuntimeTake(msdk_Unzip(packedBig.data(), static_cast<unsigned>(packedBig.size()), MSDK_ZIP_GZIP)),
              big);

    const char plain[] = "No Env found";
    EXPECT_EQ(msdk_Unzip(reinterpret_cast<const unsigned char*>(plain), sizeof(plain) - 1, MSDK_ZIP_GZIP), nullptr);
    // A stream cut short is refused.
    EXPECT_EQ(msdk_Unzip(packed.data(), static_cast<unsigned>(packed.size() / 2), MSDK_ZIP_GZIP), nullptr);
    // So is a zlib stream that needs a preset dictionary (nothing inflates).
    z_stream deflater{};
    ASSERT_EQ(deflateInit(&deflater, Z_DEFAULT_COMPRESSION), Z_OK);
    const char dictionary[] = "portal";
    ASSERT_EQ(deflateSetDictionary(&deflater, reinterpret_cast<const Bytef*>(dictionary), sizeof(dictionary) - 1),
              Z_OK);
    unsigned char withDictionary[128];
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(json.data()));
    deflater.avail_in = static_cast<uInt>(json.size());
    deflater.next_out = withDictionary;
    deflater.avail_out = sizeof(withDictionary);
    ASSERT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
    const unsigned int used = static_cast<unsigned int>(sizeof(withDictionary) - deflater.avail_out);
    deflateEnd(&deflater);
    EXPECT_EQ(msdk_Unzip(withDictionary, used, MSDK_ZIP_ZLIB), nullptr);

    // A small stream that inflates past the cap is refused with a log line.
    SdkRuntimeLogCapture capture(MSDK_LOG_ERROR);
    const std::vector<unsigned char> bomb = sdkRuntimeGzip(std::string(MSDK_UNZIP_MAX_OUTPUT + 1, 0));
    EXPECT_EQ(msdk_Unzip(bomb.data(), static_cast<unsigned>(bomb.size()), MSDK_ZIP_GZIP), nullptr);
    EXPECT_NE(capture.text().find("larger than"), std::string::npos);
}

namespace
{
std::atomic<bool> s_sdkRuntimeRelease{false};
std::atomic<int> s_sdkRuntimeRuns{0};

unsigned int sdkRuntimeBody(void*)
{
    while (!s_sdkRuntimeRelease.load())
        MobileSDKAPI::MiliSleep(1);
    ++s_sdkRuntimeRuns;
    return 0;
}
} // namespace

TEST(MobileSDKRuntime, OneWorkerPerThreadRecord)
{
    static MobileSDKAPI::ThreadStruct record;
    s_sdkRuntimeRelease = false;
    s_sdkRuntimeRuns = 0;
    EXPECT_TRUE(MobileSDKAPI::IsFinished(record));
    ASSERT_TRUE(MobileSDKAPI::StartThread(record, &sdkRuntimeBody, nullptr, 0, "MSDK thread"));
    EXPECT_FALSE(MobileSDKAPI::IsFinished(record));
    EXPECT_FALSE(MobileSDKAPI::StartThread(record, &sdkRuntimeBody, nullptr, 0, "MSDK thread"));
    s_sdkRuntimeRelease = true;
    for (int i = 0; i < 5000 && !MobileSDKAPI::IsFinished(record); ++i)
        MobileSDKAPI::MiliSleep(1);
    ASSERT_TRUE(MobileSDKAPI::IsFinished(record));
    EXPECT_EQ(s_sdkRuntimeRuns.load(), 1);

    // A finished record starts again; a body that ends at once still leaves
    // its record empty.
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(MobileSDKAPI::StartThread(record, &sdkRuntimeBody, nullptr, 256 * 1024, "MSDK thread"));
        for (int i = 0; i < 5000 && !MobileSDKAPI::IsFinished(record); ++i)
            MobileSDKAPI::MiliSleep(1);
        ASSERT_TRUE(MobileSDKAPI::IsFinished(record));
    }
    EXPECT_EQ(s_sdkRuntimeRuns.load(), 21);
}

TEST(MobileSDKRuntime, CriticalSectionsAreRecursive)
{
    MobileSDKAPI::CriticalSectionStruct section;
    MobileSDKAPI::CriticalSectionEnter(section);
    MobileSDKAPI::CriticalSectionEnter(section);
    MobileSDKAPI::CriticalSectionLeave(section);
    MobileSDKAPI::CriticalSectionLeave(section);
    EXPECT_TRUE(MobileSDKAPI::CriticalSectionInitialize(section, 7));
}

namespace
{
void sdkRuntimeHandOver(void* param)
{
    static_cast<std::string*>(param)->append("run;");
}
} // namespace

TEST(MobileSDKRuntime, MainThreadCallsAreAlwaysDeferred)
{
    ZOR::ShellRunLoop& loop = ZOR::ShellRunLoop::main();
    loop.runHandOvers();
    std::string calls;
    Common_CallMainThreadFunction(&sdkRuntimeHandOver, &calls);
    EXPECT_EQ(calls, ""); // not inline, also on the main thread
    EXPECT_EQ(loop.pendingHandOvers(), 1u);
    EXPECT_EQ(loop.runHandOvers(), 1u);
    EXPECT_EQ(calls, "run;");
}
