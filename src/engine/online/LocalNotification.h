#pragma once

#include "core/container/SmartPtr.h"
#include "core/types.h"

// The game's handle on one local notification of the mobile SDK: texts and
// fire time are set on it, then it is scheduled; cancelAll cancels every
// scheduled local notification of the application. The SDK sits beside the
// game, so the handle reaches it through LocalNotificationSDK, the service
// of OnlineModuleHooks (engine/hooks) while the online server's notification
// module exists (the handle is implemented in OnlineHooks.cpp).
// Without it a handle holds no SDK notification and does nothing.
// Main thread only.

struct msdk_LocalNotification;

namespace ZOR::online
{
// The SDK's local-notification calls (its Notification_... front).
class LocalNotificationSDK
{
public:
    virtual ~LocalNotificationSDK() = default;
    virtual msdk_LocalNotification* createLocal() = 0;
    virtual void releaseLocal(msdk_LocalNotification* notification) = 0;
    virtual void setFireDate(msdk_LocalNotification* notification, const char* date) = 0;
    virtual void setFireTime(msdk_LocalNotification* notification, u32 seconds) = 0;
    virtual void setTitle(msdk_LocalNotification* notification, const char* title) = 0;
    virtual void setBody(msdk_LocalNotification* notification, const char* body) = 0;
    virtual void setIsDisplayed(msdk_LocalNotification* notification, bool displayed) = 0;
    virtual void scheduleLocal(msdk_LocalNotification* notification) = 0;
    virtual void cancelAllLocals() = 0;
};

class LocalNotification
{
public:
    // Holds the SDK's notification; the last copy releases it, through the
    // calls that made it.
    class MSDKNotificationInternal : public RefCountedObject
    {
    public:
        MSDKNotificationInternal();
        ~MSDKNotificationInternal() override;
        MSDKNotificationInternal(const MSDKNotificationInternal&) = delete;
        MSDKNotificationInternal& operator=(const MSDKNotificationInternal&) = delete;

        LocalNotificationSDK* m_sdk = nullptr;
        msdk_LocalNotification* m_notification = nullptr;
    };

    // A new SDK notification (none, with a log line, while the SDK's calls
    // are not installed or the SDK gives none).
    LocalNotification();

    // Each does nothing without an SDK notification; null texts are ignored.
    void setFireDate(const char* date);
    void setFireTime(u32 time);
    void setTitle(const char* title);
    void setBody(const char* body);
    // Marks the notification displayed; false leaves it as it is.
    void setIsDisplayed(bool displayed);
    void schedule();
    // Nothing while the SDK's calls are not installed.
    static void cancelAll();

    msdk_LocalNotification* getNotification() const { return m_internal ? m_internal->m_notification : nullptr; }

private:
    LocalNotificationSDK* sdk() const { return m_internal ? m_internal->m_sdk : nullptr; }

    SmartPtr<MSDKNotificationInternal> m_internal;
};
} // namespace ZOR::online
