#include "LKF/Mobile/Social/LKF_SocialTWManager.h"

#include "core/memory/Memory.h"
#include "engine/online/OnlineHooks.h"

namespace ZOR
{
LKF_SocialTWManager* LKF_SocialTWManager::s_instance = nullptr;

void LKF_SocialTWManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_SocialTWManager();
}

namespace
{
void updateTwitterManager()
{
    if (LKF_SocialTWManager::s_instance)
        LKF_SocialTWManager::s_instance->update();
}
} // namespace

LKF_SocialTWManager::LKF_SocialTWManager()
{
    s_instance = this;
    online::OnlineHooks::s_updateSocialTwitter = &updateTwitterManager;
}

LKF_SocialTWManager::~LKF_SocialTWManager()
{
    if (s_instance != this)
        return;
    s_instance = nullptr;
    online::OnlineHooks::s_updateSocialTwitter = nullptr;
}



void LKF_SocialTWManager::update()
{
    ++m_updateCount;
}
} // namespace ZOR
