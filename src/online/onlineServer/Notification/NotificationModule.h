#pragma once

#include "core/types.h"
#include "engine/online/LocalNotification.h"
#include "engine/online/Module.h"

// The notification module registers the application for notifications with
// the mobile SDK when the module tree starts. While it exists it installs the
// SDK's local-notification calls, through which the game's LocalNotification
// handles (engine/online/LocalNotification.h) reach the SDK.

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
    // The SDK's local-notification calls are the service of
    // OnlineModuleHooks while any notification module exists.
    explicit NotificationModule(Module* parent = nullptr);
    ~NotificationModule() override;

    // The module's init, then a registration with the SDK unless the
    // application is registered already.
    void init() override;
    void onDisconnected() override {}

    // The SDK's local-notification calls (one object for the process).
    static LocalNotificationSDK& sdkLocalNotifications();
    // Those calls while a notification module exists, else null.
    static LocalNotificationSDK* liveLocalNotifications();
};
} // namespace ZOR::online
