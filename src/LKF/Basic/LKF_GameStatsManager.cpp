#include "LKF/Basic/LKF_GameStatsManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_GameStatsManager* LKF_GameStatsManager::m_singleton = nullptr;

void LKF_GameStatsManager::create()
{
    m_singleton = new (MemoryId::mId_Blackboard) LKF_GameStatsManager();
}

LKF_GameStatsManager::~LKF_GameStatsManager()
{
    if (m_singleton == this)
        m_singleton = nullptr;
}

void LKF_GameStatsManager::init()
{
    GameStatsManager::init();
    for (u32 id : k_actionIds)
        AddAction(StringID(id));
}
} // namespace ZOR
