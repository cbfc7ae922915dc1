#include "FontTestSupport.h"

#include <gtest/gtest.h>

#include "engine/display/FontTextArea.h"

#include <cstdio>
#include <string>

using namespace ZOR;
using ZOR::Test::loadFontFixture;

namespace
{
// One line per block: its kind, text, line, position, size, colour (AARRGGBB
// or "area"), font size, mark, ruby index, flags (w word end, n line end,
// r annotation, b ruby base) and text index; then one line per line.
std::string dump(const FontTextArea& area)
{
    std::string out;
    char line[256];
    for (const FontTextArea::FontTextBlock& b : area.getBlocks())
    {
        const Color& c = b.m_color;
        char color[16];
        if (c.m_r == 0 && c.m_g == 0 && c.m_b == 0 && c.m_a == 0)
            std::snprintf(color, sizeof color, "area");
        else
            std::snprintf(color, sizeof color, "%02X%02X%02X%02X", unsigned(c.m_a * 255 + 0.5f),
                          unsigned(c.m_r * 255 + 0.5f), unsigned(c.m_g * 255 + 0.5f), unsigned(c.m_b * 255 + 0.5f));
        std::string flags;
        flags += (b.m_flags & FontTextArea::Flag_EndsWord) ? "w" : "";
        flags += b.m_endsLine ? "n" : "";
        flags += (b.m_flags & FontTextArea::Flag_RubyAnnotation) ? "r" : "";
        flags += (b.m_flags & FontTextArea::Flag_RubyBase) ? "b" : "";
        std::string text(b.m_text.cStr(), b.m_text.getLen());
        for (char& ch : text)
            if (ch == '\n')
                ch = '|';
        std::snprintf(line, sizeof line, "%s '%s' L%d (%g,%g) %gx%g %s s%g m%d r%d %s t%d\n",
                      b.m_type == FontTextArea::Block_Actor ? "actor" : "text", text.c_str(), b.m_lineIndex,
                      b.m_position.x + b.m_offset.x, b.m_position.y + b.m_offset.y, b.m_size.x, b.m_size.y, color,
                      b.m_fontSize, b.m_mark, b.m_rubyIndex, flags.c_str(), b.m_fontTextIndex);
        out += line;
    }
    for (const FontTextArea::LineData& l : area.getLines())
    {
        std::snprintf(line, sizeof line, "line %gx%g blocks %u%s\n", l.m_width, l.m_height, l.m_blockCount,
                      l.m_endsWithNewline ? " end" : "");
        out += line;
    }
    std::snprintf(line, sizeof line, "texts %u\n", area.getFontTexts().size());
    out += line;
    return out;
}

class FontTextAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = loadFontFixture("fixed.tfn");
        ASSERT_NE(m_font, nullptr);
    }

    // A screen-space area of the fixed font at size 10 (scale 1: every
    // character advances 6 and is 9 high, the space 0 high).
    void layOut(FontTextArea& area, const char* text, Vec2d size = Vec2d(-1.0f, -1.0f), i32 h = 0, i32 v = 0)
    {
        FontTextArea::Style style;
        style.m_font = m_font.get();
        style.m_size = 10.0f;
        style.m_shadowOffset = Vec2d(0.0f, 0.0f);
        style.m_hAlignment = h;
        style.m_vAlignment = v;
        area.m_screenSpace = true;
        area.setStyle(style);
        area.setArea(size);
        area.setText(String8(text));
        area.Update(0.0f);
    }

    std::unique_ptr<FontTemplate> m_font;
    ZOR::Test::LogLines m_log;
};
} // namespace

TEST_F(FontTextAreaTest, MarkupLaysOutAsTheGoldenDumps)
{
    const struct
    {
        const char* markup;
        Vec2d area;
        i32 h;
        i32 v;
        const char* golden;
    } cases[] = {
#include "FontTextArea_golden.inc"
    };
    for (const auto& c : cases)
    {
        FontTextArea area;
        layOut(area, c.markup, c.area, c.h, c.v);
        EXPECT_EQ(dump(area), c.golden) << "markup: " << c.markup;
    }
}

TEST_F(FontTextAreaTest, DisplayedCharactersCountIconsAsOneAndCutTheRest)
{
    FontTextArea area;
    layOut(area, "ab[icon:x]cd");
    area.setDisplayedCharCount(3);
    // "ab" shown, the icon takes the third character, "cd" gets no text.
    ASSERT_EQ(area.getFontTexts().size(), 1u);
    EXPECT_STREQ(area.getFontTexts()[0].getText().cStr(), "ab");
    EXPECT_EQ(area.getBlocks()[2].m_fontTextIndex, -1);
    area.setDisplayedCharCount(1);
    EXPECT_STREQ(area.getFontTexts()[0].getText().cStr(), "a");
    area.setDisplayedCharCount(-1);
    ASSERT_EQ(area.getFontTexts().size(), 2u);
    EXPECT_STREQ(area.getFontTexts()[1].getText().cStr(), "cd");
}

TEST_F(FontTextAreaTest, WindowedLinesScrollByTheirHeights)
{
    FontTextArea area;
    // Size 40: four lines of height 40 in an area 100 high.
    FontTextArea::Style style;
    style.m_font = m_font.get();
    style.m_size = 40.0f;
    area.m_screenSpace = true;
    area.setStyle(style);
    area.setArea(Vec2d(200.0f, 100.0f));
    area.setText(String8("a\nb\nc\nd"));
    area.Update(0.0f);
    ASSERT_EQ(area.getLines().size(), 4u);
    EXPECT_EQ(area.m_firstDisplayedLine, 0);
    EXPECT_EQ(area.m_displayedLineCount, 2);
    EXPECT_FLOAT_EQ(area.getTextHeight(1, 2), 80.0f);
    EXPECT_FLOAT_EQ(area.getTextHeight(3, -1), 40.0f);
    EXPECT_FLOAT_EQ(area.getTextHeight(4, 1), 0.0f);

    area.setScrollPx(50.0f);
    EXPECT_FLOAT_EQ(area.m_scrollPx, -50.0f);
    EXPECT_EQ(area.m_firstDisplayedLine, 1);
    EXPECT_FLOAT_EQ(area.m_scrollPxRemainder, -10.0f);
    area.setScrollPx(-20.0f);
    EXPECT_FLOAT_EQ(area.m_scrollPx, -30.0f);
    EXPECT_EQ(area.m_firstDisplayedLine, 0);
    area.setScrollPx(-40.0f); // past the top: refused
    EXPECT_FLOAT_EQ(area.m_scrollPx, -30.0f);

    // Text that fits is never windowed.
    FontTextArea small;
    layOut(small, "a\nb", Vec2d(100.0f, 100.0f));
    EXPECT_EQ(small.m_firstDisplayedLine, -1);
    EXPECT_EQ(small.m_displayedLineCount, 2);
    small.setScrollPx(10.0f);
    EXPECT_EQ(small.m_scrollPx, 0.0f);
}

TEST_F(FontTextAreaTest, AutoScrollGoesBackAndForthWithPausesOrLoopsWithoutAJump)
{
    // Ten characters (60 wide) in a maximum width of 20: range 40.
    FontTextArea area;
    area.setMaxWidth(20.0f);
    layOut(area, "abcdefghij");
    EXPECT_FLOAT_EQ(area.m_autoScrollRange, 40.0f);
    area.m_autoScrollSpeed = 20.0f;
    area.m_autoScrollPause = 1.0f;
    const struct
    {
        f32 time;
        f32 offset;
    } expected[] = {{1.0f, 20.0f}, {2.0f, 40.0f}, {2.5f, 40.0f}, {3.0f, 40.0f}, {4.0f, 20.0f}, {5.0f, 0.0f}};
    f32 time = 0.0f;
    for (const auto& e : expected)
    {
        while (time < e.time - 1e-4f)
        {
            area.Update(0.25f);
            time += 0.25f;
        }
        EXPECT_NEAR(area.m_autoScrollOffset, e.offset, 1e-3f) << "at " << e.time;
    }

    // A one-line text narrower than the maximum width does not move.
    FontTextArea narrow;
    narrow.setMaxWidth(100.0f);
    layOut(narrow, "abc");
    narrow.Update(1.0f);
    EXPECT_LT(narrow.m_autoScrollRange, 0.0f);
    EXPECT_EQ(narrow.m_autoScrollOffset, 0.0f);

    // Loop mode with gap 3: "abc   abc   " (72 wide), range 36, speed 50.
    FontTextArea loop;
    loop.setMaxWidth(20.0f);
    loop.setAutoScrollXLoopGap(3);
    loop.setAutoScrollXLoop(true);
    loop.m_autoScrollSpeed = 50.0f;
    layOut(loop, "abc");
    ASSERT_EQ(loop.getFontTexts().size(), 1u);
    EXPECT_STREQ(loop.getFontTexts()[0].getText().cStr(), "abc   abc   ");
    EXPECT_FLOAT_EQ(loop.m_autoScrollRange, 36.0f);
    loop.Update(0.36f);
    EXPECT_NEAR(loop.m_autoScrollOffset, 18.0f, 1e-3f);
    loop.Update(0.35f);
    EXPECT_NEAR(loop.m_autoScrollOffset, 35.5f, 1e-3f);
    loop.Update(0.02f); // the pass ends: back to the start of the next copy
    loop.Update(0.1f);
    EXPECT_NEAR(loop.m_autoScrollOffset, 5.0f, 1e-3f);
}

TEST_F(FontTextAreaTest, ASteadyFrameRebuildsNothing)
{
    FontTextArea area;
    layOut(area, "Hello [C:FFFF0000]World", Vec2d(100.0f, -1.0f));
    const u32 parses = area.getParseCount();
    const u32 passes = area.getLinePassCount();
    for (int i = 0; i < 5; ++i)
        area.Update(0.016f);
    area.setText(String8("Hello [C:FFFF0000]World"));
    area.setColor(Color(1, 0, 0, 1));
    area.setPosition(Vec3d(5, 5, 0));
    area.Update(0.016f);
    EXPECT_EQ(area.getParseCount(), parses);
    EXPECT_EQ(area.getLinePassCount(), passes);
    EXPECT_FLOAT_EQ(area.getFontTexts()[0].m_position.x, 5.0f);

    area.setMaxWidth(50.0f);
    area.Update(0.016f);
    EXPECT_EQ(area.getParseCount(), parses);
    EXPECT_EQ(area.getLinePassCount(), passes + 1);
    area.setText(String8("Bye"));
    area.Update(0.016f);
    EXPECT_EQ(area.getParseCount(), parses + 1);
}

TEST_F(FontTextAreaTest, AnchorsPlaceTheBoxAroundThePosition)
{
    // "abcd" is 24 x 10; the position is (100, 50).
    const struct
    {
        i32 anchor;
        f32 left;
        f32 top;
    } cases[] = {{0, 100, 50}, {1, 88, 45}, {4, 88, 50}, {5, 76, 50}, {6, 88, 40}, {8, 76, 40}};
    for (const auto& c : cases)
    {
        FontTextArea area;
        area.m_anchor = c.anchor;
        area.setPosition(Vec3d(100.0f, 50.0f, 0.0f));
        layOut(area, "abcd");
        area.m_anchor = c.anchor; // the style sets its own anchor
        const AABB box = area.getAABB(true);
        EXPECT_FLOAT_EQ(box.m_min.x, c.left) << c.anchor;
        EXPECT_FLOAT_EQ(box.m_min.y, c.top) << c.anchor;
        EXPECT_FLOAT_EQ(box.m_max.x - box.m_min.x, 24.0f) << c.anchor;
        EXPECT_FLOAT_EQ(box.m_max.y - box.m_min.y, 10.0f) << c.anchor;
    }
}
