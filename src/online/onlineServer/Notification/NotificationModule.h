#pragma once

#include "core/types.h"
#include "engine/online/LocalNotification.h"
#include "engine/online/Module.h"

// The notification module registers the application for notifications with
// the mobile SDK when the module tree starts. The online layer also installs
// the SDK's local-notification calls, through which the game's
// LocalNotification handles (engine/online/LocalNotification.h) reach the
// SDK directly, with or without a module.

namespace ZOR::online
{
// The notification module's front (it has no requests).
class NotificationModuleGenerated : public Module
{
public:
    explicit NotificationModuleGenerated(Module* parent = nullptr) : Module(parent, Level_Full, false) {}
};

class NotificationModule : public NotificationModuleGenerated
{
public:
    explicit NotificationModule(Module* parent = nullptr);
    ~NotificationModule() override;

    // The module's init, then a registration with the SDK unless the
    // application is registered already.
    void init() override;
    void onDisconnected() override {}

    // The SDK's local-notification calls (one object for the process).
    static LocalNotificationSDK& sdkLocalNotifications();
    // Those calls, as the service entry of OnlineModuleHooks hands them out.
    static LocalNotificationSDK* localNotifications();
};
} // namespace ZOR::online
