#include "EngineHooksScope.h"
#include "ReusedBlock.h"
#include "engine/hooks/TRCGameManagerHooks.h"

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/online/Module.h"
#include "engine/resources/ResourceID.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <vector>

using namespace ZOR;

namespace
{
StringID menuOf(ErrorContext context)
{
    return StringID(0x10000u + static_cast<u32>(context));
}

// The string pools live for the whole program: messages and menus hold
// strings until the fixture's members are gone.
void ensureStringPools()
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
}

const StringID kButtonYes(0xA1u);
const StringID kButtonNo(0xA2u);

// The game as the manager sees it through its hooks.
struct FakeGame
{
    u32 pausedLevels = 0;
    bool canDisplay = true;
    std::vector<std::pair<char, i32>> calls; // 'p' pause / 'r' resume, level
};
FakeGame* g_game = nullptr;

void installFakeGame()
{
    TRCGameManagerHooks hooks;
    hooks.exists = []() { return g_game != nullptr; };
    hooks.pause = [](GamePauseLevel level, bool flag, u32 mask)
    {
        EXPECT_FALSE(flag);
        EXPECT_EQ(mask, 0xFFFFFFFFu);
        g_game->pausedLevels |= 1u << level;
        g_game->calls.push_back({'p', level});
    };
    hooks.resume = [](GamePauseLevel level, bool flag, u32 mask)
    {
        EXPECT_FALSE(flag);
        EXPECT_EQ(mask, 0xFFFFFFFFu);
        g_game->pausedLevels &= ~(1u << level);
        g_game->calls.push_back({'r', level});
    };
    hooks.canDisplayTRCMessages = []() { return g_game->canDisplay; };
    setTRCGameManagerHooks(hooks);
}

// A platform manager building one box per context: priority and kind from
// tables the test fills; context 0 builds nothing.
class TestTRCManager : public TRCManagerAdapter
{
public:
    void term() override {}

    TRCMessage_Base* internal_buildAndAddMessage(ErrorContext context) override
    {
        ++m_buildCount;
        if (context == 0)
            return nullptr;
        auto builder = m_builders.find(context);
        if (builder != m_builders.end())
            return builder->second(context);
        TRCMessage_Base* message =
            m_critical.count(context)
                ? static_cast<TRCMessage_Base*>(new TRCMessage_Critical(menuOf(context), context, -1))
                : new TRCMessage_TwoButton(menuOf(context), context, -1);
        auto priority = m_priorities.find(context);
        if (priority != m_priorities.end())
            message->m_priority = priority->second;
        message->m_canShowAnytime = m_anytime.count(context) != 0;
        return message;
    }
    TRCMessage_Base* buildGameplayMessage(ErrorContext context, const online::Error*) override
    {
        if (m_gameplayBuilder)
            return m_gameplayBuilder(context);
        return new TRCMessage_TwoButton(menuOf(context), context, 42);
    }
    bool internal_openUISystemMessage(TRCMessage_Critical* message) override
    {
        m_opened.push_back(message->m_errorContext);
        return m_openResult;
    }
    bool internal_isPlatformAvailableForMessage() const override { return m_platformAvailable; }
    bool isGamePaused() const override { return g_game && g_game->pausedLevels != 0; }
    bool isGameCanBePaused() override { return m_canBePaused; }
    StringID getButtonIDFromButtonType(ButtonType button) override
    {
        return button == ButtonType_A ? kButtonYes : (button == ButtonType_B ? kButtonNo : StringID::Invalid);
    }

    std::map<ErrorContext, std::function<TRCMessage_Base*(ErrorContext)>> m_builders;
    std::function<TRCMessage_Base*(ErrorContext)> m_gameplayBuilder;
    std::map<ErrorContext, i32> m_priorities;
    std::set<ErrorContext> m_critical;
    std::set<ErrorContext> m_anytime;
    std::vector<ErrorContext> m_opened;
    bool m_openResult = true;
    bool m_platformAvailable = true;
    bool m_canBePaused = true;
    u32 m_buildCount = 0;
};

struct Closed
{
    ErrorContext context;
    u32 button;
    i32 result;
};

class TRCManagerTest : public ::testing::Test
{
protected:
    TRCManagerTest()
    {
        ensureStringPools();
        m_previousMenus = Singletons::m_this->m_menuManager;
        m_previousConfig = Singletons::m_this->m_config;
        Singletons::m_this->m_menuManager = &m_menus;
        Singletons::m_this->m_config = nullptr;
        for (ErrorContext context : {1, 2, 3, 10, 20, 30, 611, 623, 907, 911, 1000, 1001})
            m_menus.addUIMenu(menuOf(context));
        g_game = &m_game;
        installFakeGame();
        m_manager.init();
        m_manager.addListener(&TRCManagerTest::onClosed, this);
    }
    ~TRCManagerTest() override
    {
        g_game = nullptr;
        Singletons::m_this->m_menuManager = m_previousMenus;
        Singletons::m_this->m_config = m_previousConfig;
    }

    static void onClosed(const StringID& button, TRCMessage_Base* message, void* self)
    {
        static_cast<TRCManagerTest*>(self)->m_closed.push_back(
            {message->m_errorContext, button.getId(), message->m_result});
    }

    // The context shown on screen (its menu displayed), -1 when none; fails
    // when more than one menu is displayed.
    ErrorContext shownContext()
    {
        ErrorContext shown = -1;
        u32 displayed = 0;
        for (ErrorContext context : {1, 2, 3, 10, 20, 30, 611, 623, 907, 911, 1000, 1001})
        {
            // The menu's own display state: the manager's lists follow a
            // hide only at its next update.
            const UIMenuInterface* menu = m_menus.getUIMenu(menuOf(context));
            if (menu != nullptr && menu->getIsDisplay())
            {
                shown = context;
                ++displayed;
            }
        }
        EXPECT_LE(displayed, 1u);
        return shown;
    }

    // One frame: the menu manager's update (the world update), then the
    // system messages'.
    void runFrame()
    {
        m_menus.update(0.1f);
        m_manager.update(0.1f);
    }

    // The player presses a button of the shown box.
    void answer(ErrorContext context, const StringID& button)
    {
        UIMenuInterface* menu = m_menus.getUIMenu(menuOf(context));
        ASSERT_NE(menu, nullptr);
        UIItemInterface* item = menu->addItem(button);
        ASSERT_TRUE(menu->validate(item));
    }

    ZOR::Test::EngineHooksScope m_engineHooks;
    // The menu manager's lists follow a hide at its update: frames run both.
    InputAdapter m_inputAdapter;
    UIMenuManager m_menus;
    UIMenuManager* m_previousMenus = nullptr;
    XMLConfig* m_previousConfig = nullptr;
    FakeGame m_game;
    TestTRCManager m_manager;
    std::vector<Closed> m_closed;
};

TEST_F(TRCManagerTest, WaitingMessagesAreAStackShownOneAtATime)
{
    TRCMessage_Base* first = m_manager.addMessage(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_manager.getCurrentMessage(), first); // current at once, still hidden
    EXPECT_TRUE(first->m_isHidden);
    m_manager.addMessage(2);
    TRCMessage_Base* third = m_manager.addMessage(3);
    // The same context returns the existing message and queues nothing.
    EXPECT_EQ(m_manager.addMessage(3), third);
    EXPECT_EQ(m_manager.addMessage(1), first);
    EXPECT_EQ(m_manager.getWaitingMessageCount(), 2u);
    EXPECT_EQ(m_manager.m_buildCount, 3u);

    std::vector<ErrorContext> shownOrder;
    for (int frame = 0; frame < 12 && m_manager.hasCurrentMessage(); ++frame)
    {
        runFrame();
        const ErrorContext shown = shownContext();
        if (shown != -1 && (shownOrder.empty() || shownOrder.back() != shown))
        {
            shownOrder.push_back(shown);
            answer(shown, kButtonYes);
        }
    }
    EXPECT_EQ(shownOrder, (std::vector<ErrorContext>{1, 3, 2}));
    EXPECT_FALSE(m_manager.hasCurrentMessage());
    EXPECT_EQ(m_manager.getLiveMessageCount(), 0u);
    ASSERT_EQ(m_closed.size(), 3u);
    for (const Closed& closed : m_closed)
    {
        // Closing passes the invalid id: the answer is the result.
        EXPECT_EQ(closed.button, StringID::InvalidId);
        EXPECT_EQ(closed.result, TRCMessage_Base::Result_Left);
    }
    EXPECT_EQ(m_manager.getLastRemovedContext(), 2);
}

TEST_F(TRCManagerTest, HigherPriorityPreemptsAndThePreviousComesBack)
{
    int starts = 0;
    auto countStart = [](TRCMessage_Base*, void* counter)
    {
        ++*static_cast<int*>(counter);
        return true;
    };
    // A paused game would hold the pre-empting system message back (the
    // pause rule of the display test): this game is never paused.
    m_manager.m_canBePaused = false;
    m_manager.m_priorities = {{10, 2}, {20, 3}, {30, 3}};
    TRCMessage_Base* low = m_manager.addMessage(10, false, countStart, &starts);
    runFrame();
    EXPECT_EQ(shownContext(), 10);
    EXPECT_EQ(starts, 1);

    // Equal priority waits; strictly higher takes over.
    m_manager.m_priorities[30] = 2;
    m_manager.addMessage(30);
    EXPECT_EQ(m_manager.getCurrentMessage(), low);
    TRCMessage_Base* high = m_manager.addMessage(20);
    EXPECT_EQ(m_manager.getCurrentMessage(), high);
    EXPECT_TRUE(low->m_isHidden);
    EXPECT_EQ(shownContext(), -1); // the low box's menu was hidden
    runFrame();
    EXPECT_EQ(shownContext(), 20);

    answer(20, kButtonNo);
    runFrame(); // answered and removed; the most recent waiting one is next
    ASSERT_FALSE(m_closed.empty());
    EXPECT_EQ(m_closed.back().result, TRCMessage_Base::Result_Right);
    EXPECT_EQ(m_manager.getCurrentMessage(), low);
    runFrame();
    EXPECT_EQ(shownContext(), 10);
    EXPECT_EQ(starts, 2); // started again
}

TEST_F(TRCManagerTest, SystemMessagePausesAtLevelTwoAndResumesWhenRemoved)
{
    m_manager.addMessage(1);
    runFrame();
    EXPECT_EQ(m_game.pausedLevels, 1u << 2);
    EXPECT_EQ(m_manager.getPauseLevelApplied(), 2);
    answer(1, kButtonYes);
    runFrame();
    EXPECT_EQ(m_game.pausedLevels, 0u);
    EXPECT_EQ(m_manager.getPauseLevelApplied(), 0);
    EXPECT_EQ(m_game.calls, (std::vector<std::pair<char, i32>>{{'p', 2}, {'r', 2}}));

    // A gameplay message never pauses the game.
    m_game.calls.clear();
    const TRCMessage_Base* gameplay = m_manager.getMessage(m_manager.addGameplayMessage(2, false, nullptr));
    ASSERT_NE(gameplay, nullptr);
    EXPECT_FALSE(gameplay->m_isSystemMessage);
    EXPECT_FALSE(m_manager.addGameplayMessage(2, false, nullptr).isValid()); // one exists
    runFrame();
    EXPECT_EQ(shownContext(), 2);
    EXPECT_TRUE(m_game.calls.empty());
}

TEST_F(TRCManagerTest, CriticalMessagesAreOpenedByThePlatform)
{
    m_manager.m_critical = {1, 2};
    m_manager.addMessage(1);
    runFrame();
    EXPECT_EQ(m_manager.m_opened, std::vector<ErrorContext>{1});
    EXPECT_EQ(shownContext(), -1); // no UI menu
    EXPECT_TRUE(m_manager.isDisplayingSystemError());
    m_manager.killCurrentMessage(); // critical: refused
    EXPECT_TRUE(m_manager.getCurrentMessage()->m_isActive);
    m_manager.clearMessages();
    runFrame(); // the pending unpause
    EXPECT_EQ(m_game.pausedLevels, 0u);

    // A failed presentation kills and removes it in the same update, without
    // its close callback.
    m_manager.m_openResult = false;
    m_closed.clear();
    m_manager.addMessage(2);
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());
    EXPECT_TRUE(m_closed.empty());
}

TEST_F(TRCManagerTest, MessagesThatCannotStartAreRemovedInTheSameUpdate)
{
    // No menu for the context.
    m_manager.addMessage(55);
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());
    EXPECT_EQ(m_manager.getLastRemovedContext(), 55);
    EXPECT_TRUE(m_closed.empty());

    // A refusing start callback: killed with the close callbacks (button -1).
    m_manager.addMessage(
        1, false, [](TRCMessage_Base*, void*) { return false; }, nullptr);
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());
    ASSERT_EQ(m_closed.size(), 1u);
    EXPECT_EQ(m_closed[0].button, StringID::InvalidId);
    EXPECT_EQ(m_closed[0].result, TRCMessage_Base::Result_Killed);

    // Its menu already on screen: tried again later, or killed when asked.
    m_menus.showUIMenu(menuOf(2));
    TRCMessage_Base* waiting = m_manager.addMessage(2);
    runFrame();
    EXPECT_EQ(m_manager.getCurrentMessage(), waiting);
    EXPECT_TRUE(waiting->m_isHidden);
    waiting->m_killIfCannotStart = true;
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());

    // A context the platform builds nothing for adds nothing.
    EXPECT_EQ(m_manager.addMessage(0), nullptr);
    EXPECT_EQ(m_manager.getWaitingMessageCount(), 0u);
}

TEST_F(TRCManagerTest, DisplayRules)
{
    struct Case
    {
        ErrorContext context;
        bool gameAllows;
        bool anytime;
        bool platformAvailable;
        bool gamePaused;
        bool shown;
    };
    const Case cases[] = {
        {1001, false, false, true, false, true},  // above 1000: always allowed by the screen
        {1000, false, false, true, false, false}, // 1000 is not
        {1000, false, true, true, false, true},   // unless it can show at any time
        {1, true, false, true, true, false},      // a system message waits while the game is paused
        {911, false, false, true, true, false},   // paused game lets 911 pass the screen, not the pause rule
        {911, true, false, false, false, false},  // the platform refuses
        {911, true, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.context);
        m_game.canDisplay = c.gameAllows;
        m_game.pausedLevels = c.gamePaused ? 1u : 0u;
        m_manager.m_platformAvailable = c.platformAvailable;
        m_manager.m_anytime = c.anytime ? std::set<ErrorContext>{c.context} : std::set<ErrorContext>{};
        m_manager.addMessage(c.context);
        runFrame();
        EXPECT_EQ(shownContext() == c.context, c.shown);
        m_manager.clearMessages();
        m_menus.hideUIMenu(menuOf(c.context));
    }

    // A full-screen video holds every message back, even one that can show
    // at any time; one drawn into a texture does not.
    m_game.canDisplay = true;
    m_game.pausedLevels = 0;
    m_manager.m_anytime = {1001};
    VideoAdapter* video = VideoAdapter::create();
    ASSERT_NE(video, nullptr);
    ResourceID resource;
    videoHandle* movie = video->open(Path("video/intro.mp4"), 0, 0, false, resource);
    ASSERT_NE(movie, nullptr);
    m_manager.addMessage(1001);
    runFrame();
    EXPECT_EQ(shownContext(), -1);
    video->close(movie);
    ASSERT_NE(video->openToTexture(Path("video/intro.mp4"), 0, 0, false, resource), nullptr);
    runFrame();
    EXPECT_EQ(shownContext(), 1001);
    m_manager.clearMessages();
    video->destroy();
    delete video;
}

TEST_F(TRCManagerTest, RemovingAMessageThatIsNoLongerLiveIsIgnored)
{
    // Dropped by clearMessages while waiting.
    m_manager.addMessage(1);
    const TRCMessageRef dropped = m_manager.addGameplayMessage(2, false, nullptr);
    ASSERT_TRUE(m_manager.isLiveMessage(dropped));
    m_manager.clearMessages();
    EXPECT_FALSE(m_manager.isLiveMessage(dropped));
    m_manager.removeGameplayMessage(dropped, true); // no access to freed memory
    EXPECT_EQ(m_manager.getLiveMessageCount(), 0u);

    // Removed after display.
    const TRCMessageRef shown = m_manager.addGameplayMessage(3, false, nullptr);
    runFrame();
    answer(3, kButtonYes);
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());
    m_manager.removeGameplayMessage(shown, false);

    // A live persistent one: kept after being killed until its flag is cleared.
    const TRCMessageRef persistentRef = m_manager.addGameplayMessage(10, true, nullptr);
    TRCMessage_Base* persistent = m_manager.getMessage(persistentRef);
    ASSERT_NE(persistent, nullptr);
    runFrame();
    m_manager.clearMessages(); // persistent: close callbacks run, it stays current
    EXPECT_EQ(m_manager.getCurrentMessage(), persistent);
    EXPECT_FALSE(persistent->m_isActive);
    ASSERT_FALSE(m_closed.empty());
    EXPECT_EQ(m_closed.back().context, 10);
    runFrame();
    EXPECT_EQ(m_manager.getCurrentMessage(), persistent);
    m_manager.removeGameplayMessage(persistentRef, true);
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());
}

// A release allocator hands a freed block to the next allocation of its size
// (the sanitizer build never does): these boxes all live in one block that is
// reused the same way.
struct ReusedBlockBox : TRCMessage_TwoButton, Test::ReusedBlock<ReusedBlockBox>
{
    explicit ReusedBlockBox(ErrorContext context) : TRCMessage_TwoButton(menuOf(context), context, 42) {}
};

TEST_F(TRCManagerTest, AStaleReferenceNeverReachesALaterMessage)
{
    m_manager.m_gameplayBuilder = [](ErrorContext context) -> TRCMessage_Base* { return new ReusedBlockBox(context); };
    m_manager.addMessage(1);
    const auto dropped = m_manager.addGameplayMessage(2, false, nullptr);
    m_manager.clearMessages(); // the waiting gameplay message is gone, its block free
    ASSERT_FALSE(ReusedBlockBox::s_taken);

    // A later persistent message takes the same block.
    const auto later = m_manager.addGameplayMessage(3, true, nullptr);
    TRCMessage_Base* current = m_manager.getCurrentMessage();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(static_cast<void*>(current), static_cast<void*>(ReusedBlockBox::s_block));

    m_manager.removeGameplayMessage(dropped, true);
    EXPECT_TRUE(current->m_isActive);
    EXPECT_TRUE(current->m_isPersistent);
    EXPECT_EQ(m_manager.getCurrentMessage(), current);

    // Its own reference still reaches it.
    m_manager.removeGameplayMessage(later, true);
    EXPECT_FALSE(current->m_isActive);
    EXPECT_FALSE(current->m_isPersistent);
}

TEST_F(TRCManagerTest, CloseCallbackMayClearOrKillTheMessageBeingAnswered)
{
    // A listener reacting to an answer by clearing or killing the messages
    // removes the very message whose answer is being handled.
    struct Reentry
    {
        TRCManagerAdapter* manager;
        bool clear;
        int calls;
    };
    for (bool clear : {true, false})
    {
        SCOPED_TRACE(clear ? "clearMessages" : "killCurrentMessage");
        Reentry reentry{&m_manager, clear, 0};
        auto onClose = [](const StringID&, TRCMessage_Base*, void* user)
        {
            Reentry* r = static_cast<Reentry*>(user);
            if (r->calls++ > 0)
                return;
            if (r->clear)
                r->manager->clearMessages();
            else
                r->manager->killCurrentMessage();
        };
        m_manager.addListener(onClose, &reentry);
        m_manager.addMessage(1);
        runFrame();
        ASSERT_EQ(shownContext(), 1);
        m_game.calls.clear();
        answer(1, kButtonYes);
        runFrame();
        EXPECT_GE(reentry.calls, 1);
        EXPECT_FALSE(m_manager.hasCurrentMessage());
        EXPECT_EQ(m_manager.getLiveMessageCount(), 0u);
        EXPECT_EQ(shownContext(), -1);
        EXPECT_EQ(m_manager.getLastRemovedContext(), 1);
        // The removed message does not pause the game again; it resumes.
        EXPECT_EQ(m_game.pausedLevels, 0u);
        EXPECT_TRUE(m_manager.removeListener(onClose, &reentry));
    }
}

// A box stays open when its action asks to; the manager lets its menu take
// answers again from the next frame, and a back pressed in the frame the box
// started does not close it.
TEST_F(TRCManagerTest, BoxesThatStayOpenTakeAnswersAgain)
{
    struct StayOnLeft : TRCMessage_TwoButton
    {
        explicit StayOnLeft(ErrorContext context) : TRCMessage_TwoButton(menuOf(context), context, -1)
        {
            setCanBack(true);
        }
        void onLeftButtonAction() override { m_keepOpen = ++m_lefts < 2; }
        int m_lefts = 0;
    };
    m_manager.m_builders[1] = [](ErrorContext context) { return new StayOnLeft(context); };
    TRCMessage_Base* box = m_manager.addMessage(1);
    ASSERT_NE(box, nullptr);
    u32& frame = Singletons::m_this->m_frameNumber;
    ++frame;
    runFrame();
    ASSERT_EQ(shownContext(), 1);

    UIMenuInterface* menu = m_menus.getUIMenu(menuOf(1));
    ASSERT_TRUE(menu->back(menu->addItem(kButtonNo))); // in the start frame
    runFrame();
    EXPECT_EQ(box->m_result, TRCMessage_Base::Result_Back);
    EXPECT_TRUE(box->m_isActive);
    EXPECT_TRUE(m_closed.empty());

    ++frame;
    runFrame();
    answer(1, kButtonYes); // the left action asks to stay
    ++frame;
    runFrame();
    EXPECT_EQ(m_manager.getCurrentMessage(), box);
    EXPECT_EQ(box->m_result, TRCMessage_Base::Result_None);
    EXPECT_EQ(shownContext(), 1);

    ++frame;
    runFrame();
    answer(1, kButtonYes);
    runFrame();
    EXPECT_FALSE(m_manager.hasCurrentMessage());
    ASSERT_EQ(m_closed.size(), 1u);
    EXPECT_EQ(m_closed[0].result, TRCMessage_Base::Result_Left);
    EXPECT_EQ(m_game.pausedLevels, 0u);
}

// A retry asks an enabled module that is not fully connected to connect
// (silently); a null or disabled module is not retried.
TEST_F(TRCManagerTest, ARetryConnectsAnEnabledModuleThatIsNotFullyConnected)
{
    EXPECT_FALSE(m_manager.retryFullConnectionIfWeCan(nullptr));

    online::Module disabled;
    disabled.init();
    disabled.setEnable(false);
    EXPECT_FALSE(m_manager.retryFullConnectionIfWeCan(&disabled));
    EXPECT_TRUE(disabled.isDisconnected());

    online::Module module;
    module.init();
    ASSERT_TRUE(module.isDisconnected());
    EXPECT_TRUE(m_manager.retryFullConnectionIfWeCan(&module));
    EXPECT_FALSE(module.isDisconnected());
    module.release();
    disabled.release();
}

TEST(TRCManagerAdapterSwitches, NothingIsAcceptedBeforeInitOrWhenDisabled)
{
    ensureStringPools();
    XMLConfig* previous = Singletons::m_this->m_config;
    XMLConfig config;
    Singletons::m_this->m_config = &config;
    {
        TestTRCManager manager;
        manager.m_nextMessagePlayer = 3;
        EXPECT_EQ(manager.addMessage(1), nullptr);
        EXPECT_EQ(manager.m_nextMessagePlayer, 3); // not past the checks: kept
        manager.addListener([](const StringID&, TRCMessage_Base*, void*) {}, nullptr);
        EXPECT_EQ(manager.getListenerCount(), 0u);
        manager.init();
        config.systemMessagesEnabled = false;
        EXPECT_EQ(manager.addMessage(1), nullptr);
        EXPECT_FALSE(manager.askForDelete());
        EXPECT_EQ(manager.m_buildCount, 0u);
        config.systemMessagesEnabled = true;
        EXPECT_TRUE(manager.askForDelete());
        ASSERT_NE(manager.getCurrentMessage(), nullptr);
        EXPECT_EQ(manager.getCurrentMessage()->m_errorContext, 611);
        EXPECT_EQ(manager.m_nextMessagePlayer, -1);
    }
    Singletons::m_this->m_config = previous;
}
} // namespace
