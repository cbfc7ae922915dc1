#include "StringTestSupport.h"

#include "core/string/String8.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace ZOR;

namespace
{
// Every table runs twice: with the pools (short locals live in slots) and
// without them (every string on the heap).
class String8Text : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ThreadInfo::registerThreadEngineIndex(0);
        if (GetParam())
            String8::createThreadsData();
    }
    void TearDown() override
    {
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }
};

INSTANTIATE_TEST_SUITE_P(Storage, String8Text, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Slots" : "Heap"; });

// A string in a given starting state: nullptr = no buffer (default state),
// "" = a buffer holding the empty text, else that text.
void makeString(String8& s, const char* init)
{
    if (!init)
        return;
    s.setText("x");
    s.setText(init);
}

std::string text(const String8& s)
{
    return std::string(s.cStr(), s.getLen());
}

TEST_P(String8Text, SetText)
{
    struct Case
    {
        const char* init;
        const char* source;
        u32 n;
        const char* expected;
        bool hasBuffer;
    };
    const Case cases[] = {
        {nullptr, "abc", 3, "abc", true},     {nullptr, "abcdef", 2, "ab", true}, {"xyz", nullptr, 3, "", true},
        {"xyz", "abc", 0, "", true},          {nullptr, nullptr, 0, "", false},   {nullptr, "", 0, "", false},
        {"longer text", "ab", 2, "ab", true},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        s.setText(c.source, c.n);
        EXPECT_EQ(text(s), c.expected) << (c.init ? c.init : "(none)") << " <- " << (c.source ? c.source : "(null)");
        EXPECT_EQ(s.hasBuffer(), c.hasBuffer);
        EXPECT_EQ(s.cStr()[s.getLen()], 0);
    }
}

TEST_P(String8Text, AddText)
{
    struct Case
    {
        const char* init;
        const char* source;
        u32 n;
        const char* expected;
    };
    const Case cases[] = {
        // Without buffer exactly n bytes are taken (not strlen of the source).
        {nullptr, "abcdef", 3, "abc"}, {nullptr, nullptr, 5, ""}, {nullptr, "", 0, ""}, {"ab", "cdef", 2, "abcd"},
        {"ab", "cd", 0, "ab"},         {"ab", nullptr, 4, "ab"},  {"", "xy", 2, "xy"},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        s.addText(c.source, c.n);
        EXPECT_EQ(text(s), c.expected) << (c.init ? c.init : "(none)") << " + " << (c.source ? c.source : "(null)");
        EXPECT_EQ(s.getLen(), std::strlen(c.expected));
    }

    String8 whole;
    whole.addText("abc");
    whole.addText(nullptr);
    whole += "de";
    whole += String8("f");
    EXPECT_EQ(text(whole), "abcdef");
}

TEST_P(String8Text, AppendCharacter)
{
    String8 none;
    none += '\0';
    EXPECT_EQ(none.getLen(), 0u);
    EXPECT_FALSE(none.hasBuffer());
    none += 'a';
    EXPECT_EQ(text(none), "a");

    // With a buffer a 0 byte is appended and counted.
    String8 s("ab");
    s += '\0';
    EXPECT_EQ(s.getLen(), 3u);
    EXPECT_EQ(std::strlen(s.cStr()), 2u);
    s += 'c';
    EXPECT_EQ(s.getLen(), 4u);
    EXPECT_EQ(std::memcmp(s.cStr(), "ab\0c", 5), 0);
}

TEST_P(String8Text, Concatenation)
{
    const String8 ab("ab");
    const String8 none;
    EXPECT_EQ(text(ab + String8("cd")), "abcd");
    EXPECT_EQ(text(none + none), "");
    EXPECT_EQ(text(none + ab), "ab");
    EXPECT_EQ(text(ab + "x"), "abx");
    EXPECT_EQ(text(ab), "ab");
}

TEST_P(String8Text, SelfReferencingEdits)
{
    String8 s("abcdef");
    s.setText(s.cStr() + 2, 3);
    EXPECT_EQ(text(s), "cde");
    s.setText(s.cStr(), 2);
    EXPECT_EQ(text(s), "cd");
    s += s;
    EXPECT_EQ(text(s), "cdcd");
    s.addText(s.cStr() + 1, 2);
    EXPECT_EQ(text(s), "cdcddc");
    s = s;
    EXPECT_EQ(text(s), "cdcddc");
    s.setTextFormat("%s-%s", s.cStr(), s.cStr());
    EXPECT_EQ(text(s), "cdcddc-cdcddc");

    // Growing past the current storage while reading the own text.
    String8 big(std::string(200, 'x').c_str());
    big += big;
    EXPECT_EQ(text(big), std::string(400, 'x'));
}

TEST_P(String8Text, Formatting)
{
    String8 s;
    s.setTextFormat("%d-%s-%c", 12, "ab", 'z');
    EXPECT_EQ(text(s), "12-ab-z");
    s.i32toa(-2147483647 - 1);
    EXPECT_EQ(text(s), "-2147483648");
    s.ui32toa(4000000000u);
    EXPECT_EQ(text(s), "4000000000");
    s.f32toa(1.5f);
    EXPECT_EQ(text(s), "1.500000");
    s.setTextFormat("%s", "");
    EXPECT_EQ(s.getLen(), 0u);

    // An empty result on a string without buffer leaves it without buffer;
    // results of any length land whole, in a slot or on the heap.
    const u32 lengths[] = {0, 1, 255, 256, 1000};
    for (u32 length : lengths)
    {
        String8 fresh;
        fresh.setTextFormat("%s", std::string(length, 'f').c_str());
        EXPECT_EQ(text(fresh), std::string(length, 'f'));
        EXPECT_EQ(fresh.hasBuffer(), length != 0);
    }
}

TEST_P(String8Text, FormattingCutsAt2046Characters)
{
    struct Case
    {
        u32 length;
        u32 expected;
    };
    const Case cases[] = {{2045, 2045}, {2046, 2046}, {2047, 2046}, {5000, 2046}};
    for (const Case& c : cases)
    {
        const std::string source(c.length, 'q');
        String8 s;
        s.setTextFormat("%s", source.c_str());
        EXPECT_EQ(s.getLen(), c.expected) << c.length;
        EXPECT_EQ(text(s), source.substr(0, c.expected));
    }
    // A long result with a prefix keeps the first 2046 characters.
    String8 s;
    s.setTextFormat("<%s>", std::string(3000, 'w').c_str());
    EXPECT_EQ(text(s), "<" + std::string(2045, 'w'));
}

TEST_P(String8Text, SignedConversions)
{
    struct Case
    {
        const char* init;
        i32 value;
        bool ok;
    };
    const Case cases[] = {
        {"-", 0, true},
        {"12a", 12, false},
        {"2147483648", INT32_MIN, false}, // low 32 bits
        {"2147483647", INT32_MAX, true},
        {"-2147483648", INT32_MIN, true},
        {"-2147483649", INT32_MAX, false},
        {"-1", -1, true},
        {"4294967296", 0, false},
        {"007", 7, true},
        {"+5", 0, false},
        {" 5", 0, false},
        {"-12x", -12, false},
        {"", 0, false},
        {nullptr, 0, false},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        bool ok = !c.ok;
        EXPECT_EQ(s.atoi32(&ok), c.value) << (c.init ? c.init : "(none)");
        EXPECT_EQ(ok, c.ok) << (c.init ? c.init : "(none)");
        EXPECT_EQ(s.atoi32(), c.value);
    }

    struct Case64
    {
        const char* init;
        i64 value;
        bool ok;
    };
    const Case64 cases64[] = {
        {"9223372036854775807", INT64_MAX, true},   {"9223372036854775808", 922337203685477580LL, false},
        {"-9223372036854775807", -INT64_MAX, true}, {"-9223372036854775808", -922337203685477580LL, false},
        {"123456789012", 123456789012LL, true},
    };
    for (const Case64& c : cases64)
    {
        String8 s(c.init);
        bool ok = !c.ok;
        EXPECT_EQ(s.atoi64(&ok), c.value) << c.init;
        EXPECT_EQ(ok, c.ok) << c.init;
    }
}

TEST_P(String8Text, UnsignedConversions)
{
    struct Case
    {
        const char* init;
        u64 value64;
        bool ok64;
        u32 value32;
        bool ok32;
    };
    const Case cases[] = {
        {"-1", 0, false, 0, false},
        {"-", 0, false, 0, false},
        {"4294967295", 4294967295u, true, 4294967295u, true},
        {"4294967296", 4294967296u, true, 0, false},
        {"18446744073709551615", UINT64_MAX, true, 0xFFFFFFFFu, false},
        {"18446744073709551616", 1844674407370955161u, false, static_cast<u32>(1844674407370955161u), false},
        {"12a", 12, false, 12, false},
        {"a12", 0, false, 0, false},
        {"", 0, false, 0, false},
        {nullptr, 0, false, 0, false},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        bool ok64 = !c.ok64;
        bool ok32 = !c.ok32;
        EXPECT_EQ(s.atoui64(&ok64), c.value64) << (c.init ? c.init : "(none)");
        EXPECT_EQ(ok64, c.ok64) << (c.init ? c.init : "(none)");
        EXPECT_EQ(s.atoui32(&ok32), c.value32) << (c.init ? c.init : "(none)");
        EXPECT_EQ(ok32, c.ok32) << (c.init ? c.init : "(none)");
    }

    // A load-in-place text of length 0 over a non-empty buffer converts to 0.
    char block[] = "5";
    String8 inPlace;
    inPlace.setLoadInPlace(block, 0);
    bool ok = false;
    EXPECT_EQ(inPlace.atoui64(&ok), 0u);
    EXPECT_TRUE(ok);

    EXPECT_FLOAT_EQ(String8("2.5").atof32(), 2.5f);
    EXPECT_FLOAT_EQ(String8().atof32(), 0.0f);
}

TEST_P(String8Text, Equals)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool ignoreCase;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, false}, // the called string has no buffer
        {nullptr, "", false, false},      {"", nullptr, false, true},   {"", "", false, true},
        {"abc", "abc", false, true},      {"abc", "ABC", false, false}, {"abc", "ABC", true, true},
        {"abc", "abd", false, false},     {"abc", "ab", true, false},   {"ab", nullptr, true, false},
    };
    for (const Case& c : cases)
    {
        String8 a;
        String8 b;
        makeString(a, c.a);
        makeString(b, c.b);
        EXPECT_EQ(a.equals(b, c.ignoreCase), c.expected)
            << (c.a ? c.a : "(none)") << " vs " << (c.b ? c.b : "(none)") << " ignoreCase " << c.ignoreCase;
    }
}

TEST_P(String8Text, CompareWithCString)
{
    struct Case
    {
        const char* init;
        const char* other;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, "", true}, {nullptr, nullptr, false}, {nullptr, "a", false},  {"", "", true},
        {"ab", "ab", true},  {"ab", "abc", false},      {"ab", nullptr, false},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        EXPECT_EQ(s == c.other, c.expected) << (c.init ? c.init : "(none)") << " == " << (c.other ? c.other : "(null)");
    }
    // Two strings compare by text; a string without buffer reads as "".
    String8 none;
    String8 empty;
    makeString(empty, "");
    EXPECT_TRUE(none == empty);
    EXPECT_TRUE(String8("ab") == String8("ab"));
    EXPECT_TRUE(String8("ab") != String8("aB"));
}

TEST_P(String8Text, Ordering)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"a", "b", true},      {"b", "a", false},   {"ab", "abc", true}, {"abc", "ab", false}, {nullptr, "a", true},
        {"a", nullptr, false}, {"ab", "ab", false}, {"\xE9", "a", true}, // bytes compare as signed characters
    };
    for (const Case& c : cases)
    {
        String8 a;
        String8 b;
        makeString(a, c.a);
        makeString(b, c.b);
        EXPECT_EQ(a < b, c.less) << (c.a ? c.a : "(none)") << " < " << (c.b ? c.b : "(none)");
    }
}

TEST_P(String8Text, CaseAndTrimming)
{
    String8 s("AbC-\xC3\x89Z[@");
    s.toLower();
    EXPECT_EQ(text(s), "abc-\xC3\x89z[@");

    struct Case
    {
        const char* init;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"  ab  ", "ab  ", "  ab"},
        {"   ", "", ""},
        {"\t\n ab\r\v\f", "ab\r\v\f", "\t\n ab"},
        {"\xA0"
         "ab"
         "\xA0",
         "\xA0"
         "ab"
         "\xA0",
         "\xA0"
         "ab"
         "\xA0"}, // top-bit bytes are never blank
        {"ab", "ab", "ab"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        String8 a(c.init);
        a.trimStart();
        EXPECT_EQ(text(a), c.start) << c.init;
        String8 b(c.init);
        b.trimEnd();
        EXPECT_EQ(text(b), c.end) << c.init;
    }
    String8 none;
    none.trimStart();
    none.trimEnd();
    none.toLower();
    EXPECT_FALSE(none.hasBuffer());
}

TEST_P(String8Text, TruncateAndAscii)
{
    String8 s("abcdef");
    s.truncate(10);
    EXPECT_EQ(text(s), "abcdef");
    s.truncate(3);
    EXPECT_EQ(text(s), "abc");
    String8 none;
    none.truncate(0);
    EXPECT_EQ(none.getLen(), 0u);

    EXPECT_TRUE(String8::isAscii("plain text ~"));
    EXPECT_TRUE(String8::isAscii(""));
    EXPECT_FALSE(String8::isAscii("caf\xC3\xA9"));
    EXPECT_FALSE(String8::isAscii("\x80"));
}

TEST_P(String8Text, Substr)
{
    struct Case
    {
        const char* init;
        u32 pos;
        u32 n;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdef", 2, 3, "cde"}, {"abcdef", 4, 10, "ef"}, {"abcdef", 6, 1, ""},
        {"abcdef", 10, 2, ""},   {"abcdef", 0, 0, ""},    {nullptr, 0, 3, ""},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        EXPECT_EQ(text(s.substr(c.pos, c.n)), c.expected) << c.pos << "," << c.n;
    }
}

TEST_P(String8Text, FindCharacter)
{
    struct Case
    {
        const char* init;
        char c;
        u32 from;
        i32 expected;
    };
    const Case cases[] = {
        {"abcabc", 'b', 0, 1},  {"abcabc", 'b', 2, 4}, {"abcabc", 'z', 0, -1},
        {"abcabc", 'a', 6, -1}, {"abcabc", 'c', 5, 5}, {nullptr, 'a', 0, -1},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        EXPECT_EQ(s.find(c.c, c.from), c.expected) << c.c << " from " << c.from;
    }
}

TEST_P(String8Text, SubStringSearch)
{
    struct Case
    {
        const char* init;
        const char* needle;
        bool fromEnd;
        i32 startPos;
        i32 matchPos; // position of the returned pointer, -1 for null
        i32 outIndex;
    };
    const Case cases[] = {
        {"abcdeXYfg", "XY", false, 3, 5, 2}, // the index counts from startPos
        {"abcdeXYfg", "XY", false, 0, 5, 5}, {"abab", "ab", false, 0, 0, 0},    {"abab", "ab", false, 1, 2, 1},
        {"abab", "ab", true, 0, 2, 2},       {"abab", "ab", true, 3, 2, 2}, // startPos is not used from the end
        {"ab", "ab", true, 0, 0, 0},         {"abab", "abc", false, 0, -1, -1}, {"ab", "abc", false, 0, -1, -1},
        {"abab", "ab", false, 4, -1, -1}, // start at the terminator
        {"abab", "ab", false, 50, -1, -1},   {"abab", "ab", false, -1, -1, -1}, {"abab", nullptr, false, 0, -1, -1},
        {nullptr, "a", false, 0, -1, -1},    {"abab", "ba", true, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        String8 s;
        makeString(s, c.init);
        i32 outIndex = 1234;
        const char* match = s.strstr(c.needle, c.fromEnd, &outIndex, c.startPos);
        const i32 matchPos = match ? static_cast<i32>(match - s.cStr()) : -1;
        EXPECT_EQ(matchPos, c.matchPos) << (c.init ? c.init : "(none)") << " / " << (c.needle ? c.needle : "(null)")
                                        << " from " << c.startPos << (c.fromEnd ? " back" : "");
        EXPECT_EQ(outIndex, c.outIndex) << (c.init ? c.init : "(none)") << " / " << (c.needle ? c.needle : "(null)")
                                        << " from " << c.startPos;
    }
}

TEST_P(String8Text, Replace)
{
    String8 path("a.b.c");
    path.replace('.', '/');
    EXPECT_EQ(text(path), "a/b/c");

    struct Case
    {
        const char* init;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"abcab", "ab", "xyz", "xyzcxyz"},
        {"abcab", "ab", "", "c"},
        {"abcab", "ab", nullptr, "c"},
        {"aaa", "aa", "b", "ba"}, // left to right without overlap
        {"abc", "zz", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"abc", nullptr, "y", "abc"},
        {"abc", "abc", "", ""},
        {"x/y/z", "/", "\\\\", "x\\\\y\\\\z"},
    };
    for (const Case& c : cases)
    {
        String8 s(c.init);
        s.replace(c.from, c.to);
        EXPECT_EQ(text(s), c.expected) << c.init << " " << (c.from ? c.from : "(null)");
    }

    // Replacement that outgrows a slot.
    String8 grow(std::string(200, 'a').c_str());
    grow.replace("a", "bcd");
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += "bcd";
    EXPECT_EQ(text(grow), expected);

    String8 none;
    none.replace("a", "b");
    none.replace('a', 'b');
    EXPECT_FALSE(none.hasBuffer());
}

TEST_P(String8Text, AssignmentKeepsSufficientStorage)
{
    String8 s;
    s = String8(std::string(300, 'h').c_str());
    EXPECT_EQ(s.getCapacity(), 300u);
    s = String8("short");
    EXPECT_EQ(s.getCapacity(), 300u);
    EXPECT_EQ(text(s), "short");
    s = String8();
    EXPECT_EQ(s.getLen(), 0u);
    EXPECT_TRUE(s.hasBuffer());
    EXPECT_EQ(s.getCapacity(), 300u);
}

TEST_P(String8Text, LoadInPlace)
{
    char block[] = "hello\0world";
    String8 s;
    s.setLoadInPlace(block, 5);
    EXPECT_TRUE(s.isLoadInPlace());
    EXPECT_EQ(text(s), "hello");
    EXPECT_EQ(s.getCapacity(), 5u);

    // Text that fits is written where it lies; longer text moves to a buffer
    // of the string's own and the block is never released.
    s.setText("hi");
    EXPECT_EQ(std::memcmp(block, "hi\0lo", 5), 0);
    s.setText("a much longer text");
    EXPECT_FALSE(s.isLoadInPlace());
    EXPECT_EQ(text(s), "a much longer text");
    EXPECT_EQ(std::memcmp(block + 6, "world", 6), 0);

    String8 appended;
    appended.setLoadInPlace(block + 6, 5);
    appended += " and more";
    EXPECT_FALSE(appended.isLoadInPlace());
    EXPECT_EQ(text(appended), "world and more");

    String8 empty("previous");
    empty.setLoadInPlace(nullptr, 0);
    EXPECT_TRUE(empty.isLoadInPlace());
    EXPECT_FALSE(empty.hasBuffer());
    empty.setText("new text");
    EXPECT_FALSE(empty.isLoadInPlace());
    EXPECT_EQ(text(empty), "new text");
}
} // namespace
