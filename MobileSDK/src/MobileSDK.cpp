#include "MobileSDK.h"

#include "core/log/Log.h"

void Facebook_DidFinishLaunchingWithOptions(UIApplication*, NSDictionary*)
{
    ZOR_LOG_INFO("Facebook_DidFinishLaunchingWithOptions called");
}
