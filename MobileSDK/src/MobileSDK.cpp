#include "MobileSDK.h"

#include "core/log/Log.h"

namespace
{
constexpr unsigned MAX_HANDLERS = 8;

msdk_OpenURLHandler s_openURLHandlers[MAX_HANDLERS] = {};
unsigned s_openURLHandlerCount = 0;
msdk_PushRegistration s_pushRegistrations[MAX_HANDLERS] = {};
unsigned s_pushRegistrationCount = 0;
bool s_paused = false;
} // namespace

void Facebook_DidFinishLaunchingWithOptions(UIApplication*, NSDictionary*)
{
    ZOR_LOG_INFO("Facebook_DidFinishLaunchingWithOptions called");
}

bool msdk_RegisterOpenURLHandler(msdk_OpenURLHandler handler)
{
    if (handler == nullptr || s_openURLHandlerCount == MAX_HANDLERS)
        return false;
    s_openURLHandlers[s_openURLHandlerCount++] = handler;
    return true;
}

int msdk_HandleOpenURL(UIApplication* application, NSURL* url, NSString* sourceApplication, void* annotation)
{
    int handled = 0;
    for (unsigned i = 0; i < s_openURLHandlerCount && handled != 1; ++i)
        handled |= s_openURLHandlers[i](application, url, sourceApplication, annotation);
    return handled;
}

void msdk_Pause()
{
    s_paused = true;
}

void msdk_Resume()
{
    s_paused = false;
}

bool msdk_IsPaused()
{
    return s_paused;
}

void msdk_Uninit()
{
    s_openURLHandlerCount = 0;
    s_pushRegistrationCount = 0;
    s_paused = false;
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
