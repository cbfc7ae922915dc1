#include "online/onlineServer/Module.h"

#include "MobileSDK.h"

namespace ZOR::online
{
u32 MobileSDKModule::s_sessionCount = 0;

FacebookModule::FacebookModule()
{
    OnlineHooks::s_facebook = this;
}

FacebookModule::~FacebookModule()
{
    if (OnlineHooks::s_facebook == this)
        OnlineHooks::s_facebook = nullptr;
}

void MobileSDKModule::pause()
{
    msdk_Pause();
}

void MobileSDKModule::resume()
{
    msdk_Resume();
    ++s_sessionCount;
}
} // namespace ZOR::online
