#include "LKF/Mobile/Social/LKF_SocialGCManager.h"

#include "core/memory/Memory.h"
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
}
} // namespace ZOR
