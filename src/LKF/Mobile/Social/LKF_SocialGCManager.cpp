#include "LKF/Mobile/Social/LKF_SocialGCManager.h"

#include "core/memory/Memory.h"
#include "engine/online/Module.h"
#include "engine/online/OnlineHooks.h"
#include "platform/gamecenter/GameCenter.h"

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
    return dynamic_cast<online::Module*>(online::OnlineHooks::s_gameCenter);
}

void updateGameCenterManager()
{
    if (LKF_SocialGCManager::s_instance)
        LKF_SocialGCManager::s_instance->update();
}
} // namespace

LKF_SocialGCManager::LKF_SocialGCManager()
{
    s_instance = this;
    online::OnlineHooks::s_updateSocialGameCenter = &updateGameCenterManager;
}

LKF_SocialGCManager::~LKF_SocialGCManager()
{
    if (s_instance != this)
        return;
    s_instance = nullptr;
    online::OnlineHooks::s_updateSocialGameCenter = nullptr;
}

void LKF_SocialGCManager::update()
{
    ++m_updateCount;
    const online::Module* module = gameCenterModule();
    if (module == nullptr || !module->isConnected() || m_pendingRequest != PendingRequest_AchievementsScreen)
        return;
    GameCenter::showAchievements();
    m_pendingRequest = PendingRequest_None;
}

void LKF_SocialGCManager::connect()
{
    online::Module* module = gameCenterModule();
    if (module != nullptr && module->isConnected())
    {
        GameCenter::showAchievements();
        return;
    }
    m_pendingRequest = PendingRequest_AchievementsScreen;
    if (module != nullptr)
        module->connect(true);
}

void LKF_SocialGCManager::startConnecting()
{
    online::Module* module = gameCenterModule();
    if (module != nullptr && !module->isConnected())
        module->connect(true);
}
} // namespace ZOR
