#include "LKF/Basic/LKF_GameStatsManager.h"

#include "LKF/Basic/LKF_EventHandlersRewards.h"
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
    for (u32 i = 0; i < m_eventHandlers.size(); ++i)
        delete m_eventHandlers[i];
    m_eventHandlers.clear();
    if (m_singleton == this)
        m_singleton = nullptr;
}

void LKF_GameStatsManager::init()
{
    GameStatsManager::init();
    for (u32 id : k_actionIds)
        AddAction(StringID(id));
    LKF_EventHandlersRewards::registerHandlers(*this);
}

void LKF_GameStatsManager::addEventHandler(IEventListener* listener)
{
    if (listener != nullptr)
        m_eventHandlers.push_back(listener);
}
} // namespace ZOR
