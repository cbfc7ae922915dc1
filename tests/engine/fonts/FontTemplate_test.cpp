#include "BigEndianBytes.h"
#include "FontTestSupport.h"
#include "LogLineCapture.h"

#include <gtest/gtest.h>

#include "cook/FontWriter.h"
#include "engine/display/FontTemplate.h"

#include <string>
#include <vector>

using namespace ZOR;
using ZOR::Test::loadFontFixture;
using ZOR::Test::readFontFixture;

namespace
{
// An in-memory font of single-page glyphs: {code, xadvance, height}.
struct Glyph
{
    i32 code;
    i32 advance;
    i32 height;
};

void makeFont(FontTemplate& font, std::initializer_list<Glyph> glyphs)
{
    font.m_info.outline = 0;
    font.m_common.lineHeight = 20;
    font.m_common.scaleW = 64;
    font.m_common.scaleH = 64;
    font.m_pages.push_back(FontTemplate::Page{0, Path("p.png")});
    for (const Glyph& g : glyphs)
    {
        FontTemplate::Char c;
        c.id = g.code;
        c.width = g.advance;
        c.height = g.height;
        c.xoffset = 0;
        c.yoffset = 1;
        c.xadvance = g.advance;
        c.page = 0;
        font.m_chars.push_back(c);
    }
    font.buildCharMap();
}

f32 width(const FontTemplate& font, const char* text, i8 advance = 0, i8 min = 0, i8 max = 0)
{
    f32 w = 0.0f, h = 0.0f;
    font.getTextSize(String8(text), advance, min, max, 0.0f, w, h);
    return w;
}
} // namespace

TEST(FontFile, FixturesLoadAndDamagedFilesAreRefusedWithALogLine)
{
    const struct
    {
        const char* file;
        bool loads;
        u32 pages;
        u32 chars;
        const char* logged;
    } cases[] = {
        {"fixed.tfn", true, 1, 95, nullptr},
        {"twopage.tfn", true, 2, 95, nullptr},
        // Two records name page -1 and page 1 of 1: dropped, not kept.
        {"skippage.tfn", true, 1, 95, "2 characters on a page"},
        {"bad_truncated.tfn", false, 0, 0, "is damaged"},
        {"bad_trailing.tfn", false, 0, 0, "bytes left"},
        {"bad_empty.tfn", false, 0, 0, "is damaged"},
        {"bad_charcount.tfn", false, 0, 0, "character count"},
        {"bad_pagecount.tfn", false, 0, 0, "page count"},
        {"bad_facelength.tfn", false, 0, 0, "face"},
        {"bad_lineheight.tfn", false, 0, 0, "lineHeight 0"},
        {"bad_scalew.tfn", false, 0, 0, "scaleW 0"},
        {"bad_scaleh.tfn", false, 0, 0, "scaleH -4"},
    };
    for (const auto& c : cases)
    {
        ZOR::Test::LogLineCapture log;
        const std::string bytes = readFontFixture(c.file);
        ASSERT_TRUE(!bytes.empty() || std::string(c.file) == "bad_empty.tfn") << c.file;
        FontTemplate font;
        EXPECT_EQ(font.readFile(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()), c.file),
                  c.loads)
            << c.file;
        EXPECT_EQ(font.m_pages.size(), c.pages) << c.file;
        EXPECT_EQ(font.m_chars.size(), c.chars) << c.file;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(log.contains(c.logged) && log.contains(c.file)) << c.file << ": " << c.logged;
        }
    }
}

// The last glyph of fixed.tfn with one field changed: a place, size, offset
// or advance beyond +-MaxGlyphMetric refuses the font (a yoffset of INT_MAX
// overflowed the height measure before); the bound itself still loads.
TEST(FontFile, GlyphMetricsBeyondTheBoundAreRefused)
{
    const std::string good = readFontFixture("fixed.tfn");
    ASSERT_GE(good.size(), FontTemplate::CharBytes);
    const struct
    {
        u32 field; // of the record: id, x, y, width, height, xoffset, yoffset, xadvance, page, chnl
        i64 value;
        bool loads;
    } cases[] = {
        {6, 0x7FFFFFFF, false},   {6, -0x80000000LL, false}, {4, 65536, false},     {3, -65536, false},
        {1, 1 << 20, false},      {2, 65536, false},         {5, -70000, false},    {7, 0x40000000, false},
        {4, 65535, true},         {6, -65535, true},         {0, 0x7FFFFFFF, true}, // the code is no metric
        {9, -0x80000000LL, true},
    };
    for (const auto& c : cases)
    {
        std::string bytes = good;
        const size_t at = bytes.size() - FontTemplate::CharBytes + 4 * c.field;
        patchU32BE(bytes, at, static_cast<u32>(c.value));
        ZOR::Test::LogLineCapture log;
        FontTemplate font;
        EXPECT_EQ(font.readFile(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(bytes.size()), "f.tfn"),
                  c.loads)
            << c.field << " " << c.value;
        EXPECT_EQ(font.m_chars.size(), c.loads ? 95u : 0u);
        EXPECT_EQ(log.contains("beyond"), !c.loads) << c.field << " " << c.value;
    }
}

TEST(FontFile, EveryPrefixOfAGoodFileIsRefused)
{
    ZOR::Test::LogLineCapture log;
    const std::string bytes = readFontFixture("twopage.tfn");
    ASSERT_FALSE(bytes.empty());
    for (size_t n = 0; n < bytes.size(); n += 7)
    {
        FontTemplate font;
        EXPECT_FALSE(font.readFile(reinterpret_cast<const u8*>(bytes.data()), static_cast<u32>(n), "prefix")) << n;
    }
}

TEST(FontFile, TheWriterAndTheCookingToolWriteTheFixtureBytes)
{
    // Read then written back: the same bytes.
    const std::string fixed = readFontFixture("fixed.tfn");
    auto font = loadFontFixture("fixed.tfn");
    ASSERT_NE(font, nullptr);
    vector<u8> written;
    font->writeFile(written);
    EXPECT_EQ(std::string(written.begin(), written.end()), fixed);

    // The readable description cooks to what the fixture script wrote.
    std::vector<u8> cooked;
    std::string error;
    ASSERT_TRUE(Cook::cookFont(readFontFixture("twopage.json"), "twopage.json", cooked, error)) << error;
    EXPECT_EQ(std::string(cooked.begin(), cooked.end()), readFontFixture("twopage.tfn"));

    const struct
    {
        const char* description;
        const char* cause;
    } bad[] = {
        {R"({"common": {"lineHeight": 0, "scaleW": 4, "scaleH": 4}})", "must be positive"},
        {R"({"common": {"lineHeight": 4, "scaleW": 4, "scaleH": 4}, "pages": ["a.png"],
             "chars": [[65, 0, 0, 1, 1, 0, 0, 1, 1, 0]]})",
         "names page 1 of 1"},
        {R"({"common": {"lineHeight": 4, "scaleW": 4, "scaleH": 4}, "chars": [[65, 0]]})", "10 integers"},
        {R"({"info": {"colour": 1}})", "unknown info key"},
        {R"({"kerning": []})", "unknown section"},
    };
    for (const auto& c : bad)
    {
        std::vector<u8> bytes;
        std::string cause;
        EXPECT_FALSE(Cook::cookFont(c.description, "bad.json", bytes, cause)) << c.description;
        EXPECT_NE(cause.find(c.cause), std::string::npos) << cause;
    }
}

TEST(FontTemplate, MissingCharactersFallBackAndControlCharactersAddNothing)
{
    auto skip = loadFontFixture("skippage.tfn");
    ASSERT_NE(skip, nullptr);
    // The euro record sat on page -1: it was dropped, the euro draws as "?".
    EXPECT_EQ(skip->getCharDesc(0x20AC), skip->getCharDesc('?'));
    EXPECT_EQ(width(*skip, "a\xE2\x82\xAC"
                           "b"),
              width(*skip, "a?b"));
    EXPECT_EQ(width(*skip, "a\nb"), width(*skip, "ab"));
    EXPECT_EQ(skip->getCharDesc('\n'), nullptr);

    FontTemplate yen;
    makeFont(yen, {{0xA5, 9, 5}, {'?', 3, 5}});
    ASSERT_NE(yen.getCharDesc(0xFFE5), nullptr);
    EXPECT_EQ(yen.getCharDesc(0xFFE5)->id, 0xA5);
    EXPECT_EQ(yen.getCharDesc(0x20AC)->id, '?');
    // Codes below 32, negative ones included, have no fallback.
    for (i32 code : {0, 31, -1, -23})
        EXPECT_EQ(yen.getCharDesc(code), nullptr) << code;
    EXPECT_EQ(yen.getCharDesc(32)->id, '?');

    // A later record of the same code wins.
    FontTemplate twice;
    makeFont(twice, {{'a', 4, 5}, {'a', 8, 5}});
    EXPECT_EQ(width(twice, "a"), 8.0f);

    FontTemplate empty;
    empty.m_common.lineHeight = 10;
    empty.buildCharMap();
    EXPECT_EQ(empty.getCharDesc('?'), nullptr);
    f32 w = 1.0f, h = 1.0f;
    empty.getTextSize(String8("abc"), 0, 0, 0, 0.0f, w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
}

TEST(FontTemplate, MeasuresAdvancesHeightsAndFixedDigitCells)
{
    FontTemplate font;
    makeFont(font, {{'0', 10, 6}, {'1', 4, 6}, {'8', 9, 7}, {'a', 7, 3}, {'?', 5, 2}});
    f32 w = 0.0f, h = 0.0f;
    font.getTextSize(String8("10a"), 0, 0, 0, 0.5f, w, h);
    EXPECT_FLOAT_EQ(w, 4 + 10 + 7 + 3 * 0.5f);
    EXPECT_FLOAT_EQ(h, 7.0f); // the largest yoffset + height
    // Digits take the cell of "0"; letters keep their own advance.
    EXPECT_FLOAT_EQ(width(font, "18a", '0', '0', '9'), 10 + 10 + 7);
    // Maximum 0 means no upper bound.
    EXPECT_FLOAT_EQ(width(font, "1a", '0', '0', 0), 10 + 10);
    // An advance character the font has no record for (a byte above 127 as
    // a signed character) gives no fixed advance, not the advance of "?".
    EXPECT_FLOAT_EQ(width(font, "1a", static_cast<i8>(-23), 0, 0), 4 + 7);
    // A broken sequence: the lead byte gives U+FFFD ("?"), the next byte is
    // read again as a character of its own.
    EXPECT_FLOAT_EQ(width(font, "\xC3"
                                "a"),
                    5 + 7);

    EXPECT_FLOAT_EQ(font.getScale(-1.0f), 1.0f);
    EXPECT_FLOAT_EQ(font.getScale(40.0f), 2.0f);
    EXPECT_FLOAT_EQ(font.getScaledHeight(-1.0f), 20.0f);
    EXPECT_FLOAT_EQ(font.getScaledHeight(24.0f), 24.0f);
    f32 sw = 0.0f, sh = 0.0f;
    EXPECT_FLOAT_EQ(font.getScaledTextSize(String8("a"), 10.0f, 0, 0, 0, 0.0f, sw, sh), 0.5f);
    EXPECT_FLOAT_EQ(sw, 3.5f);
    EXPECT_FLOAT_EQ(sh, 2.0f);
}
