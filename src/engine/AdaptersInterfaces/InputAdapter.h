#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/zinput/TouchSurfacesManager.h"

// The engine's abstract input interface. One instance exists, created by the
// platform layer. The base keeps what is not platform specific: the ordered
// raw-input listeners and the dispatch of queued raw events to them, the key
// state table, the controllers (pads and the touch screen), the button
// classes of pads and the text state of the virtual keyboard; every platform
// operation has a harmless default, so a platform implements only what it has.

namespace ZOR
{
class Vec3d;
class Quaternion;
class Interface_InputListener;
class Interface_DeviceListener;
class TouchScreenAdapter;

class InputAdapter : public TemplateSingleton<InputAdapter>
{
public:
    // Status of a key or a pad button. Readers treat Pressed and JustPressed
    // as down.
    enum PressStatus : u32
    {
        Released = 0,
        Pressed = 1, // held
        Double = 2,
        JustPressed = 3,  // the first poll down
        JustReleased = 4, // the first poll up
    };

    enum MouseButton : u32
    {
        MB_Left = 0,
        MB_Right = 1,
        MB_Middle = 2,
    };

    static constexpr u32 KeyCount = 315;
    static constexpr u32 ButtonClassCount = 32;
    static constexpr i32 TouchScreenPadType = 10;
    // What addController answers when the controller could not be added.
    static constexpr u32 InvalidController = 0xFFFFFFFFu;

    // Types of queued raw events.
    enum EditorEventType : u32
    {
        EventKey = 0,
        EventMouseButton = 1,
        EventMousePos = 2,
        EventMouseWheel = 3,
    };

    struct ListenerEntry
    {
        Interface_InputListener* listener;
        u32 priority;
    };

    struct EditorEvent
    {
        u32 type;
        i32 first;
        u32 second;
    };

    // A keyboard request: maxLength -1 for no limit (0xFFFFFFFF as a u32);
    // multiLine allows spaces, tabs and line breaks.
    struct VKeyboardOpenParams
    {
        u64 reserved = 0;
        i32 maxLength = -1;
        bool multiLine = true;
        i32 m_type = 0;
        bool m_plain = false;
        String8 m_title;
        String8 m_initialText;
        String8 m_extraText;
        i32 m_controller = -1;
    };

    // An input device that contributes pads (0 or 1); its index in the
    // controller list is its id.
    class Controller
    {
    public:
        Controller() = default;
        virtual ~Controller() = default;

        Controller(const Controller&) = delete;
        Controller& operator=(const Controller&) = delete;

        u8 padCount = 0;
        u32 controllerIndex = 0xFFFFFFFFu;
        i32 padType = 0;
        void* device = nullptr;
    };

    // The touch screen as a controller; it owns its touch-screen adapter.
    class TouchScreenController : public Controller
    {
    public:
        TouchScreenController() { padType = TouchScreenPadType; }
        ~TouchScreenController() override;

        void setDevice(TouchScreenAdapter* adapter) { device = adapter; }
        TouchScreenAdapter* getDevice() const { return static_cast<TouchScreenAdapter*>(device); }
        // Destroys the device and drops the pointer.
        void destroyDevice();
    };

    // Becomes the instance; the fields get their construction values.
    // systemMessagesEnabled is the configuration's switch of that name.
    explicit InputAdapter(bool systemMessagesEnabled = true);
    virtual ~InputAdapter();

    InputAdapter(const InputAdapter&) = delete;
    InputAdapter& operator=(const InputAdapter&) = delete;

    // ---- Non-virtual operations.
    // Inserts before the first entry of greater priority (equal priorities
    // keep their registration order). There is no removal.
    void addListener(Interface_InputListener* listener, u32 priority);
    // The held flag of a key; keys outside 0..314 read as not held.
    bool isKeyPressed(int key) const;
    // Dispatches the events queued when the call begins, oldest first.
    void dispatchEventsToListeners();
    // Queues a raw event for the next dispatch (the platform layer's entry).
    bool queueEvent(u32 type, i32 first, u32 second);
    // The keyboard text, cut to the maximum length and, when multi-line is
    // off, without tabs, line feeds, carriage returns and spaces.
    const String8& VKeyboardGetText();
    // Gives the controller the current controller count as its index and
    // appends it; answers that index, or InvalidController (the controller
    // keeps the invalid index) when it could not be appended.
    u32 addController(Controller* controller);
    u32 getGamePadCount() const;

    u32 getListenerCount() const { return m_listeners.size(); }
    const ListenerEntry& getListenerEntry(u32 i) const { return m_listeners[i]; }
    u32 getPendingEventCount() const { return m_pendingEvents.size(); }
    u32 getControllerCount() const { return m_controllers.size(); }
    Controller* getController(u32 i) const { return m_controllers[i]; }
    // The pad type of controller i (TouchScreenPadType for the touch
    // screen), -1 when there is no such controller.
    i32 getPadType(u32 i) const;
    TouchSurfacesManager& getTouchSurfacesManager() { return m_touchSurfaces; }
    TouchScreenController& getTouchScreenController() { return m_touchScreenController; }
    // The touch-screen adapter of the touch-screen controller, or null.
    TouchScreenAdapter* getTouchScreenAdapter() const { return m_touchScreenController.getDevice(); }
    u32 getVirtualKeyboardState() const { return m_virtualKeyboardState; }
    i32 getVirtualKeyboardMaxLength() const { return m_virtualKeyboardMaxLength; }
    bool getVirtualKeyboardMultiLine() const { return m_virtualKeyboardMultiLine; }
    u32 getSystemMessagesEnabledCopy() const { return m_systemMessagesEnabledCopy; }
    // While clear, the menus take no pad action and no touch.
    bool isInputEnabled() const { return m_inputEnabled; }
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }

    // ---- Virtual operations, with the base's defaults.
    virtual bool isGamePadConnected();
    virtual void getKeyStatus(u32 pad, PressStatus* out, u32 count);
    virtual void setMousePos(int x, int y);
    virtual void addListener(Interface_DeviceListener* listener);
    virtual void removeListener(Interface_DeviceListener* listener);
    // The environment selector is ignored by every implementation here.
    virtual void getGamePadPos(u32 environment, u32 pad, float* out, u32 count) const;
    virtual void getGamePadButtons(u32 environment, u32 pad, PressStatus* out, u32 count) const;
    // Copies the first count button classes; count is clamped to 32.
    virtual void getGamePadButtonClasses(u32 pad, u8* out, u32 count) const;
    virtual void padVibration(u32 pad, float left, float right);
    virtual void getPadAcc(u32 pad, Vec3d& out);
    virtual void getPadOrientation(u32 pad, Quaternion& out);
    virtual void resetPadOrientation(u32 pad);
    virtual void setIsPadEnable(u32 pad, bool enable);
    virtual bool getIsPadEnable(u32 pad) const;
    virtual bool isXInput(u32 pad) const;
    virtual void initialize();
    virtual void startRumble(u32 pad, double duration, float left, float right);
    virtual void stopRumble(u32 pad);
    virtual void enableRumble(u32 pad, bool enable);
    virtual void pauseAllRumble(bool pause);
    virtual void setRumbleDimmer(bool dimmer);
    virtual bool getRumbleDimmer();
    virtual void setFocus();
    virtual void unsetFocus();
    virtual bool isFocused() const;
    virtual void getPadOrientation(u32 pad, Vec3d& out);
    virtual bool getPadPointer(u32 pad, Vec3d& out);
    virtual bool isMotionPlusEnable(u32 pad);
    virtual void getMotionPlusRaw(u32 pad, Vec3d& out);
    virtual void getMotionPlusSpeed(u32 pad, Vec3d& out);
    virtual bool isHeadphonePlugged() const;
    virtual void VKeyboardInit();
    virtual void VKeyboardDestroy();
    virtual void VKeyboardOpen(const VKeyboardOpenParams& params);
    virtual void VKeyboardClose(bool cancel);
    virtual void VKeyboardUpdate();
    virtual void VKeyboardSetText(const String8& text);
    virtual bool isKeyboardReadyToOpen();
    virtual bool IsTPPressed() const;
    virtual bool IsTPJustPressed() const;
    virtual bool IsTPReleased() const;
    virtual bool IsTPJustReleased() const;
    virtual int GetTPPosX();
    virtual int GetTPPosY();
    virtual void initTouchScreenController();

protected:
    SafeArray<ListenerEntry, 8, MemoryId::mId_SafeArray> m_listeners;
    u32 m_reserved[3] = {0, 0, 0};
    u8 m_keyPressed[KeyCount] = {};
    u32 m_keyStatus[KeyCount] = {};
    u8 m_reservedBytes[3] = {0, 0, 0};
    SafeArray<EditorEvent, 8, MemoryId::mId_SafeArray> m_pendingEvents;
    u8 m_buttonClasses[ButtonClassCount];
    u32 m_reservedThree = 3;
    u32 m_systemMessagesEnabledCopy;
    u32 m_virtualKeyboardState = 1;
    String8 m_virtualKeyboardText;
    i32 m_virtualKeyboardMaxLength = -1;
    bool m_virtualKeyboardMultiLine = true;
    vector<Controller*, MemoryId::mId_Vector> m_controllers;
    TouchSurfacesManager m_touchSurfaces;
    TouchScreenController m_touchScreenController;
    bool m_inputEnabled = true;
};

// Receives raw input. Each handler answers whether the dispatch goes on to the
// next listener (onMouseWheel: whether the wheel event was used).
class Interface_InputListener
{
public:
    virtual ~Interface_InputListener() = default;
    virtual bool onMouseButton(InputAdapter::MouseButton button, InputAdapter::PressStatus status) = 0;
    virtual bool onMousePos(int x, int y) = 0;
    virtual bool acceptMouseWheel(String8* text) = 0;
    virtual bool onMouseWheel(int wheel, int delta) = 0;
    virtual bool onKey(int key, InputAdapter::PressStatus status) = 0;
};
} // namespace ZOR
