#include "platform/media/AudioSession.h"

#include "core/log/Log.h"
#include "platform/hooks/SoundEngineHooks.h"
#include "platform/soundengine/SoundEngine.h"

namespace ZOR
{
namespace
{
constexpr u32 kMaxObservers = 4;

struct SessionState
{
    AudioSession::Observer observers[kMaxObservers] = {};
    void* users[kMaxObservers] = {};
    u32 observerCount = 0;
    AudioSession::RouteObserver routeObservers[kMaxObservers] = {};
    void* routeUsers[kMaxObservers] = {};
    u32 routeObserverCount = 0;
    bool headphones = false;
    bool interrupted = false;
};

SessionState& state()
{
    static SessionState session;
    return session;
}
} // namespace

bool AudioSession::addInterruptionObserver(Observer observer, void* user)
{
    SessionState& s = state();
    if (!observer || s.observerCount == kMaxObservers)
        return false;
    s.observers[s.observerCount] = observer;
    s.users[s.observerCount] = user;
    ++s.observerCount;
    return true;
}

void AudioSession::removeInterruptionObserver(Observer observer, void* user)
{
    SessionState& s = state();
    for (u32 i = 0; i < s.observerCount; ++i)
    {
        if (s.observers[i] != observer || s.users[i] != user)
            continue;
        for (u32 j = i + 1; j < s.observerCount; ++j)
        {
            s.observers[j - 1] = s.observers[j];
            s.users[j - 1] = s.users[j];
        }
        --s.observerCount;
        return;
    }
}

bool AudioSession::addRouteObserver(RouteObserver observer, void* user)
{
    SessionState& s = state();
    if (!observer || s.routeObserverCount == kMaxObservers)
        return false;
    s.routeObservers[s.routeObserverCount] = observer;
    s.routeUsers[s.routeObserverCount] = user;
    ++s.routeObserverCount;
    return true;
}

void AudioSession::removeRouteObserver(RouteObserver observer, void* user)
{
    SessionState& s = state();
    for (u32 i = 0; i < s.routeObserverCount; ++i)
    {
        if (s.routeObservers[i] != observer || s.routeUsers[i] != user)
            continue;
        for (u32 j = i + 1; j < s.routeObserverCount; ++j)
        {
            s.routeObservers[j - 1] = s.routeObservers[j];
            s.routeUsers[j - 1] = s.routeUsers[j];
        }
        --s.routeObserverCount;
        return;
    }
}

void AudioSession::postRouteChange(i32 reason, bool headphones)
{
    SessionState& s = state();
    s.headphones = headphones;
    ZOR_LOG_INFO("[platform] audio route changed (reason %d, %s)", reason, headphones ? "headphones" : "no headphones");
    // Observers may add or remove observers: work on a copy.
    RouteObserver observers[kMaxObservers];
    void* users[kMaxObservers];
    const u32 count = s.routeObserverCount;
    for (u32 i = 0; i < count; ++i)
    {
        observers[i] = s.routeObservers[i];
        users[i] = s.routeUsers[i];
    }
    for (u32 i = 0; i < count; ++i)
        observers[i](users[i], reason, headphones);
}

bool AudioSession::areHeadphonesPlugged()
{
    return state().headphones;
}

i32 AudioSession::endSoundEngineInterruption()
{
    return SoundEngine::ListenToAudioSessionInterruption(false);
}

bool AudioSession::isSoundEngineListening()
{
    return soundEngineHooks().interruption != nullptr;
}

void AudioSession::postInterruption(bool began)
{
    SessionState& s = state();
    s.interrupted = began;
    ZOR_LOG_INFO("[platform] audio session interruption %s", began ? "began" : "ended");
    // Observers may add or remove observers: work on a copy.
    Observer observers[kMaxObservers];
    void* users[kMaxObservers];
    const u32 count = s.observerCount;
    for (u32 i = 0; i < count; ++i)
    {
        observers[i] = s.observers[i];
        users[i] = s.users[i];
    }
    for (u32 i = 0; i < count; ++i)
        observers[i](users[i], began ? InterruptionType_Began : InterruptionType_Ended);
    // The sound engine may not listen (not started, or a host without one).
    if (auto interruption = soundEngineHooks().interruption)
        interruption(began, nullptr);
}

bool AudioSession::isInterrupted()
{
    return state().interrupted;
}

void AudioSession::reset()
{
    state() = SessionState();
    setSoundEngineHooks({});
}
} // namespace ZOR
