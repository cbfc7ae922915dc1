// The notification banner drawn in GL frames: a banner menu placed at
// (16, 16) on the 256 x 64 screen whose bound child carries a multi text box
// with a red title and a green body 40 pixels to its right, in the two-page
// fixture font (tests/data/fonts/make_fonts.py: every glyph a 12 x 12 block
// of its white page). The texts stay unseen while the banner slides in,
// show at the placed position once faded in, are drawn lower while it
// slides out, and leave the screen at the bottom edge.

#include "PixelColours.h"
#include "UIBoxFrame.h"

#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/UIMenuNimbrelPopUp.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class NotificationBannerDrawTest : public Test::UIBoxFrameTest
{
protected:
    void SetUp() override
    {
        UIBoxFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_font.load(*m_adapter));
        m_textTpl.m_styles.clear();
        for (const Color& color : {Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f)})
        {
            FontTextArea::Style style;
            style.m_font = &m_font.m_font;
            style.m_size = 16.0f;
            style.m_color = color;
            style.m_shadowOffset = Vec2d(0.0f, 0.0f);
            m_textTpl.m_styles.push_back(style);
        }
        m_bannerTpl.m_slideDuration = 0.5f;
        m_bannerTpl.m_textDelay = 0.0f;
        m_bannerTpl.m_holdDuration = 1.0f;
    }

    void TearDown() override
    {
        m_textActor.reset();
        m_bannerActor.reset();
        m_font.release();
        UIBoxFrameTest::TearDown();
    }

    void build()
    {
        m_bannerActor = std::make_unique<Actor>();
        m_bannerActor->setUserFriendly("banner");
        m_bannerActor->setIs2D(true);
        m_bannerActor->setPos(Vec3d(16.0f, 16.0f, 0.0f));
        m_bannerActor->storeCurrentTransformationToInitial();
        // Shown by the banner's own activation below.
        m_bannerActor->setEnabled(false);
        m_banner = new UIMenuNimbrelPopUp();
        m_banner->m_textId = StringID("text");
        m_banner->setInitialMenuType(UIMenu::MenuType_NoInput | UIMenu::MenuType_IgnoreTouch);
        m_bannerActor->addComponent(m_banner);
        m_banner->setActor(m_bannerActor.get());
        m_banner->setTemplate(&m_bannerTpl);

        m_textActor = std::make_unique<Actor>();
        m_textActor->setUserFriendly("text");
        m_textActor->setIs2D(true);
        m_textActor->setPos(Vec3d(16.0f, 16.0f, 0.0f));
        m_textActor->storeCurrentTransformationToInitial();
        m_text = new MultiTextBoxComponent();
        m_text->m_textBoxes.clear();
        for (u32 i = 0; i < 2; ++i)
        {
            MultiTextBoxComponent::TextBox box;
            box.m_smartText.m_literalText = String8("H");
            box.m_smartText.m_useLiteral = true;
            box.m_styleIndex = i;
            // 2D actors take the screen's factor to the 1280-wide reference
            // (256 / 1280) as their scale: these texts are drawn at 16
            // pixels, the body 40 pixels right of the title.
            box.m_scale = Vec2d(5.0f, 5.0f);
            box.m_offset = Vec3d(200.0f * i, 0.0f, 0.0f);
            m_text->m_textBoxes.push_back(box);
        }
        m_textActor->addComponent(m_text);
        m_text->setActor(m_textActor.get());
        m_text->setTemplate(&m_textTpl);
        m_textActor->createParentBind(true, m_bannerActor.get(), Bind::Type_Root, 0, false, false, false, false);

        m_banner->onActorLoaded(Pickable::HotReloadType_None);
        m_text->onActorLoaded(Pickable::HotReloadType_None);
        m_banner->onFinalizeLoad();
        m_text->onFinalizeLoad();
        m_text->onBecomeActive();
        m_banner->onBecomeActive();
    }

    // Advances the banner by dt in steps of at most 1/30 s, its child
    // following it, then draws the child's texts.
    std::vector<u8> advanceAndDraw(f32 dt)
    {
        while (dt > 1e-6f)
        {
            const f32 step = dt < 1.0f / 30.0f ? dt : 1.0f / 30.0f;
            m_banner->Update(step);
            m_bannerActor->getBindHandler().update();
            dt -= step;
        }
        return drawFrame(*m_text);
    }

    ZOR::Test::TwoPageFont m_font;
    MultiTextBoxComponent_Template m_textTpl;
    UIMenuNimbrelPopUp_Template m_bannerTpl;
    std::unique_ptr<Actor> m_bannerActor;
    std::unique_ptr<Actor> m_textActor;
    UIMenuNimbrelPopUp* m_banner = nullptr;
    MultiTextBoxComponent* m_text = nullptr;
};
} // namespace

TEST_F(NotificationBannerDrawTest, TextsShowWhereTheBannerIsAndLeaveWithIt)
{
    build();
    ASSERT_EQ(m_banner->getStartPos(), Vec2d(16.0f, 64.0f)) << "the screen's bottom edge";

    // Half way in (y 40): the texts are still faded out.
    std::vector<u8> pixels = advanceAndDraw(0.25f);
    EXPECT_NEAR(m_textActor->get2DPos().y, 40.0f, 1e-3f);
    EXPECT_EQ(rgbAt(pixels, 22, 50), ZOR::Test::kBlueRgb);

    // Arrived and faded in: the title at (16, 16) in red, the body 40 to its
    // right in green (glyph rows 18 to 29 from the top), nothing between.
    pixels = advanceAndDraw(0.6f);
    EXPECT_EQ(m_textActor->get2DPos(), Vec2d(16.0f, 16.0f));
    EXPECT_EQ(m_text->getAlpha(), 1.0f);
    EXPECT_EQ(rgbAt(pixels, 22, 24), ZOR::Test::kRedRgb) << ZOR::Test::hex(rgbAt(pixels, 22, 24));
    EXPECT_EQ(rgbAt(pixels, 62, 24), ZOR::Test::kGreenRgb) << ZOR::Test::hex(rgbAt(pixels, 62, 24));
    EXPECT_EQ(rgbAt(pixels, 44, 24), ZOR::Test::kBlueRgb) << "between the texts";
    EXPECT_EQ(rgbAt(pixels, 22, 8), ZOR::Test::kBlueRgb) << "above the banner";
    EXPECT_EQ(rgbAt(pixels, 22, 50), ZOR::Test::kBlueRgb) << "where it slid in";

    // Half way out (from 1.5 s): 24 pixels lower.
    pixels = advanceAndDraw(0.9f);
    EXPECT_NEAR(m_textActor->get2DPos().y, 40.0f, 1e-3f);
    EXPECT_EQ(rgbAt(pixels, 22, 48), ZOR::Test::kRedRgb) << ZOR::Test::hex(rgbAt(pixels, 22, 48));
    EXPECT_EQ(rgbAt(pixels, 62, 48), ZOR::Test::kGreenRgb) << ZOR::Test::hex(rgbAt(pixels, 62, 48));
    EXPECT_EQ(rgbAt(pixels, 22, 24), ZOR::Test::kBlueRgb) << "gone from the placed position";

    // Out: below the screen, nothing of it is drawn.
    pixels = advanceAndDraw(0.5f);
    EXPECT_TRUE(m_banner->isFinished());
    for (u32 x : {22u, 62u})
        for (u32 y : {24u, 48u, 60u})
            EXPECT_EQ(rgbAt(pixels, x, y), ZOR::Test::kBlueRgb) << x << ", " << y;
}
} // namespace ZOR
