// The game manager's touch and pad input: the two-finger history, the comic
// strip's taps, the pause command and the pad's rumbles.

#include "../gamemanager/GameManagerTestSupport.h"
#include "ClockSystem.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
TouchData touch(u32 state, f32 x, f32 y)
{
    TouchData data;
    data.state = state;
    data.screenPos = Vec2d(x, y);
    return data;
}

TouchDataList touches(std::initializer_list<TouchData> list)
{
    TouchDataList out;
    for (const TouchData& data : list)
        out.push_back(data);
    return out;
}

class PausingScreen : public GameScreen
{
public:
    bool canPause() const override { return true; }
    void showPauseMenu(bool show) override { shown = show; }
    bool isPauseMenuDisplayed() const override { return shown; }
    bool shown = false;
};

class InputTest : public ::testing::Test
{
protected:
    LKF_GameManager& game() { return *m_game.manager; }

    Game m_game;
    ClockSystem m_clock;
};

TEST_F(InputTest, TwoGroupsOfFingersMakeARecordAndOneFingerResets)
{
    // Three fingers close together are one group: no record.
    game().Receive(touches({touch(1, 0.100f, 0.1f), touch(1, 0.110f, 0.1f), touch(1, 0.105f, 0.11f)}));
    EXPECT_EQ(game().getTwoFingerCount(), 0);

    game().Receive(touches({touch(1, 0.1f, 0.1f), touch(2, 0.5f, 0.5f), touch(2, 0.52f, 0.5f)}));
    ASSERT_EQ(game().getTwoFingerCount(), 1);
    const LKF_GameManager::TwoFingerRecord& record = game().getTwoFingerRecord(0);
    EXPECT_FLOAT_EQ(record.m_firstX, 0.1f);
    EXPECT_FLOAT_EQ(record.m_otherX, 0.51f);
    EXPECT_EQ(record.m_number, 0);

    game().Receive(touches({touch(2, 0.3f, 0.3f)}));
    EXPECT_EQ(game().getTwoFingerCount(), -1);
    EXPECT_EQ(game().getTwoFingerRecord(0).m_number, -1);
    EXPECT_FLOAT_EQ(game().getTwoFingerRecord(0).m_step, -1.0f);
    EXPECT_FLOAT_EQ(game().getTwoFingerRecord(0).m_firstX, 0.1f); // positions stay
}

TEST_F(InputTest, ComicStripConsumesEveryTouchAndCountsOnlySingleTaps)
{
    m_game.config.m_bdTapMaxDelay = 0.2f;
    m_game.config.m_bdTapMaxDistance = 10.0f;
    game().setIsInBDMode(true);
    EXPECT_TRUE(m_clock.isInComicStrip()); // the system knows the mode

    m_clock.m_now = 1.0;
    game().Receive(touches({touch(TouchData::State_Began, 100.0f, 100.0f)}));
    EXPECT_TRUE(game().isTouchConsumed());
    m_clock.m_now = 1.1;
    game().Receive(touches({touch(TouchData::State_Ended, 104.0f, 100.0f)}));
    EXPECT_FLOAT_EQ(game().getComicStripTapTimer(), 0.3f); // 1.5 x the delay

    // A second press while the tap waits makes a double tap: no tap.
    m_clock.m_now = 1.15;
    game().Receive(touches({touch(TouchData::State_Began, 100.0f, 100.0f)}));
    EXPECT_FLOAT_EQ(game().getComicStripTapTimer(), -1.0f);
    m_clock.m_now = 1.2;
    game().Receive(touches({touch(TouchData::State_Ended, 100.0f, 100.0f)}));
    EXPECT_FLOAT_EQ(game().getComicStripTapTimer(), -1.0f);

    // Too far from the press: no tap.
    m_clock.m_now = 2.0;
    game().Receive(touches({touch(TouchData::State_Began, 100.0f, 100.0f)}));
    game().Receive(touches({touch(TouchData::State_Ended, 150.0f, 100.0f)}));
    EXPECT_FLOAT_EQ(game().getComicStripTapTimer(), -1.0f);

    game().setIsInBDMode(false);
    EXPECT_FALSE(m_clock.isInComicStrip());
    game().Receive(touches({touch(TouchData::State_Began, 100.0f, 100.0f)}));
    EXPECT_FALSE(game().isTouchConsumed());
}

// A menu whose one item covers the left of the screen (x below 100).
class LeftItemMenu : public UIMenuInterface
{
public:
    LeftItemMenu() : UIItemInterface(StringID("left")), UIMenuInterface(StringID("left"), UIMenuInterface::Type_Stacked)
    {
        setShownTime(1.0f);
    }
    UIItemInterface* getChildComponentFromPosition(const Vec2d& position, u32, u32) const override
    {
        return position.x < 100.0f ? const_cast<LeftItemMenu*>(this) : nullptr;
    }
};

// A touch that began on a menu's item is the menu's: the character, which
// reads the game manager's answer, leaves it alone; one elsewhere is its own.
TEST_F(InputTest, ATouchAMenuItemTookIsConsumed)
{
    UIMenuManager menus;
    LeftItemMenu menu;
    menus.registerUIMenu(&menu);
    menus.showUIMenu(StringID("left"));
    UIMenuManager* previous = Singletons::m_this->m_menuManager;
    Singletons::m_this->m_menuManager = &menus;
    for (const f32 x : {50.0f, 300.0f})
    {
        const TouchDataList batch = touches({touch(TouchData::State_Began, x, 20.0f)});
        menus.Receive(batch);
        game().Receive(batch);
        EXPECT_EQ(game().isTouchConsumed(), x < 100.0f) << "at " << x;
        const TouchDataList end = touches({touch(TouchData::State_Ended, x, 20.0f)});
        menus.Receive(end);
        game().Receive(end);
    }
    Singletons::m_this->m_menuManager = previous;
    menus.unregisterUIMenu(&menu);
}

TEST_F(InputTest, EscapeInPlayPausesWithTheMenu)
{
    PausingScreen screen;
    game().setGameScreen(&screen);
    game().SkipCine_SetAvailable(true);
    game().Receive(0u, 1.0f, StringID("menu_esc"));
    EXPECT_EQ(game().getCurrentPauseLevel(), 2u);
    // The game's own pause menu opens (not the screen's).
    EXPECT_EQ(game().getMenuState(), LKF_GameManager::MenuState_PauseOpen);
    EXPECT_TRUE(game().isPauseMenuDisplayed());
    EXPECT_FALSE(game().isSkipCineAvailable());

    // In the comic strip the start command does not pause.
    game().resume(static_cast<GamePauseLevel>(2), true, 0xFFFFFFFFu);
    game().setIsInBDMode(true);
    game().Receive(0u, 1.0f, StringID("menu_start"));
    EXPECT_FALSE(game().isPaused());
    game().resetCurrentGameScreen(&screen, 0);
}

// Records which way the diary was asked to go.
class DiaryRecorder : public Recorder
{
public:
    void onHeard(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventCharDiarOpen::GetClassCRCStatic()))
            opens.push_back(static_cast<LKF_EventCharDiarOpen*>(event)->getOpen());
    }
    std::vector<bool> opens;
};

class ScreenInputTest : public InputTest
{
protected:
    ScreenInputTest()
    {
        LKF_CharDiaManager::s_instance = &m_diary;
        LKF_ClueManager::s_instance = &m_clues;
        m_game.events.registerEvent(LKF_EventCharDiarOpen::GetClassCRCStatic(), &m_heard);
        m_game.events.registerEvent(LKF_EventClueTouch::GetClassCRCStatic(), &m_heard);
    }
    ~ScreenInputTest() override
    {
        LKF_CharDiaManager::s_instance = nullptr;
        LKF_ClueManager::s_instance = nullptr;
    }
    void press(const char* action) { game().Receive(0u, 1.0f, StringID(action)); }
    void press(u32 action) { game().Receive(0u, 1.0f, StringID(action)); }

    LKF_CharDiaManager m_diary;
    LKF_ClueManager m_clues;
    DiaryRecorder m_heard;
};

TEST_F(ScreenInputTest, DiaryActionOpensWhenAllowedAndClosesWhenItMay)
{
    const u32 diaryAction = 0x14ADAD22u;
    press(diaryAction); // may not open (its menu never settled), not open: nothing
    m_diary.setOpen(true);
    press(diaryAction); // open but sliding: nothing
    m_diary.setMenuSettled(true);
    press(diaryAction);
    EXPECT_EQ(m_heard.opens, (std::vector<bool>{false}));
}

TEST_F(ScreenInputTest, EscapeClosesTheOpenScreenBeforeAnythingElse)
{
    PausingScreen screen;
    game().setGameScreen(&screen);
    m_diary.setOpen(true);
    m_clues.setOpen(true);
    press("menu_esc"); // the diary first, no pause
    EXPECT_EQ(m_heard.opens, std::vector<bool>{false});
    EXPECT_FALSE(game().isPaused());
    m_diary.setOpen(false);
    press("menu_esc");
    EXPECT_EQ(m_heard.count(LKF_EventClueTouch::GetClassCRCStatic()), 1u);
    EXPECT_FALSE(m_clues.isOpen()); // the clue manager heard it and closes
    m_clues.setOpen(true);
    press("menu_start"); // a screen is open: no pause either
    EXPECT_FALSE(game().isPaused());
    m_clues.setOpen(false);
    press("menu_esc");
    EXPECT_TRUE(game().isPaused());
    game().resetCurrentGameScreen(&screen, 0);
}

TEST_F(ScreenInputTest, VeteransGetNoClues)
{
    const u32 clueAction = 0x51EB2DF7u;
    m_game.universe().m_options.m_veteran = true;
    press(clueAction);
    EXPECT_EQ(m_heard.count(LKF_EventClueTouch::GetClassCRCStatic()), 0u);
    m_game.universe().m_options.m_veteran = false;
    press(clueAction);
    EXPECT_EQ(m_heard.count(LKF_EventClueTouch::GetClassCRCStatic()), 1u);
}

// Each rumble kind, asked directly or by a pad-rumble event, starts its own
// pattern on the main controller's pad; kinds outside 1 to 14 start nothing,
// nor does any kind without a main controller. Patterns 7 to 9, 11 and 12 are
// named, the others given by id.
TEST_F(InputTest, RumbleKindsStartTheirPatternsOnTheMainControllersPad)
{
    class RumblePads : public InputAdapter
    {
    public:
        RumblePads() : InputAdapter(false)
        {
            m_pads.padCount = 2;
            addController(&m_pads);
        }
        void startRumble(u32 pad, double, float left, float) override { started.push_back({pad, left}); }
        Controller m_pads;
        std::vector<std::pair<u32, float>> started;
    };
    const StringID patterns[] = {
        StringID(0x24100AA2u),   StringID(0xA43CD4C1u),  StringID(0x60DDB8A7u),  StringID("LightShort"),
        StringID("MediumShort"), StringID("HeavyShort"), StringID("LightHalf"),  StringID("MediumHalf"),
        StringID("HeavyHalf"),   StringID("LightLong"),  StringID("MediumLong"), StringID("HeavyLong"),
        StringID(0xD225B228u),   StringID(0x35593980u),
    };
    // Each pattern is told apart by its intensity: kind k plays k.
    vector<PadRumble> table;
    for (u32 i = 0; i < 14; ++i)
        table.push_back({patterns[i], static_cast<f32>(i + 1), 0.5f});
    PadRumbleManager rumbles;
    rumbles.setRumbles(table);
    PadRumbleManager* const previous = PadRumbleManager::s_instance;
    PadRumbleManager::s_instance = &rumbles;
    RumblePads pads;

    const auto byEvent = [this](u32 kind)
    {
        LKF_EventPadRumble event;
        event.setRumble(static_cast<LKF_EventPadRumble::ePadRumble>(kind));
        game().onEvent(&event);
    };
    game().padRumble(4u);
    byEvent(6u);
    EXPECT_TRUE(pads.started.empty());
    game().setMainIndexPlayer(0, 1);
    for (const bool asEvent : {false, true})
    {
        for (u32 kind = 0; kind <= 15; ++kind)
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (asEvent ? " by event" : ""));
            pads.started.clear();
            if (asEvent)
                byEvent(kind);
            else
                game().padRumble(kind);
            if (kind == 0 || kind == 15)
            {
                EXPECT_TRUE(pads.started.empty());
                continue;
            }
            ASSERT_EQ(pads.started.size(), 1u);
            EXPECT_EQ(pads.started[0].first, 1u);
            EXPECT_EQ(pads.started[0].second, static_cast<f32>(kind));
        }
    }
    PadRumbleManager::s_instance = previous;
}

TEST(TouchIsInRectangle, BoundsIncluded)
{
    struct Row
    {
        f32 x, y;
        bool inside;
    };
    const Vec2d a(0.0f, 10.0f);
    const Vec2d b(20.0f, 0.0f);
    const Row rows[] = {{0.0f, 0.0f, true},   {20.0f, 10.0f, true},  {10.0f, 5.0f, true},
                        {-0.1f, 5.0f, false}, {10.0f, 10.1f, false}, {20.1f, 0.0f, false}};
    for (const Row& row : rows)
        EXPECT_EQ(LKF_GameManager::TouchIsInRectangle(Vec2d(row.x, row.y), a, b), row.inside) << row.x << "," << row.y;
}
} // namespace
