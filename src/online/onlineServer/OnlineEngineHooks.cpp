#include "online/onlineServer/OnlineEngineHooks.h"

#include "engine/hooks/OnlineModuleHooks.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Friends/FriendsModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "online/onlineServer/ModuleRegistration.h"
#include "online/onlineServer/Notification/NotificationModule.h"
#include "online/onlineServer/Twitter/TwitterModule.h"

namespace ZOR::online
{
void installEngineHooks()
{
    OnlineModuleHooks online;
    online.registerBaseModules = &registerBaseModules;
    online.registerGameModules = &registerGameModules;
    online.gameCenter = &GameCenterModuleGenerated::live;
    online.facebook = &FacebookModuleGenerated::live;
    online.friendsMSDK = &FriendsMSDKModuleGenerated::live;
    online.twitter = &TwitterModuleGenerated::live;
    online.localNotificationSDK = &NotificationModule::localNotifications;
    setOnlineModuleHooks(online);
    ZOR_ASSERT_HOOKS_WHOLE(onlineModuleHooks());
}

void removeEngineHooks()
{
    setOnlineModuleHooks({});
}
} // namespace ZOR::online
