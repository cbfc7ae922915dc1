#pragma once

// A stand-in online module's service, live while it exists: the entry of
// OnlineModuleHooks hands it back from construction, and hands back null
// once it is destroyed (unless a later stand-in took the service over),
// as a module of the online layer does.

#include "engine/hooks/OnlineModuleHooks.h"

namespace ZOR::Test
{
template <class Service, Service* (*OnlineModuleHooks::*Entry)()>
class LiveOnlineService
{
public:
    explicit LiveOnlineService(Service* service) : m_service(service)
    {
        s_live = service;
        OnlineModuleHooks hooks = onlineModuleHooks();
        hooks.*Entry = &live;
        setOnlineModuleHooks(hooks);
    }
    ~LiveOnlineService()
    {
        if (s_live == m_service)
            s_live = nullptr;
    }
    LiveOnlineService(const LiveOnlineService&) = delete;
    LiveOnlineService& operator=(const LiveOnlineService&) = delete;

private:
    static Service* live() { return s_live; }
    static inline Service* s_live = nullptr;
    Service* m_service;
};

using LiveFacebook = LiveOnlineService<online::FacebookModuleEvents, &OnlineModuleHooks::facebook>;
using LiveFriendsMSDK = LiveOnlineService<online::FriendsMSDKModuleEvents, &OnlineModuleHooks::friendsMSDK>;
using LiveGameCenter = LiveOnlineService<online::GameCenterAchievements, &OnlineModuleHooks::gameCenter>;
using LiveTwitter = LiveOnlineService<online::TwitterModuleEvents, &OnlineModuleHooks::twitter>;
} // namespace ZOR::Test
