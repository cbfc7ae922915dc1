// Text drawn through the GL adapter: a text area in the two-page fixture font
// (written by tests/data/fonts/make_fonts.py; every glyph a 12 x 12 block of
// its white page) queued with drawFontText and drawn with the view's 2D
// primitives, the screen read back.

#include "GLAdapterFixture.h"
#include "NullAudioMiddleware.h"
#include "PixelColours.h"

#include "core/object/ObjectRef.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/FontTextArea.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/subtitles/Subtitles.h"
#include "engine/subtitles/SubtitlesManager.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 kTextWidth = 256;
constexpr u32 kTextHeight = 64;
using Test::kBlueRgb;
using Test::kRedRgb;
using Test::kWhiteRgb;

class TextDrawTest : public Test::GLAdapterTest
{
protected:
    TextDrawTest() : GLAdapterTest(kTextWidth, kTextHeight) {}

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        ASSERT_NE(m_view, nullptr);
        m_view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        m_view->setActive(true);
        m_view->setWaitUntilReady(false);

        std::ifstream in(ZOR::Test::testDataFolder() + "/fonts/twopage.tfn", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string file = bytes.str();
        ASSERT_TRUE(
            m_font.readFile(reinterpret_cast<const u8*>(file.data()), static_cast<u32>(file.size()), "twopage.tfn"));
        m_font.buildCharMap();
        const std::vector<u8> white(16 * 16 * 4, 0xFF);
        for (u32 page = 0; page < 2; ++page)
        {
            m_pages[page] = std::make_unique<Texture>(Path(page == 0 ? "page0.png" : "page1.png"));
            m_adapter->loadFromMemory(white.data(), Size(16.0f, 16.0f), m_pages[page].get(), Texture::PF_RGBA, false,
                                      1);
            ASSERT_NE(m_pages[page]->getPlatformTexture(), nullptr);
            m_font.setPageTexture(page, ResourceID(m_pages[page].get()));
        }
    }

    void TearDown() override
    {
        for (auto& page : m_pages)
            page.reset();
        GLAdapterTest::TearDown();
    }

    // A screen-space area at (8, 8) in the font at size 16 (scale 1: glyphs
    // advance 14, cover 12 x 12 from 2 below the line top).
    void setUpArea(FontTextArea& area, const char* text)
    {
        FontTextArea::Style style;
        style.m_font = &m_font;
        style.m_size = 16.0f;
        style.m_shadowOffset = Vec2d(0.0f, 0.0f);
        area.m_screenSpace = true;
        area.setStyle(style);
        area.setPosition(Vec3d(8.0f, 8.0f, 0.0f));
        area.setText(String8(text));
        area.Update(0.0f);
    }

    std::vector<u8> drawFrame(FontTextArea& area)
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        vector<View*> views;
        views.push_back(m_view);
        area.Draw(views, 1.0f, ObjectRef());
        return drawViewAndReadBack(*m_view);
    }

    // The colour of a pixel counted from the top of the screen.
    static u32 rgbAt(const std::vector<u8>& pixels, u32 x, u32 yFromTop)
    {
        return ZOR::Test::pixelAt(pixels, kTextWidth, x, kTextHeight - 1 - yFromTop) & 0xFFFFFF00u;
    }

    // The subtitles' own frame: the view current, the track drawn into it.
    std::vector<u8> drawSubtitleFrame(SubtitlesManager& subtitles)
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        m_view->setCurrentView();
        m_adapter->beginViewDisplay();
        m_adapter->beginViewportRendering(*m_view);
        m_view->apply();
        subtitles.render();
        m_adapter->endViewportRendering(*m_view);
        m_adapter->endViewDisplay();
        m_adapter->endDisplay();
        m_adapter->present();
        return readBack();
    }

    View* m_view = nullptr;
    FontTemplate m_font;
    std::unique_ptr<Texture> m_pages[2];
};
class PlayingSound : public NullAudioMiddleware
{
public:
    PlayingSound() { _instance = this; }
    ~PlayingSound() override { _instance = nullptr; }
    bool isPlaying(SoundPlayingID id) const override { return id == m_id; }
    i32 getSourcePlayPosition(SoundPlayingID id) override { return id == m_id ? m_position : -1; }
    SoundPlayingID m_id = static_cast<SoundPlayingID>(3);
    i32 m_position = 0;
};
} // namespace

TEST_F(TextDrawTest, MarkedUpColourDrawsTheSecondWordRedAcrossBothPages)
{
    FontTextArea area;
    setUpArea(area, "Hello [C:FFFF0000]World");
    ASSERT_EQ(area.getFontTexts().size(), 2u);
    const std::vector<u8> pixels = drawFrame(area);
    ASSERT_EQ(pixels.size(), size_t(kTextWidth) * kTextHeight * 4);

    // Glyph rows 10 to 21 from the top; "Hello " from x 8 (H on page 1,
    // the rest on page 0), "World" from x 92 (W on page 1).
    for (u32 i = 0; i < 5; ++i)
    {
        EXPECT_EQ(rgbAt(pixels, 8 + 14 * i + 6, 16), kWhiteRgb) << "letter " << i << " of Hello";
        EXPECT_EQ(rgbAt(pixels, 92 + 14 * i + 6, 16), kRedRgb) << "letter " << i << " of World";
        EXPECT_EQ(rgbAt(pixels, 92 + 14 * i + 13, 16), kBlueRgb) << "gap after letter " << i << " of World";
    }
    EXPECT_EQ(rgbAt(pixels, 92 + 6, 11), kRedRgb) << "near the glyph top";
    EXPECT_EQ(rgbAt(pixels, 92 + 6, 8), kBlueRgb) << "above the glyphs";
    EXPECT_EQ(rgbAt(pixels, 92 + 6, 24), kBlueRgb) << "below the glyphs";
    EXPECT_EQ(rgbAt(pixels, 200, 16), kBlueRgb) << "after the text";
}

TEST_F(TextDrawTest, ASubtitleBoundToASoundShowsAtTheSoundsTime)
{
    PlayingSound sound;
    SubtitlesManager subtitles;
    subtitles.setFont(&m_font);
    subtitles.openSubtitlesText("1\n00:00:02,000 --> 00:00:03,000\nHI\n", sound.m_id, nullptr);

    // Size 90 at a scale of 256 / 1280 x 0.4: the glyphs are 5.4 pixels
    // square, centred on x 128 and resting on row 64 x 0.93 from the top.
    auto glyphPixels = [&](const std::vector<u8>& pixels)
    {
        u32 white = 0;
        for (u32 y = 48; y < 60; ++y)
            for (u32 x = 116; x < 140; ++x)
                white += rgbAt(pixels, x, y) == kWhiteRgb ? 1u : 0u;
        return white;
    };
    sound.m_position = 1000;
    subtitles.update(1.0f / 30.0f);
    const std::vector<u8> before = drawSubtitleFrame(subtitles);
    EXPECT_EQ(glyphPixels(before), 0u) << "nothing before the entry's time";

    sound.m_position = 2500;
    subtitles.update(1.0f / 30.0f);
    const std::vector<u8> during = drawSubtitleFrame(subtitles);
    EXPECT_GE(glyphPixels(during), 30u) << "the two letters at 2.5 s";
    EXPECT_EQ(rgbAt(during, 124, 55), kWhiteRgb) << "inside the H";
    EXPECT_EQ(rgbAt(during, 124, 30), kBlueRgb) << "above the line";
    EXPECT_EQ(rgbAt(during, 20, 55), kBlueRgb) << "left of the text";

    sound.m_position = 3500;
    subtitles.update(1.0f / 30.0f);
    EXPECT_EQ(glyphPixels(drawSubtitleFrame(subtitles)), 0u) << "gone after its end";
}
} // namespace ZOR
