// A UI text box drawn in a GL frame: its text area placed after the actor in
// the style's colour, in the two-page fixture font (tests/data/fonts/
// make_fonts.py: every glyph a 12 x 12 block of its white page), and faded
// out by EventShow.

#include "PixelColours.h"
#include "UIBoxFrame.h"

#include "engine/actors/Actor.h"
#include "engine/events/EventShow.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class TextBoxDrawTest : public Test::UIBoxFrameTest
{
protected:
    void SetUp() override
    {
        UIBoxFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_font.load(*m_adapter));
        FontTextArea::Style style;
        style.m_font = &m_font.m_font;
        style.m_size = 16.0f;
        style.m_color = Color(1.0f, 0.0f, 0.0f, 1.0f);
        style.m_shadowOffset = Vec2d(0.0f, 0.0f);
        m_tpl.m_styles.clear();
        m_tpl.m_styles.push_back(style);
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(4.0f, 8.0f, 0.0f));
    }

    void TearDown() override
    {
        m_box.reset();
        m_actor.reset();
        m_font.release();
        UIBoxFrameTest::TearDown();
    }

    ZOR::Test::TwoPageFont m_font;
    UITextBox_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<UITextBox> m_box;
};
} // namespace

TEST_F(TextBoxDrawTest, TextDrawsAfterItsActorAndFadesOut)
{
    m_box = std::make_unique<UITextBox>();
    m_box->m_text = String8("Hi");
    // The text sits 4 pixels right of the actor: at (8, 8).
    m_box->m_offset = Vec2d(4.0f, 0.0f);
    m_box->setTemplate(&m_tpl);
    m_box->setActor(m_actor.get());
    m_box->onActorLoaded(Pickable::HotReloadType_None);
    m_box->onFinalizeLoad();
    m_box->onBecomeActive();

    const std::vector<u8> pixels = drawFrame(*m_box);
    // Glyph rows 10 to 21 from the top; "H" from x 8, "i" from x 22.
    EXPECT_EQ(rgbAt(pixels, 14, 16), ZOR::Test::kRedRgb) << ZOR::Test::hex(rgbAt(pixels, 14, 16));
    EXPECT_EQ(rgbAt(pixels, 28, 16), ZOR::Test::kRedRgb);
    EXPECT_EQ(rgbAt(pixels, 21, 16), ZOR::Test::kBlueRgb) << "between the glyphs";
    EXPECT_EQ(rgbAt(pixels, 14, 4), ZOR::Test::kBlueRgb) << "above the text";
    EXPECT_EQ(rgbAt(pixels, 60, 16), ZOR::Test::kBlueRgb) << "after the text";

    EventShow hide(0.0f, 0.0f);
    m_box->onEvent(&hide);
    const std::vector<u8> hidden = drawFrame(*m_box);
    EXPECT_EQ(rgbAt(hidden, 14, 16), ZOR::Test::kBlueRgb);
}
} // namespace ZOR
