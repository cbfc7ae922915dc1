#pragma once

#include "core/container/SmartPtr.h"
#include "core/types.h"
#include "engine/online/Module.h"

// The notification module registers the application for notifications with
// the mobile SDK when the module tree starts. A LocalNotification is the
// game's handle on one of the SDK's local notifications: texts and fire time
// are set on it, then it is scheduled; cancelAll cancels every scheduled one.

struct msdk_LocalNotification;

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
    explicit NotificationModule(Module* parent = nullptr) : NotificationModuleGenerated(parent) {}

    // The module's init, then a registration with the SDK unless the
    // application is registered already.
    void init() override;
    void onDisconnected() override {}
};

class LocalNotification
{
public:
    // Holds the SDK's notification; the last copy releases it.
    class MSDKNotificationInternal : public RefCountedObject
    {
    public:
        MSDKNotificationInternal();
        ~MSDKNotificationInternal() override;

        msdk_LocalNotification* m_notification = nullptr;
    };

    // A new SDK notification.
    LocalNotification();

    // Each does nothing without an SDK notification; null texts are ignored.
    void setFireDate(const char* date);
    void setFireTime(u32 time);
    void setTitle(const char* title);
    void setBody(const char* body);
    // Marks the notification displayed; false leaves it as it is.
    void setIsDisplayed(bool displayed);
    void schedule();
    static void cancelAll();

    msdk_LocalNotification* getNotification() const { return m_internal ? m_internal->m_notification : nullptr; }

private:
    SmartPtr<MSDKNotificationInternal> m_internal;
};
} // namespace ZOR::online
