// The front end's input and display components on their actors: the pad
// cursor over the menu manager's cursor item, the pad/touch hint switcher,
// the phone adapter of interactive objects and the pulsing badge.

#include "../../support/EngineObjects.h"
#include "../../support/PlainGFXAdapter.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Mobile/LKF_GamePadSwitcher.h"
#include "LKF/Mobile/LKF_IphoneAdapter.h"
#include "LKF/Mobile/LKF_PadCursorComponent.h"
#include "LKF/Mobile/LKF_ScaleAnimationComponent.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace ZOR;

namespace
{
class FrontEndPad : public InputAdapter
{
public:
    bool isGamePadConnected() override { return connected; }
    bool connected = false;
};

class FrontEndSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

class ScreenGameManager : public LKF_GameManager
{
public:
    void setScreen(GameScreen* screen) { m_currentGameScreen = screen; }
};

// A menu item with its own pad-cursor offsets and angle.
class CursorItem : public UIItemBasic
{
public:
    void setCursor(const Vec2d& offset16_9, const Vec2d& offset, f32 angle)
    {
        m_padCursorOffset16_9 = offset16_9;
        m_padCursorOffset = offset;
        m_padCursorAngle = angle;
    }
};

template <typename T>
T* addTo(Actor& actor, T* component)
{
    component->setActor(&actor);
    actor.addComponent(component);
    return component;
}

class FrontEndComponentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_engine = std::make_unique<EngineObjects>();
        m_previousEvents = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_events;
        m_previousMenus = Singletons::get().m_menuManager;
        Singletons::get().m_menuManager = &m_menus;
        m_previousGfx = Singletons::get().m_gfxAdapter;
        Singletons::get().m_gfxAdapter = &m_gfx;
        m_gfx.setResolution(1920, 1080, false);
        SystemAdapter_iOS::setSaveForGameBdWasSeen(false);
    }
    void TearDown() override
    {
        SystemAdapter_iOS::setSaveForGameBdWasSeen(false);
        Singletons::get().m_menuManager = m_previousMenus;
        Singletons::get().m_gfxAdapter = m_previousGfx;
        Singletons::get().m_eventManager = m_previousEvents;
        m_engine.reset();
        String8::deleteThreadsData();
    }

    void broadcastPad(bool connected)
    {
        m_pad.connected = connected;
        LKF_EventActivateGamePad event;
        event.setConnected(connected);
        m_events.broadcastEvent(&event);
    }

    std::unique_ptr<EngineObjects> m_engine;
    ZOR::Test::PlainGFXAdapter m_gfx;
    FrontEndPad m_pad;
    FrontEndSystem m_system;
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    GFXAdapter* m_previousGfx = nullptr;
};
} // namespace

// The cursor shows over the menu manager's item only with a pad, on the main
// menu screen, while the menus allow it; a disconnection hides it at once and
// a reconnection shows it again at the next update that allows it.
TEST_F(FrontEndComponentsTest, PadCursorFollowsThePadAndTheMenus)
{
    ScreenGameManager manager;
    LKF_GS_MainMenu_Mobile screen;
    manager.setScreen(&screen);

    Actor itemActor;
    itemActor.setIs2D(true);
    auto* item = addTo(itemActor, new CursorItem());
    itemActor.set2DPos(Vec2d(300.0f, 200.0f));
    itemActor.setAABB(AABB(Vec2d(250.0f, 180.0f), Vec2d(350.0f, 220.0f)));

    Actor cursorActor;
    cursorActor.setIs2D(true);
    auto* anim = addTo(cursorActor, new AnimLightComponent());
    auto* cursor = addTo(cursorActor, new LKF_PadCursorComponent());
    cursor->onFinalizeLoad();

    m_pad.connected = true;
    cursor->onBecomeActive();
    EXPECT_FALSE(cursor->isShown()) << "hidden at every activation";
    EXPECT_TRUE(cursor->isPadConnected());

    // No cursor item yet: nothing to point at.
    cursor->Update(0.016f);
    EXPECT_FALSE(cursor->isShown());

    m_menus.m_padCursorItem = item;
    cursor->Update(0.016f);
    EXPECT_TRUE(cursor->isShown());
    EXPECT_EQ(cursor->getTarget(), item);
    EXPECT_FLOAT_EQ(cursorActor.get2DPos().x, 300.0f);
    EXPECT_FLOAT_EQ(cursorActor.get2DPos().y, 200.0f);

    // The credits suppress the cursor: hidden until allowed again.
    m_menus.m_padCursorHidden = true;
    cursor->Update(0.016f);
    EXPECT_FALSE(cursor->isShown());
    m_menus.m_padCursorHidden = false;
    cursor->Update(0.016f);
    EXPECT_TRUE(cursor->isShown());

    // Zero offset on this 16:9 screen: rotated by the item's angle.
    item->setCursor(Vec2d(0.0f, 0.0f), Vec2d(5.0f, 5.0f), 0.5f);
    cursor->Update(0.016f);
    EXPECT_FLOAT_EQ(cursorActor.getAngle(), 0.5f);
    EXPECT_FLOAT_EQ(anim->getOffset().x, 0.0f);
    // A non-zero 16:9 offset: drawn there, no rotation beyond the initial one.
    item->setCursor(Vec2d(12.0f, -4.0f), Vec2d(0.0f, 0.0f), 0.5f);
    cursor->Update(0.016f);
    EXPECT_FLOAT_EQ(cursorActor.getAngle(), cursorActor.getWorldInitialRot());
    EXPECT_FLOAT_EQ(anim->getOffset().x, 12.0f);
    EXPECT_FLOAT_EQ(anim->getOffset().y, -4.0f);
    // A 4:3 screen takes the other offset.
    m_gfx.setResolution(1024, 768, false);
    cursor->Update(0.016f);
    EXPECT_FLOAT_EQ(anim->getOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(cursorActor.getAngle(), 0.5f);

    broadcastPad(false);
    EXPECT_FALSE(cursor->isShown()) << "hidden at once";
    cursor->Update(0.016f);
    EXPECT_FALSE(cursor->isShown());
    broadcastPad(true);
    EXPECT_FALSE(cursor->isShown());
    cursor->Update(0.016f);
    EXPECT_TRUE(cursor->isShown());

    // Another screen, not paused: the cursor goes.
    manager.setScreen(nullptr);
    cursor->Update(0.016f);
    EXPECT_FALSE(cursor->isShown());

    cursor->onStartDestroy(false);
    m_menus.m_padCursorItem = nullptr;
}

// The switcher shows its graphics with a pad, or without one when inverted,
// at activation and on every pad event.
TEST_F(FrontEndComponentsTest, GamePadSwitcherShowsPadOrTouchHints)
{
    for (bool inverted : {false, true})
    {
        SCOPED_TRACE(inverted ? "touch hint" : "pad hint");
        Actor actor;
        auto* texture = addTo(actor, new TextureGraphicComponent());
        auto* anim = addTo(actor, new AnimLightComponent());
        auto* text = addTo(actor, new TextBoxComponent());
        auto* switcher = addTo(actor, new LKF_GamePadSwitcher());
        LKF_GamePadSwitcher_Template tpl;
        tpl.m_showWithoutPad = inverted;
        switcher->setTemplate(&tpl);
        switcher->onFinalizeLoad();

        m_pad.connected = false;
        switcher->onBecomeActive();
        EXPECT_EQ(texture->isVisible(), inverted);
        EXPECT_EQ(anim->isDrawEnabled(), inverted);
        EXPECT_EQ(texture->isUpdateDisabled(), !inverted);
        EXPECT_EQ(anim->isUpdateDisabled(), !inverted);

        broadcastPad(true);
        EXPECT_EQ(texture->isVisible(), !inverted);
        EXPECT_EQ(anim->isDrawEnabled(), !inverted);
        EXPECT_EQ(texture->isUpdateDisabled(), !inverted) << "the event leaves the updates alone";
        (void)text;

        broadcastPad(false);
        EXPECT_EQ(texture->isVisible(), inverted);
        switcher->onStartDestroy(false);
        broadcastPad(true);
        EXPECT_EQ(texture->isVisible(), inverted) << "no longer listening";
    }
}

// On a phone the interactive objects of the actor take phone mode 1, or 2 when
// asked; other devices keep theirs.
TEST_F(FrontEndComponentsTest, IphoneAdapterSetsThePhoneModeOnPhonesOnly)
{
    struct Case
    {
        u32 sizeClass;
        bool modeTwo;
        i32 mode;
    };
    for (const Case& c : {Case{1, false, 1}, Case{1, true, 2}, Case{2, true, 0}, Case{3, false, 0}})
    {
        SCOPED_TRACE(testing::Message() << "size class " << c.sizeClass << " mode two " << c.modeTwo);
        m_system.getDeviceInfo().sizeClass = c.sizeClass;
        Actor actor;
        auto* first = addTo(actor, new LKF_InteractiveGenComponent());
        auto* second = addTo(actor, new LKF_InteractiveGenComponent());
        auto* adapter = addTo(actor, new LKF_IphoneAdapter());
        LKF_IphoneAdapter_Template tpl;
        tpl.m_usePhoneModeTwo = c.modeTwo;
        adapter->setTemplate(&tpl);
        adapter->onBecomeActive();
        EXPECT_EQ(first->getPhoneMode(), c.mode);
        EXPECT_EQ(second->getPhoneMode(), c.mode);
    }
}

// On 16:9 the badge pulses between 0.15 and 0.25, each way in the half period
// plus at most one frame; 4:3 screens take larger scales fitted to the
// height. A zero half period or screen height does not divide by zero.
TEST_F(FrontEndComponentsTest, ScaleAnimationPulsesBetweenTheFittedScales)
{
    Actor actor;
    auto* pulse = addTo(actor, new LKF_ScaleAnimationComponent());
    pulse->m_halfPeriod = 0.5f;
    pulse->onBecomeActive();
    EXPECT_FLOAT_EQ(pulse->getMinScale().x, 0.15f);
    EXPECT_FLOAT_EQ(pulse->getMaxScale().x, 0.25f);

    f32 low = 1.0f;
    f32 high = 0.0f;
    u32 framesToTop = 0;
    for (u32 frame = 0; frame < 60; ++frame)
    {
        pulse->Update(0.1f);
        low = std::min(low, actor.getScale().x);
        high = std::max(high, actor.getScale().x);
        if (framesToTop == 0 && !pulse->isGrowing())
            framesToTop = frame + 1;
    }
    // Each end is passed by at most one frame (0.1 s of 0.2 per second).
    EXPECT_NEAR(low, 0.15f, 0.1f * 0.2f + 1e-5f);
    EXPECT_NEAR(high, 0.25f, 0.1f * 0.2f + 1e-5f);
    EXPECT_GE(framesToTop, 5u);
    EXPECT_LE(framesToTop, 7u);

    m_gfx.setResolution(1024, 768, false);
    pulse->onBecomeActive();
    const f32 fit = 768.0f / (1024.0f * 9.0f * 0.0625f);
    EXPECT_NEAR(pulse->getMinScale().y, 0.25f * fit, 1e-5f);
    EXPECT_NEAR(pulse->getMaxScale().y, 0.35f * fit, 1e-5f);

    // Degenerate data: finite scales, the small one held.
    m_gfx.setResolution(1024, 0, false);
    pulse->m_halfPeriod = 0.0f;
    pulse->onBecomeActive();
    for (u32 frame = 0; frame < 4; ++frame)
        pulse->Update(0.1f);
    EXPECT_TRUE(std::isfinite(actor.getScale().x));
    EXPECT_FLOAT_EQ(actor.getScale().x, pulse->getMinScale().x);
}

// Once the comic strip was seen the badge is hidden and still.
TEST_F(FrontEndComponentsTest, ScaleAnimationStopsOnceTheComicStripWasSeen)
{
    Actor actor;
    auto* texture = addTo(actor, new TextureGraphicComponent());
    auto* pulse = addTo(actor, new LKF_ScaleAnimationComponent());
    SystemAdapter_iOS::setSaveForGameBdWasSeen(true);
    actor.setScale(Vec2d(1.0f, 1.0f));
    pulse->onBecomeActive();
    EXPECT_TRUE(pulse->isDisabled());
    EXPECT_FLOAT_EQ(texture->getAlpha(), 0.0f);
    pulse->Update(0.1f);
    EXPECT_FLOAT_EQ(actor.getScale().x, 1.0f);
}
