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
//   pauselevel N | input on|off | webnews on|off | transition on|off
//   expect uimask on|off          (the last EventUiMask broadcast)

#include <gtest/gtest.h>

#include "core/string/String8.h"
#include "PlainGFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"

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
    TestMenu(const char* name, u32 type, i32 depth, i32 mask) : UIMenuInterface(StringID(name), type), m_name(name)
    {
        setAbsoluteDepth(depth);
        setUIDisplayMask(mask, true);
        setShownTime(1.0f);
    }
    void onInput(i32, f32, const StringID& action) override { m_inputs.push_back(action); }
    void onTouchInput(const TouchDataList& touches, u32 index) override { m_touches.push_back(touches[index]); }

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
        m_previousHooks = TRCManagerAdapter::getGameManagerHooks();
        TRCManagerAdapter::GameManagerHooks hooks;
        hooks.getCurrentPauseLevel = [] { return g_pauseLevel; };
        TRCManagerAdapter::setGameManagerHooks(hooks);
        g_pauseLevel = 0;
    }
    ~MenuScript() override
    {
        m_manager.reset();
        TRCManagerAdapter::setGameManagerHooks(m_previousHooks);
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

    ValidDevices m_input;
    ZInputManager* m_previousInput = nullptr;
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    UiMaskListener m_uiMask;
    TRCManagerAdapter::GameManagerHooks m_previousHooks;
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
    // the stacked menus of equal depth.
    m_menus["pause"]->setIsDisplay(true);
    run(R"(
        update 0.016
        expect stack options popup pause
    )");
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
    for (const auto& [level, reaches] : std::vector<std::pair<int, bool>>{
             {0, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}})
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
