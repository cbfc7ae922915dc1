#include "engine/AdaptersInterfaces/InputAdapter.h"

#include "core/log/Log.h"
#include "core/math/Quaternion.h"
#include "core/math/Vec3d.h"
#include "core/string/UTF8.h"
#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"

#include <cstring>

namespace ZOR
{
namespace
{
// Class of each pad button index.
constexpr u8 kDefaultButtonClasses[InputAdapter::ButtonClassCount] = {
    1,   1,   1,   1,   // 0-3
    8,   8,             // 4-5
    1,   1,             // 6-7
    4,   4,   4,   4,   // 8-11
    128, 128,           // 12-13
    2,   2,             // 14-15
    16,  16,            // 16-17
    128, 128, 128, 128, // 18-21
    128, 128, 128, 128, // 22-25
    128, 128, 128, 128, // 26-29
    128, 128,           // 30-31
};

// The maximum length counts characters (-1: none), and a cut keeps whole
// characters only.
void cutToMaxLength(String8& text, i32 maxLength)
{
    if (maxLength < 0)
        return;
    const u32 length = text.getLen();
    const u32 kept = utf8CutLength(text.cStr(), length, static_cast<u32>(maxLength));
    if (kept < length)
        text.truncate(kept);
}
} // namespace

InputAdapter::TouchScreenController::~TouchScreenController()
{
    destroyDevice();
}

void InputAdapter::TouchScreenController::destroyDevice()
{
    TouchScreenAdapter* adapter = getDevice();
    device = nullptr;
    delete adapter;
}

InputAdapter::InputAdapter(bool systemMessagesEnabled) : m_systemMessagesEnabledCopy(systemMessagesEnabled ? 1u : 0u)
{
    _instance = this;
    memcpy(m_buttonClasses, kDefaultButtonClasses, sizeof(m_buttonClasses));
}

InputAdapter::~InputAdapter()
{
    m_listeners.clear();
    m_pendingEvents.clear();
    // The device unregisters itself from the touch-surface manager while the
    // adapter is still the instance.
    m_touchScreenController.destroyDevice();
}

void InputAdapter::addListener(Interface_InputListener* listener, u32 priority)
{
    u32 position = 0;
    while (position < m_listeners.size() && m_listeners[position].priority <= priority)
        ++position;
    if (!m_listeners.insert(ListenerEntry{listener, priority}, position))
        ZOR_LOG_ERROR("[InputAdapter] no memory for input listener of priority %u", priority);
}

bool InputAdapter::isKeyPressed(int key) const
{
    if (key < 0 || static_cast<u32>(key) >= KeyCount)
        return false;
    return m_keyPressed[key] != 0;
}

bool InputAdapter::queueEvent(u32 type, i32 first, u32 second)
{
    return m_pendingEvents.push_back(EditorEvent{type, first, second});
}

void InputAdapter::dispatchEventsToListeners()
{
    // Only the events present now: those queued by listeners wait for the next call.
    const u32 count = m_pendingEvents.size();
    for (u32 e = 0; e < count; ++e)
    {
        const EditorEvent event = m_pendingEvents[e];
        switch (event.type)
        {
        case EventKey:
        {
            // Key codes outside the table reach the listeners but hold no flag.
            if (event.first >= 0 && static_cast<u32>(event.first) < KeyCount)
            {
                if (event.second == Released)
                    m_keyPressed[event.first] = 0;
                else if (event.second == Pressed)
                    m_keyPressed[event.first] = 1;
            }
            for (u32 i = 0; i < m_listeners.size(); ++i)
            {
                if (!m_listeners[i].listener->onKey(event.first, static_cast<PressStatus>(event.second)))
                    break;
            }
            break;
        }
        case EventMouseButton:
            for (u32 i = 0; i < m_listeners.size(); ++i)
            {
                if (!m_listeners[i].listener->onMouseButton(static_cast<MouseButton>(event.first),
                                                            static_cast<PressStatus>(event.second)))
                    break;
            }
            break;
        case EventMousePos:
            for (u32 i = 0; i < m_listeners.size(); ++i)
            {
                if (!m_listeners[i].listener->onMousePos(event.first, static_cast<int>(event.second)))
                    break;
            }
            break;
        case EventMouseWheel:
            for (u32 i = 0; i < m_listeners.size(); ++i)
            {
                Interface_InputListener* listener = m_listeners[i].listener;
                if (listener->acceptMouseWheel(nullptr) &&
                    listener->onMouseWheel(event.first, static_cast<int>(event.second)))
                    break;
            }
            break;
        default:
            break;
        }
    }

    // Drop the dispatched events, keeping those queued meanwhile in order.
    const u32 left = m_pendingEvents.size() - count;
    for (u32 i = 0; i < left; ++i)
        m_pendingEvents[i] = m_pendingEvents[count + i];
    m_pendingEvents.resize(left);
}

const String8& InputAdapter::VKeyboardGetText()
{
    cutToMaxLength(m_virtualKeyboardText, m_virtualKeyboardMaxLength);
    if (!m_virtualKeyboardMultiLine)
    {
        String8 kept;
        const char* text = m_virtualKeyboardText.cStr();
        const u32 length = m_virtualKeyboardText.getLen();
        for (u32 i = 0; i < length; ++i)
        {
            const char c = text[i];
            if (c == '\t' || c == '\n' || c == '\r' || c == ' ')
                continue;
            kept += c;
        }
        m_virtualKeyboardText = kept;
    }
    return m_virtualKeyboardText;
}

u32 InputAdapter::addController(Controller* controller)
{
    if (!controller)
        return InvalidController;
    const u32 index = m_controllers.size();
    if (!m_controllers.push_back(controller))
    {
        ZOR_LOG_ERROR("[InputAdapter] no memory for controller %u", index);
        controller->controllerIndex = InvalidController;
        return InvalidController;
    }
    controller->controllerIndex = index;
    return index;
}

u32 InputAdapter::getGamePadCount() const
{
    u32 count = 0;
    for (u32 i = 0; i < m_controllers.size(); ++i)
        count += m_controllers[i]->padCount;
    return count;
}

i32 InputAdapter::getPadType(u32 i) const
{
    if (i >= m_controllers.size() || m_controllers[i] == nullptr)
        return -1;
    return m_controllers[i]->padType;
}

bool InputAdapter::isGamePadConnected()
{
    return false;
}

void InputAdapter::getKeyStatus(u32 pad, PressStatus* out, u32 count)
{
    (void)pad;
    for (u32 i = 0; out && i < count; ++i)
        out[i] = Released;
}

void InputAdapter::setMousePos(int x, int y)
{
    (void)x, (void)y;
}

void InputAdapter::addListener(Interface_DeviceListener* listener)
{
    (void)listener;
}

void InputAdapter::removeListener(Interface_DeviceListener* listener)
{
    (void)listener;
}

void InputAdapter::getGamePadPos(u32 environment, u32 pad, float* out, u32 count) const
{
    (void)environment, (void)pad;
    for (u32 i = 0; out && i < count; ++i)
        out[i] = 0.0f;
}

void InputAdapter::getGamePadButtons(u32 environment, u32 pad, PressStatus* out, u32 count) const
{
    (void)environment, (void)pad;
    for (u32 i = 0; out && i < count; ++i)
        out[i] = Released;
}

void InputAdapter::getGamePadButtonClasses(u32 pad, u8* out, u32 count) const
{
    (void)pad;
    if (!out)
        return;
    if (count > ButtonClassCount)
        count = ButtonClassCount;
    memcpy(out, m_buttonClasses, count);
}

void InputAdapter::padVibration(u32 pad, float left, float right)
{
    (void)pad, (void)left, (void)right;
}

void InputAdapter::getPadAcc(u32 pad, Vec3d& out)
{
    (void)pad, (void)out;
}

void InputAdapter::getPadOrientation(u32 pad, Quaternion& out)
{
    (void)pad, (void)out;
}

void InputAdapter::resetPadOrientation(u32 pad)
{
    (void)pad;
}

void InputAdapter::setIsPadEnable(u32 pad, bool enable)
{
    (void)pad, (void)enable;
}

bool InputAdapter::getIsPadEnable(u32 pad) const
{
    (void)pad;
    return true;
}

bool InputAdapter::isXInput(u32 pad) const
{
    (void)pad;
    return false;
}

void InputAdapter::initialize()
{
    VKeyboardInit();
}

void InputAdapter::startRumble(u32 pad, double duration, float left, float right)
{
    (void)pad, (void)duration, (void)left, (void)right;
}

void InputAdapter::stopRumble(u32 pad)
{
    (void)pad;
}

void InputAdapter::enableRumble(u32 pad, bool enable)
{
    (void)pad, (void)enable;
}

void InputAdapter::pauseAllRumble(bool pause)
{
    (void)pause;
}

void InputAdapter::setRumbleDimmer(bool dimmer)
{
    (void)dimmer;
}

bool InputAdapter::getRumbleDimmer()
{
    return false;
}

void InputAdapter::setFocus() {}

void InputAdapter::unsetFocus() {}

bool InputAdapter::isFocused() const
{
    return true;
}

void InputAdapter::getPadOrientation(u32 pad, Vec3d& out)
{
    (void)pad, (void)out;
}

bool InputAdapter::getPadPointer(u32 pad, Vec3d& out)
{
    (void)pad, (void)out;
    return false;
}

bool InputAdapter::isMotionPlusEnable(u32 pad)
{
    (void)pad;
    return false;
}

void InputAdapter::getMotionPlusRaw(u32 pad, Vec3d& out)
{
    (void)pad, (void)out;
}

void InputAdapter::getMotionPlusSpeed(u32 pad, Vec3d& out)
{
    (void)pad, (void)out;
}

bool InputAdapter::isHeadphonePlugged() const
{
    return false;
}

void InputAdapter::VKeyboardInit() {}

void InputAdapter::VKeyboardDestroy() {}

void InputAdapter::VKeyboardOpen(const VKeyboardOpenParams& params)
{
    m_virtualKeyboardState = 0;
    m_virtualKeyboardMaxLength = params.maxLength;
    m_virtualKeyboardMultiLine = params.multiLine;
}

void InputAdapter::VKeyboardClose(bool cancel)
{
    if (cancel)
    {
        m_virtualKeyboardText.clear();
        m_virtualKeyboardState = 2;
    }
    else
    {
        m_virtualKeyboardState = 1;
    }
}

void InputAdapter::VKeyboardUpdate() {}

void InputAdapter::VKeyboardSetText(const String8& text)
{
    m_virtualKeyboardText = text;
    cutToMaxLength(m_virtualKeyboardText, m_virtualKeyboardMaxLength);
}

bool InputAdapter::isKeyboardReadyToOpen()
{
    return true;
}

bool InputAdapter::IsTPPressed() const
{
    return false;
}

bool InputAdapter::IsTPJustPressed() const
{
    return false;
}

bool InputAdapter::IsTPReleased() const
{
    return true;
}

bool InputAdapter::IsTPJustReleased() const
{
    return false;
}

int InputAdapter::GetTPPosX()
{
    return 0;
}

int InputAdapter::GetTPPosY()
{
    return 0;
}

void InputAdapter::initTouchScreenController() {}
} // namespace ZOR
