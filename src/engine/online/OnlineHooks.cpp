#include "engine/online/OnlineHooks.h"

#include "engine/online/SocialModuleEvents.h"

namespace ZOR::online
{
GameCenterModuleListener::~GameCenterModuleListener()
{
    unregisterGameCenterModuleEvent();
}

bool GameCenterModuleListener::registerGameCenterModuleEvent()
{
    return OnlineHooks::s_gameCenter && OnlineHooks::s_gameCenter->addListener(this);
}

void GameCenterModuleListener::unregisterGameCenterModuleEvent()
{
    if (OnlineHooks::s_gameCenter)
        OnlineHooks::s_gameCenter->removeListener(this);
}

FacebookModuleListener::~FacebookModuleListener()
{
    unregisterFacebookModuleEvent();
}

bool FacebookModuleListener::registerFacebookModuleEvent()
{
    return OnlineHooks::s_facebook && OnlineHooks::s_facebook->addListener(this);
}

void FacebookModuleListener::unregisterFacebookModuleEvent()
{
    if (OnlineHooks::s_facebook)
        OnlineHooks::s_facebook->removeListener(this);
}

Friend::Friend(const String8& name, const PlatformID& platformId, FriendInfo* info)
    : m_name(name), m_platformId(platformId), m_info(new FriendInfoInternal(info))
{
}

FriendsMSDKModuleListener::FriendsMSDKModuleListener(bool registerNow)
{
    if (registerNow)
        registerFriendsMSDKModuleEvent();
}

FriendsMSDKModuleListener::~FriendsMSDKModuleListener()
{
    if (m_registered)
        unregisterFriendsMSDKModuleEvent();
}

void FriendsMSDKModuleListener::registerFriendsMSDKModuleEvent()
{
    if (m_registered || !OnlineHooks::s_friendsMSDK)
        return;
    m_registered = true;
    OnlineHooks::s_friendsMSDK->addListener(this);
}

void FriendsMSDKModuleListener::unregisterFriendsMSDKModuleEvent()
{
    if (!m_registered || !OnlineHooks::s_friendsMSDK)
        return;
    m_registered = false;
    OnlineHooks::s_friendsMSDK->removeListener(this);
}

TwitterModuleListener::TwitterModuleListener(bool registerNow)
{
    if (registerNow)
        registerTwitterModuleEvent();
}

TwitterModuleListener::~TwitterModuleListener()
{
    if (m_registered)
        unregisterTwitterModuleEvent();
}

void TwitterModuleListener::registerTwitterModuleEvent()
{
    if (m_registered || !OnlineHooks::s_twitter)
        return;
    m_registered = true;
    OnlineHooks::s_twitter->addListener(this);
}

void TwitterModuleListener::unregisterTwitterModuleEvent()
{
    if (!m_registered || !OnlineHooks::s_twitter)
        return;
    m_registered = false;
    OnlineHooks::s_twitter->removeListener(this);
}
} // namespace ZOR::online
