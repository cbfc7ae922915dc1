#include "ArchiveBytes.h"
#include "LogLineCapture.h"
#include "StringTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;
using ZOR::Test::LogLineCapture;
using ZOR::test::StringPools;

namespace
{

// The archive form written by hand: u32 big-endian length, then the bytes.
std::vector<u8> handMade(const std::string& text)
{
    const u32 n = static_cast<u32>(text.size());
    std::vector<u8> out = {static_cast<u8>(n >> 24), static_cast<u8>(n >> 16), static_cast<u8>(n >> 8),
                           static_cast<u8>(n)};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

TEST_F(StringPools, ArchiveFormOfAbc)
{
    ArchiveMemory out;
    String8 abc("abc");
    EXPECT_TRUE(abc.serialize(out));
    const std::vector<u8> expected = {0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63};
    EXPECT_EQ(bytesOf(out), expected);

    ArchiveMemory none;
    String8 empty;
    EXPECT_TRUE(empty.serialize(none));
    EXPECT_EQ(bytesOf(none), std::vector<u8>(4, 0));
}

TEST_F(StringPools, ArchiveFormRoundTripsByteExact)
{
    std::string highBytes;
    for (int i = 0; i < 1000; ++i)
        highBytes += static_cast<char>(0x80 + i % 0x7F);
    const std::string texts[] = {"", "a", "abc", std::string(255, 's'), std::string(256, 'h'), highBytes};
    for (const std::string& source : texts)
    {
        const std::vector<u8> fixture = handMade(source);

        ArchiveMemory out;
        String8 written(source.c_str(), static_cast<u32>(source.size()));
        EXPECT_TRUE(written.serialize(out));
        EXPECT_EQ(bytesOf(out), fixture) << source.size();

        ArchiveMemory in(fixture.data(), static_cast<i32>(fixture.size()));
        String8 read("old content");
        EXPECT_TRUE(read.serialize(in)) << source.size();
        EXPECT_EQ(std::string(read.cStr(), read.getLen()), source);
        EXPECT_EQ(read.cStr()[read.getLen()], 0);
        EXPECT_EQ(in.getPosition(), static_cast<i32>(fixture.size()));
        EXPECT_FALSE(in.hasFailed());
    }
}

TEST_F(StringPools, ConsecutiveStringsReadInOrder)
{
    std::vector<u8> fixture = handMade("first");
    const std::vector<u8> second = handMade("second");
    fixture.insert(fixture.end(), second.begin(), second.end());
    ArchiveMemory in(fixture.data(), static_cast<i32>(fixture.size()));
    String8 a;
    String8 b;
    EXPECT_TRUE(a.serialize(in));
    EXPECT_TRUE(b.serialize(in));
    EXPECT_TRUE(a == "first");
    EXPECT_TRUE(b == "second");
}

struct LargestAllocation
{
    static inline u64 largest = 0;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        if (size > largest)
            largest = size;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        if (size > largest)
            largest = size;
        return Memory::defaultMalloc(size);
    }
};

TEST_F(StringPools, CorruptArchiveFormsFailWithoutOverreadOrHugeAllocation)
{
    struct Case
    {
        const char* what;
        std::vector<u8> bytes;
    };
    const Case cases[] = {
        {"no bytes", {}},
        {"half a length", {0x00, 0x00}},
        {"one byte short", {0x00, 0x00, 0x00, 0x04, 'a', 'b', 'c'}},
        {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
        {"length past a heap-sized text", {0x00, 0x01, 0x00, 0x00, 'a'}},
    };
    for (const Case& c : cases)
    {
        // A copy that ends exactly at the data, so an over-read is caught.
        ArchiveMemory in(c.bytes.empty() ? nullptr : c.bytes.data(), static_cast<i32>(c.bytes.size()));
        String8 s("previous text");
        LogLineCapture log;
        LargestAllocation::largest = 0;
        Memory::m_mallocCategoryFunction = &LargestAllocation::mallocCategory;
        Memory::m_mallocFunction = &LargestAllocation::malloc;
        const bool ok = s.serialize(in);
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;

        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(in.hasFailed()) << c.what;
        EXPECT_EQ(s.getLen(), 0u) << c.what;
        EXPECT_STREQ(s.cStr(), "") << c.what;
        EXPECT_FALSE(log.lineList(LogLevel::Error).empty()) << c.what;
        EXPECT_LT(LargestAllocation::largest, 1024u) << c.what;
    }
}

TEST_F(StringPools, LengthIsCheckedAgainstTheBytesLeftNotTheBuffer)
{
    // The text is followed by more data: a length that reaches into it is
    // valid, one past the end of everything is not.
    const std::vector<u8> fixture = {0x00, 0x00, 0x00, 0x06, 'a', 'b', 'c', 'd', 'e', 'f'};
    ArchiveMemory in(fixture.data(), static_cast<i32>(fixture.size()));
    String8 s;
    EXPECT_TRUE(s.serialize(in));
    EXPECT_TRUE(s == "abcdef");

    ArchiveMemory shortIn(fixture.data(), 9);
    LogLineCapture log;
    String8 t;
    EXPECT_FALSE(t.serialize(shortIn));
    EXPECT_TRUE(log.contains("String8", LogLevel::Error));
}
} // namespace
