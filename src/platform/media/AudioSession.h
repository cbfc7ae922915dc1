#pragma once

#include "core/types.h"

// The application's audio session on this host. An interruption (a call, an
// alarm) is delivered from the shell's life-cycle script: its observers get
// the interruption notification (type 1 began, 0 ended), then the sound
// engine's interruption hook, when the sound engine listens to the session,
// is called with whether the interruption began.

namespace ZOR
{
namespace AudioSession
{
enum InterruptionType : i32
{
    InterruptionType_Ended = 0,
    InterruptionType_Began = 1,
};

using Observer = void (*)(void* user, InterruptionType type);

// Why the audio route changed, as the platform reports it (5 is not used).
enum RouteChangeReason : i32
{
    RouteChange_Unknown = 0,
    RouteChange_NewDeviceAvailable = 1,
    RouteChange_OldDeviceUnavailable = 2,
    RouteChange_CategoryChange = 3,
    RouteChange_Override = 4,
    RouteChange_WakeFromSleep = 6,
    RouteChange_NoSuitableRouteForCategory = 7,
    RouteChange_RouteConfigurationChange = 8,
};
// A route change: its reason and whether the new route ends in headphones.
using RouteObserver = void (*)(void* user, i32 reason, bool headphones);

// Up to four observers; false when full or null.
bool addInterruptionObserver(Observer observer, void* user);
void removeInterruptionObserver(Observer observer, void* user);

// Whether the sound engine listens to the session: while its hook
// (platform/hooks/SoundEngineHooks.h) is installed, it is called on interruptions.
bool isSoundEngineListening();
// The sound engine ends its interruption: it wakes up from the suspend an
// interruption caused. Returns 1 (success).
i32 endSoundEngineInterruption();

// Up to four route observers; false when full or null.
bool addRouteObserver(RouteObserver observer, void* user);
void removeRouteObserver(RouteObserver observer, void* user);
// Delivers a route change to the route observers.
void postRouteChange(i32 reason, bool headphones);
// Whether the current route ends in headphones (false until a change says).
bool areHeadphonesPlugged();

// Delivers an interruption (the script's "interruption began|ended").
void postInterruption(bool began);
bool isInterrupted();

// Forgets every observer and the hook (tests, a new process).
void reset();
} // namespace AudioSession
} // namespace ZOR
