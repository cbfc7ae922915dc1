// Pause levels: the stack of levels and owners, the world update's layers,
// the audio categories, the metronome, the pause mode (physics, input,
// touch) and the pause step driven by the current screen and the system.

#include "NullAudioMiddleware.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/GhostManager.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
const GamePauseLevel Level1 = static_cast<GamePauseLevel>(1);
const GamePauseLevel Level2 = static_cast<GamePauseLevel>(2);
constexpr u32 AnyOwner = 0xFFFFFFFFu;

class RecordingAudio : public NullAudioMiddleware
{
public:
    using NullAudioMiddleware::pause;
    using NullAudioMiddleware::resume;
    void pause(AudioPauseID id) override { m_calls.push_back("pause " + std::to_string(id)); }
    void resume(AudioPauseID id) override { m_calls.push_back("resume " + std::to_string(id)); }
    std::vector<std::string> m_calls;
};

class PauseScreen : public GameScreen
{
public:
    bool canPause() const override { return m_canPause; }
    bool allowPause() const override { return m_allowPause; }
    void showPauseMenu(bool show) override
    {
        m_menuShown = show;
        ++m_menuCalls;
    }
    bool isPauseMenuDisplayed() const override { return m_menuShown; }
    bool canDisplayTRCMessages() const override { return m_trcAllowed; }
    bool inTutorial() const override { return m_tutorialShown; }
    void showTutorial() override { m_tutorialShown = true; }
    void hideTutorial() override { m_tutorialShown = false; }

    bool m_trcAllowed = true;
    bool m_tutorialShown = false;
    bool m_canPause = true;
    bool m_allowPause = true;
    bool m_menuShown = false;
    u32 m_menuCalls = 0;
};

class TestSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    void setInSystemPause(bool paused) { m_inSystemPause = paused; }
};

// Everything a pause touches, installed for one test.
class GameManagerPauseTest : public ::testing::Test
{
protected:
    GameManagerPauseTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_physics = new PhysWorld();
        Singletons& registry = *Singletons::m_this;
        m_previousMetronomes = registry.m_metronomeManager;
        registry.m_metronomeManager = &m_metronomes;
        registry.m_audioAdapter = &m_audio;
        registry.m_systemAdapter = &m_system;
        m_metronomes.start(MetronomeType_Default);
        GameManager::s_instance = &m_game;
        m_game.setGameScreen(&m_screen);
    }
    ~GameManagerPauseTest() override
    {
        Singletons& registry = *Singletons::m_this;
        registry.m_metronomeManager = m_previousMetronomes;
        registry.m_audioAdapter = nullptr;
        registry.m_systemAdapter = nullptr;
        delete m_physics;
        ThreadInfo::unregisterThreadEngineIndex();
    }

    std::vector<bool> activeLayers() const
    {
        std::vector<bool> active;
        for (u32 layer = 0; layer < WorldUpdateLayer_Count; ++layer)
            active.push_back(m_worldUpdate.getLayer(layer).isActive());
        return active;
    }
    bool metronomePaused() const { return m_metronomes.isPaused(MetronomeType_Default); }
    bool inputEnabled() const { return m_inputs.getCategoryCounter(ZInputManager::Category_Gameplay) > 0; }
    bool touchPaused()
    {
        return m_input.getTouchSurfacesManager().isEnvironmentPaused(TouchSurfacesManager::Environment_Gameplay);
    }
    std::vector<std::string> takeAudioCalls()
    {
        std::vector<std::string> calls;
        calls.swap(m_audio.m_calls);
        return calls;
    }

    IdServer m_ids;
    PhysWorld* m_physics = nullptr;
    WorldUpdate m_worldUpdate;
    MetronomeManager m_metronomes;
    MetronomeManager* m_previousMetronomes = nullptr;
    RecordingAudio m_audio;
    TestSystem m_system;
    InputAdapter m_input;
    ZInputManager m_inputs;
    PauseScreen m_screen;
    GameManager m_game;
};

using Layers = std::vector<bool>;
using Calls = std::vector<std::string>;

TEST_F(GameManagerPauseTest, LevelFreezesTheLayersBelowItWithinTheFive)
{
    struct Case
    {
        u32 level;
        Layers active;
    };
    const Case cases[] = {
        {1, {false, true, true, true, true}},     {3, {false, false, false, true, true}},
        {5, {false, false, false, false, false}}, {9, {false, false, false, false, false}},
        {2, {false, false, true, true, true}},    {0, {true, true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        m_game.setPause(c.level);
        EXPECT_EQ(activeLayers(), c.active);
        EXPECT_EQ(m_game.isInPauseMode(), c.level > 0);
    }
}

// A stronger level over a weaker one, and back: each step's layers, audio
// categories, metronome and pause mode.
TEST_F(GameManagerPauseTest, StrongerLevelIsTakenAndReleasedInOrder)
{
    ASSERT_TRUE(m_game.pause(Level1, false, AnyOwner));
    EXPECT_EQ(m_game.getCurrentPauseLevel(), 1u);
    EXPECT_EQ(activeLayers(), (Layers{false, true, true, true, true}));
    EXPECT_EQ(takeAudioCalls(), (Calls{"pause 2"}));
    EXPECT_FALSE(metronomePaused()); // level 1 keeps the metronome
    EXPECT_TRUE(m_game.isInPauseMode());
    EXPECT_TRUE(m_physics->m_paused);
    EXPECT_FALSE(inputEnabled());
    EXPECT_TRUE(touchPaused());

    ASSERT_TRUE(m_game.pause(Level2, false, AnyOwner));
    EXPECT_EQ(activeLayers(), (Layers{false, false, true, true, true}));
    EXPECT_EQ(takeAudioCalls(), (Calls{"pause 4"}));
    EXPECT_TRUE(metronomePaused());

    // Only a stronger level can be pushed.
    EXPECT_FALSE(m_game.pause(Level2, false, AnyOwner));
    EXPECT_FALSE(m_game.pause(Level1, false, AnyOwner));
    EXPECT_FALSE(m_game.pause(static_cast<GamePauseLevel>(0), false, AnyOwner));
    EXPECT_FALSE(m_game.resume(Level1, false, AnyOwner)); // not the top
    EXPECT_EQ(m_game.getPauseLevelCount(), 2u);
    EXPECT_TRUE(takeAudioCalls().empty());

    ASSERT_TRUE(m_game.resume(Level2, false, AnyOwner));
    EXPECT_EQ(m_game.getCurrentPauseLevel(), 1u);
    EXPECT_EQ(activeLayers(), (Layers{false, true, true, true, true}));
    EXPECT_EQ(takeAudioCalls(), (Calls{"resume 4", "pause 2"}));
    EXPECT_FALSE(metronomePaused());
    EXPECT_TRUE(m_game.isInPauseMode());
    EXPECT_EQ(m_screen.m_menuCalls, 0u); // a level remains and no hide asked

    ASSERT_TRUE(m_game.resume(Level1, false, AnyOwner));
    EXPECT_FALSE(m_game.isPaused());
    EXPECT_EQ(activeLayers(), (Layers{true, true, true, true, true}));
    EXPECT_EQ(takeAudioCalls(), (Calls{"resume 2"}));
    EXPECT_FALSE(m_game.isInPauseMode());
    EXPECT_FALSE(m_physics->m_paused);
    EXPECT_TRUE(inputEnabled());
    EXPECT_FALSE(touchPaused());
    EXPECT_EQ(m_screen.m_menuCalls, 1u); // the last resume hides the menu
    EXPECT_FALSE(m_screen.m_menuShown);
}

// Entering and leaving the pause mode sets and clears both ghost pause flags
// of the ghost manager when there is one; without one the pause is the same.
TEST_F(GameManagerPauseTest, PauseModeReachesTheGhostManagerWhenThereIsOne)
{
    ASSERT_EQ(GhostManager::m_instance, nullptr);
    m_game.enterPause();
    EXPECT_TRUE(m_game.isInPauseMode());
    EXPECT_TRUE(m_physics->m_paused);
    m_game.leavePause();
    EXPECT_FALSE(m_game.isInPauseMode());
    EXPECT_EQ(GhostManager::m_instance, nullptr);

    GhostManager ghosts;
    GhostManager::m_instance = &ghosts;
    ASSERT_TRUE(m_game.pause(Level1, false, AnyOwner));
    EXPECT_TRUE(ghosts.isRecordPaused());
    EXPECT_TRUE(ghosts.isPlayPaused());
    // A stronger level keeps the pause mode, and the flags with it.
    ASSERT_TRUE(m_game.pause(Level2, false, AnyOwner));
    ASSERT_TRUE(m_game.resume(Level2, false, AnyOwner));
    EXPECT_TRUE(ghosts.isRecordPaused());
    EXPECT_TRUE(ghosts.isPlayPaused());
    ASSERT_TRUE(m_game.resume(Level1, false, AnyOwner));
    EXPECT_FALSE(ghosts.isRecordPaused());
    EXPECT_FALSE(ghosts.isPlayPaused());
    GhostManager::m_instance = nullptr;
}

TEST_F(GameManagerPauseTest, AudioCategoryByLevel)
{
    const u32 expected[] = {0, 2, 4, 0, 8, 64, 0, 0};
    for (u32 level = 0; level < 8; ++level)
        EXPECT_EQ(GameManager::audioPauseIdForLevel(level), expected[level]) << level;
    EXPECT_EQ(GameManager::audioPauseIdForLevel(0xFFFFFFFFu), 0u);
}

TEST_F(GameManagerPauseTest, OnlyTheOwnerOrAnyOwnerResumes)
{
    struct Case
    {
        u32 topOwner;
        u32 resumer;
        bool resumed;
    };
    const Case cases[] = {
        {5, 3, false},
        {AnyOwner, 3, true},
        {5, 5, true},
        {5, AnyOwner, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.topOwner) + " by " + std::to_string(c.resumer));
        ASSERT_TRUE(m_game.pause(Level2, true, c.topOwner));
        EXPECT_EQ(m_game.getIndexPauseOwner(), c.topOwner);
        EXPECT_TRUE(m_screen.m_menuShown);
        EXPECT_EQ(m_game.resume(Level2, false, c.resumer), c.resumed);
        EXPECT_EQ(m_game.getCurrentPauseLevel(), c.resumed ? 0u : 2u);
        if (!c.resumed)
        {
            ASSERT_TRUE(m_game.resume(Level2, false, AnyOwner));
        }
        EXPECT_FALSE(m_screen.m_menuShown);
    }
    EXPECT_EQ(m_game.getIndexPauseOwner(), AnyOwner);
}

TEST_F(GameManagerPauseTest, MetronomeNeverStartedStaysStopped)
{
    MetronomeManager idle;
    Singletons::m_this->m_metronomeManager = &idle;
    ASSERT_TRUE(m_game.pause(Level2, false, AnyOwner));
    ASSERT_TRUE(m_game.resume(Level2, false, AnyOwner));
    EXPECT_TRUE(idle.isPaused(MetronomeType_Default));
    Singletons::m_this->m_metronomeManager = &m_metronomes;
}

// The screen answers the pause-menu, tutorial and system-message questions;
// without one every answer is false and nothing is shown.
TEST_F(GameManagerPauseTest, ScreenQuestionsGoToTheCurrentScreen)
{
    m_game.showTutorial();
    m_game.displayPauseMenu(true);
    EXPECT_TRUE(m_game.inTutorial());
    EXPECT_TRUE(m_game.isPauseMenuDisplayed());
    EXPECT_TRUE(m_game.canDisplayTRCMessages());
    m_screen.m_trcAllowed = false;
    EXPECT_FALSE(m_game.canDisplayTRCMessages());
    m_game.hideTutorial();
    EXPECT_FALSE(m_screen.m_tutorialShown);

    m_screen.m_trcAllowed = true;
    m_game.showTutorial();
    m_game.resetCurrentGameScreen(nullptr, 0);
    m_game.hideTutorial();
    m_game.displayPauseMenu(false);
    EXPECT_TRUE(m_screen.m_tutorialShown);
    EXPECT_TRUE(m_screen.m_menuShown);
    EXPECT_FALSE(m_game.inTutorial());
    EXPECT_FALSE(m_game.isPauseMenuDisplayed());
    EXPECT_FALSE(m_game.canDisplayTRCMessages());
}

// Resetting the current screen clears it whichever screen asks: a screen
// that must keep another's place checks for itself.
TEST_F(GameManagerPauseTest, ResetClearsTheCurrentScreenWhicheverScreenAsks)
{
    m_game.setCurrentGameScreenClassId(StringID("GS_Gameplay"));
    PauseScreen other;
    m_game.resetCurrentGameScreen(&other, 0x12345678u);
    EXPECT_EQ(m_game.getCurrentGameScreen(), nullptr);
    EXPECT_EQ(m_game.getCurrentGameScreenClassId(), StringID::Invalid);
    // With no current screen it does nothing.
    m_game.resetCurrentGameScreen(&m_screen, 0);
    EXPECT_EQ(m_game.getCurrentGameScreen(), nullptr);
}

// The pause step each update: the system pause, the screen's permission
// and whether it can show the menu.
TEST_F(GameManagerPauseTest, PauseStepFollowsSystemAndScreen)
{
    struct Case
    {
        const char* what;
        u32 levelBefore;
        bool systemPause, allow, can, menuShown;
        u32 levelAfter;
        bool menuAfter;
    };
    const Case cases[] = {
        {"system pause drops into level 2 with the menu", 0, true, true, true, false, 2, true},
        {"system pause without a menu the screen can show", 0, true, true, false, false, 2, false},
        {"system pause over level 1 pushes nothing", 1, true, true, true, false, 1, false},
        {"system pause shows the menu once pausing is possible", 2, true, true, true, false, 2, true},
        {"system pause hides the menu when it is not", 2, true, true, false, true, 2, false},
        {"back from the system pause the menu stays", 2, false, true, true, true, 2, true},
        {"back from the system pause the menu shows", 2, false, true, true, false, 2, true},
        {"back from the system pause a screen that cannot pause resumes", 2, false, true, false, false, 0, false},
        {"a screen that does not allow pausing resumes level 2", 2, true, false, true, true, 0, false},
        {"a screen that does not allow pausing keeps level 1", 1, true, false, true, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.levelBefore > 0)
        {
            ASSERT_TRUE(m_game.pause(static_cast<GamePauseLevel>(c.levelBefore), false, AnyOwner));
        }
        m_system.setInSystemPause(c.systemPause);
        m_screen.m_allowPause = c.allow;
        m_screen.m_canPause = c.can;
        m_screen.m_menuShown = c.menuShown;
        m_screen.m_menuCalls = 0;
        m_game.updatePauseMode();
        EXPECT_EQ(m_game.getCurrentPauseLevel(), c.levelAfter);
        EXPECT_EQ(m_screen.m_menuShown, c.menuAfter);
        if (c.levelBefore == 1 && c.levelAfter == 1)
        {
            EXPECT_EQ(m_screen.m_menuCalls, 0u); // the menu is not touched
        }
        while (m_game.isPaused())
            m_game.resume(static_cast<GamePauseLevel>(m_game.getCurrentPauseLevel()), false, AnyOwner);
    }
    // Without a screen nothing pauses.
    m_game.resetCurrentGameScreen(nullptr, 0);
    m_system.setInSystemPause(true);
    m_game.updatePauseMode();
    EXPECT_FALSE(m_game.isPaused());
}
} // namespace
} // namespace ZOR
