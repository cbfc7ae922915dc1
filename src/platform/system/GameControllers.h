#pragma once

#include "core/types.h"

// The game-controller framework as the iOS input adapter uses it, on a Linux
// host: the list of connected controllers, their player index, vendor name,
// standard and extended gamepad profiles and paused handler; the connect and
// disconnect notifications; wireless discovery; the system version and the
// application's idle timer. No physical controller reaches a Linux host:
// tests and tools script controllers (their element states, connections and
// pause presses) through the same calls the framework's runtime would make.
// Main thread only.

namespace ZOR
{
namespace PlatformControllers
{
constexpr i32 PlayerIndexUnset = -1;

// The standard gamepad profile.
struct Gamepad
{
    f32 dpadX = 0.0f;
    f32 dpadY = 0.0f;
    bool dpadLeft = false;
    bool dpadRight = false;
    bool dpadUp = false;
    bool dpadDown = false;
    bool buttonA = false;
    bool buttonB = false;
    bool buttonX = false;
    bool buttonY = false;
    bool leftShoulder = false;
    bool rightShoulder = false;
};

// The extended gamepad profile (thumbsticks and triggers).
struct ExtendedGamepad
{
    f32 leftStickX = 0.0f;
    f32 leftStickY = 0.0f;
    f32 rightStickX = 0.0f;
    f32 rightStickY = 0.0f;
    bool leftTrigger = false;
    bool rightTrigger = false;
};

struct Controller;
using PausedHandler = void (*)(Controller* controller, void* user);

// One controller object; the caller that makes it owns it and keeps it alive
// while it is connected.
struct Controller
{
    i32 playerIndex = PlayerIndexUnset;
    const char* vendorName = nullptr; // null when the platform gives none
    bool hasExtendedProfile = false;
    Gamepad gamepad;
    ExtendedGamepad extended;
    PausedHandler pausedHandler = nullptr;
    void* pausedUser = nullptr;
};

using NotificationHandler = void (*)(Controller* controller, void* user);
using DiscoveryCompletion = void (*)(void* user);

// The connected controllers, in the platform's order.
u32 getControllerCount();
Controller* getController(u32 index);

// One observer of the connect and disconnect notifications per user value;
// adding again replaces the handlers, removing an unknown user does nothing.
void addObserver(NotificationHandler connected, NotificationHandler disconnected, void* user);
void removeObserver(void* user);
u32 getObserverCount();

// Starts the wireless discovery: nothing can be found here, so the
// completion runs at once.
void startWirelessDiscovery(DiscoveryCompletion completion, void* user);

// Scripting: a controller appears in the list (once) and the observers hear
// of it; it leaves the list and the observers hear of it; its pause button is
// pressed (its paused handler runs).
void connect(Controller* controller);
void disconnect(Controller* controller);
void pressPause(Controller* controller);

// The device's system version text ("8.1" by default).
const char* getSystemVersion();
void setSystemVersion(const char* version);

// The application's idle timer.
void setIdleTimerDisabled(bool disabled);
bool isIdleTimerDisabled();

// Forgets controllers and observers; default system version; idle timer on.
void reset();
} // namespace PlatformControllers
} // namespace ZOR
