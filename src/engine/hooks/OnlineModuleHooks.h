#pragma once

#include "core/hooks/HookTable.h"

// What the engine, the adapters and the game use of the online server's
// modules, which the online layer builds: the module managers' registrars
// (which modules a manager holds) and the modules' services while they
// exist. The online layer installs the table at start-up; a service entry
// hands back its live module, null when there is none.

namespace ZOR::online
{
class FacebookModuleEvents;
class FriendsMSDKModuleEvents;
class GameCenterAchievements;
class LocalNotificationSDK;
class OLS_ModuleManager_Base;
class OLS_ModuleManager_LKF;
class TwitterModuleEvents;
} // namespace ZOR::online

namespace ZOR
{
struct OnlineModuleHooks
{
    static constexpr const char* kName = "OnlineModuleHooks";

    // Fill a module manager with its modules as it initialises: the base
    // manager's own, then the game's manager's own.
    void (*registerBaseModules)(online::OLS_ModuleManager_Base& manager) = nullptr;
    void (*registerGameModules)(online::OLS_ModuleManager_LKF& manager) = nullptr;
    // The live modules' services.
    online::GameCenterAchievements* (*gameCenter)() = nullptr;
    online::FacebookModuleEvents* (*facebook)() = nullptr;
    online::FriendsMSDKModuleEvents* (*friendsMSDK)() = nullptr;
    online::TwitterModuleEvents* (*twitter)() = nullptr;
    // The mobile SDK's local-notification calls (LocalNotification.h),
    // whether a notification module exists or not.
    online::LocalNotificationSDK* (*localNotificationSDK)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("registerBaseModules", registerBaseModules != nullptr);
        visit("registerGameModules", registerGameModules != nullptr);
        visit("gameCenter", gameCenter != nullptr);
        visit("facebook", facebook != nullptr);
        visit("friendsMSDK", friendsMSDK != nullptr);
        visit("twitter", twitter != nullptr);
        visit("localNotificationSDK", localNotificationSDK != nullptr);
    }
};

inline void setOnlineModuleHooks(const OnlineModuleHooks& hooks)
{
    hooks::HookStorage<OnlineModuleHooks>::set(hooks);
}
inline const OnlineModuleHooks& onlineModuleHooks()
{
    return hooks::HookStorage<OnlineModuleHooks>::get();
}
} // namespace ZOR

namespace ZOR::online
{
// The live module of a service, null without the online layer or without
// the module: every service is optional (a program or test without the
// online server runs without them), so these read the entries directly.
inline GameCenterAchievements* liveGameCenter()
{
    auto fn = onlineModuleHooks().gameCenter;
    return fn ? fn() : nullptr;
}
inline FacebookModuleEvents* liveFacebook()
{
    auto fn = onlineModuleHooks().facebook;
    return fn ? fn() : nullptr;
}
inline FriendsMSDKModuleEvents* liveFriendsMSDK()
{
    auto fn = onlineModuleHooks().friendsMSDK;
    return fn ? fn() : nullptr;
}
inline TwitterModuleEvents* liveTwitter()
{
    auto fn = onlineModuleHooks().twitter;
    return fn ? fn() : nullptr;
}
inline LocalNotificationSDK* liveLocalNotificationSDK()
{
    auto fn = onlineModuleHooks().localNotificationSDK;
    return fn ? fn() : nullptr;
}
} // namespace ZOR::online
