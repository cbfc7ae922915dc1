#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"

#include "adapters/InputAdapter_iOS/TouchScreenAdapter_iOS.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"

namespace ZOR
{
InputAdapter_iOS::InputAdapter_iOS(bool systemMessagesEnabled) : InputAdapter(systemMessagesEnabled) {}

InputAdapter_iOS::~InputAdapter_iOS() = default;

void InputAdapter_iOS::getGamePadPos(u32 pad, u32 stick, float* out, u32 count) const
{
    // No stick moves on this host: zeros, as the base gives.
    InputAdapter::getGamePadPos(pad, stick, out, count);
}

void InputAdapter_iOS::getGamePadButtons(u32 pad, u32 part, PressStatus* out, u32 count) const
{
    InputAdapter::getGamePadButtons(pad, part, out, count);
}

void InputAdapter_iOS::initialize()
{
    InputAdapter::initialize();
    initTouchScreenController();
    // Game controllers: none is attached to a Linux host at start.
    m_gamePadConnected = false;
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
    device->init(index, true);
    m_touchScreenController.padCount = 1;
}

void InputAdapter_iOS::setGamePadConnected(bool connected, const char* name)
{
    m_gamePadConnected = connected;
    if (connected)
    {
        m_gamePadName = (name && *name) ? name : "Unknown";
        ZOR_LOG_INFO("[InputAdapter_iOS] game controller connected: %s", m_gamePadName.cStr());
    }
    else
    {
        ZOR_LOG_INFO("[InputAdapter_iOS] game controller disconnected");
    }
}

void InputAdapter_iOS::updateAllInputState()
{
    ++m_inputStateUpdates;
}
} // namespace ZOR
