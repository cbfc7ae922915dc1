#include "core/string/UTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// Feeds the bytes until the automaton accepts or rejects; returns the final
// state and the number of bytes taken.
struct Result
{
    u32 state;
    u32 codePoint;
    size_t taken;
};

Result decode(const std::vector<u8>& bytes)
{
    u32 state = Utf8Accept;
    u32 codePoint = 0;
    size_t i = 0;
    while (i < bytes.size())
    {
        utf8Decode(state, codePoint, static_cast<char>(bytes[i++]));
        if (state == Utf8Accept || state == Utf8Reject)
            break;
    }
    return {state, codePoint, i};
}

std::vector<u8> encode(u32 cp)
{
    if (cp < 0x80)
        return {static_cast<u8>(cp)};
    if (cp < 0x800)
        return {static_cast<u8>(0xC0 | (cp >> 6)), static_cast<u8>(0x80 | (cp & 0x3F))};
    if (cp < 0x10000)
        return {static_cast<u8>(0xE0 | (cp >> 12)), static_cast<u8>(0x80 | ((cp >> 6) & 0x3F)),
                static_cast<u8>(0x80 | (cp & 0x3F))};
    return {static_cast<u8>(0xF0 | (cp >> 18)), static_cast<u8>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<u8>(0x80 | ((cp >> 6) & 0x3F)), static_cast<u8>(0x80 | (cp & 0x3F))};
}
} // namespace

TEST(UTF8, StepsOfATwoByteSequence)
{
    u32 state = Utf8Accept;
    u32 codePoint = 0;
    EXPECT_EQ(utf8Decode(state, codePoint, static_cast<char>(0xC3)), 24u);
    EXPECT_EQ(state, 24u);
    EXPECT_EQ(codePoint, 0x03u);
    EXPECT_EQ(utf8Decode(state, codePoint, static_cast<char>(0xA9)), 0u);
    EXPECT_EQ(codePoint, 0xE9u);

    state = Utf8Accept;
    EXPECT_EQ(utf8Decode(state, codePoint, static_cast<char>(0xC0)), Utf8Reject);
}

TEST(UTF8, DecodesTable)
{
    struct Case
    {
        std::vector<u8> bytes;
        u32 state;
        u32 codePoint; // checked when accepted
        size_t taken;
    };
    const Case cases[] = {
        {{0x41}, Utf8Accept, 0x41, 1},
        {{0x00}, Utf8Accept, 0x00, 1},
        {{0x7F}, Utf8Accept, 0x7F, 1},
        {{0xC2, 0x80}, Utf8Accept, 0x80, 2},
        {{0xDF, 0xBF}, Utf8Accept, 0x7FF, 2},
        {{0xE0, 0xA0, 0x80}, Utf8Accept, 0x800, 3},
        {{0xE2, 0x82, 0xAC}, Utf8Accept, 0x20AC, 3},
        {{0xEF, 0xBF, 0xBF}, Utf8Accept, 0xFFFF, 3},
        {{0xF0, 0x90, 0x80, 0x80}, Utf8Accept, 0x10000, 4},
        {{0xF0, 0x9F, 0x98, 0x80}, Utf8Accept, 0x1F600, 4},
        {{0xF4, 0x8F, 0xBF, 0xBF}, Utf8Accept, 0x10FFFF, 4},
        // Invalid: stray continuation, overlong forms, surrogates, beyond U+10FFFF, bytes never used.
        {{0x80}, Utf8Reject, 0, 1},
        {{0xBF}, Utf8Reject, 0, 1},
        {{0xC1, 0xBF}, Utf8Reject, 0, 1},
        {{0xE0, 0x80, 0x80}, Utf8Reject, 0, 2},
        {{0xED, 0xA0, 0x80}, Utf8Reject, 0, 2},
        {{0xF0, 0x80, 0x80, 0x80}, Utf8Reject, 0, 2},
        {{0xF4, 0x90, 0x80, 0x80}, Utf8Reject, 0, 2},
        {{0xF5, 0x80}, Utf8Reject, 0, 1},
        {{0xFF}, Utf8Reject, 0, 1},
        {{0xC3, 0x41}, Utf8Reject, 0, 2}, // lead byte followed by ASCII
        // Truncated: the state stays pending.
        {{0xE2}, 36, 0, 1},
        {{0xE2, 0x82}, 24, 0, 2},
        {{0xF0, 0x9F, 0x98}, 24, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const Result r = decode(c.bytes);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.taken, c.taken);
        if (c.state == Utf8Accept)
        {
            EXPECT_EQ(r.codePoint, c.codePoint);
        }
    }
}

// Every scalar value round-trips; every surrogate is rejected.
TEST(UTF8, EveryCodePoint)
{
    for (u32 cp = 0; cp <= 0x10FFFF; ++cp)
    {
        const Result r = decode(encode(cp));
        if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            ASSERT_EQ(r.state, Utf8Reject) << std::hex << cp;
        }
        else
        {
            ASSERT_EQ(r.state, Utf8Accept) << std::hex << cp;
            ASSERT_EQ(r.codePoint, cp);
            ASSERT_EQ(r.taken, encode(cp).size());
        }
    }
}

// Characters of a text and where a cut to a number of characters falls: a
// valid sequence is one character, every byte that starts none is one.
TEST(UTF8, CharacterCountsAndCuts)
{
    struct Case
    {
        const char* text;
        u32 characters;
        u32 maxCharacters;
        u32 cut; // bytes kept by a cut to maxCharacters
    };
    const Case cases[] = {
        {"", 0, 3, 0},
        {"abc", 3, 2, 2},
        {"abc", 3, 0, 0},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 3, 6},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 2, 4},
        {"a\xE2\x82\xAC"
         "b",
         3, 2, 4},
        {"\xF0\x9F\x98\x80x", 2, 1, 4},
        {"\x80\x80\x80", 3, 2, 2}, // stray continuation bytes
        {"\xC3"
         "A\xC3\xA9",
         3, 2, 2},                 // a lead byte followed by ASCII
        {"a\xE2\x82", 3, 2, 2},    // a sequence cut off at the end
        {"\xED\xA0\x80", 3, 1, 1}, // a surrogate
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        const u32 length = static_cast<u32>(std::string(c.text).size());
        EXPECT_EQ(utf8CharacterCount(c.text, length), c.characters);
        EXPECT_EQ(utf8CutLength(c.text, length, c.maxCharacters), c.cut);
        EXPECT_EQ(utf8CutLength(c.text, length, c.characters + 1), length);
    }
}
