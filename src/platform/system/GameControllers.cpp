#include "platform/system/GameControllers.h"

#include "core/log/Log.h"

#include <cstdio>
#include <cstring>

namespace ZOR
{
namespace PlatformControllers
{
namespace
{
constexpr u32 MaxControllers = 16;
constexpr u32 MaxObservers = 8;
constexpr const char* DefaultSystemVersion = "8.1";

struct Observer
{
    NotificationHandler connected = nullptr;
    NotificationHandler disconnected = nullptr;
    void* user = nullptr;
};

struct State
{
    Controller* controllers[MaxControllers] = {};
    u32 controllerCount = 0;
    Observer observers[MaxObservers];
    u32 observerCount = 0;
    char systemVersion[32] = {};
    bool idleTimerDisabled = false;
};

State& state()
{
    static State s;
    if (s.systemVersion[0] == '\0')
        std::snprintf(s.systemVersion, sizeof(s.systemVersion), "%s", DefaultSystemVersion);
    return s;
}
} // namespace

u32 getControllerCount()
{
    return state().controllerCount;
}

Controller* getController(u32 index)
{
    State& s = state();
    return index < s.controllerCount ? s.controllers[index] : nullptr;
}

void addObserver(NotificationHandler connected, NotificationHandler disconnected, void* user)
{
    State& s = state();
    for (u32 i = 0; i < s.observerCount; ++i)
    {
        if (s.observers[i].user == user)
        {
            s.observers[i].connected = connected;
            s.observers[i].disconnected = disconnected;
            return;
        }
    }
    if (s.observerCount == MaxObservers)
    {
        ZOR_LOG_ERROR("[GameControllers] no room for another notification observer");
        return;
    }
    s.observers[s.observerCount++] = Observer{connected, disconnected, user};
}

void removeObserver(void* user)
{
    State& s = state();
    for (u32 i = 0; i < s.observerCount; ++i)
    {
        if (s.observers[i].user != user)
            continue;
        for (u32 j = i + 1; j < s.observerCount; ++j)
            s.observers[j - 1] = s.observers[j];
        --s.observerCount;
        return;
    }
}

u32 getObserverCount()
{
    return state().observerCount;
}

void startWirelessDiscovery(DiscoveryCompletion completion, void* user)
{
    if (completion)
        completion(user);
}

void connect(Controller* controller)
{
    State& s = state();
    if (!controller)
        return;
    for (u32 i = 0; i < s.controllerCount; ++i)
    {
        if (s.controllers[i] == controller)
            return;
    }
    if (s.controllerCount == MaxControllers)
    {
        ZOR_LOG_ERROR("[GameControllers] no room for another controller");
        return;
    }
    s.controllers[s.controllerCount++] = controller;
    // A copy: a handler may add or remove observers.
    Observer observers[MaxObservers];
    const u32 count = s.observerCount;
    std::memcpy(observers, s.observers, sizeof(observers));
    for (u32 i = 0; i < count; ++i)
    {
        if (observers[i].connected)
            observers[i].connected(controller, observers[i].user);
    }
}

void disconnect(Controller* controller)
{
    State& s = state();
    bool found = false;
    for (u32 i = 0; i < s.controllerCount && !found; ++i)
    {
        if (s.controllers[i] != controller)
            continue;
        for (u32 j = i + 1; j < s.controllerCount; ++j)
            s.controllers[j - 1] = s.controllers[j];
        --s.controllerCount;
        found = true;
    }
    if (!found)
        return;
    Observer observers[MaxObservers];
    const u32 count = s.observerCount;
    std::memcpy(observers, s.observers, sizeof(observers));
    for (u32 i = 0; i < count; ++i)
    {
        if (observers[i].disconnected)
            observers[i].disconnected(controller, observers[i].user);
    }
}

void pressPause(Controller* controller)
{
    if (controller && controller->pausedHandler)
        controller->pausedHandler(controller, controller->pausedUser);
}

const char* getSystemVersion()
{
    return state().systemVersion;
}

void setSystemVersion(const char* version)
{
    std::snprintf(state().systemVersion, sizeof(State::systemVersion), "%s", version ? version : "");
}

void setIdleTimerDisabled(bool disabled)
{
    state().idleTimerDisabled = disabled;
}

bool isIdleTimerDisabled()
{
    return state().idleTimerDisabled;
}

void reset()
{
    State& s = state();
    s.controllerCount = 0;
    s.observerCount = 0;
    s.idleTimerDisabled = false;
    std::snprintf(s.systemVersion, sizeof(s.systemVersion), "%s", DefaultSystemVersion);
}
} // namespace PlatformControllers
} // namespace ZOR
