#include "engine/online/OnlineHooks.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/LocalNotification.h"
#include "engine/online/SocialModuleEvents.h"

namespace ZOR::online
{
GameCenterModuleListener::GameCenterModuleListener(bool registerNow)
{
    if (registerNow)
        registerGameCenterModuleEvent();
}

GameCenterModuleListener::~GameCenterModuleListener()
{
    if (m_registered)
        unregisterGameCenterModuleEvent();
}

bool GameCenterModuleListener::registerGameCenterModuleEvent()
{
    if (m_registered)
        return true;
    if (GameCenterAchievements* module = liveGameCenter())
        m_registered = module->addListener(this);
    return m_registered;
}

void GameCenterModuleListener::unregisterGameCenterModuleEvent()
{
    if (!m_registered)
        return;
    GameCenterAchievements* module = liveGameCenter();
    if (!module)
        return;
    m_registered = false;
    module->removeListener(this);
}

FacebookModuleListener::FacebookModuleListener(bool registerNow)
{
    if (registerNow)
        registerFacebookModuleEvent();
}

FacebookModuleListener::~FacebookModuleListener()
{
    if (m_registered)
        unregisterFacebookModuleEvent();
}

bool FacebookModuleListener::registerFacebookModuleEvent()
{
    if (m_registered)
        return true;
    if (FacebookModuleEvents* module = liveFacebook())
        m_registered = module->addListener(this);
    return m_registered;
}

void FacebookModuleListener::unregisterFacebookModuleEvent()
{
    if (!m_registered)
        return;
    FacebookModuleEvents* module = liveFacebook();
    if (!module)
        return;
    m_registered = false;
    module->removeListener(this);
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
    if (m_registered)
        return;
    FriendsMSDKModuleEvents* module = liveFriendsMSDK();
    if (!module)
        return;
    m_registered = true;
    module->addListener(this);
}

void FriendsMSDKModuleListener::unregisterFriendsMSDKModuleEvent()
{
    if (!m_registered)
        return;
    FriendsMSDKModuleEvents* module = liveFriendsMSDK();
    if (!module)
        return;
    m_registered = false;
    module->removeListener(this);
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
    if (m_registered)
        return;
    TwitterModuleEvents* module = liveTwitter();
    if (!module)
        return;
    m_registered = true;
    module->addListener(this);
}

void TwitterModuleListener::unregisterTwitterModuleEvent()
{
    if (!m_registered)
        return;
    TwitterModuleEvents* module = liveTwitter();
    if (!module)
        return;
    m_registered = false;
    module->removeListener(this);
}

LocalNotification::MSDKNotificationInternal::MSDKNotificationInternal() : m_sdk(liveLocalNotificationSDK())
{
    if (m_sdk)
        m_notification = m_sdk->createLocal();
}

LocalNotification::MSDKNotificationInternal::~MSDKNotificationInternal()
{
    if (m_sdk && m_notification)
        m_sdk->releaseLocal(m_notification);
}

LocalNotification::LocalNotification() : m_internal(new (MemoryId::mId_Online) MSDKNotificationInternal())
{
    if (!getNotification())
        ZOR_LOG_WARNING("[LocalNotification] the SDK gave no notification: nothing will be scheduled");
}

void LocalNotification::setFireDate(const char* date)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && date)
        sdk()->setFireDate(notification, date);
}

void LocalNotification::setFireTime(u32 time)
{
    if (msdk_LocalNotification* notification = getNotification())
        sdk()->setFireTime(notification, time);
}

void LocalNotification::setTitle(const char* title)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && title)
        sdk()->setTitle(notification, title);
}

void LocalNotification::setBody(const char* body)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && body)
        sdk()->setBody(notification, body);
}

void LocalNotification::setIsDisplayed(bool displayed)
{
    if (msdk_LocalNotification* notification = getNotification(); notification && displayed)
        sdk()->setIsDisplayed(notification, true);
}

void LocalNotification::schedule()
{
    if (msdk_LocalNotification* notification = getNotification())
        sdk()->scheduleLocal(notification);
}

void LocalNotification::cancelAll()
{
    if (LocalNotificationSDK* calls = liveLocalNotificationSDK())
        calls->cancelAllLocals();
}
} // namespace ZOR::online
