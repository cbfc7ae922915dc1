#pragma once

#include "core/types.h"

// The audio session as the voice tools and the sound adapter see it: a
// registry of session listeners (at most 15) told of each session event, and
// whether headphones are plugged. The platform's audio route changes (see
// platform/media/AudioSession.h) only feed the headphones flag; nothing in
// the program raises session events, so listeners hear only what
// s_onSessionEvent is given. All static; main thread only.

namespace ZOR::AudioSDK
{
using AudioSessionEvents = i32;

class AudioSession_ios
{
public:
    using Listener = void (*)(AudioSessionEvents event, void* cookie);
    static constexpr u32 TableSize = 16;
    static constexpr u32 MaxListeners = 15;

    // Appended when fewer than 15 are registered; ignored otherwise.
    static void s_registerListener(Listener listener, void* cookie);
    // The first entry with that callback and cookie: the last entry takes
    // its place.
    static void s_unregisterListener(Listener listener, void* cookie);
    static u32 s_getListenerCount() { return ms_listenerCount; }

    // Follows the platform's route changes into the headphones flag
    // (idempotent), or stops following.
    static void s_followRouteChanges();
    static void s_stopFollowingRouteChanges();
    // A session event: the headphones flag takes the route's, then every
    // listener is told, in table order.
    static void s_onSessionEvent(AudioSessionEvents event, bool headphones);

    static bool ms_headPhonesPlugged;

private:
    struct Entry
    {
        Listener listener = nullptr;
        void* cookie = nullptr;
    };
    static bool isRegistered(Listener listener, void* cookie);

    static Entry ms_listeners[TableSize];
    static u32 ms_listenerCount;
    static bool ms_following;
};
} // namespace ZOR::AudioSDK
