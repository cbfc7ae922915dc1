#include "adapters/InputAdapter_iOS/GameControllerProxy.h"

#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "core/log/Log.h"
#include "platform/system/GameControllers.h"

#include <cstdlib>

namespace ZOR
{
namespace
{
// Engine pad layout of the polled buttons.
enum PadSlot : u32
{
    Slot_A = 0,
    Slot_B = 1,
    Slot_X = 2,
    Slot_Y = 3,
    Slot_Pause = 7,
    Slot_DpadLeft = 8,
    Slot_DpadRight = 9,
    Slot_DpadUp = 10,
    Slot_DpadDown = 11,
    Slot_LeftTrigger = 14,
    Slot_RightTrigger = 15,
    Slot_LeftShoulder = 16,
    Slot_RightShoulder = 17,
};

InputAdapter::PressStatus raw(bool pressed)
{
    return pressed ? InputAdapter::Pressed : InputAdapter::Released;
}

// The next status of a slot from its previous status p and the raw state the
// poll wrote (r is the slot's content: 0 or 1 when written, the previous
// status otherwise).
InputAdapter::PressStatus nextStatus(u32 p, u32 r)
{
    if (p == InputAdapter::Pressed || p == InputAdapter::JustPressed)
    {
        if (r == InputAdapter::Released)
            return InputAdapter::JustReleased;
    }
    else if (p == InputAdapter::Released || p == InputAdapter::JustReleased)
    {
        if (r == InputAdapter::Pressed)
            return InputAdapter::JustPressed;
    }
    else if (r == InputAdapter::Released)
    {
        return InputAdapter::JustReleased;
    }
    return static_cast<InputAdapter::PressStatus>(r);
}

void finishedFindingControllers(void*)
{
    ZOR_LOG_INFO("Finished finding controllers");
}
} // namespace

GameControllerProxy::GameControllerProxy(InputAdapter_iOS& adapter) : m_adapter(adapter)
{
    m_joys[0] = &m_defaultJoy;
}

GameControllerProxy::~GameControllerProxy()
{
    releaseProxy();
}

bool GameControllerProxy::supportsControllers(const char* systemVersion)
{
    if (!systemVersion)
        return false;
    // Numerically against 7.0: the major number, then the minor one.
    char* end = nullptr;
    const long major = std::strtol(systemVersion, &end, 10);
    long minor = 0;
    if (end && *end == '.')
        minor = std::strtol(end + 1, nullptr, 10);
    return major > 7 || (major == 7 && minor >= 0);
}

bool GameControllerProxy::configureGameControllers()
{
    if (!supportsControllers(PlatformControllers::getSystemVersion()))
        return false;
    PlatformControllers::addObserver(&GameControllerProxy::onConnect, &GameControllerProxy::onDisconnect, this);
    m_observing = true;
    configureConnectedGameControllers();
    PlatformControllers::startWirelessDiscovery(&finishedFindingControllers, nullptr);
    return true;
}

void GameControllerProxy::configureConnectedGameControllers()
{
    const u32 count = PlatformControllers::getControllerCount();
    for (u32 i = 0; i < count; ++i)
    {
        PlatformControllers::Controller* controller = PlatformControllers::getController(i);
        if (controller && controller->playerIndex != PlatformControllers::PlayerIndexUnset)
            assignPresetController(controller, controller->playerIndex);
    }
    for (u32 i = 0; i < count; ++i)
    {
        PlatformControllers::Controller* controller = PlatformControllers::getController(i);
        if (controller && controller->playerIndex == PlatformControllers::PlayerIndexUnset)
            assignUnknownController(controller);
    }
}

void GameControllerProxy::releaseProxy()
{
    if (!m_observing)
        return;
    PlatformControllers::removeObserver(this);
    m_observing = false;
}

JOY* GameControllerProxy::joyAt(u32 slot)
{
    // Slot 0 is the default record; the others take the extra records.
    if (!m_joys[slot])
        m_joys[slot] = slot == 0 ? &m_defaultJoy : &m_extraJoys[slot - 1];
    return m_joys[slot];
}

void GameControllerProxy::store(JOY& joy, PlatformControllers::Controller* controller)
{
    // Per-element handlers are never installed (m_useHandlers stays false):
    // the slot is polled.
    joy.controller = controller;
    controller->pausedHandler = &GameControllerProxy::onPaused;
    controller->pausedUser = this;
}

void GameControllerProxy::assignUnknownController(PlatformControllers::Controller* controller)
{
    if (!controller)
        return;
    for (u32 slot = 0; slot < SlotCount; ++slot)
    {
        JOY* joy = joyAt(slot);
        if (joy->controller)
            continue;
        controller->playerIndex = static_cast<i32>(slot);
        store(*joy, controller);
        return;
    }
    // A fifth controller finds no slot.
}

void GameControllerProxy::assignPresetController(PlatformControllers::Controller* controller, i32 index)
{
    if (!controller)
        return;
    if (index < 0 || index >= static_cast<i32>(SlotCount))
    {
        assignUnknownController(controller);
        return;
    }
    JOY* joy = joyAt(static_cast<u32>(index));
    if (joy->controller && joy->controller != controller)
    {
        assignUnknownController(controller);
        return;
    }
    store(*joy, controller);
}

void GameControllerProxy::gameControllerDidConnect(PlatformControllers::Controller* controller)
{
    ZOR_LOG_INFO("Connected game controller: %s", controller && controller->vendorName ? controller->vendorName : "?");
    PlatformControllers::setIdleTimerDisabled(true);
    m_adapter.setGamePadConnected(true, controller ? controller->vendorName : nullptr);
    if (!controller)
        return;
    if (controller->playerIndex != PlatformControllers::PlayerIndexUnset)
        assignPresetController(controller, controller->playerIndex);
    else
        assignUnknownController(controller);
}

void GameControllerProxy::gameControllerDidDisconnect(PlatformControllers::Controller* controller)
{
    for (u32 slot = 0; slot < SlotCount; ++slot)
    {
        if (m_joys[slot] && m_joys[slot]->controller == controller)
            m_joys[slot]->controller = nullptr;
    }
    m_adapter.setGamePadConnected(false, nullptr);
    ZOR_LOG_INFO("Disconnected game controller: %s",
                 controller && controller->vendorName ? controller->vendorName : "?");
    PlatformControllers::setIdleTimerDisabled(false);
}

void GameControllerProxy::onConnect(PlatformControllers::Controller* controller, void* user)
{
    static_cast<GameControllerProxy*>(user)->gameControllerDidConnect(controller);
}

void GameControllerProxy::onDisconnect(PlatformControllers::Controller* controller, void* user)
{
    static_cast<GameControllerProxy*>(user)->gameControllerDidDisconnect(controller);
}

void GameControllerProxy::onPaused(PlatformControllers::Controller*, void* user)
{
    static_cast<GameControllerProxy*>(user)->notifyGamePadJustPressed();
}

void GameControllerProxy::updateInputSate()
{
    for (u32 slot = 0; slot < SlotCount; ++slot)
    {
        JOY* joy = m_joys[slot];
        if (joy && joy->controller)
            poll(*joy);
    }
}

void GameControllerProxy::poll(JOY& joy)
{
    const PlatformControllers::Controller& controller = *joy.controller;
    const PlatformControllers::Gamepad& pad = controller.gamepad;
    const PlatformControllers::ExtendedGamepad* extended =
        controller.hasExtendedProfile ? &controller.extended : nullptr;

    // Axes: the d-pad, or the left stick while the d-pad is centred.
    joy.m_axes[0] = pad.dpadX;
    joy.m_axes[1] = pad.dpadY;
    if (joy.m_axes[0] == 0.0f && joy.m_axes[1] == 0.0f && extended)
    {
        joy.m_axes[0] = extended->leftStickX;
        joy.m_axes[1] = extended->leftStickY;
    }
    joy.m_axes[2] = 0.0f;
    joy.m_axes[3] = extended ? extended->rightStickX : 0.0f;
    joy.m_axes[4] = extended ? extended->rightStickY : 0.0f;
    joy.m_axes[5] = 0.0f;

    InputAdapter::PressStatus previous[JOY::ButtonCount];
    for (u32 i = 0; i < JOY::ButtonCount; ++i)
        previous[i] = joy.m_buttons[i];
    joy.m_buttons[Slot_A] = raw(pad.buttonA);
    joy.m_buttons[Slot_B] = raw(pad.buttonB);
    joy.m_buttons[Slot_X] = raw(pad.buttonX);
    joy.m_buttons[Slot_Y] = raw(pad.buttonY);
    joy.m_buttons[Slot_DpadLeft] = raw(pad.dpadLeft);
    joy.m_buttons[Slot_DpadRight] = raw(pad.dpadRight);
    joy.m_buttons[Slot_DpadUp] = raw(pad.dpadUp);
    joy.m_buttons[Slot_DpadDown] = raw(pad.dpadDown);
    joy.m_buttons[Slot_LeftShoulder] = raw(pad.leftShoulder);
    joy.m_buttons[Slot_RightShoulder] = raw(pad.rightShoulder);
    if (extended)
    {
        joy.m_buttons[Slot_LeftTrigger] = raw(extended->leftTrigger);
        joy.m_buttons[Slot_RightTrigger] = raw(extended->rightTrigger);
    }
    for (u32 i = 0; i < JOY::ButtonCount; ++i)
        joy.m_buttons[i] = nextStatus(previous[i], joy.m_buttons[i]);

    // The pause button has no state of its own: one poll "just pressed".
    joy.m_buttons[Slot_Pause] = m_notifyPause ? InputAdapter::JustPressed : InputAdapter::Released;
    m_notifyPause = false;
}

void GameControllerProxy::resetButtonsStatus()
{
    for (u32 slot = 0; slot < SlotCount; ++slot)
    {
        JOY* joy = m_joys[slot];
        if (!joy || !joy->controller)
            continue;
        for (u32 i = 0; i < JOY::ButtonCount; ++i)
            joy->m_buttons[i] = InputAdapter::Released;
    }
}
} // namespace ZOR
