#include "adapters/InputAdapter_iOS/GameControllerProxy.h"
#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "adapters/InputAdapter_iOS/TouchScreenAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/IEventListener.h"
#include "engine/hooks/InputHooks.h"
#include "engine/singleton/Singletons.h"
#include "platform/system/GameControllers.h"

#include "EngineHooksScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;
namespace PC = ZOR::PlatformControllers;

namespace
{
std::vector<std::string>* g_announcements = nullptr;

void recordActivation(bool active)
{
    if (g_announcements)
        g_announcements->push_back(active ? "activate" : "deactivate");
}

class PluginRecorder : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        log.push_back(std::string("plugin:") + static_cast<EventControllerPlugin*>(event)->getPadName().cStr());
    }
    std::vector<std::string>& log;
    explicit PluginRecorder(std::vector<std::string>& l) : log(l) {}
};

class InputAdapterIOS : public ::testing::Test
{
protected:
    InputAdapterIOS() : m_plugins(m_log)
    {
        String8::createThreadsData();
        PC::reset();
        g_announcements = &m_log;
        InputHooks hooks;
        hooks.gamePadActivation = &recordActivation;
        setInputHooks(hooks);
        m_events.registerEvent(EventControllerPlugin::GetClassCRCStatic(), &m_plugins);
        m_previousEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &m_events;
    }
    ~InputAdapterIOS() override
    {
        Singletons::m_this->m_eventManager = m_previousEvents;
        g_announcements = nullptr;
        PC::reset();
        String8::deleteThreadsData();
    }

    std::vector<InputAdapter::PressStatus> buttons(u32 pad, u32 count = 32)
    {
        std::vector<InputAdapter::PressStatus> out(count, InputAdapter::Double);
        m_adapter.getGamePadButtons(3, pad, out.data(), count);
        return out;
    }

    ZOR::Test::EngineHooksScope m_engineHooks;
    std::vector<std::string> m_log;
    PluginRecorder m_plugins;
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    InputAdapter_iOS m_adapter;
};
} // namespace

TEST_F(InputAdapterIOS, TouchScreenIsTheFirstControllerAndOnePlayer)
{
    m_adapter.initialize();
    m_adapter.initTouchScreenController(); // made once
    ASSERT_EQ(m_adapter.getControllerCount(), 1u);
    EXPECT_EQ(m_adapter.getGamePadCount(), 1u);
    EXPECT_EQ(m_adapter.getController(0)->padType, InputAdapter::TouchScreenPadType);
    TouchScreenAdapter* touch = m_adapter.getTouchScreenAdapter();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->getControllerId(), 0u);
    ASSERT_EQ(m_adapter.getTouchSurfacesManager().getSurfaceCount(), 1u);
    EXPECT_EQ(m_adapter.getTouchSurfacesManager().getSurface(0), touch);
    EXPECT_EQ(PC::getObserverCount(), 1u);
    EXPECT_FALSE(m_adapter.isGamePadConnected());
}

TEST_F(InputAdapterIOS, BelowSystemSevenThereIsNoControllerSupport)
{
    EXPECT_FALSE(GameControllerProxy::supportsControllers("6.1.3"));
    EXPECT_TRUE(GameControllerProxy::supportsControllers("7.0"));
    EXPECT_TRUE(GameControllerProxy::supportsControllers("10.2"));
    PC::setSystemVersion("6.1");
    m_adapter.initialize();
    EXPECT_EQ(PC::getObserverCount(), 0u);
    PC::Controller pad;
    PC::connect(&pad);
    EXPECT_FALSE(m_adapter.isGamePadConnected());
    EXPECT_TRUE(m_log.empty());
}

TEST_F(InputAdapterIOS, ConnectionAndDisconnectionAreAnnounced)
{
    m_adapter.initialize();
    PC::Controller named;
    named.vendorName = "Stick Co";
    PC::connect(&named);
    EXPECT_TRUE(m_adapter.isGamePadConnected());
    EXPECT_TRUE(PC::isIdleTimerDisabled());
    EXPECT_EQ(named.playerIndex, 0);
    PC::disconnect(&named);
    EXPECT_FALSE(m_adapter.isGamePadConnected());
    EXPECT_FALSE(PC::isIdleTimerDisabled());

    PC::Controller anonymous;
    PC::connect(&anonymous);
    const std::vector<std::string> expected = {"activate", "plugin:Stick Co", "deactivate", "activate",
                                               "plugin:Unknown"};
    EXPECT_EQ(m_log, expected);
    // Without an event manager nothing is announced; the flag still follows.
    Singletons::m_this->m_eventManager = nullptr;
    PC::disconnect(&anonymous);
    EXPECT_FALSE(m_adapter.isGamePadConnected());
    EXPECT_EQ(m_log.size(), expected.size());
}

TEST_F(InputAdapterIOS, PolledStatusesFollowPressesAcrossPolls)
{
    m_adapter.initialize();
    PC::Controller pad;
    pad.hasExtendedProfile = true;
    PC::connect(&pad);

    struct Poll
    {
        bool down;
        InputAdapter::PressStatus expected;
    };
    const Poll polls[] = {{true, InputAdapter::JustPressed}, {true, InputAdapter::Pressed},
                          {true, InputAdapter::Pressed},     {false, InputAdapter::JustReleased},
                          {false, InputAdapter::Released},   {true, InputAdapter::JustPressed}};
    for (const Poll& poll : polls)
    {
        pad.gamepad.buttonA = poll.down;
        pad.extended.rightTrigger = poll.down;
        m_adapter.updateAllInputState();
        const std::vector<InputAdapter::PressStatus> state = buttons(0);
        EXPECT_EQ(state[0], poll.expected);
        EXPECT_EQ(state[15], poll.expected); // the right trigger's slot
    }

    // The pause button reads as one poll "just pressed".
    PC::pressPause(&pad);
    m_adapter.updateAllInputState();
    EXPECT_EQ(buttons(0)[7], InputAdapter::JustPressed);
    m_adapter.updateAllInputState();
    EXPECT_EQ(buttons(0)[7], InputAdapter::Released);

    // While no pad is connected, no poll runs and the snapshot stays.
    pad.gamepad.buttonA = false;
    PC::disconnect(&pad);
    m_adapter.updateAllInputState();
    EXPECT_EQ(buttons(0)[0], InputAdapter::Pressed);
}

TEST_F(InputAdapterIOS, AxesAndProfiles)
{
    m_adapter.initialize();
    PC::Controller standard;
    standard.gamepad.dpadX = -1.0f;
    standard.gamepad.leftShoulder = true;
    PC::Controller extended;
    extended.hasExtendedProfile = true;
    extended.extended.leftStickX = 0.5f;
    extended.extended.rightStickY = -0.25f;
    extended.extended.leftTrigger = true;
    PC::connect(&standard);
    PC::connect(&extended);
    m_adapter.updateAllInputState();

    float axes[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    m_adapter.getGamePadPos(3, 0, axes, 8);
    EXPECT_EQ(axes[0], -1.0f);
    EXPECT_EQ(axes[3], 0.0f);
    EXPECT_EQ(axes[4], 0.0f);
    // Six axes are filled, the rest of the request is left alone.
    EXPECT_EQ(axes[6], 9.0f);
    EXPECT_EQ(axes[7], 9.0f);
    const std::vector<InputAdapter::PressStatus> first = buttons(0);
    EXPECT_EQ(first[16], InputAdapter::JustPressed); // shoulder drives slot 16
    EXPECT_EQ(first[14], InputAdapter::Released);    // no trigger without the extended profile

    m_adapter.getGamePadPos(3, 1, axes, 6);
    EXPECT_EQ(axes[0], 0.5f); // d-pad centred: the left stick
    EXPECT_EQ(axes[4], -0.25f);
    EXPECT_EQ(buttons(1)[14], InputAdapter::JustPressed);
    // With the d-pad pushed the d-pad wins over the stick.
    extended.gamepad.dpadX = 1.0f;
    m_adapter.updateAllInputState();
    m_adapter.getGamePadPos(3, 1, axes, 6);
    EXPECT_EQ(axes[0], 1.0f);

    // A slot without a record reads zeros.
    float none[2] = {5, 5};
    m_adapter.getGamePadPos(3, 2, none, 2);
    EXPECT_EQ(none[1], 0.0f);
    EXPECT_EQ(buttons(3, 4), std::vector<InputAdapter::PressStatus>(4, InputAdapter::Released));
}

TEST_F(InputAdapterIOS, ButtonCopyStopsAtTheThirtyTwoSlots)
{
    m_adapter.initialize();
    PC::Controller pad;
    pad.gamepad.dpadX = 1.0f;
    PC::connect(&pad);
    m_adapter.updateAllInputState();
    // A request past the record's 32 statuses leaves the rest untouched.
    const std::vector<InputAdapter::PressStatus> wide = buttons(0, 40);
    for (u32 i = 32; i < 40; ++i)
        EXPECT_EQ(wide[i], InputAdapter::Double) << "written past the pad record at " << i;
}

TEST_F(InputAdapterIOS, SlotsForPresetAndUnknownControllers)
{
    PC::Controller preset;
    preset.playerIndex = 2;
    PC::Controller unknown;
    PC::connect(&unknown); // before the adapter observes: assigned at configuration
    PC::connect(&preset);
    m_adapter.initialize();
    EXPECT_EQ(preset.playerIndex, 2);
    EXPECT_EQ(unknown.playerIndex, 0);
    ASSERT_NE(m_adapter.getProxy().getJoy(2), nullptr);
    EXPECT_EQ(m_adapter.getProxy().getJoy(2)->controller, &preset);
    EXPECT_EQ(m_adapter.getProxy().getJoy(1), nullptr);

    // Same preset index as a controller in place: the first free slot.
    PC::Controller clash;
    clash.playerIndex = 2;
    PC::connect(&clash);
    EXPECT_EQ(m_adapter.getProxy().getJoy(1)->controller, &clash);
    PC::Controller fourth;
    PC::connect(&fourth);
    EXPECT_EQ(fourth.playerIndex, 3);
    PC::Controller fifth;
    PC::connect(&fifth); // no slot left: ignored
    EXPECT_EQ(fifth.playerIndex, PC::PlayerIndexUnset);
    // A slot keeps its record after its controller left and serves the next one.
    PC::disconnect(&preset);
    PC::disconnect(&fifth);
    PC::connect(&fifth);
    EXPECT_EQ(fifth.playerIndex, 2);
}

TEST_F(InputAdapterIOS, KeyboardStartsWithTheRequestsInitialTextWithinItsLimit)
{
    InputAdapter::VKeyboardOpenParams params;
    params.maxLength = 4;
    params.m_initialText = String8("initial");
    m_adapter.VKeyboardOpen(params);
    EXPECT_EQ(m_adapter.getVirtualKeyboardState(), 0u);
    EXPECT_STREQ(m_adapter.VKeyboardGetText().cStr(), "init");
}
