// The speech balloon: a new line prepares the text box (style size times
// 64 on screen, the width limit, the whole text, hidden); a reveal before
// the layout is refused; later reveals show the box and set the displayed
// character count; a balloon without its text box or text scaler leaves the
// lines unhandled; a break destroys the balloon.

#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Dialog/BalloonComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/GameplayEvents.h"

#include "../uitext/FixedFont.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
class BalloonActor : public Actor
{
public:
    void requestDestruction() override { ++m_destructionRequests; }
    u32 m_destructionRequests = 0;
};

class BalloonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_actor = std::make_unique<BalloonActor>();
    }
    void TearDown() override
    {
        m_actor.reset();
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    // The balloon with a world-space text box and a text scaler, as asked.
    BalloonComponent* build(bool withBox, bool withScaler)
    {
        m_tpl.m_is3D = true;
        if (withBox)
        {
            m_box = new TextBoxComponent();
            m_box->setTemplate(&m_boxTpl);
            add(m_box);
        }
        if (withScaler)
        {
            m_scaler = new TextAnimScaleComponent();
            m_scaler->setTemplate(&m_scalerTpl);
            add(m_scaler);
        }
        return addBalloon();
    }
    // The balloon itself, after the components it works with.
    BalloonComponent* addBalloon()
    {
        auto* balloon = new BalloonComponent();
        balloon->setTemplate(&m_tpl);
        add(balloon);
        balloon->onActorLoaded(Pickable::HotReloadType_None);
        m_balloon = balloon;
        return balloon;
    }
    void add(ActorComponent* component)
    {
        m_actor->addComponent(component);
        component->setActor(m_actor.get());
    }

    bool send(const char* text, bool newLine, f32 textSize = 0.0f, f32 maxWidth = 3.0f, u32 mood = 0)
    {
        EventInstructionDialog line;
        line.setMood(mood);
        SmartLocId literal;
        literal.m_literalText = text;
        literal.m_useLiteral = true;
        line.setText(literal);
        line.setIsNewLine(newLine);
        line.setTextSize(textSize);
        line.setMaxWidth(maxWidth);
        m_balloon->onEvent(&line);
        return line.getHandled();
    }

    // The balloon with a screen-space text box whose style 1 has the text
    // size 0.25 (style 0 is the template's own default).
    BalloonComponent* buildOnScreen()
    {
        m_tpl.m_is3D = false;
        FontTextArea::Style style;
        style.m_size = 0.25f;
        m_uiBoxTpl.m_styles.push_back(style);
        m_uiBox = new UITextBox();
        m_uiBox->setTemplate(&m_uiBoxTpl);
        add(m_uiBox);
        m_scaler = new TextAnimScaleComponent();
        m_scaler->setTemplate(&m_scalerTpl);
        add(m_scaler);
        return addBalloon();
    }

    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<BalloonActor> m_actor;
    BalloonComponent_Template m_tpl;
    TextBoxComponent_Template m_boxTpl;
    TextAnimScaleComponent_Template m_scalerTpl;
    UITextBox_Template m_uiBoxTpl;
    UITextBox* m_uiBox = nullptr;
    TextBoxComponent* m_box = nullptr;
    TextAnimScaleComponent* m_scaler = nullptr;
    BalloonComponent* m_balloon = nullptr;
};
} // namespace

TEST_F(BalloonTest, ANewLineIsPreparedThenRevealedOnceLaidOut)
{
    BalloonComponent* balloon = build(true, true);
    EXPECT_TRUE(send("Hello there", true, 0.5f, 3.0f));
    EXPECT_EQ(std::string(m_box->getText().cStr()), "Hello there");
    EXPECT_FLOAT_EQ(m_box->getSize(), 0.5f);
    EXPECT_EQ(m_box->getTextArea().getArea(), Vec2d(3.0f, -1.0f));
    EXPECT_FALSE(m_scaler->m_resizeEnabled);
    EXPECT_TRUE(balloon->isMeasurePending());
    EXPECT_TRUE(balloon->isDisplaying());

    // Not laid out yet: refused, and asked again later.
    ASSERT_TRUE(m_box->getTextArea().isWorkPending());
    EXPECT_FALSE(send("Hel", false));
    EXPECT_TRUE(balloon->isMeasurePending());

    std::unique_ptr<FontTemplate> font = TestFonts::loadFixedFont();
    ASSERT_NE(font, nullptr);
    m_box->getTextArea().setFont(font.get());
    m_box->getTextArea().Update(0.0f);
    ASSERT_FALSE(m_box->getTextArea().isWorkPending());
    EXPECT_TRUE(send("Hel", false));
    EXPECT_FALSE(balloon->isMeasurePending());
    EXPECT_TRUE(m_scaler->m_resizeEnabled);
    // In the world the box shrinks to the text's own size.
    const Vec2d measured = balloon->getTextAreaSize();
    EXPECT_GT(measured.x, 0.0f);
    EXPECT_GT(measured.y, 0.0f);
    EXPECT_EQ(m_box->getTextArea().getArea(), measured);
    EXPECT_TRUE(send("Hello", false)); // measured once only
    EXPECT_EQ(balloon->getTextAreaSize(), measured);

    EventInstructionDialogIsFinish finish;
    balloon->onEvent(&finish);
    EXPECT_FALSE(balloon->isDisplaying());
}

// The revealed part is counted in characters: an accented letter takes two
// bytes but shows as one.
TEST_F(BalloonTest, TheRevealShowsAsManyCharactersAsTheRevealedText)
{
    build(true, true);
    std::unique_ptr<FontTemplate> font = TestFonts::loadFixedFont();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(send("\xC3\xA9t\xC3\xA9", true, 0.5f, 3.0f));
    m_box->getTextArea().setFont(font.get());
    m_box->getTextArea().Update(0.0f);
    for (auto [shown, count] : {std::pair{"\xC3\xA9", 1}, {"\xC3\xA9t", 2}, {"\xC3\xA9t\xC3\xA9", 3}})
    {
        ASSERT_TRUE(send(shown, false));
        EXPECT_EQ(m_box->getTextArea().getDisplayedCharCount(), count) << shown;
    }
}

TEST_F(BalloonTest, WithoutItsTextBoxOrScalerTheLinesStayUnhandled)
{
    for (int missing = 0; missing < 2; ++missing)
    {
        SetUp();
        BalloonComponent* balloon = build(missing != 0, missing == 0);
        EXPECT_FALSE(send("Hello", true));
        EXPECT_FALSE(send("He", false));
        EXPECT_FALSE(balloon->isDisplaying());
        TearDown();
    }
    SetUp();
}

TEST_F(BalloonTest, ABreakDestroysTheBalloonAndAHardDisableFreezesIt)
{
    BalloonComponent* balloon = build(true, true);
    balloon->setEnable(false, true);
    EXPECT_FALSE(m_actor->isRunning());
    balloon->setEnable(true, false);
    EXPECT_FALSE(m_actor->isRunning());
    balloon->setEnable(true, true);
    EXPECT_TRUE(m_actor->isRunning());
    EventBreakDialog breakEvent;
    balloon->onEvent(&breakEvent);
    EXPECT_EQ(m_actor->m_destructionRequests, 1u);
    EXPECT_FALSE(balloon->isDisplaying());
}

// On screen sizes are in units of 64 pixels: the style's size 0.25 becomes
// 16, the width limit 0.5 becomes 32 pixels, and a text laid out wider than
// that is measured at the limit.
TEST_F(BalloonTest, OnScreenSizesAreInPixelsAndTheWidthIsClamped)
{
    BalloonComponent* balloon = buildOnScreen();
    ASSERT_TRUE(send("Hello wonderfulwordthatislong", true, 0.0f, 0.5f, 1));
    EXPECT_FLOAT_EQ(m_uiBox->getSize(), 16.0f);
    EXPECT_EQ(m_uiBox->getTextArea().getArea(), Vec2d(32.0f, -1.0f));

    std::unique_ptr<FontTemplate> font = TestFonts::loadFixedFont();
    ASSERT_NE(font, nullptr);
    FontTextArea& area = m_uiBox->getTextArea();
    area.setFont(font.get());
    area.Update(0.0f);
    ASSERT_GT(area.getTextWidth(0, -1), 32.0f);
    const f32 height = area.getTextHeight(0, -1);
    ASSERT_TRUE(send("Hel", false, 0.0f, 0.5f, 1));
    EXPECT_EQ(balloon->getTextAreaSize(), Vec2d(32.0f, height));
    EXPECT_EQ(area.getArea(), Vec2d(32.0f, height));
    EXPECT_EQ(area.getDisplayedCharCount(), 3);

    // A text size of its own, times 64 as well.
    ASSERT_TRUE(send("Hi", true, 0.5f, 4.0f));
    EXPECT_FLOAT_EQ(m_uiBox->getSize(), 32.0f);
    EXPECT_EQ(area.getArea(), Vec2d(256.0f, -1.0f));
}

// A world-space balloon keeps its bounding box around the rectangle of its
// half extents.
TEST_F(BalloonTest, AWorldBalloonGrowsItsBoxOverItsExtents)
{
    BalloonComponent* balloon = build(true, true);
    m_tpl.m_boundsHalfExtents = Vec2d(2.0f, 0.5f);
    m_actor->setPos(Vec3d(10.0f, 20.0f, 3.0f));
    m_actor->setAABB(AABB(Vec2d(9.0f, 19.0f), Vec2d(15.0f, 20.25f)));
    balloon->Update(0.1f);
    EXPECT_EQ(m_actor->getAABB().getMin(), Vec2d(8.0f, 19.0f));
    EXPECT_EQ(m_actor->getAABB().getMax(), Vec2d(15.0f, 20.5f));
}
