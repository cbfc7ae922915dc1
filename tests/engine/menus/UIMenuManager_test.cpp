// The menu manager driven by scripts: each line an operation and what must
// hold after it, over test menus that record the input they are given.
//
//   show A | hide A | update DT | pause | unpause
//   press DEVICE ACTION VALUE     (a menu-category action from a device)
//   expect stack A B              (bottom first; "-" for empty)
//   expect displayed A B
//   expect masked A B             (the masked menus among the displayed)
//   expect inputs A ACTION*COUNT  (actions A received, in order)
//   expect gameplay on|off        (gameplay input and touches)
//   touch A? B?                   (a touch batch; "expect touches" names the
//   expect touches A B            menus it reached, "-" for none)
//   padcursor on|off              (EventDisablePadCursor broadcast)
//   app background|foreground     (EventMobileCallbacks broadcast, 0 or 1)
//   pauselevel N | input on|off | webnews on|off | transition on|off
//   expect uimask on|off          (the last EventUiMask broadcast)

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include "MemoryFileManager.h"
#include "PlainGFXAdapter.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/UI/UIMenuManager_Template.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
class TestMenu : public UIMenuInterface
{
public:
    TestMenu(const char* name, u32 type, i32 depth, i32 mask)
        : UIItemInterface(StringID(name)), UIMenuInterface(StringID(name), type), m_name(name)
    {
        setAbsoluteDepth(depth);
        setUIDisplayMask(mask, true);
        setShownTime(1.0f);
    }
    void onInput(i32, f32, const StringID& action) override { m_inputs.push_back(action); }
    void onTouchInput(const TouchDataList& touches, u32 index) override { m_touches.push_back(touches[index]); }
    // The menu is its one item, left of x = m_itemRight, found unless it is
    // locked for a reason the caller excludes.
    UIItemInterface* getChildComponentFromPosition(const Vec2d& position, u32, u32 excluded) const override
    {
        const bool excludedLock = (getState() & excluded & LockMask) != 0;
        return position.x < m_itemRight && !excludedLock ? const_cast<TestMenu*>(this) : nullptr;
    }

    // Hidden while masked, as a menu whose masking disables its actor.
    bool getIsDisplay() const override
    {
        return UIMenuInterface::getIsDisplay() && !(m_hideWhenMasked && getIsMasked());
    }

    f32 m_itemRight = -1.0f;
    bool m_hideWhenMasked = false;
    std::string m_name;
    std::vector<StringID> m_inputs;
    std::vector<TouchData> m_touches;
};

class ValidDevices : public ZInputManager
{
public:
    bool isDeviceValid(u32) const override { return true; }
};

class WebNews : public CrossPromotionAdapter
{
public:
    bool isWebNewsVisible() override { return m_visible; }
    bool m_visible = false;
};

// The last EventUiMask: -1 before any.
struct UiMaskListener : IEventListener
{
    void onEvent(Event* event) override { m_masked = static_cast<EventUiMask*>(event)->getMasked() ? 1 : 0; }
    int m_masked = -1;
};

u32 g_pauseLevel = 0;

class MenuScript : public ::testing::Test
{
protected:
    MenuScript()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        m_previousInput = Singletons::m_this->m_inputManager;
        Singletons::m_this->m_inputManager = &m_input;
        m_previousEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &m_events;
        m_events.registerEvent(EventUiMask::GetClassCRCStatic(), &m_uiMask);
        m_input.addPad_device(1);
        TRCGameManagerHooks hooks;
        hooks.getCurrentPauseLevel = [] { return g_pauseLevel; };
        setTRCGameManagerHooks(hooks);
        g_pauseLevel = 0;
    }
    ~MenuScript() override
    {
        m_manager.reset();
        Singletons::m_this->m_eventManager = m_previousEvents;
        Singletons::m_this->m_inputManager = m_previousInput;
    }

    bool on(const std::string& word) { return word == "on"; }

    void add(const char* name, u32 type, i32 depth, i32 mask = 0x1)
    {
        m_menus[name] = std::make_unique<TestMenu>(name, type, depth, mask);
        m_manager->registerUIMenu(m_menus[name].get());
    }

    // A frame: the displayed menus' shown time grows as their components'
    // updates make it, then the manager updates.
    void update(f32 dt)
    {
        for (auto& [name, menu] : m_menus)
            if (menu->getIsDisplay())
                menu->setShownTime(menu->getShownTime() + dt);
        m_manager->update(dt);
    }

    std::string names(const vector<UIMenuInterface*>& list, bool maskedOnly = false)
    {
        std::string out;
        for (UIMenuInterface* menu : list)
            if (!maskedOnly || menu->getIsMasked())
                out += (out.empty() ? "" : " ") + static_cast<TestMenu*>(menu)->m_name;
        return out.empty() ? "-" : out;
    }

    void run(const char* script)
    {
        std::istringstream lines(script);
        std::string line;
        u32 number = 0;
        while (std::getline(lines, line))
        {
            ++number;
            std::istringstream words(line);
            std::string op, what;
            if (!(words >> op))
                continue;
            SCOPED_TRACE("line " + std::to_string(number) + ": " + line);
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (op == "show")
                m_manager->showUIMenu(StringID(rest.c_str()));
            else if (op == "hide")
                m_manager->hideUIMenu(StringID(rest.c_str()));
            else if (op == "update")
                update(std::stof(rest));
            else if (op == "pause")
                m_manager->pausePlayers(true);
            else if (op == "unpause")
                m_manager->pausePlayers(false);
            else if (op == "pauselevel")
                g_pauseLevel = static_cast<u32>(std::stoul(rest));
            else if (op == "input")
                m_adapter->setInputEnabled(on(rest));
            else if (op == "webnews")
                m_webNews.m_visible = on(rest);
            else if (op == "padcursor")
            {
                EventDisablePadCursor event;
                event.setDisable(!on(rest));
                m_events.broadcastEvent(&event);
            }
            else if (op == "app")
            {
                EventMobileCallbacks event;
                event.setCallback(rest == "background" ? 0 : 1);
                m_events.broadcastEvent(&event);
            }
            else if (op == "transition")
            {
                GFXAdapter_screenTransitionManager& transitions = m_gfx.getScreenTransitionManager();
                if (on(rest))
                {
                    transitions.start(10.0f);
                    transitions.render();
                }
                else
                    transitions = GFXAdapter_screenTransitionManager(&m_gfx);
            }
            else if (op == "touch")
            {
                for (auto& [name, menu] : m_menus)
                    menu->m_touches.clear();
                TouchDataList batch;
                TouchData touch;
                touch.state = TouchData::State_Began;
                batch.push_back(touch);
                m_manager->Receive(batch);
            }
            else if (op == "press")
            {
                std::istringstream args(rest);
                u32 device = 0;
                std::string action;
                f32 value = 0.0f;
                args >> device >> action >> value;
                m_manager->Receive(device, value, StringID(action.c_str()));
            }
            else if (op == "expect")
            {
                std::istringstream args(rest);
                args >> what;
                std::string expected;
                std::getline(args >> std::ws, expected);
                if (what == "stack")
                    EXPECT_EQ(names(m_manager->getStackedMenus()), expected);
                else if (what == "displayed")
                    EXPECT_EQ(names(m_manager->getDisplayedMenus()), expected);
                else if (what == "masked")
                    EXPECT_EQ(names(m_manager->getDisplayedMenus(), true), expected);
                else if (what == "uimask")
                    EXPECT_EQ(m_uiMask.m_masked, on(expected) ? 1 : 0);
                else if (what == "touches")
                {
                    std::string got;
                    for (auto& [name, menu] : m_menus)
                        for (const TouchData& touch : menu->m_touches)
                            got += (got.empty() ? "" : " ") + name +
                                   (touch.state == TouchData::State_Ended ? "(cancel)" : "");
                    EXPECT_EQ(got.empty() ? "-" : got, expected);
                }
                else if (what == "gameplay")
                {
                    EXPECT_EQ(m_input.getCategoryCounter(ZInputManager::Category_Gameplay) > 0, expected == "on");
                    EXPECT_EQ(m_adapter->getTouchSurfacesManager().isEnvironmentActive(
                                  TouchSurfacesManager::Environment_Gameplay),
                              expected == "on");
                }
                else if (what == "inputs")
                {
                    std::istringstream parts(expected);
                    std::string name, action;
                    parts >> name;
                    std::string got, want;
                    while (parts >> action)
                        want += (want.empty() ? "" : " ") + action;
                    for (const StringID& id : m_menus[name]->m_inputs)
                    {
                        std::string text = "?";
                        for (const char* known : {"MENU_VALID", "MENU_BACK", "MENU_UP_HOLD", "MENU_DOWN_HOLD",
                                                  "MENU_LEFT_HOLD", "MENU_RIGHT_HOLD", "MENU_UP", "MENU_START"})
                            if (StringID(known) == id)
                                text = known;
                        got += (got.empty() ? "" : " ") + text;
                    }
                    EXPECT_EQ(got.empty() ? "-" : got, want);
                    m_menus[name]->m_inputs.clear();
                }
                else
                    ADD_FAILURE() << "unknown expectation " << what;
            }
            else
                ADD_FAILURE() << "unknown operation " << op;
        }
    }

    ZOR::Test::EngineHooksScope m_engineHooks;
    ValidDevices m_input;
    ZInputManager* m_previousInput = nullptr;
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    UiMaskListener m_uiMask;
    WebNews m_webNews;
    ZOR::Test::PlainGFXAdapter m_gfx;
    std::unique_ptr<InputAdapter> m_adapter = std::make_unique<InputAdapter>();
    std::unique_ptr<UIMenuManager> m_manager = std::make_unique<UIMenuManager>();
    std::map<std::string, std::unique_ptr<TestMenu>> m_menus;
};
} // namespace

TEST_F(MenuScript, StackedMenusGoInDepthOrderAndLeaveAtTheUpdateAfterAHide)
{
    add("hud", 0, 0);
    add("pause", 0x2, 20);
    add("options", 0x2, 10);
    add("popup", 0x2, 20);
    run(R"(
        show hud
        show pause
        show options
        expect stack options pause
        show popup
        expect stack options pause popup
        expect displayed hud pause options popup
        show pause
        expect stack options pause popup
        hide pause
        expect displayed hud pause options popup
        update 0.016
        expect stack options popup
        expect displayed hud options popup
        hide hud
        update 0.016
        expect displayed options popup
    )");
    EXPECT_FALSE(m_manager->isDisplayUIMenu(StringID("hud")));
    EXPECT_TRUE(m_manager->isDisplayUIMenu(StringID("popup")));
    EXPECT_EQ(m_manager->getTopUIMenu(0x2, 0), m_menus["popup"].get());
    // A menu shown by its own component is adopted at the next update, above
    // the stacked menus of equal depth, once its world is active: not while
    // it has no world, nor while its world is inactive.
    World world;
    m_menus["pause"]->setIsDisplay(true);
    run("update 0.016\nexpect stack options popup");
    m_menus["pause"]->setWorld(&world);
    world.setActive(false);
    run("update 0.016\nexpect stack options popup");
    world.setActive(true);
    run(R"(
        update 0.016
        expect stack options popup pause
        expect displayed options popup pause
    )");
    m_menus["pause"]->setWorld(nullptr);

    // Hiding leaves a menu's answer for its owner to read and clear.
    TestMenu* popup = m_menus["popup"].get();
    ASSERT_TRUE(popup->validate(popup));
    m_manager->hideUIMenu(StringID("popup"));
    EXPECT_EQ(popup->getValidateItem(), popup);
}

TEST_F(MenuScript, FullScreenMenusMaskTheOnesBelowUntilTheUpperOneLeaves)
{
    add("world", 0x2, 0, 0x2);
    add("map", 0x2, 10, 0x2);
    add("tip", 0x2, 30, 0x1);
    run(R"(
        show world
        expect masked -
        show map
        expect masked world
        show tip
        expect masked world
        hide map
        update 0.016
        expect masked -
        expect stack world tip
    )");
    // While the refresh waits, nothing is re-masked.
    m_manager->m_maskRefreshDelay = 0.75;
    run(R"(
        show map
        expect masked -
        update 0.5
        expect masked -
        update 0.5
        expect masked world
    )");
    // Without an input adapter the update leaves the lists and the delay.
    m_manager->m_maskRefreshDelay = 0.75;
    m_adapter.reset();
    update(0.5f);
    EXPECT_EQ(m_manager->m_maskRefreshDelay, 0.75);
}

TEST_F(MenuScript, AMenuHiddenByItsMaskComesBackOnceNothingIsAboveIt)
{
    add("hud", 0x2, 0, 0x2);
    add("loading", 0x2, 20, 0x2);
    m_menus["hud"]->m_hideWhenMasked = true;
    run(R"(
        show loading
        show hud
        expect masked hud
        hide loading
        update 0.016
        expect masked -
    )");
    EXPECT_TRUE(m_menus["hud"]->getIsDisplay());
    EXPECT_EQ(m_uiMask.m_masked, 0);
}

TEST_F(MenuScript, PausingNestsAndOnlyTheLastUnpauseGivesGameplayBack)
{
    run(R"(
        expect gameplay on
        pause
        pause
        expect gameplay off
        unpause
        expect gameplay off
        unpause
        expect gameplay on
    )");
    EXPECT_EQ(m_manager->getPauseCounter(), 0);
}

TEST_F(MenuScript, HeldDirectionsRepeatWithShorteningDelaysAndOppositesCancel)
{
    add("list", 0x2, 0);
    run(R"(
        show list
        update 0.05
        press 0 MENU_VALID 1
        expect inputs list MENU_VALID
        press 0 MENU_UP 1
        press 0 MENU_DOWN_HOLD 1
        update 0.05
        expect inputs list MENU_DOWN_HOLD
    )");
    EXPECT_TRUE(m_manager->isValidateButtonPressed(0));
    EXPECT_FALSE(m_manager->isValidateButtonPressed(1));
    // Held from then on, 0.05 s a frame: the repeats come 0.5, 0.4, 0.3 and
    // 0.2 s apart, then every 0.1 s (each at the first frame past its delay).
    std::vector<f32> fired;
    f32 time = 0.05f;
    for (int frame = 0; frame < 40; ++frame)
    {
        m_manager->Receive(0, 1.0f, StringID("MENU_DOWN_HOLD"));
        update(0.05f);
        time += 0.05f;
        if (!m_menus["list"]->m_inputs.empty())
            fired.push_back(time);
        m_menus["list"]->m_inputs.clear();
    }
    const f32 delays[] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f};
    ASSERT_GE(fired.size(), 7u);
    f32 previous = 0.05f;
    for (u32 i = 0; i < 7; ++i)
    {
        EXPECT_GE(fired[i] - previous, delays[i] - 1e-3f) << i;
        EXPECT_LE(fired[i] - previous, delays[i] + 0.05f + 1e-3f) << i;
        previous = fired[i];
    }

    // Released, then left and right held together: the lower id fires once,
    // then neither while both stay held.
    update(0.05f);
    update(0.05f);
    const bool leftFirst = StringID("MENU_LEFT_HOLD").getId() < StringID("MENU_RIGHT_HOLD").getId();
    for (int frame = 0; frame < 30; ++frame)
    {
        m_manager->Receive(0, -1.0f, StringID("MENU_LEFT_HOLD"));
        m_manager->Receive(0, 1.0f, StringID("MENU_RIGHT_HOLD"));
        update(0.05f);
    }
    run(leftFirst ? "expect inputs list MENU_LEFT_HOLD" : "expect inputs list MENU_RIGHT_HOLD");
}

TEST_F(MenuScript, PadInputWaitsForTheMenuAndAPressFromBeforeNeverRepeatsIntoIt)
{
    add("first", 0x2, 0);
    add("late", 0x2, 10);
    run(R"(
        show first
        update 0.05
    )");
    // Up held for a second over "first", then "late" comes on top.
    for (int frame = 0; frame < 20; ++frame)
    {
        m_manager->Receive(0, 1.0f, StringID("MENU_UP_HOLD"));
        update(0.05f);
    }
    m_menus["first"]->m_inputs.clear();
    m_menus["late"]->setShownTime(0.0f);
    m_manager->showUIMenu(StringID("late"));
    // Still held: nothing reaches the new top menu, not even once its first
    // 0.4 s are over.
    for (int frame = 0; frame < 40; ++frame)
    {
        m_manager->Receive(0, 1.0f, StringID("MENU_UP_HOLD"));
        update(0.05f);
        if (frame == 0)
            run("press 0 MENU_BACK 1\nexpect inputs late -");
    }
    run(R"(
        expect inputs late -
        expect inputs first -
        press 0 MENU_BACK 1
        expect inputs late MENU_BACK
    )");
}

TEST_F(MenuScript, TouchesWalkTheStackFromTheTopThroughPassThroughMenus)
{
    add("base", 0x2, 0);
    add("ignored", 0x2 | 0x80, 5);
    add("glass", 0x2 | 0x400, 10);
    add("top", 0x2 | 0x400, 20);
    run(R"(
        show base
        show ignored
        show glass
    )");
    // Showing "ignored" and "glass" each cancelled the touches of the stack
    // below: "base" got an ended touch far off screen ("ignored" is skipped).
    ASSERT_EQ(m_menus["base"]->m_touches.size(), 2u);
    EXPECT_EQ(m_menus["base"]->m_touches[0].state, u32(TouchData::State_Ended));
    EXPECT_EQ(m_menus["base"]->m_touches[0].screenPos.x, -1000.0f);
    EXPECT_TRUE(m_menus["ignored"]->m_touches.empty());
    m_menus["base"]->m_touches.clear();

    TouchDataList batch;
    TouchData touch;
    touch.state = TouchData::State_Began;
    touch.screenPos = Vec2d(10.0f, 20.0f);
    batch.push_back(touch);
    m_manager->Receive(batch);
    EXPECT_EQ(m_menus["glass"]->m_touches.size(), 1u);
    EXPECT_EQ(m_menus["base"]->m_touches.size(), 1u);
    EXPECT_TRUE(m_menus["ignored"]->m_touches.empty());
    EXPECT_TRUE(m_menus["top"]->m_touches.empty());
}

// A touch that begins on an item of a menu that hears touches is taken, with
// every batch that holds it, until it ends; one that begins elsewhere never
// is, even when it moves onto an item, nor one that begins on a locked item
// (the menu does not react to it: it is the game's).
TEST_F(MenuScript, ATouchThatBeganOnAnItemIsTakenUntilItEnds)
{
    add("list", 0x2, 0);
    add("deaf", 0x2 | 0x80 | 0x400, 10);
    run(R"(
        show list
        show deaf
    )");
    m_menus["list"]->m_itemRight = 100.0f;
    m_menus["deaf"]->m_itemRight = 1000.0f;
    struct Step
    {
        u32 touchId;
        u32 state;
        f32 x;
        bool taken;
    };
    const Step steps[] = {
        {1, TouchData::State_Began, 50.0f, true},   {1, TouchData::State_Moved, 300.0f, true},
        {1, TouchData::State_Ended, 300.0f, true},  {2, TouchData::State_Began, 300.0f, false},
        {2, TouchData::State_Moved, 50.0f, false},  {2, TouchData::State_Ended, 50.0f, false},
        {1, TouchData::State_Began, 300.0f, false}, {1, TouchData::State_Ended, 300.0f, false},
    };
    for (const Step& step : steps)
    {
        TouchDataList batch;
        TouchData touch;
        touch.touchId = step.touchId;
        touch.state = step.state;
        touch.screenPos = Vec2d(step.x, 20.0f);
        batch.push_back(touch);
        m_manager->Receive(batch);
        EXPECT_EQ(m_manager->isTouchTaken(), step.taken)
            << "touch " << step.touchId << " state " << step.state << " at " << step.x;
    }

    for (const UIItemInterface::UIState lock :
         {UIItemInterface::UIState_LockedByGame, UIItemInterface::UIState_LockedByControl})
    {
        m_menus["list"]->setIsLocked(true, lock);
        for (const u32 state : {u32(TouchData::State_Began), u32(TouchData::State_Ended)})
        {
            TouchDataList batch;
            TouchData touch;
            touch.touchId = 3;
            touch.state = state;
            touch.screenPos = Vec2d(50.0f, 20.0f);
            batch.push_back(touch);
            m_manager->Receive(batch);
            EXPECT_FALSE(m_manager->isTouchTaken()) << "locked " << lock << ", state " << state;
        }
        m_menus["list"]->setIsLocked(false, lock);
    }
}

TEST_F(MenuScript, PadAndTouchInputStopWhileTheGameOrThePlatformHoldsThem)
{
    add("list", 0x2, 0);
    run(R"(
        show list
        update 0.05
        press 0 MENU_VALID 1
        expect inputs list MENU_VALID
        padcursor off
        press 0 MENU_VALID 1
        expect inputs list -
        padcursor on
        app background
        press 0 MENU_VALID 1
        expect inputs list -
        app foreground
        press 0 MENU_VALID 1
        expect inputs list MENU_VALID
        webnews on
        press 0 MENU_VALID 1
        expect inputs list -
        webnews off
        input off
        press 0 MENU_VALID 1
        touch
        expect inputs list -
        expect touches -
        input on
        pauselevel 3
        press 0 MENU_VALID 1
        expect inputs list -
        pauselevel 2
        press 0 MENU_VALID 1
        expect inputs list MENU_VALID
    )");
    // Touches pass below pause level 3 and at 5 only.
    for (const auto& [level, reaches] :
         std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}})
    {
        SCOPED_TRACE(level);
        g_pauseLevel = static_cast<u32>(level);
        run(reaches ? "touch\nexpect touches list" : "touch\nexpect touches -");
    }
}

TEST_F(MenuScript, AScreenTransitionCancelsTouchesOnceAndSwallowsTheRest)
{
    add("list", 0x2, 0);
    run(R"(
        show list
        transition on
        touch
        expect touches list(cancel)
        touch
        expect touches -
        transition off
        touch
        expect touches list
        transition on
        touch
        expect touches list(cancel)
    )");
}

TEST_F(MenuScript, EveryMaskRefreshTellsWhetherAFullScreenMenuCoversTheScene)
{
    add("hud", 0x2, 0, 0x1);
    add("map", 0x2, 10, 0x2);
    run(R"(
        show hud
        expect uimask off
        show map
        expect uimask on
        hide map
        update 0.016
        expect uimask off
    )");
}

// A menu that listens to one controller hears only that device's actions,
// held directions and touches, and its cancelled touch carries that
// controller.
TEST_F(MenuScript, AMenuListeningToOneControllerHearsOnlyIt)
{
    m_input.addPad_device(1); // a second device before the first update
    ASSERT_GE(m_input.getDeviceCount(), 2u);
    add("list", 0x2, 0);
    m_menus["list"]->setListeningControllerId(1);
    run(R"(
        show list
        update 0.05
        press 0 MENU_VALID 1
        expect inputs list -
        press 1 MENU_BACK 1
        expect inputs list MENU_BACK
        press 0 MENU_UP_HOLD 1
        update 0.05
        expect inputs list -
        update 0.05
        press 1 MENU_UP_HOLD 1
        update 0.05
        expect inputs list MENU_UP_HOLD
    )");
    m_menus["list"]->m_touches.clear();
    TouchDataList batch;
    for (const u32 controller : {0u, 1u, 2u})
    {
        TouchData touch;
        touch.touchId = 10 + controller;
        touch.controllerId = controller;
        touch.state = TouchData::State_Began;
        batch.push_back(touch);
    }
    m_manager->Receive(batch);
    ASSERT_EQ(m_menus["list"]->m_touches.size(), 1u);
    EXPECT_EQ(m_menus["list"]->m_touches[0].touchId, 11u);

    m_menus["list"]->m_touches.clear();
    m_manager->cancelTouchInput();
    ASSERT_EQ(m_menus["list"]->m_touches.size(), 1u);
    const TouchData& cancel = m_menus["list"]->m_touches[0];
    EXPECT_EQ(cancel.controllerId, 1u);
    EXPECT_EQ(cancel.touchId, 0u);
    EXPECT_EQ(cancel.state, u32(TouchData::State_Ended));
    EXPECT_EQ(cancel.screenPos.x, -1000.0f);
    EXPECT_EQ(cancel.screenPos.y, -1000.0f);
}

// A hold action gives the top menu its analog direction: up and right
// positive, down and left negative; a value of the wrong sign is a full step
// the right way, and a 0 (nothing held) leaves the direction as it was.
TEST_F(MenuScript, HoldActionsGiveTheTopMenuAnAnalogDirectionOfTheirSign)
{
    add("list", 0x2, 0);
    run("show list\nupdate 0.05");
    struct Case
    {
        const char* action;
        f32 value;
        f32 x;
        f32 y;
    };
    const Case cases[] = {
        {"MENU_LEFT_HOLD", -0.3f, -0.3f, 0.0f},   {"MENU_LEFT_HOLD", 0.6f, -1.0f, 0.0f},
        {"MENU_RIGHT_HOLD", 0.45f, 0.45f, 0.0f},  {"MENU_RIGHT_HOLD", -0.5f, 1.0f, 0.0f},
        {"MENU_UP_HOLD", 0.8f, 0.0f, 0.8f},       {"MENU_UP_HOLD", -0.2f, 0.0f, 1.0f},
        {"MENU_DOWN_HOLD", -0.25f, 0.0f, -0.25f}, {"MENU_DOWN_HOLD", 0.7f, 0.0f, -1.0f},
        {"MENU_LEFT_HOLD", 0.0f, 7.0f, 7.0f},     {"MENU_RIGHT_HOLD", 0.0f, 7.0f, 7.0f},
        {"MENU_UP_HOLD", 0.0f, 7.0f, 7.0f},       {"MENU_DOWN_HOLD", 0.0f, 7.0f, 7.0f},
        {"MENU_VALID", 1.0f, 7.0f, 7.0f},
    };
    TestMenu* list = m_menus["list"].get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.value));
        list->setAnalogDirection(Vec2d(7.0f, 7.0f));
        m_manager->Receive(0, c.value, StringID(c.action));
        EXPECT_EQ(list->getAnalogDirection().x, c.x);
        EXPECT_EQ(list->getAnalogDirection().y, c.y);
    }
}

namespace
{
// An item of the pad cursor at a place of the screen.
class PlacedItem : public UIItemInterface
{
public:
    explicit PlacedItem(const Vec2d& position) : UIItemInterface(StringID("placed")), m_position(position) {}
    Vec2d getAbsolutePosition() const override { return m_position; }
    Vec2d m_position;
};

// Another listener of the interface touches.
struct TouchRecorder : ITouchListener
{
    void Receive(const TouchDataList& touches) override { m_batches.emplace_back(touches.begin(), touches.end()); }
    std::vector<std::vector<TouchData>> m_batches;
};
} // namespace

// The pad's validate taps the pad cursor item: a touch that begins and ends
// at the item, handed to every listener of the interface touches, the menus
// among them.
TEST_F(MenuScript, ThePadCursorTapReachesEveryInterfaceTouchListener)
{
    add("list", 0x2, 0);
    run("show list\nupdate 0.05");
    m_menus["list"]->m_touches.clear();
    TouchRecorder recorder;
    TouchSurfacesManager& surfaces = m_adapter->getTouchSurfacesManager();
    surfaces.addListener(&recorder, ObjectRef(), 5, TouchSurfacesManager::Environment_Interface);

    m_manager->padCursorTouchInput();
    EXPECT_TRUE(recorder.m_batches.empty()) << "no pad cursor item, no tap";

    PlacedItem item(Vec2d(120.0f, 340.0f));
    m_manager->m_padCursorItem = &item;
    m_manager->padCursorTouchInput();
    ASSERT_EQ(recorder.m_batches.size(), 2u);
    const u32 states[] = {TouchData::State_Began, TouchData::State_Ended};
    for (u32 i = 0; i < 2; ++i)
    {
        ASSERT_EQ(recorder.m_batches[i].size(), 1u);
        const TouchData& touch = recorder.m_batches[i][0];
        EXPECT_EQ(touch.state, states[i]);
        EXPECT_EQ(touch.touchId, 0u);
        EXPECT_EQ(touch.controllerId, 0u);
        EXPECT_EQ(touch.screenPos.x, 120.0f);
        EXPECT_EQ(touch.screenPos.y, 340.0f);
    }
    ASSERT_EQ(m_menus["list"]->m_touches.size(), 2u);
    EXPECT_EQ(m_menus["list"]->m_touches[1].state, u32(TouchData::State_Ended));
    m_manager->m_padCursorItem = nullptr;
    surfaces.removeListener(&recorder, TouchSurfacesManager::Environment_Interface);
}

namespace
{
// Menus of the configured scenes: the manager loads their worlds (a world
// manager without its loading thread keeps them loading until the test says
// they are read).
class MenuWorlds : public MenuScript
{
protected:
    MenuWorlds()
    {
        m_previousWorlds = Singletons::m_this->m_worldManager;
        Singletons::m_this->m_worldManager = &m_worlds;
        m_previousLocalisation = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_localisationManager = &m_localisation;
        m_localisation.setLanguages(ZOR_LANGUAGE_ENGLISH);
        m_gfx.setResolution(1024, 768, true);
        struct Entry
        {
            const char* path;
            i32 depth;
            u32 flags;
            const char* wide;
        };
        for (const Entry& e : {Entry{"menus/main.isc", 40, 0, "menus/main_16_9.isc"},
                               Entry{"menus/notjp.isc", 0, 0x1, ""}, Entry{"menus/jp.isc", 0, 0x2, ""},
                               Entry{"menus/region.isc", 0, 0x8, ""}, Entry{"menus/hud.isc", 5, 0x10, ""},
                               Entry{"menus/main_16_9.isc", 41, 0, ""}, Entry{"menus/common.isc", 1000, 0, ""}})
        {
            UIMenuManager_Template::MenuInfo info;
            info.scenePath = Path(e.path);
            info.depth = e.depth;
            info.loadFlags = e.flags;
            info.has16_9Variant = *e.wide != 0;
            info.scenePath16_9 = Path(e.wide);
            m_config.menuInfos.push_back(info);
        }
        m_manager->setConfig(&m_config);
    }
    ~MenuWorlds() override
    {
        if (m_manager)
            m_manager->unloadMenus();
        m_manager.reset();
        m_worlds.flushPendingDelete();
        Singletons::m_this->m_localisationManager = m_previousLocalisation;
        Singletons::m_this->m_worldManager = m_previousWorlds;
    }

    std::string worldPaths()
    {
        std::string out;
        for (World* world : m_manager->getMenuWorlds())
        {
            String8 path;
            world->getPath().toString8(path);
            out += (out.empty() ? "" : " ") + std::string(path.cStr());
        }
        return out;
    }

    World* world(const char* path)
    {
        for (World* w : m_manager->getMenuWorlds())
            if (w->getPath() == Path(path))
                return w;
        return nullptr;
    }

    // A menu of a loaded menu world, registered as its actor would.
    TestMenu* addIn(const char* name, u32 type, const char* scene, i32 mask = 0x1)
    {
        m_menus[name] = std::make_unique<TestMenu>(name, type, 0, mask);
        World* w = world(scene);
        EXPECT_NE(w, nullptr) << scene;
        m_menus[name]->setWorld(w);
        m_manager->registerUIMenu(m_menus[name].get());
        return m_menus[name].get();
    }

    // Frames of the world manager until the menu scenes are read (on this
    // thread: no loading thread runs).
    void loadWorlds()
    {
        for (u32 frame = 0; frame < 10 && m_worlds.isLoadingPending(); ++frame)
        {
            m_worlds.update(0.016f);
            m_worlds.endFrame();
        }
        EXPECT_FALSE(m_worlds.isLoadingPending());
    }

    // "active", "active frozen", "inactive" and "loading".
    std::string state(const char* scene)
    {
        const World* w = world(scene);
        if (w->isLoading())
            return "loading";
        if (!w->isActive())
            return "inactive";
        return w->getAllowUpdate() ? "active" : "active frozen";
    }

    WorldManager m_worlds;
    WorldManager* m_previousWorlds = nullptr;
    LocalisationManager m_localisation;
    LocalisationManager* m_previousLocalisation = nullptr;
    UIMenuManager_Template m_config;
};
} // namespace

TEST_F(MenuWorlds, TheLanguageAndTheRegionChooseWhichMenuScenesLoad)
{
    m_manager->loadMenus();
    EXPECT_EQ(worldPaths(), "menus/main.isc menus/notjp.isc menus/hud.isc menus/main_16_9.isc menus/common.isc");
    for (World* w : m_manager->getMenuWorlds())
    {
        EXPECT_TRUE(w->isLoading());
        EXPECT_FALSE(w->isActive());
    }
    m_manager->unloadMenus();
    EXPECT_TRUE(m_manager->getMenuWorlds().empty());

    m_localisation.setLanguages(ZOR_LANGUAGE_JAPANESE);
    m_manager->loadMenus();
    EXPECT_EQ(worldPaths(), "menus/main.isc menus/jp.isc menus/hud.isc menus/main_16_9.isc menus/common.isc");

    // Without a configuration nothing loads.
    m_manager->unloadMenus();
    m_manager->setConfig(nullptr);
    m_manager->loadMenus();
    EXPECT_TRUE(m_manager->getMenuWorlds().empty());
}

TEST_F(MenuWorlds, AMenuWorldWakesWhenShownFreezesWhileMaskedAndSleepsOnceNoShownMenuLivesInIt)
{
    m_manager->loadMenus();
    TestMenu* main = addIn("main", 0x2, "menus/main.isc", 0x2);
    addIn("mainTip", 0x2, "menus/main.isc");
    TestMenu* hud = addIn("hud", 0x2, "menus/hud.isc", 0x2);
    // The configured depths.
    EXPECT_EQ(main->getAbsoluteDepth(), 40);
    EXPECT_EQ(hud->getAbsoluteDepth(), 5);

    run(R"(
        show main
        update 0.016
    )");
    EXPECT_EQ(state("menus/main.isc"), "loading");
    loadWorlds();
    run("update 0.016");
    EXPECT_EQ(state("menus/main.isc"), "active");
    EXPECT_TRUE(world("menus/main.isc")->getAlwaysActiveContents());

    // The direct-activation world is only set active; masked below the
    // full-screen "main", it goes to sleep again.
    world("menus/hud.isc")->setAllowUpdate(false);
    run(R"(
        show hud
        expect masked hud
        update 0.016
    )");
    EXPECT_EQ(state("menus/hud.isc"), "inactive");
    run(R"(
        hide main
        update 0.016
        update 0.016
        expect masked -
    )");
    EXPECT_EQ(state("menus/hud.isc"), "active frozen");
    EXPECT_EQ(state("menus/main.isc"), "inactive");
    EXPECT_FALSE(world("menus/main.isc")->getAlwaysActiveContents());

    // Two shown menus share a world: hiding one keeps it awake.
    run(R"(
        show main
        show mainTip
        update 0.016
        hide mainTip
        update 0.016
    )");
    EXPECT_EQ(state("menus/main.isc"), "active");
}

TEST_F(MenuWorlds, PrefetchLoadsWithoutShowingAndWideScreensUseTheVariant)
{
    m_manager->loadMenus();
    loadWorlds();
    TestMenu* main = addIn("main", 0x2, "menus/main.isc");
    TestMenu* wide = addIn("mainWide", 0x2, "menus/main_16_9.isc");
    // The variant answers for the menu's id only on a wide screen (4:3 is not).
    EXPECT_EQ(m_manager->getUIMenu(StringID("main")), main);
    m_gfx.setResolution(1136, 640, true);
    EXPECT_EQ(m_manager->getUIMenu(StringID("main")), wide);
    m_gfx.setResolution(960, 640, true);
    EXPECT_EQ(m_manager->getUIMenu(StringID("main")), wide) << "3:2 counts as wide";
    EXPECT_EQ(m_manager->prefetchUIMenu(StringID("main")), wide);
    EXPECT_FALSE(wide->getIsDisplay());
    EXPECT_EQ(state("menus/main_16_9.isc"), "active frozen");
    EXPECT_EQ(state("menus/main.isc"), "inactive");
    run("show main\nupdate 0.016\nexpect displayed mainWide");
    EXPECT_EQ(state("menus/main_16_9.isc"), "active");
    EXPECT_TRUE(m_manager->isDisplayUIMenu(StringID("main")));
}

// The configuration is the cooked template the alias "menuconfig" names, read
// through the template database.
TEST_F(MenuWorlds, TheConfigurationComesFromTheMenuConfigAlias)
{
    const Path configPath("enginedata/menus/menuconfig.tpl");
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(UIMenuManager_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    m_config.backAction = StringID("MENU_BACK");
    m_config.Serialize(&writer, ESerialize_Data_Load);
    InMemoryFileManager files;
    files.put(configPath,
              std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength())));
    TemplateDatabase database;
    database.addLoadFlags(TemplateDatabase::LoadFlag_Binary);
    AliasManager aliases;
    Singletons& registry = Singletons::get();
    TemplateDatabase* previousDatabase = registry.m_templateDatabase;
    AliasManager* previousAliases = registry.m_aliasManager;
    registry.m_templateDatabase = &database;
    registry.m_aliasManager = &aliases;
    {
        UIMenuManager manager;
        manager.init();
        EXPECT_EQ(manager.getConfig(), nullptr) << "no alias, no configuration";
    }
    aliasSlot slot;
    slot.m_path = configPath;
    aliases.getContainer().setSlot(String8("menuconfig"), slot);
    {
        UIMenuManager manager;
        manager.init();
        ASSERT_NE(manager.getConfig(), nullptr);
        EXPECT_EQ(manager.getConfig()->menuInfos.size(), 7u);
        EXPECT_EQ(manager.getConfig()->menuInfos[4].loadFlags, 0x10u);
        EXPECT_EQ(manager.getConfig()->backAction, StringID("MENU_BACK"));
        manager.loadMenus();
        EXPECT_EQ(manager.getMenuWorlds().size(), 5u);
        manager.unloadMenus();
    }
    // The manager gave its reference back.
    database.cleanUnusedTemplates();
    EXPECT_EQ(database.getTemplateCount(), 0u);
    registry.m_aliasManager = previousAliases;
    registry.m_templateDatabase = previousDatabase;
}

namespace
{
// A child of the common menu that keeps the float inputs sent to its actor.
class RecordingItem : public UIItemInterface
{
public:
    explicit RecordingItem(u32 id) : UIItemInterface(StringID(id)) {}
    void sendEventToActor(Event* event) override
    {
        auto* input = static_cast<EventSetFloatInput*>(event);
        m_inputs.emplace_back(input->getInputId().getId(), input->getValue());
    }
    Actor* getActor() const override { return m_actor; }
    std::vector<std::pair<u32, f32>> m_inputs;
    Actor* m_actor = nullptr;
};

// The common HUD menu: back and exit buttons (a touch left of x = 10 is on
// the back button), the fade layer and the background layer.
class CommonHUD : public UIMenuInterface
{
public:
    CommonHUD()
        : UIItemInterface(StringID(UIMenuManager::MenuCommonHUD)),
          UIMenuInterface(StringID(UIMenuManager::MenuCommonHUD))
    {
    }
    UIItemInterface* getChildComponent(const StringID& id, bool) const override
    {
        for (RecordingItem* item : {&m_back, &m_exit, &m_fade, &m_background})
            if (item->getFriendlyID() == id)
                return item;
        return nullptr;
    }
    UIItemInterface* getChildComponentFromPosition(const Vec2d& position, u32 required, u32 excluded) const override
    {
        EXPECT_EQ(required, 4u);
        EXPECT_EQ(excluded, 0x2A1u);
        return position.x < 10.0f ? &m_back : nullptr;
    }
    mutable RecordingItem m_back{UIMenuManager::ItemCommonHUDBack};
    mutable RecordingItem m_exit{UIMenuManager::ItemCommonHUDExit};
    mutable RecordingItem m_fade{UIMenuManager::ItemCommonHUDFade};
    mutable RecordingItem m_background{UIMenuManager::BackgroundCommon};
};

class CommonMenu : public MenuWorlds
{
protected:
    CommonMenu()
    {
        m_manager->loadMenus();
        loadWorlds();
        m_common.setWorld(world("menus/common.isc"));
        m_manager->registerUIMenu(&m_common);
        m_config.backAction = StringID("MENU_BACK");
    }
    ~CommonMenu() override { m_manager->unregisterUIMenu(&m_common); }

    // "back", "exit", "-" or "back exit": the buttons shown.
    std::string buttons() const
    {
        std::string out;
        if (m_common.m_back.getIsDisplay())
            out = "back";
        if (m_common.m_exit.getIsDisplay())
            out += out.empty() ? "exit" : " exit";
        return out.empty() ? "-" : out;
    }

    CommonHUD m_common;
};

bool g_fadeHeld = false;
} // namespace

TEST_F(CommonMenu, OnlyTheCommonMenuLeavingEndsTheCommonHud)
{
    // A second common HUD registered later is the common menu; the first one
    // leaving does not take it away, the second one leaving does.
    CommonHUD later;
    later.setWorld(world("menus/common.isc"));
    m_manager->registerUIMenu(&later);
    EXPECT_EQ(m_manager->getCommonMenu(), &later);
    m_manager->unregisterUIMenu(&m_common);
    EXPECT_EQ(m_manager->getCommonMenu(), &later);
    m_manager->unregisterUIMenu(&later);
    EXPECT_EQ(m_manager->getCommonMenu(), nullptr);
}

TEST_F(CommonMenu, TheTopMenuChoosesTheCommonButtonAndTheBackgroundSitsAboveTheCoveredMenu)
{
    EXPECT_EQ(m_manager->getCommonMenu(), &m_common);
    EXPECT_EQ(m_common.getAbsoluteDepth(), 1000);
    add("list", 0x2 | 0x8, 10, 0x4);
    add("popup", 0x2 | 0x8 | 0x20, 20, 0x4);
    add("own", 0x2 | 0x8 | 0x10, 30, 0x1);
    run(R"(
        update 0.016
        show list
        update 0.016
    )");
    EXPECT_TRUE(m_manager->isDisplayUIMenu(StringID(UIMenuManager::MenuCommonHUD)));
    EXPECT_EQ(buttons(), "back");
    EXPECT_EQ(m_common.m_back.getTransitionMode(), 1);
    EXPECT_TRUE(m_common.m_back.getUseTransition());
    EXPECT_FALSE(m_common.m_background.getIsDisplay()) << "one stacked menu covers nothing";

    // A menu with its own back item, or one that cannot go back: no common
    // button.
    run("show own\nupdate 0.016");
    EXPECT_EQ(buttons(), "-");
    run("hide own\nupdate 0.016");
    EXPECT_EQ(buttons(), "back");
    m_menus["list"]->setCanBack(false);
    run("update 0.016");
    EXPECT_EQ(buttons(), "-");
    m_menus["list"]->setCanBack(true);

    m_menus["popup"]->setIsLocked(true);
    run("show popup\nupdate 0.016");
    EXPECT_EQ(buttons(), "exit");
    EXPECT_TRUE(m_common.m_exit.getIsLocked());
    EXPECT_EQ(m_common.m_exit.getUIDisplayMask(), 0x4);
    // "popup" covers "list" on the same view: the layer goes right above the
    // covered menu.
    EXPECT_TRUE(m_common.m_background.getIsDisplay());
    EXPECT_EQ(m_common.m_background.getAbsoluteDepth(), 11);
    EXPECT_EQ(m_common.m_background.getUIDisplayMask(), 0x4);

    // A touch ending on the common button backs out of the top menu with the
    // configuration's back action.
    TouchDataList batch;
    TouchData touch;
    touch.state = TouchData::State_Ended;
    touch.screenPos = Vec2d(5.0f, 5.0f);
    batch.push_back(touch);
    m_manager->Receive(batch);
    run("expect inputs popup MENU_BACK");
    batch[0].screenPos = Vec2d(50.0f, 5.0f);
    m_manager->Receive(batch);
    batch[0].screenPos = Vec2d(5.0f, 5.0f);
    batch[0].state = TouchData::State_Began;
    m_manager->Receive(batch);
    run("expect inputs popup -");

    // A top menu with its own back item hides its own common button (back)
    // only: the other one (exit) is hidden only when the primary is shown.
    run("show own\nupdate 0.016");
    EXPECT_EQ(buttons(), "exit");
    m_menus["own"]->setIsLocked(true);
    run("update 0.016");
    EXPECT_TRUE(m_common.m_back.getIsLocked()) << "the primary copies the top's lock even when hidden";
    EXPECT_EQ(m_common.m_back.getUIDisplayMask(), 0x1);
    m_menus["own"]->setIsLocked(false);
    run("hide own\nupdate 0.016");
    EXPECT_EQ(buttons(), "exit");

    run("hide popup\nhide list\nupdate 0.016");
    EXPECT_EQ(buttons(), "-");
    EXPECT_FALSE(m_common.m_exit.getIsLocked()) << "both unlocked with no menu";
}

TEST_F(CommonMenu, TheFadeLayerFollowsTheFadingMenuOverItsDuration)
{
    add("dark", 0x2 | 0x4, 10, 0x1);
    run("show dark");
    // Duration 0.3 s: a third each 0.1 s.
    for (int frame = 1; frame <= 3; ++frame)
    {
        update(0.1f);
        EXPECT_NEAR(m_manager->getFadeLevel(), std::min(1.0f, frame / 3.0f), 1e-4f) << frame;
    }
    EXPECT_TRUE(m_common.m_fade.getIsDisplay());
    ASSERT_GE(m_common.m_fade.m_inputs.size(), 2u);
    const auto& factor = m_common.m_fade.m_inputs[m_common.m_fade.m_inputs.size() - 2];
    EXPECT_EQ(factor.first, 0x1F0E6E32u);
    EXPECT_NEAR(factor.second, 1.0f, 1e-5f);
    EXPECT_EQ(m_common.m_fade.m_inputs.back(), std::make_pair(0x96DF6750u, 1.0f));
    EXPECT_NEAR(m_common.m_fade.m_inputs.front().second, std::sin(3.14159265f / 6.0f), 1e-4f);

    // Held while the game fades out paused, then back to 0 in 0.3 s.
    run("hide dark");
    g_fadeHeld = true;
    UIMenuManager::setFadeHoldQuery([] { return g_fadeHeld; });
    update(0.1f);
    EXPECT_NEAR(m_manager->getFadeLevel(), 1.0f, 1e-4f);
    g_fadeHeld = false;
    for (int frame = 1; frame <= 3; ++frame)
        update(0.1f);
    UIMenuManager::setFadeHoldQuery(nullptr);
    EXPECT_NEAR(m_manager->getFadeLevel(), 0.0f, 1e-4f);
    EXPECT_FALSE(m_common.m_fade.getIsDisplay());
}

namespace
{
// A menu on an actor of a scene.
class ActorMenu : public TestMenu
{
public:
    ActorMenu(const char* name, Actor* actor) : TestMenu(name, 0x2, 0, 0x1), m_actor(actor) {}
    Actor* getActor() const override { return m_actor; }
    Actor* m_actor;
};
} // namespace

// The stacked child objects: the children of every stacked menu, top menu
// first, each once what a menu's component added; rebuilt, without the
// additions, whenever the stack changes.
TEST_F(MenuScript, TheStackedChildObjectsAreTheStackedMenusChildrenTopFirstAndWhatWasAdded)
{
    ThreadInfo::registerThreadEngineIndex(0);
    std::unique_ptr<IdServer> ids = IdServer::getptr() == nullptr ? std::make_unique<IdServer>() : nullptr;
    {
        Actor lowActor, highActor, a, b, c, extra;
        lowActor.getBindHandler().addChild(&a, false);
        lowActor.getBindHandler().addChild(&b, false);
        highActor.getBindHandler().addChild(&c, false);
        ActorMenu low("low", &lowActor);
        ActorMenu high("high", &highActor);
        const auto refs = [this]
        {
            std::vector<u32> values;
            for (const ObjectRef& ref : m_manager->getStackedChildObjectsList())
                values.push_back(ref.getValue());
            return values;
        };
        const u32 ra = a.getRef().getValue(), rb = b.getRef().getValue(), rc = c.getRef().getValue();
        m_manager->insertUIMenu(5, &low);
        EXPECT_EQ(refs(), (std::vector<u32>{ra, rb}));
        m_manager->addStackedChildObject(extra.getRef());
        m_manager->addStackedChildObject(extra.getRef());
        EXPECT_EQ(refs(), (std::vector<u32>{ra, rb, extra.getRef().getValue()}));
        m_manager->insertUIMenu(10, &high);
        EXPECT_EQ(refs(), (std::vector<u32>{rc, ra, rb}));
        m_manager->removeUIMenu(&high);
        EXPECT_EQ(refs(), (std::vector<u32>{ra, rb}));
        m_manager->removeUIMenu(&low);
        EXPECT_TRUE(refs().empty());
        lowActor.getBindHandler().removeChild(&a);
        lowActor.getBindHandler().removeChild(&b);
        highActor.getBindHandler().removeChild(&c);
    }
    ids.reset();
    ThreadInfo::unregisterThreadEngineIndex();
}

// The menu manager holds the resources of the scenes of the menus that ask
// it to, and on a 3:2 screen moves the root actors of wide-screen menus down.
TEST_F(MenuWorlds, SceneResourcesJoinTheMenuContainerAndWideMenusMoveDownOnThreeByTwo)
{
    ResourceManager resources;
    m_manager->init();
    ASSERT_NE(m_manager->getMenuResources(), nullptr);

    LoadWorldInfo info;
    info.path = Path("menus/shop_16_9.isc");
    info.flags = LoadWorldInfo::Flag_Empty;
    World* shop = m_worlds.createAndLoadWorld(info);
    ASSERT_NE(shop, nullptr);
    Scene* scene = shop->getRootScene();
    ASSERT_NE(scene, nullptr);
    Actor* root = new Actor();
    root->setUserFriendly(String8("shop_16_9"));
    Actor* other = new Actor();
    for (Actor* actor : {root, other})
    {
        actor->set2DPos(Vec2d(100.0f, 200.0f));
        scene->registerPickable(actor);
    }

    struct Case
    {
        u32 width, height;
        bool managed;
        f32 y; // of every root actor after registration
        u32 children;
    };
    const Case cases[] = {
        {960, 640, true, 245.0f, 2},   // 3:2
        {1136, 640, false, 200.0f, 0}, // wide, not 3:2
        {1024, 768, true, 200.0f, 2},  // 4:3 is not wide
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        m_gfx.setResolution(c.width, c.height, true);
        for (Actor* actor : {root, other})
            actor->set2DPos(Vec2d(100.0f, 200.0f));
        ActorMenu menu("shop", root);
        menu.setWorld(shop);
        menu.setManagerResources(c.managed);
        m_manager->registerUIMenu(&menu);
        for (Actor* actor : {root, other})
            EXPECT_FLOAT_EQ(actor->get2DPos().y, c.y);
        EXPECT_EQ(m_manager->getMenuResources()->getChildCount(), c.children);
        m_manager->unregisterUIMenu(&menu);
        EXPECT_EQ(m_manager->getMenuResources()->getChildCount(), 0u);
    }
    m_worlds.deleteWorld(shop);
    m_worlds.flushPendingDelete();
    // The manager gives its container back before the resource manager goes.
    m_manager.reset();
}

TEST_F(CommonMenu, AFadeLayerIn3DSitsTenUnitsBeforeTheMainCamera)
{
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    Camera& camera = *view->getCamera();
    camera.setPosition(Vec3d(1.0f, 2.0f, -5.0f));
    camera.setLookAtDir(Vec3d(0.0f, 0.0f, 1.0f));
    Actor layer;
    m_common.m_fade.m_actor = &layer;
    update(0.016f);
    EXPECT_FLOAT_EQ(layer.getPos().x, 1.0f);
    EXPECT_FLOAT_EQ(layer.getPos().y, 2.0f);
    EXPECT_FLOAT_EQ(layer.getDepth(), 5.0f);

    // A camera that is not a number moves nothing; nor is a 2D layer moved.
    camera.setPosition(Vec3d(std::nanf(""), 0.0f, 0.0f));
    update(0.016f);
    EXPECT_FLOAT_EQ(layer.getPos().x, 1.0f);
    camera.setPosition(Vec3d(7.0f, 8.0f, 9.0f));
    layer.setIs2D(true);
    update(0.016f);
    EXPECT_FLOAT_EQ(layer.getPos().x, 1.0f);
    m_common.m_fade.m_actor = nullptr;
    View::deleteView(view);
    View::deletePendingViews();
}
