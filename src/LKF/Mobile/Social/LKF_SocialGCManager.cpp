#include "LKF/Mobile/Social/LKF_SocialGCManager.h"

#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"

namespace ZOR
{
LKF_SocialGCManager* LKF_SocialGCManager::s_instance = nullptr;

void LKF_SocialGCManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_SocialGCManager();
}

namespace
{
online::Module* gameCenterModule()
{
    return dynamic_cast<online::Module*>(online::liveGameCenter());
}

bool gameCenterCancelled()
{
    online::GameCenterAchievements* gameCenter = online::liveGameCenter();
    return gameCenter != nullptr && gameCenter->isUserCancel();
}
} // namespace

void LKF_SocialGCManager::updateInstance()
{
    if (s_instance)
        s_instance->update();
}

LKF_SocialGCManager::LKF_SocialGCManager()
{
    s_instance = this;
}

LKF_SocialGCManager::~LKF_SocialGCManager()
{
    unregisterGameCenterModuleEvent();
    if (s_instance != this)
        return;
    s_instance = nullptr;
}

void LKF_SocialGCManager::init()
{
    registerGameCenterModuleEvent();
    if (online::GameCenterAchievements* gameCenter = online::liveGameCenter())
        gameCenter->AchievementShowCompletionBanner('1');
    m_initialized = true;
}

void LKF_SocialGCManager::update()
{
    ++m_updateCount;
    const online::Module* module = gameCenterModule();
    if (module == nullptr || !module->isConnected() || isNetworkDisabled() ||
        getPendingRequest() != PendingRequest_Achievements)
        return;
    if (gameCenterCancelled())
        userCancel();
    else
        online::liveGameCenter()->callGCAchievementShowNativeInterface(nullptr);
    clearPending();
}

void LKF_SocialGCManager::showAchievements()
{
    disablePadCursor(true);
    online::liveGameCenter()->callGCAchievementShowNativeInterface(nullptr);
}

void LKF_SocialGCManager::connect()
{
    if (checkCurrentNetworkConnectionType(0))
        return;
    online::Module* module = gameCenterModule();
    if (module != nullptr && module->isConnected())
    {
        if (gameCenterCancelled())
            userCancel();
        else
            showAchievements();
        return;
    }
    setPending(PendingRequest_Achievements, String8("none"));
    if (module != nullptr)
        module->connect(true);
    if (gameCenterCancelled())
        userCancel();
}

void LKF_SocialGCManager::startConnecting()
{
    online::Module* module = gameCenterModule();
    if (module != nullptr && !module->isConnected())
        module->connect(true);
}

void LKF_SocialGCManager::userCancel()
{
    if (SystemAdapter* system = SystemAdapter::getptr())
    {
        String8 title = localisedText(CancelTitleText);
        String8 text = localisedText(CancelMessageText);
        system->displayWarningDialog(title, text);
    }
}

void LKF_SocialGCManager::onGCAchievementShowNativeInterfaceError(u32 request, const online::Error& error)
{
    (void)request, (void)error;
    disablePadCursor(false);
}
} // namespace ZOR
