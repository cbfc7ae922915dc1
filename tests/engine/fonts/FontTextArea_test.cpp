#include "FontTestSupport.h"
#include "LogLineCapture.h"

#include <gtest/gtest.h>

#include "engine/UI/UITextManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/FontTextArea.h"
#include "engine/singleton/Singletons.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
    ZOR::Test::LogLineCapture m_log;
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

    // The window counts the lines' own heights whatever the area's scale;
    // the scroll, in screen pixels, goes by lines as drawn: 20 pixels at half
    // size, 80 at double size.
    const struct
    {
        f32 scale;
        f32 px;
        i32 first;
        f32 remainder;
    } scaled[] = {{0.5f, 25.0f, 1, -5.0f}, {2.0f, 50.0f, 0, -50.0f}, {2.0f, 90.0f, 1, -10.0f}};
    for (const auto& c : scaled)
    {
        FontTextArea other;
        other.m_screenSpace = true;
        other.setStyle(style);
        other.setArea(Vec2d(200.0f, 100.0f));
        other.setText(String8("a\nb\nc\nd"));
        other.setLocalScale(Vec2d(c.scale, c.scale));
        other.Update(0.0f);
        EXPECT_EQ(other.m_displayedLineCount, 2) << c.scale;
        other.setScrollPx(c.px);
        EXPECT_FLOAT_EQ(other.m_scrollPx, -c.px) << c.scale;
        EXPECT_EQ(other.m_firstDisplayedLine, c.first) << c.scale;
        EXPECT_FLOAT_EQ(other.m_scrollPxRemainder, c.remainder) << c.scale;
    }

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

// Plain text shows markup as it stands, in the area's colour; turning the
// flag on or off parses the same text again. Masked text hides every
// character, markup included.
TEST_F(FontTextAreaTest, PlainTextStartsNoMarkup)
{
    const struct
    {
        bool plain;
        bool masked;
        const char* shown;
        u32 texts;
    } cases[] = {
        {false, false, "ab", 2},
        {true, false, "a[C:FFFF0000]b", 1},
        {true, true, "**************", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        FontTextArea area;
        area.setPlainText(c.plain);
        area.m_maskText = c.masked;
        layOut(area, "a[C:FFFF0000]b");
        std::string shown;
        for (const FontText& text : area.getFontTexts())
            shown += text.getText().cStr();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(area.getFontTexts().size(), c.texts);
    }

    FontTextArea area;
    layOut(area, "a[C:FFFF0000]b");
    const u32 parses = area.getParseCount();
    area.setPlainText(false); // unchanged: nothing to parse
    area.Update(0.0f);
    EXPECT_EQ(area.getParseCount(), parses);
    area.setPlainText(true);
    area.Update(0.0f);
    EXPECT_EQ(area.getParseCount(), parses + 1);
    ASSERT_EQ(area.getFontTexts().size(), 1u);
    EXPECT_STREQ(area.getFontTexts()[0].getText().cStr(), "a[C:FFFF0000]b");
}

// A size tag beyond +-10000 or without a usable number is ignored with a log
// line (the block keeps the size it had); the layout stays finite.
TEST_F(FontTextAreaTest, SizeTagsBeyondTheBoundAreIgnored)
{
    FontTextArea area;
    layOut(area, "a[S:1e40]b[s:nan]c[S:20]d[s:2000]e[s:1000]f[S:-3]g[S:10000]h");
    const f32 sizes[] = {10.0f, 10.0f, 10.0f, 20.0f, 20.0f, 10000.0f, -3.0f, 10000.0f};
    ASSERT_EQ(area.getBlocks().size(), 8u);
    for (u32 i = 0; i < 8; ++i)
    {
        EXPECT_EQ(area.getBlocks()[i].m_fontSize, sizes[i]) << i;
        EXPECT_TRUE(std::isfinite(area.getBlocks()[i].m_size.x)) << i;
    }
    EXPECT_TRUE(m_log.contains("size tag \"1e40\" ignored"));
    EXPECT_TRUE(m_log.contains("size tag \"nan\" ignored"));
    EXPECT_TRUE(m_log.contains("size tag \"2000\" ignored"));
}

// A line's blocks sit on its bottom (y growing down in screen space, up
// elsewhere); out of screen space a font of negative face size hangs them
// from the line's top.
TEST_F(FontTextAreaTest, BlocksSitOnTheirLinesBottomOrHangFromItsTop)
{
    const struct
    {
        bool screenSpace;
        i32 faceSize;
        f32 firstY;
        f32 secondY;
    } cases[] = {{true, 10, 10, 20}, {true, -10, 10, 20}, {false, 10, -10, -20}, {false, -10, 0, -10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.screenSpace) + " " + std::to_string(c.faceSize));
        m_font->m_info.size = c.faceSize;
        FontTextArea::Style style;
        style.m_font = m_font.get();
        style.m_size = 10.0f;
        FontTextArea area;
        area.m_screenSpace = c.screenSpace;
        area.setStyle(style);
        area.setText(String8("a\nb"));
        area.Update(0.0f);
        ASSERT_EQ(area.getBlocks().size(), 2u);
        EXPECT_FLOAT_EQ(area.getBlocks()[0].m_position.y, c.firstY);
        EXPECT_FLOAT_EQ(area.getBlocks()[1].m_position.y, c.secondY);
    }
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

namespace
{
// Actors of the files "coin.act" (box -4,-8 to 12,8, scale 2) and
// "gem.act"; each becomes ready after `readyAfter` readiness checks, and
// stays ready once measured.
class FakeActorHost : public FontTextAreaActorHost
{
public:
    struct Spawned
    {
        std::string path;
        bool alive = true;
        bool enabled = false;
        u32 checks = 0;
        Vec3d position = Vec3d(0.0f, 0.0f, 0.0f);
        Vec2d scale = Vec2d(0.0f, 0.0f);
        u32 draws = 0;
        // Alphas of the EventShow it received, the last view mask sent.
        std::vector<f32> shows;
        u32 viewMask = 0;
        u32 viewMaskSends = 0;
    };

    bool actorExists(const Path& path) override { return path == Path("coin.act") || path == Path("gem.act"); }
    u32 spawnActor(const Path& path, const Vec3d&) override
    {
        char text[Path::TextBufferSize];
        path.toBuffer(text);
        actors[++lastId].path = text;
        return lastId;
    }
    bool isAlive(u32 actor) override { return actors.count(actor) != 0 && actors[actor].alive; }
    bool isReady(u32 actor, const Vec3d&, bool measured) override
    {
        return measured || ++actors[actor].checks > readyAfter;
    }
    void measure(u32, AABB& box, Vec2d& scale) override
    {
        box = AABB(Vec2d(-4.0f, -8.0f), Vec2d(12.0f, 8.0f));
        scale = Vec2d(2.0f, 2.0f);
    }
    void setEnabled(u32 actor, bool enabled) override { actors[actor].enabled = enabled; }
    void place(u32 actor, const Vec3d& position, const Vec2d& scale, f32, f32) override
    {
        actors[actor].position = position;
        actors[actor].scale = scale;
    }
    void draw(u32 actor, const vector<View*>&, f32, u32) override { ++actors[actor].draws; }
    void destroyActor(u32 actor) override { actors[actor].alive = false; }
    void updateSpawners() override { ++spawnerSteps; }
    void sendShow(u32 actor, f32 alpha) override { actors[actor].shows.push_back(alpha); }
    void sendViewportVisibility(u32 actor, u32 mask) override
    {
        actors[actor].viewMask = mask;
        ++actors[actor].viewMaskSends;
    }
    void setOwner(Actor* actor) override { owner = actor; }

    u32 aliveCount() const
    {
        u32 n = 0;
        for (const auto& entry : actors)
            n += entry.second.alive ? 1u : 0u;
        return n;
    }

    std::map<u32, Spawned> actors;
    u32 lastId = 0;
    u32 readyAfter = 0;
    u32 spawnerSteps = 0;
    Actor* owner = nullptr;
};

// The icons "coin" (shown at its own size for font size 20) and "gem"
// (iconSize 0: its own size) in the running UI text manager.
class EmbeddedActorTest : public FontTextAreaTest
{
protected:
    void SetUp() override
    {
        FontTextAreaTest::SetUp();
        if (Singletons::m_this == nullptr)
            Singletons::m_this = &m_registry;
        ActorIcon coin;
        coin.name = StringID("coin");
        coin.actorPath = Path("coin.act");
        coin.iconSize = 20.0f;
        ActorIcon gem;
        gem.name = StringID("gem");
        gem.actorPath = Path("gem.act");
        m_config.actorIcons.push_back(coin);
        m_config.actorIcons.push_back(gem);
        m_manager.setTemplates(&m_config, nullptr);
        m_previous = Singletons::m_this->m_textManager;
        Singletons::m_this->m_textManager = &m_manager;
    }
    void TearDown() override
    {
        Singletons::m_this->m_textManager = m_previous;
        if (Singletons::m_this == &m_registry)
            Singletons::m_this = nullptr;
    }

    Singletons m_registry;
    UITextManager_Template m_config;
    UITextManager m_manager;
    UITextManager* m_previous = nullptr;
    FakeActorHost m_host;
};
} // namespace

TEST_F(EmbeddedActorTest, EachTextStartsOnlyItsOwnTaggedEffects)
{
    // A text set again and again keeps the effects of its own "[fx:" tags,
    // not those of every text before it.
    FontEffectList_Template effects;
    FontEffect_Template wave;
    wave.name = StringID("wave");
    effects.effects.push_back(wave);
    m_manager.setTemplates(&m_config, &effects);
    FontTextArea area;
    layOut(area, "[fx:wave]Hi[fx:]", Vec2d(100.0f, -1.0f));
    EXPECT_EQ(area.getBlockEffectCount(), 1u);
    for (const char* text : {"[fx:wave]Ho[fx:]", "[fx:wave]Ha[fx:]"})
    {
        area.setText(String8(text));
        area.Update(0.016f);
    }
    EXPECT_EQ(area.getBlockEffectCount(), 1u);
    m_manager.setTemplates(&m_config, nullptr);
}

TEST_F(EmbeddedActorTest, IconAndActorBlocksTakeTheirActorsSpace)
{
    const struct
    {
        const char* markup;
        const char* golden;
    } cases[] = {
        // The coin's 16x16 box at half size (font 10, icon size 20): 8x8,
        // its left edge on the block's x, its top on the line's bottom.
        {"ab [icon:coin] cd", "text 'ab ' L0 (0,10) 18x9 area s10 m-1 r-1 w t0\n"
                              "actor '' L0 (20,6) 8x8 area s10 m-1 r-1  t-1\n"
                              "text ' ' L0 (26,10) 6x0 area s10 m-1 r-1 w t1\n"
                              "text 'cd' L0 (32,10) 12x9 area s10 m-1 r-1 w t1\n"
                              "line 44x10 blocks 4 end\n"
                              "texts 2\n"},
        // An icon of size 0 and an actor tag keep the box's own size.
        {"[icon:gem][actor:coin.act]", "actor '' L0 (4,8) 16x16 area s10 m-1 r-1  t-1\n"
                                       "actor '' L0 (20,8) 16x16 area s10 m-1 r-1  t-1\n"
                                       "line 32x16 blocks 2 end\n"
                                       "texts 0\n"},
        // Unknown icons and missing actor files take no space.
        {"a[icon:nothing][actor:none.act]b", "text 'a' L0 (0,10) 6x9 area s10 m-1 r-1  t0\n"
                                             "actor '' L0 (6,10) 0x0 area s10 m-1 r-1  t-1\n"
                                             "actor '' L0 (6,10) 0x0 area s10 m-1 r-1  t-1\n"
                                             "text 'b' L0 (6,10) 6x9 area s10 m-1 r-1 w t1\n"
                                             "line 12x10 blocks 4 end\n"
                                             "texts 2\n"},
    };
    for (const auto& c : cases)
    {
        FontTextArea area;
        area.setActorHost(&m_host);
        layOut(area, c.markup);
        EXPECT_EQ(dump(area), c.golden) << "markup: " << c.markup;
    }

    // Without a UI text manager no icon is known: the icon takes no space and
    // nothing is spawned (such an icon was once read through a null pointer).
    Singletons::m_this->m_textManager = nullptr;
    const u32 spawned = m_host.lastId;
    FontTextArea area;
    area.setActorHost(&m_host);
    layOut(area, "a[icon:coin]b");
    ASSERT_EQ(area.getBlocks().size(), 3u);
    EXPECT_EQ(area.getBlocks()[1].m_type, FontTextArea::Block_Actor);
    EXPECT_EQ(area.getBlocks()[1].m_size.x, 0.0f);
    EXPECT_EQ(area.getBlocks()[2].m_position.x, 6.0f);
    EXPECT_EQ(m_host.lastId, spawned);
}

TEST_F(EmbeddedActorTest, ActorsArePlacedOnTheirBlocksAndShownWithTheirCharacter)
{
    FontTextArea area;
    area.setActorHost(&m_host);
    area.setPosition(Vec3d(100.0f, 50.0f, 3.0f));
    layOut(area, "ab[icon:coin]cd");
    ASSERT_EQ(m_host.actors.size(), 1u);
    const FakeActorHost::Spawned& coin = m_host.actors.begin()->second;
    // Half the icon's size: scale 2 x 0.5; its box's left edge (-4 x 0.5)
    // at the block's x (12), its top on the line's bottom.
    EXPECT_FLOAT_EQ(coin.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(coin.position.x - 4.0f * 0.5f, 100.0f + 12.0f);
    EXPECT_FLOAT_EQ(coin.position.y + 8.0f * 0.5f, 50.0f + 10.0f);
    EXPECT_FLOAT_EQ(coin.position.z, 3.0f);
    EXPECT_TRUE(coin.enabled);
    area.setDisplayedCharCount(2);
    EXPECT_FALSE(coin.enabled);
    area.setDisplayedCharCount(3);
    EXPECT_TRUE(coin.enabled);
    area.setIsVisible(false);
    EXPECT_FALSE(coin.enabled);
    area.setIsVisible(true);
    vector<View*> views;
    area.Draw(views, 0.0f, ObjectRef());
    EXPECT_EQ(coin.draws, 1u);
    area.setLocalScale(Vec2d(2.0f, 2.0f));
    area.Update(0.0f);
    EXPECT_FLOAT_EQ(coin.scale.x, 2.0f);

    // Hidden by the area, the measured coin is ready as it is: a new line
    // pass neither waits for it nor shows it.
    m_host.readyAfter = 1000;
    area.setIsVisible(false);
    area.setMaxWidth(50.0f);
    area.Update(0.0f);
    EXPECT_FALSE(area.isWorkPending());
    EXPECT_FALSE(coin.enabled);
    area.setIsVisible(true);

    // While the lines wait for a busy actor (one spawned ahead) the last
    // layout stays drawn; a new text draws nothing until it is laid out.
    area.addPreSpawnedActor(Path("gem.act"));
    area.setMaxWidth(40.0f);
    area.Update(0.0f);
    ASSERT_TRUE(area.isWorkPending());
    area.Draw(views, 0.0f, ObjectRef());
    EXPECT_EQ(coin.draws, 2u);
    area.setText(String8("[icon:coin]ab"));
    area.Update(0.0f);
    area.Draw(views, 0.0f, ObjectRef());
    EXPECT_EQ(coin.draws, 2u);
}

TEST_F(EmbeddedActorTest, LayoutWaitsForItsActorsAndTextChangesReuseOrDisposeThem)
{
    m_host.readyAfter = 2;
    FontTextArea area;
    area.setActorHost(&m_host);
    layOut(area, "x[icon:coin]");
    EXPECT_TRUE(area.getLines().empty());
    EXPECT_TRUE(area.isWorkPending());
    area.Update(0.0f);
    area.Update(0.0f);
    ASSERT_EQ(area.getLines().size(), 1u);
    EXPECT_FLOAT_EQ(area.getLines()[0].m_width, 6.0f + 8.0f);

    // The same icon in a new text keeps its actor; a dropped one is destroyed.
    area.setText(String8("y [icon:coin] [icon:gem]"));
    area.Update(0.0f);
    EXPECT_EQ(m_host.actors.size(), 2u);
    area.setText(String8("[icon:gem]"));
    area.Update(0.0f);
    EXPECT_EQ(m_host.aliveCount(), 1u);
    EXPECT_TRUE(m_host.actors[2].alive);
    EXPECT_EQ(area.getBlocks()[0].m_actorIndex, 0);

    // A pre-spawned actor is only disabled while unused, and then reused.
    area.addPreSpawnedActor(Path("coin.act"));
    area.setText(String8("z"));
    area.Update(0.0f);
    EXPECT_EQ(m_host.aliveCount(), 1u);
    EXPECT_FALSE(m_host.actors[3].enabled);
    area.setText(String8("[actor:coin.act]"));
    area.Update(0.0f);
    area.Update(0.0f); // the pre-spawned actor gets ready
    EXPECT_EQ(m_host.actors.size(), 3u);
    EXPECT_TRUE(m_host.actors[3].enabled);
    area.clear();
    EXPECT_EQ(m_host.aliveCount(), 0u);
}

TEST_F(EmbeddedActorTest, ReadyActorsTakeTheAreasViewMaskAndAreShown)
{
    m_host.readyAfter = 1;
    FontTextArea area;
    area.setActorHost(&m_host);
    area.setViewportVisibility(0x5u);
    layOut(area, "x[icon:coin]");
    FakeActorHost::Spawned& coin = m_host.actors.begin()->second;
    // Not ready yet: nothing is sent.
    EXPECT_TRUE(coin.shows.empty());
    EXPECT_EQ(coin.viewMaskSends, 0u);
    // A mask set before the actor is measured waits for its measuring.
    area.setViewportVisibility(0x3u);
    EXPECT_EQ(coin.viewMaskSends, 0u);
    area.Update(0.0f);
    ASSERT_EQ(area.getLines().size(), 1u);
    // The spawners stepped before the actor was looked at.
    EXPECT_EQ(m_host.spawnerSteps, 1u);
    EXPECT_EQ(coin.viewMask, 0x3u);
    EXPECT_EQ(coin.viewMaskSends, 1u);
    EXPECT_EQ(coin.shows, std::vector<f32>{1.0f});
    // Measured actors follow later masks at once.
    area.setViewportVisibility(0x8u);
    EXPECT_EQ(coin.viewMask, 0x8u);
    EXPECT_EQ(area.getViewportVisibility(), 0x8u);
}

// The owner reaches the host (also one given later), and a new owner lays the
// text out again without parsing it.
TEST_F(EmbeddedActorTest, ANewOwnerReachesTheHostAndLaysTheTextOutAgain)
{
    Actor owner;
    Actor other;
    FontTextArea area;
    area.setOwner(&owner);
    area.setActorHost(&m_host);
    EXPECT_EQ(m_host.owner, &owner);
    layOut(area, "ab cd");
    const u32 parses = area.getParseCount();
    const u32 passes = area.getLinePassCount();
    area.setOwner(&owner);
    area.Update(0.0f);
    EXPECT_EQ(area.getLinePassCount(), passes);
    area.setOwner(&other);
    EXPECT_EQ(m_host.owner, &other);
    area.Update(0.0f);
    EXPECT_EQ(area.getParseCount(), parses);
    EXPECT_EQ(area.getLinePassCount(), passes + 1);
}
