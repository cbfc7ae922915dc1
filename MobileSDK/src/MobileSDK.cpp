#include "MobileSDK.h"

#include "common/SDKLog.h"
#include "platform/social/SocialLoginClient.h"

bool Facebook_DidFinishLaunchingWithOptions(UIApplication*, NSDictionary*)
{
    Common_Log(MSDK_LOG_DEBUG, "Facebook_DidFinishLaunchingWithOptions called");
    return ZOR::SocialLoginClient::finishLaunching();
}
