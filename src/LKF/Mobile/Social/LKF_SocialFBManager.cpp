#include "LKF/Mobile/Social/LKF_SocialFBManager.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/online/Module.h"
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

void LKF_SocialFBManager::init()
{
    registerFacebookModuleEvent();
    m_initialized = true;
}

bool LKF_SocialFBManager::shareScreenShot_faceBook()
{
    if (m_requestSlot != -1 || online::OnlineHooks::s_postFacebookPicture == nullptr)
        return false;
    const u32 request = online::OnlineHooks::s_postFacebookPicture(getPathTextureScreenShot().cStr());
    if (request == online::OnlineHooks::InvalidPostRequest)
        return false;
    m_requestSlot = static_cast<i32>(request);
    return true;
}

void LKF_SocialFBManager::onFBPostMessageDone(u32 request)
{
    if (m_requestSlot == static_cast<i32>(request))
        m_requestSlot = -1;
}

void LKF_SocialFBManager::onFBPostMessageError(u32 request, const online::Error& error)
{
    (void)error;
    onFBPostMessageDone(request);
}



namespace
{
online::Module* facebookModule()
{
    return dynamic_cast<online::Module*>(online::OnlineHooks::s_facebook);
}
} // namespace

void LKF_SocialFBManager::update()
{
    ++m_updateCount;
    const online::Module* module = facebookModule();
    if (module == nullptr || !module->isConnected() || isNetworkDisabled())
        return;
    if (getPendingRequest() == PendingRequest_OpenLink)
    {
        if (const SystemAdapter* system = SystemAdapter::getptr())
            system->openURLInAppFB(getPendingArgument());
        clearPending();
    }
}

bool LKF_SocialFBManager::isInvitFriendsDone() const
{
    const LKF_PersistentGameData_Universe* universe = GameManagerServices::gameUniverse();
    return universe != nullptr && universe->m_friendsInvited;
}

bool LKF_SocialFBManager::isConnected() const
{
    const online::Module* module = facebookModule();
    return module != nullptr && module->isConnected();
}

void LKF_SocialFBManager::connect()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    online::Module* module = facebookModule();
    if (module == nullptr || module->isConnected())
        return;
    online::OnlineHooks::s_facebook->initConnection();
    module->connect(true);
}

void LKF_SocialFBManager::disconnect()
{
    if (online::Module* module = facebookModule())
        module->disconnect();
}

void LKF_SocialFBManager::OpenLink(const String8& link)
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    if (isConnected())
    {
        SystemAdapter::getptr()->openURLInAppFB(link);
        return;
    }
    connect();
    setPending(PendingRequest_OpenLink, link);
}

String8 LKF_SocialFBManager::getPathTextureScreenShot() const
{
    const SystemAdapter* system = SystemAdapter::exists() ? SystemAdapter::getptr() : nullptr;
    const String8& folder =
        system ? system->getDeviceInfo().applicationSupportDirectory : gDeviceInfo.applicationSupportDirectory;
    return folder + "tempscreenShot.jpg";
}
} // namespace ZOR
