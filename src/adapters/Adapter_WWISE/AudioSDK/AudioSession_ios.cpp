#include "adapters/Adapter_WWISE/AudioSDK/AudioSession_ios.h"

#include "platform/media/AudioSession.h"

namespace ZOR::AudioSDK
{
bool AudioSession_ios::ms_headPhonesPlugged = false;
AudioSession_ios::Entry AudioSession_ios::ms_listeners[AudioSession_ios::TableSize];
u32 AudioSession_ios::ms_listenerCount = 0;
bool AudioSession_ios::ms_following = false;

namespace
{
// A route change only says where the sound goes now: it feeds the headphones
// flag and is no session event, so a recording carries on across it.
void onRouteChange(void*, i32, bool headphones)
{
    AudioSession_ios::ms_headPhonesPlugged = headphones;
}
} // namespace

void AudioSession_ios::s_registerListener(Listener listener, void* cookie)
{
    if (!listener || ms_listenerCount >= MaxListeners)
        return;
    ms_listeners[ms_listenerCount++] = Entry{listener, cookie};
}

void AudioSession_ios::s_unregisterListener(Listener listener, void* cookie)
{
    for (u32 i = 0; i < ms_listenerCount; ++i)
    {
        if (ms_listeners[i].listener != listener || ms_listeners[i].cookie != cookie)
            continue;
        --ms_listenerCount;
        ms_listeners[i] = ms_listeners[ms_listenerCount];
        ms_listeners[ms_listenerCount] = Entry{};
        return;
    }
}

void AudioSession_ios::s_followRouteChanges()
{
    // Once only, even when the platform's session was reset meanwhile.
    AudioSession::removeRouteObserver(&onRouteChange, nullptr);
    ms_following = AudioSession::addRouteObserver(&onRouteChange, nullptr);
}

void AudioSession_ios::s_stopFollowingRouteChanges()
{
    if (!ms_following)
        return;
    AudioSession::removeRouteObserver(&onRouteChange, nullptr);
    ms_following = false;
}

void AudioSession_ios::s_onSessionEvent(AudioSessionEvents event, bool headphones)
{
    ms_headPhonesPlugged = headphones;
    // A listener may unregister itself (or another): work on a copy.
    Entry listeners[TableSize];
    const u32 count = ms_listenerCount;
    for (u32 i = 0; i < count; ++i)
        listeners[i] = ms_listeners[i];
    for (u32 i = 0; i < count; ++i)
    {
        if (isRegistered(listeners[i].listener, listeners[i].cookie))
            listeners[i].listener(event, listeners[i].cookie);
    }
}

bool AudioSession_ios::isRegistered(Listener listener, void* cookie)
{
    for (u32 i = 0; i < ms_listenerCount; ++i)
    {
        if (ms_listeners[i].listener == listener && ms_listeners[i].cookie == cookie)
            return true;
    }
    return false;
}
} // namespace ZOR::AudioSDK
