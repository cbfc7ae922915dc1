#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"

#include "adapters/InputAdapter_iOS/GameControllerProxy.h"
#include "adapters/InputAdapter_iOS/TouchScreenAdapter_iOS.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/hooks/InputHooks.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
InputAdapter_iOS::InputAdapter_iOS(bool systemMessagesEnabled) : InputAdapter(systemMessagesEnabled)
{
    m_proxy = new (MemoryId::mId_File) GameControllerProxy(*this);
    if (!m_proxy)
        ZOR_LOG_ERROR("[InputAdapter_iOS] no memory for the game-controller proxy");
}

InputAdapter_iOS::~InputAdapter_iOS()
{
    releaseProxy();
    delete m_proxy;
}

void InputAdapter_iOS::getGamePadPos(u32 environment, u32 pad, float* out, u32 count) const
{
    (void)environment;
    if (!out)
        return;
    const JOY* joy = m_proxy ? m_proxy->getJoy(pad) : nullptr;
    if (!joy)
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = 0.0f;
        return;
    }
    const u32 copied = count < JOY::AxisCount ? count : JOY::AxisCount;
    for (u32 i = 0; i < copied; ++i)
        out[i] = joy->m_axes[i];
}

void InputAdapter_iOS::getGamePadButtons(u32 environment, u32 pad, PressStatus* out, u32 count) const
{
    (void)environment;
    if (!out)
        return;
    const JOY* joy = m_proxy ? m_proxy->getJoy(pad) : nullptr;
    if (!joy)
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = Released;
        return;
    }
    // The record holds 32 statuses: a longer request gets those.
    const u32 copied = count < JOY::ButtonCount ? count : JOY::ButtonCount;
    for (u32 i = 0; i < copied; ++i)
        out[i] = joy->m_buttons[i];
}

void InputAdapter_iOS::VKeyboardOpen(const VKeyboardOpenParams& params)
{
    // The device's keyboard opens showing the request's initial text, and the
    // text field reads that text back while the player edits it: the base's
    // opening alone would start every edit from an empty text.
    InputAdapter::VKeyboardOpen(params);
    VKeyboardSetText(params.m_initialText);
}

void InputAdapter_iOS::initialize()
{
    InputAdapter::initialize();
    initTouchScreenController();
    configureGameControllers();
}

void InputAdapter_iOS::initTouchScreenController()
{
    if (m_touchScreenController.getDevice())
        return;
    TouchScreenAdapter_iOS* device = new (MemoryId::mId_File) TouchScreenAdapter_iOS();
    if (!device)
    {
        ZOR_LOG_ERROR("[InputAdapter_iOS] no memory for the touch screen");
        return;
    }
    m_touchScreenController.setDevice(device);
    const u32 index = addController(&m_touchScreenController);
    if (index == InvalidController)
    {
        ZOR_LOG_ERROR("[InputAdapter_iOS] the touch screen could not be registered as a controller");
        m_touchScreenController.destroyDevice();
        return;
    }
    device->init(index, true);
    m_touchScreenController.padCount = 1;
}

void InputAdapter_iOS::configureGameControllers()
{
    if (m_proxy && !m_proxy->configureGameControllers())
        ZOR_LOG_INFO("[InputAdapter_iOS] no game-controller support below system version 7.0");
}

void InputAdapter_iOS::configureConnectedGameControllers()
{
    if (m_proxy)
        m_proxy->configureConnectedGameControllers();
}

void InputAdapter_iOS::releaseProxy()
{
    if (m_proxy)
        m_proxy->releaseProxy();
}

void InputAdapter_iOS::setGamePadConnected(bool connected, const char* name)
{
    m_gamePadConnected = connected;
    if (!Singletons::m_this || !Singletons::m_this->m_eventManager)
        return;
    if (auto announce = ZOR_HOOK(inputHooks(), gamePadActivation))
        announce(connected);
    if (connected)
    {
        EventControllerPlugin plugin;
        plugin.setPadName(String8(name && *name ? name : "Unknown"));
        Singletons::m_this->m_eventManager->broadcastEvent(&plugin);
    }
}

void InputAdapter_iOS::updateAllInputState()
{
    if (m_gamePadConnected && m_proxy)
        m_proxy->updateInputSate();
}
} // namespace ZOR
