#pragma once

#include "core/types.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"

// The bridge between the game-controller framework and the iOS input
// adapter: four pad slots, each a JOY record (a polled snapshot of 32 button
// statuses and 6 axes in the engine's pad layout, and the controller assigned
// to it) or nothing yet (a null entry, given a record when a controller is
// assigned to it). Slot 0 always holds the default record, so
// pad 0 reads the last polled values even while no controller is assigned.
// The proxy follows the framework's connect and disconnect notifications and
// polls the assigned controllers once per frame. Main thread only.

namespace ZOR
{
class InputAdapter_iOS;

namespace PlatformControllers
{
struct Controller;
}

class JOY
{
public:
    static constexpr u32 ButtonCount = 32;
    static constexpr u32 AxisCount = 6;

    InputAdapter::PressStatus m_buttons[ButtonCount] = {};
    f32 m_axes[AxisCount] = {};
    PlatformControllers::Controller* controller = nullptr;
};

class GameControllerProxy
{
public:
    static constexpr u32 SlotCount = 4;

    explicit GameControllerProxy(InputAdapter_iOS& adapter);
    ~GameControllerProxy();

    GameControllerProxy(const GameControllerProxy&) = delete;
    GameControllerProxy& operator=(const GameControllerProxy&) = delete;

    // Controller support from system version 7.0: observers, the controllers
    // already connected, the wireless discovery. False below 7.0.
    bool configureGameControllers();
    // Assigns the controllers already connected: first those with a player
    // index, to that slot; then the others, to free slots.
    void configureConnectedGameControllers();
    // Stops observing the notifications (from system version 7.0).
    void releaseProxy();

    void assignUnknownController(PlatformControllers::Controller* controller);
    void assignPresetController(PlatformControllers::Controller* controller, i32 index);
    void gameControllerDidConnect(PlatformControllers::Controller* controller);
    void gameControllerDidDisconnect(PlatformControllers::Controller* controller);
    void notifyGamePadJustPressed() { m_notifyPause = true; }

    // Polls every slot that holds a controller.
    void updateInputSate();
    // Zeroes the statuses of every slot with a controller.
    void resetButtonsStatus();

    // The slot's record, or null when it has none yet (or for a slot past 3).
    const JOY* getJoy(u32 slot) const { return slot < SlotCount ? m_joys[slot] : nullptr; }
    bool isPausePending() const { return m_notifyPause; }

    // Whether the version text is at least "7.0", compared numerically.
    static bool supportsControllers(const char* systemVersion);

private:
    static void onConnect(PlatformControllers::Controller* controller, void* user);
    static void onDisconnect(PlatformControllers::Controller* controller, void* user);
    static void onPaused(PlatformControllers::Controller* controller, void* user);
    // The slot's record, made on first use.
    JOY* joyAt(u32 slot);
    void store(JOY& joy, PlatformControllers::Controller* controller);
    void poll(JOY& joy);

    InputAdapter_iOS& m_adapter;
    JOY m_defaultJoy;
    JOY m_extraJoys[SlotCount - 1];
    JOY* m_joys[SlotCount] = {};
    bool m_useHandlers = false;
    bool m_notifyPause = false;
    bool m_observing = false;
};
} // namespace ZOR
