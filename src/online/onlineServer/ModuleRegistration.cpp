#include "online/onlineServer/ModuleRegistration.h"

#include "engine/online/ModuleManager.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Friends/FriendsModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "online/onlineServer/Module.h"
#include "online/onlineServer/NetworkModule.h"
#include "online/onlineServer/Notification/NotificationModule.h"
#include "online/onlineServer/Tracking/TrackingModule.h"
#include "online/onlineServer/Twitter/TwitterModule.h"

namespace ZOR::online
{
namespace
{
i32 registerOnlineModule(OLS_ModuleManager_Empty& manager, Module* module)
{
    const i32 index = manager.addModule(module);
    manager.addShutdownModule(&Module::postTerminate);
    return index;
}
} // namespace

void registerBaseModules(OLS_ModuleManager_Base& manager)
{
    manager.networkModuleIndex = registerOnlineModule(manager, new NetworkModule());
    manager.loginModuleIndex =
        registerOnlineModule(manager, new LoginModule_iOS(manager.getModule(manager.networkModuleIndex)));
}

void registerGameModules(OLS_ModuleManager_LKF& manager)
{
    manager.mobileSDKModuleIndex = registerOnlineModule(manager, new MobileSDKModule());
    Module* sdk = manager.getModule(manager.mobileSDKModuleIndex);
    manager.trackingModuleIndex = registerOnlineModule(manager, new TrackingModule_MSDK(sdk));
    manager.facebookModuleIndex = registerOnlineModule(manager, new FacebookModule(sdk));
    manager.gameCenterModuleIndex = registerOnlineModule(manager, new GameCenterModule(sdk));
    manager.twitterModuleIndex = registerOnlineModule(manager, new TwitterModule());
    manager.notificationModuleIndex = registerOnlineModule(manager, new NotificationModule(sdk));
    manager.friendsModuleIndex = registerOnlineModule(manager, new FriendsModule());
    manager.friendsMSDKModuleIndex = registerOnlineModule(
        manager, new FriendsMSDKModule(manager.getModule(manager.facebookModuleIndex),
                                       dynamic_cast<FriendsModule*>(manager.getModule(manager.friendsModuleIndex))));
}
} // namespace ZOR::online
