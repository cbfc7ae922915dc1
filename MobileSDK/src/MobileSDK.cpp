#include "MobileSDK.h"

#include "core/log/Log.h"

namespace
{
constexpr unsigned MAX_HANDLERS = 8;

msdk_PushRegistration s_pushRegistrations[MAX_HANDLERS] = {};
unsigned s_pushRegistrationCount = 0;
} // namespace

void Facebook_DidFinishLaunchingWithOptions(UIApplication*, NSDictionary*)
{
    ZOR_LOG_INFO("Facebook_DidFinishLaunchingWithOptions called");
}

void Notification_OnLaunch(NSDictionary*)
{
    ZOR_LOG_INFO("Notification_OnLaunch");
}

void Notification_OnRegisterSuccess(NSData*)
{
    // The device token identifies the device: it is handed on, never logged.
    ZOR_LOG_INFO("Notification_OnRegisterSuccess");
}

void Notification_OnRegisterFail(NSError*)
{
    ZOR_LOG_WARNING("Notification_OnRegisterFail");
}

void Notification_OnRemote(NSDictionary*)
{
    ZOR_LOG_INFO("Notification_OnRemote");
}

void Notification_OnLocal(UILocalNotification*)
{
    ZOR_LOG_INFO("Notification_OnLocal");
}

bool Notification_AddPushRegistration(msdk_PushRegistration registration)
{
    if (registration == nullptr || s_pushRegistrationCount == MAX_HANDLERS)
        return false;
    s_pushRegistrations[s_pushRegistrationCount++] = registration;
    return true;
}

void Notification_RegisterForPush()
{
    for (unsigned i = 0; i < s_pushRegistrationCount; ++i)
        s_pushRegistrations[i]();
}

void Notification_ClearPushRegistrations()
{
    s_pushRegistrationCount = 0;
}
