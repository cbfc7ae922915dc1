#include "LKF/Mobile/Social/LKF_SocialFBManager.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/online/OnlineHooks.h"

namespace ZOR
{
LKF_SocialFBManager* LKF_SocialFBManager::s_instance = nullptr;

void LKF_SocialFBManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_SocialFBManager();
}

namespace
{
void updateFacebookManager()
{
    if (LKF_SocialFBManager::s_instance)
        LKF_SocialFBManager::s_instance->update();
}
} // namespace

LKF_SocialFBManager::LKF_SocialFBManager()
{
    s_instance = this;
    online::OnlineHooks::s_updateSocialFacebook = &updateFacebookManager;
}

LKF_SocialFBManager::~LKF_SocialFBManager()
{
    if (s_instance != this)
        return;
    s_instance = nullptr;
    online::OnlineHooks::s_updateSocialFacebook = nullptr;
}

void LKF_SocialFBManager::update()
{
    ++m_updateCount;
}

String8 LKF_SocialFBManager::getPathTextureScreenShot() const
{
    const SystemAdapter* system = SystemAdapter::exists() ? SystemAdapter::getptr() : nullptr;
    const String8& folder =
        system ? system->getDeviceInfo().applicationSupportDirectory : gDeviceInfo.applicationSupportDirectory;
    return folder + "tempscreenShot.jpg";
}
} // namespace ZOR
