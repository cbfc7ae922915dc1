#include "InputTestSupport.h"

#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputDevice.h"
#include "engine/zinput/ZTouchInputDevice.h"
#include "engine/zinput/iOS/ZPadiOS_common.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::InputTest;

namespace
{
constexpr InputAdapter::PressStatus Up = InputAdapter::Released;
constexpr InputAdapter::PressStatus Down = InputAdapter::Pressed;

class InputManagerTest : public ::testing::Test
{
protected:
    explicit InputManagerTest(u32 controllers = 1) : m_input(controllers), m_listener(m_log)
    {
        String8::createThreadsData();
        Singletons::m_this->m_frameNumber = 0;
        m_manager.AddListener(&m_listener, ZInputManager::Category_Gameplay);
        name({"A", "B", "C", "D", "S"});
    }
    ~InputManagerTest() override
    {
        Singletons::m_this->m_frameNumber = 0;
        String8::deleteThreadsData();
    }

    void load(std::initializer_list<ZAction> actions, const char* name = "map", u32 category = 0)
    {
        ZInputManager_Template map;
        map.mapName = StringID(name);
        map.category = category;
        for (const ZAction& action : actions)
            map.actions.push_back(action);
        m_manager.addActionMap(map, m_input.getControllerCount());
    }
    void name(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            m_listener.name(n);
    }
    void frame()
    {
        advanceFrame(m_clock);
        m_manager.update();
    }

    ClockSystem m_clock;
    ScriptedInput m_input;
    ZInputManager m_manager;
    std::vector<std::string> m_log;
    TextListener m_listener;
};

// The log's lines with their frames counted from first ("f3 ..." for the
// third frame after it).
std::vector<std::string> relativeFrames(const std::vector<std::string>& log, u32 first)
{
    std::vector<std::string> relative;
    for (const std::string& line : log)
    {
        unsigned f = 0;
        char rest[128] = {};
        std::sscanf(line.c_str(), "f%u %127[^\n]", &f, rest);
        relative.push_back("f" + std::to_string(f - first) + " " + rest);
    }
    return relative;
}

// A pad script: per frame the state of BUTTON_A and STICK_LX.
struct PadCase
{
    const char* what;
    ZAction action;
    std::vector<int> buttonA;
    std::vector<float> stick;
    std::vector<std::string> expected;
};
} // namespace

TEST_F(InputManagerTest, PadQueriesTriggerInTheirFrames)
{
    const PadCase cases[] = {
        {"press: the first frame down",
         makeAction("A", {makeInput("BUTTON_A", "Press")}),
         {0, 1, 1, 1, 0, 0},
         {},
         {"f2 p0 A 1"}},
        {"hold: every frame from the second down",
         makeAction("A", {makeInput("BUTTON_CROSS", "Hold")}),
         {0, 1, 1, 1, 0, 0},
         {},
         {"f3 p0 A 1", "f4 p0 A 1"}},
        {"release: once, the first frame up, with the stored value",
         makeAction("A", {makeInput("BUTTON_A", "release")}),
         {0, 1, 1, 1, 0, 0},
         {},
         {"f5 p0 A 0"}},
        {"axis in an open range",
         makeAction("A", {makeInput("STICK_LX", "Axis", Vec2d(0.5f, 1.01f))}),
         {},
         {0, 0.3f, 0.5f, 0.6f, 1.0f, 0},
         {"f4 p0 A 0.6", "f5 p0 A 1"}},
        {"axis without range, back to 0 once; inverted and scaled",
         makeAction("A", {makeInput("STICK_LX", "Axis")}, true, 2.0f),
         {},
         {0, 0.25f, 0, 0},
         {"f2 p0 A -0.5", "f3 p0 A 0"}},
        {"mash: the gauge passes 2.5 at the third quick press",
         makeAction("A", {makeInput("BUTTON_A", "Mash", Vec2d(0, 0), 2.5f, 0, 3.0f, 1.0f)}),
         {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
         {},
         {"f5 p0 A 1", "f11 p0 A 1"}},
        {"two inputs: both in the same frame",
         makeAction("A", {makeInput("BUTTON_A", "Press"), makeInput("STICK_LX", "Axis", Vec2d(0.5f, 2.0f))}),
         {1, 0, 1, 0},
         {0, 0, 0.9f, 0.9f},
         {"f3 p0 A 0.9"}},
        {"unknown query and unknown control never trigger",
         makeAction("A", {makeInput("BUTTON_A", "Poke")}),
         {1, 0, 1},
         {},
         {}},
    };
    m_manager.addPad_device(1);
    for (const PadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        load({c.action});
        m_log.clear();
        const size_t frames = std::max(c.buttonA.size(), c.stick.size());
        for (size_t f = 0; f < frames; ++f)
        {
            m_input.buttons[0][0] = f < c.buttonA.size() && c.buttonA[f] ? Down : Up;
            m_input.axes[0][0] = f < c.stick.size() ? c.stick[f] : 0.0f;
            frame();
        }
        // Frames are numbered from the start of this case.
        const u32 first = Singletons::m_this->m_frameNumber - static_cast<u32>(frames);
        EXPECT_EQ(relativeFrames(m_log, first), c.expected);
        // Idle frames between cases so that no state carries over.
        m_input.buttons[0][0] = Up;
        m_input.axes[0][0] = 0.0f;
        for (int i = 0; i < 3; ++i)
            frame();
    }
}

TEST_F(InputManagerTest, CategoryCounterAndMapReplacement)
{
    m_manager.addPad_device(1);
    load({makeAction("A", {makeInput("BUTTON_A", "Hold")})}, "first");
    load({makeAction("B", {makeInput("BUTTON_A", "Hold")})}, "second");
    load({makeAction("C", {makeInput("BUTTON_A", "Hold")})}, "first"); // replaces "first" in its place
    load({makeAction("D", {makeInput("BUTTON_A", "Hold")})}, "debug", ZInputManager::Category_Debug);
    ASSERT_EQ(m_manager.getMapCount(), 2u);
    EXPECT_EQ(m_manager.findMap(StringID("first")), 0);
    m_input.buttons[0][0] = Down;
    frame();
    frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"f2 p0 C 1", "f2 p0 B 1"}));

    m_log.clear();
    m_manager.setInputMode(ZInputManager::Category_Gameplay, false);
    m_manager.setInputMode(ZInputManager::Category_Gameplay, false);
    m_manager.setInputMode(ZInputManager::Category_Gameplay, true);
    EXPECT_EQ(m_manager.getCategoryCounter(ZInputManager::Category_Gameplay), 0);
    frame();
    EXPECT_TRUE(m_log.empty());
    m_manager.setInputMode(ZInputManager::Category_Gameplay, true);
    frame();
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(InputManagerTest, ListenersReceiveAllOrActionsAndLeaveAfterTheMap)
{
    m_manager.addPad_device(1);
    load({makeAction("A", {makeInput("BUTTON_A", "Hold")})});
    std::vector<std::string> otherLog;
    TextListener taker(otherLog);
    taker.takeAll = true;
    m_manager.AddListener(&taker, ZInputManager::Category_Gameplay);
    m_input.buttons[0][0] = Down;
    frame();
    frame();
    EXPECT_EQ(taker.receiveAllCalls, 2u);
    EXPECT_TRUE(otherLog.empty());
    EXPECT_EQ(m_log.size(), 1u);

    // A listener removed at once stops receiving; it leaves the lists after
    // the dispatch of the map.
    m_manager.RemoveListener(&m_listener);
    m_manager.RemoveListener(nullptr);
    EXPECT_FALSE(m_listener.registered);
    frame();
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_manager.getListenerCount(ZInputManager::Category_Gameplay), 1u);
}

TEST_F(InputManagerTest, WithoutMapsNoDeviceIsRefreshed)
{
    m_manager.init(); // no template database: no map
    m_manager.addPad_device(1);
    frame();
    EXPECT_EQ(m_manager.getMapCount(), 0u);
    EXPECT_FALSE(m_manager.getDevice(0)->isInitialized());
    EXPECT_EQ(m_listener.receiveAllCalls, 0u);
}

namespace
{
class TwoPadsLater : public InputManagerTest
{
protected:
    TwoPadsLater() : InputManagerTest(2) {}
};
} // namespace

// The maps were sized for one player; a pad device of a second player is
// added later: it matches nothing of those maps.
TEST_F(TwoPadsLater, DeviceBeyondTheMapsPlayersMatchesNothing)
{
    load({makeAction("A", {makeInput("BUTTON_A", "Press")})}, "map");
    // A map loaded while the adapter had one controller.
    ZInputManager_Template small;
    small.mapName = StringID("small");
    small.actions.push_back(makeAction("S", {makeInput("BUTTON_A", "Press")}));
    m_manager.addActionMap(small, 1);
    EXPECT_EQ(m_manager.getMap(1).playerCount, 1u);
    m_manager.addPad_device(2);
    m_input.buttons[0][0] = Down;
    m_input.buttons[1][0] = Down;
    frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"f1 p0 A 1", "f1 p1 A 1", "f1 p0 S 1"}));
}

TEST(InputDevices, ButtonAndAxisMerges)
{
    SInputInfo button;
    button.kind = SInputInfo::Kind_Button;
    const int raws[] = {1, 1, 1, 0, 0};
    const int states[] = {1, 2, 2, 0, 0};
    const bool changes[] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i)
    {
        button.changed = false;
        InputUtils::ProcessButton(button, raws[i]);
        EXPECT_EQ(button.pressState, states[i]) << i;
        EXPECT_EQ(button.changed, changes[i]) << i;
    }

    SInputInfo axis;
    const float values[] = {0.3f, 0.6f, 0.6f, 0.0f, 0.0f};
    const int axisStates[] = {1, 2, 2, 0, 0};
    const bool axisChanges[] = {true, true, true, true, false};
    for (int i = 0; i < 5; ++i)
    {
        axis.changed = false;
        InputUtils::ProcessAxis(axis, values[i]);
        EXPECT_EQ(axis.pressState, axisStates[i]) << i;
        EXPECT_EQ(axis.changed, axisChanges[i]) << i;
        EXPECT_EQ(axis.value(), values[i]);
    }
}

TEST(InputDevices, PadControlsReadTheirSlots)
{
    String8::createThreadsData();
    ScriptedInput input(1);
    ZPad_iOS pad(0);
    EXPECT_TRUE(pad.IsDeviceValid());
    EXPECT_FALSE(ZPad_iOS(1).IsDeviceValid());
    input.buttons[0][16] = InputAdapter::JustPressed; // the left shoulder's slot
    input.buttons[0][2] = InputAdapter::JustReleased; // up
    input.axes[0][3] = -0.5f;
    pad.Update();
    ASSERT_EQ(pad.getControlCount(), ZPad_iOS::ControlCount);
    const auto control = [&](const char* name) { return pad.getControl(pad.TranslateControl(StringID(name))); };
    EXPECT_EQ(control("TRIGGER_LEFT").value(), 1.0f);
    EXPECT_EQ(control("LEFT_SHOULDER").pressState, 0);
    EXPECT_EQ(control("BUTTON_SQUARE").pressState, 0);
    EXPECT_EQ(control("STICK_RX").value(), -0.5f);
    EXPECT_EQ(pad.TranslateControl(StringID("BUTTON_CROSS")), pad.TranslateControl(StringID("button_a")));
    EXPECT_EQ(pad.TranslateControl(StringID("TOUCH")), -1);
    String8::deleteThreadsData();
}

TEST(InputDevices, QueryKeywordsAreMatchedById)
{
    EXPECT_EQ(InputUtils::TranslateQuery(StringID("doubletap")), ZInput::Query_DoubleTap);
    EXPECT_EQ(InputUtils::TranslateQuery(StringID(0x4BD032A7u)), ZInput::Query_DoubleTap);
    EXPECT_EQ(InputUtils::TranslateQuery(StringID("Tap")), ZInput::Query_Tap);
    EXPECT_EQ(InputUtils::TranslateQuery(StringID("Swipe")), ZInput::Query_Swipe);
    EXPECT_EQ(InputUtils::TranslateQuery(StringID::Invalid), ZInput::Query_Unknown);
}

TEST_F(InputManagerTest, SwappedSelectAndBackButtonsSwapTheMenuActionsControls)
{
    // The tables hold the names' ids.
    EXPECT_EQ(StringID("MENU_VALID"), ZInputManager::ActionsToInvert[2]);
    EXPECT_EQ(StringID("MENU_VALID_RELEASE"), ZInputManager::ActionsToInvert[3]);
    EXPECT_EQ(StringID("MENU_BACK"), ZInputManager::ActionsToInvert[5]);
    EXPECT_EQ(StringID("BUTTON_CROSS"), ZInputManager::InputInvert[0].from);
    EXPECT_EQ(StringID("BUTTON_CIRCLE"), ZInputManager::InputInvert[0].to);
    EXPECT_EQ(StringID("BUTTON_A"), ZInputManager::InputInvert[2].from);
    EXPECT_EQ(StringID("BUTTON_B"), ZInputManager::InputInvert[2].to);

    struct Case
    {
        const char* action;
        const char* control;
        bool inverted;
        const char* expected;
    };
    const Case cases[] = {
        {"MENU_VALID", "BUTTON_A", true, "BUTTON_B"},  {"MENU_VALID_RELEASE", "BUTTON_CROSS", true, "BUTTON_CIRCLE"},
        {"MENU_BACK", "BUTTON_B", true, "BUTTON_A"},   {"MENU_BACK", "BUTTON_CIRCLE", true, "BUTTON_CROSS"},
        {"MENU_BACK", "STICK_LX", true, "STICK_LX"},   // not a pair: kept
        {"MENU_UP", "BUTTON_A", true, "BUTTON_A"},     // not a listed action
        {"MENU_VALID", "BUTTON_A", false, "BUTTON_A"}, // the system does not swap
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " " + c.control);
        m_clock.backAndSelectInverted = c.inverted;
        const ZAction cooked = makeAction(c.action, {makeInput(c.control, "Press")});
        load({cooked}, "menu");
        const ZAction& loaded = m_manager.getMap(static_cast<u32>(m_manager.findMap(StringID("menu")))).actions[0];
        EXPECT_EQ(loaded.inputs[0].control, StringID(c.expected));
        // The template keeps its controls.
        EXPECT_EQ(cooked.inputs[0].control, StringID(c.control));
    }

    // Delivered: on such a system the pad's B button validates, A goes back.
    m_clock.backAndSelectInverted = true;
    name({"MENU_VALID", "MENU_BACK"});
    load({makeAction("MENU_VALID", {makeInput("BUTTON_A", "Press")}),
          makeAction("MENU_BACK", {makeInput("BUTTON_B", "Press")})},
         "menu");
    m_manager.addPad_device(1);
    m_input.buttons[0][1] = Down;
    frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"f1 p0 MENU_VALID 1"}));
}

namespace
{
// One touch record of a gesture script, delivered to the touch device in the
// given frame of the case (counted from 1).
struct TouchStep
{
    u32 frame;
    u32 state;
    Vec2d pos;
    u32 controller = 0;
};

struct GestureCase
{
    const char* what;
    ZAction action;
    u32 frames;
    std::vector<TouchStep> touches;
    std::vector<std::string> expected;
};
} // namespace

// The touch device reports the last completed touch once, in the refresh
// after its release; the gestures are judged on that report. Times run at
// 1/30 s per frame, so a touch pressed in frame 1 and released in frame 7
// lasted 0.2 s.
TEST_F(InputManagerTest, TouchGesturesTriggerInTheirFrames)
{
    const Vec2d origin(100.0f, 100.0f);
    const auto swipe = [](const char* control = "TOUCH")
    { return makeAction("A", {makeInput(control, "Swipe", Vec2d(1, 0), 0.0f, 1.0f, 100.0f, 0.7f)}); };
    const ZAction doubleTap = makeAction("A", {makeInput("TOUCH", "DoubleTap", Vec2d(0, 0), 0.25f, 0.3f, 1000.0f)});
    const ZAction tap = makeAction("A", {makeInput("TOUCH", "Tap", Vec2d(0, 0), 0.25f, 0.3f)}, true, 3.0f);
    const GestureCase cases[] = {
        {"swipe right: 200 points in 0.2 s, cosine 0.9988",
         swipe(),
         9,
         {{1, 1, origin}, {4, 2, Vec2d(500, 500)}, {7, 3, Vec2d(300, 110)}},
         {"f7 p0 A 1"}},
        {"swipe upward: cosine 0", swipe(), 9, {{1, 1, origin}, {7, 3, Vec2d(100, 300)}}, {}},
        {"swipe too slow: 10 points in 0.2 s", swipe(), 9, {{1, 1, origin}, {7, 3, Vec2d(110, 100)}}, {}},
        {"swipe too long: 1.3 s", swipe(), 42, {{1, 1, origin}, {40, 3, Vec2d(300, 100)}}, {}},
        {"swipe of another controller's touch", swipe(), 9, {{1, 1, origin, 1}, {7, 3, Vec2d(300, 110), 1}}, {}},
        {"swipe named on a pad control: no such control on the touch device",
         swipe("BUTTON_A"),
         9,
         {{1, 1, origin}, {7, 3, Vec2d(300, 110)}},
         {}},
        {"double tap: releases 0.2 s apart, on the second release",
         doubleTap,
         12,
         {{1, 1, origin}, {3, 3, origin}, {7, 1, origin}, {9, 3, origin}},
         {"f9 p0 A 1"}},
        {"double tap: a second tap 0.4 s later is a first tap again",
         doubleTap,
         20,
         {{1, 1, origin}, {3, 3, origin}, {13, 1, origin}, {15, 3, origin}, {16, 1, origin}, {18, 3, origin}},
         {"f18 p0 A 1"}},
        {"double tap: a tap moving 1500 points per second starts over",
         doubleTap,
         12,
         {{1, 1, origin}, {3, 3, origin}, {7, 1, origin}, {9, 3, Vec2d(200, 100)}},
         {}},
        {"double tap: a touch of 0.3 s is no tap",
         doubleTap,
         16,
         {{1, 1, origin}, {3, 3, origin}, {5, 1, origin}, {14, 3, origin}},
         {}},
        {"tap: confirmed when the wait passes 0.3 s (nine steps of the float step)",
         tap,
         16,
         {{1, 1, origin}, {3, 3, origin}},
         {"f11 p0 A -3"}},
        {"tap: a second tap cancels the wait",
         tap,
         20,
         {{1, 1, origin}, {3, 3, origin}, {7, 1, origin}, {9, 3, origin}},
         {}},
        {"tap: a touch of 0.367 s is no tap", tap, 25, {{1, 1, origin}, {12, 3, origin}}, {}},
    };
    for (const GestureCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        load({c.action});
        ZTouchInputDevice* device = m_manager.addDevice<ZTouchInputDevice>(0);
        ASSERT_NE(device, nullptr);
        m_log.clear();
        const u32 first = Singletons::m_this->m_frameNumber;
        for (u32 f = 1; f <= c.frames; ++f)
        {
            advanceFrame(m_clock);
            TouchDataList batch;
            for (const TouchStep& step : c.touches)
            {
                if (step.frame != f)
                    continue;
                TouchData touch;
                touch.controllerId = step.controller;
                touch.state = step.state;
                touch.screenPos = step.pos;
                batch.push_back(touch);
            }
            if (!batch.empty())
                device->Receive(batch);
            m_manager.update();
        }
        EXPECT_EQ(relativeFrames(m_log, first), c.expected);
        m_manager.removeTouchDevice(0);
        EXPECT_EQ(m_manager.getDeviceCount(), 0u);
    }
}
