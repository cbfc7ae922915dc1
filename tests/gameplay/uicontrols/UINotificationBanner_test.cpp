// The notification banner placed at (640, 600) on a 1280 x 720 screen, its
// text a multi text box on a bound child: at 30 updates a second it slides
// up from the bottom edge, fades its text in a step per update, holds,
// slides back down and stays; a screen fade stops its clock; a slide of 0
// finishes at once below the screen; a new screen size moves the target
// with the screen; input is ignored.

#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/UIMenuNimbrelPopUp.h"
#include "gameplay/Managers/GameManager.h"

#include "../../gameplay/support/UIScene.h"
#include "PlainGFXAdapter.h"

#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
constexpr f32 Step = 1.0f / 30.0f;

// A game whose screen fade the test switches.
class FadingGame : public GameManager
{
public:
    FadingGame() { s_instance = this; }
    bool areFadeInProgress() const override { return m_fading; }
    bool m_fading = false;
};

class UINotificationBannerTest : public ::testing::Test, public UIScene
{
protected:
    void SetUp() override
    {
        m_previousGfx = Singletons::m_this->m_gfxAdapter;
        Singletons::m_this->m_gfxAdapter = &m_gfx;
        m_gfx.setResolution(1280, 720, true);
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        ASSERT_NE(view, nullptr);
        view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        ASSERT_EQ(Pickable::getScreenSize(), Vec2d(1280.0f, 720.0f));
    }
    void TearDown() override
    {
        if (m_banner != nullptr)
            m_manager.unregisterUIMenu(m_banner);
        m_text.reset();
        View::deleteAll();
        Singletons::m_this->m_gfxAdapter = m_previousGfx;
    }

    void build(f32 slide, f32 textDelay, f32 hold)
    {
        m_tpl.m_slideDuration = slide;
        m_tpl.m_textDelay = textDelay;
        m_tpl.m_holdDuration = hold;
        m_banner = new UIMenuNimbrelPopUp();
        m_banner->setInitialMenuType(UIMenu::MenuType_NoInput | UIMenu::MenuType_IgnoreTouch);
        m_banner->m_textId = StringID("text");
        Actor* actor = makeActor("banner", Vec2d(640.0f, 600.0f), m_banner, &m_tpl);

        m_text = std::make_unique<Actor>();
        m_text->setUserFriendly("text");
        m_text->setIs2D(true);
        m_textBox = new MultiTextBoxComponent();
        m_text->addComponent(m_textBox);
        m_textBox->setActor(m_text.get());
        m_textBox->setTemplate(&m_textTpl);
        m_textBox->onActorLoaded(Pickable::HotReloadType_None);
        m_text->createParentBind(true, actor, Bind::Type_Root, 0, false, false, false, false);
        m_textBox->setAlpha(1.0f);

        load();
        m_banner->setIsDisplay(true);
        frame(0.0f);
        ASSERT_TRUE(actor->hasStatus(Pickable::Status_Active));
    }

    Vec2d pos() const { return m_banner->getActor()->get2DPos(); }

    FadingGame m_game;
    ZOR::Test::PlainGFXAdapter m_gfx;
    GFXAdapter* m_previousGfx = nullptr;
    UIMenuNimbrelPopUp_Template m_tpl;
    UIMenuNimbrelPopUp* m_banner = nullptr;
    MultiTextBoxComponent_Template m_textTpl;
    std::unique_ptr<Actor> m_text;
    MultiTextBoxComponent* m_textBox = nullptr;
};
} // namespace

TEST_F(UINotificationBannerTest, SlidesInFadesItsTextHoldsAndSlidesOut)
{
    build(0.5f, 0.2f, 2.0f);
    // Placed at (640, 600); it starts at the bottom edge, the text unseen.
    EXPECT_EQ(m_banner->getTargetPos(), Vec2d(640.0f, 600.0f));
    EXPECT_EQ(m_banner->getStartPos(), Vec2d(640.0f, 720.0f));
    EXPECT_EQ(pos(), Vec2d(640.0f, 720.0f));
    EXPECT_EQ(m_textBox->getAlpha(), 0.0f);

    u32 firstTextUpdate = 0;
    u32 fullTextUpdate = 0;
    u32 outStart = 0;
    for (u32 update = 1; update <= 100; ++update)
    {
        const Vec2d before = pos();
        frame(Step);
        const f32 t = update * Step;
        if (update == 6)
        {
            EXPECT_NEAR(pos().y, 720.0f - 120.0f * (t / 0.5f), 1e-3f) << "linear slide in";
        }
        if (update == 16)
        {
            EXPECT_EQ(pos(), Vec2d(640.0f, 600.0f)) << "arrived after 0.5 s";
        }
        if (firstTextUpdate == 0 && m_textBox->getAlpha() > 0.0f)
            firstTextUpdate = update;
        if (fullTextUpdate == 0 && m_textBox->getAlpha() == 1.0f)
            fullTextUpdate = update;
        if (outStart == 0 && pos().y > before.y && update > 20)
            outStart = update;
        EXPECT_EQ(pos().x, 640.0f);
    }
    // The text starts after 0.7 s and is whole on its seventh step.
    EXPECT_NEAR(firstTextUpdate * Step, 0.7f, Step + 1e-4f);
    EXPECT_EQ(fullTextUpdate, firstTextUpdate + 6);
    // Out from 2.7 s, ended at 3.2 s at the bottom edge, and finished.
    EXPECT_NEAR(outStart * Step, 2.7f, Step + 1e-4f);
    EXPECT_TRUE(m_banner->isFinished());
    EXPECT_EQ(pos(), Vec2d(640.0f, 720.0f));
    const f32 clock = m_banner->getAnimationTime();
    EXPECT_NEAR(clock, 3.2f, Step + 1e-4f);
    frame(Step);
    EXPECT_EQ(m_banner->getAnimationTime(), clock) << "no work once finished";

    // Shown again: the run starts over from the bottom edge.
    m_banner->onBecomeActive();
    EXPECT_FALSE(m_banner->isFinished());
    EXPECT_EQ(m_textBox->getAlpha(), 0.0f);
    frame(0.25f);
    EXPECT_NEAR(pos().y, 660.0f, 1e-3f);
}

TEST_F(UINotificationBannerTest, AScreenFadeStopsTheBannerButNotTheMenuClock)
{
    build(0.5f, 0.0f, 2.0f);
    frame(0.25f);
    EXPECT_NEAR(pos().y, 660.0f, 1e-3f);
    m_game.m_fading = true;
    for (u32 i = 0; i < 4; ++i)
        frame(0.25f);
    EXPECT_NEAR(pos().y, 660.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_banner->getAnimationTime(), 0.25f);
    EXPECT_EQ(m_textBox->getAlpha(), 0.0f);
    // After the fade the menu has been shown long enough: the text fades in
    // while the banner is still on its way.
    m_game.m_fading = false;
    frame(0.05f);
    EXPECT_NEAR(pos().y, 648.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_textBox->getAlpha(), UIMenuNimbrelPopUp::TextAlphaStep);
}

TEST_F(UINotificationBannerTest, NoSlideLeavesItBelowTheScreenFinished)
{
    build(0.0f, 0.2f, 2.0f);
    frame(Step);
    EXPECT_TRUE(m_banner->isFinished());
    EXPECT_EQ(pos(), Vec2d(640.0f, 720.0f));
}

TEST_F(UINotificationBannerTest, ANewScreenSizeMovesTheTargetWithTheScreen)
{
    build(0.5f, 0.2f, 2.0f);
    frame(0.5f);
    EXPECT_EQ(pos(), Vec2d(640.0f, 600.0f));
    m_gfx.setResolution(1920, 1080, true);
    View::m_mainView->computeViewportIfScreenChanged();
    frame(0.1f);
    EXPECT_EQ(m_banner->getTargetPos(), Vec2d(960.0f, 900.0f));
    EXPECT_EQ(m_banner->getStartPos(), Vec2d(960.0f, 1080.0f));
    EXPECT_EQ(pos(), Vec2d(960.0f, 900.0f));

    // Input reaches nothing: no register, no move.
    m_banner->onInput(0, 1.0f, StringID(UIMenu::InputUp));
    frame(0.0f);
    EXPECT_EQ(pos(), Vec2d(960.0f, 900.0f));
}

// Loaded before the engine has a screen: the placed position stays the
// target and the first screen gives the bottom edge (no ratio against a
// screen of size 0).
TEST_F(UINotificationBannerTest, LoadedWithoutAScreenKeepsItsPlaceForTheFirstScreen)
{
    View::deleteAll();
    ASSERT_EQ(Pickable::getScreenSize(), Vec2d(0.0f, 0.0f));
    build(0.5f, 0.2f, 2.0f);
    EXPECT_EQ(m_banner->getTargetPos(), Vec2d(640.0f, 600.0f));
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    frame(0.25f);
    EXPECT_EQ(m_banner->getTargetPos(), Vec2d(640.0f, 600.0f));
    EXPECT_EQ(m_banner->getStartPos(), Vec2d(640.0f, 720.0f));
    EXPECT_NEAR(pos().y, 660.0f, 1e-3f);
    // Later sizes scale from the place it had on that screen.
    m_gfx.setResolution(640, 360, true);
    View::m_mainView->computeViewportIfScreenChanged();
    frame(0.25f);
    EXPECT_EQ(pos(), Vec2d(320.0f, 300.0f));
}
} // namespace ZOR
