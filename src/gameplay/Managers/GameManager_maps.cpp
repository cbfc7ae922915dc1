#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void GameManager::broadcastMapEnabled(World* world)
{
    if (world != nullptr && !isMapEnabled(world))
        m_enabledMaps.push_back(world);
    for (u32 i = 0; i < m_mapListeners.size(); ++i)
        m_mapListeners[i]->onMapEnabled(world);
}

void GameManager::broadcastMapDisabled(World* world)
{
    const u32 index = m_enabledMaps.find(world);
    if (index < m_enabledMaps.size())
        m_enabledMaps.erase(m_enabledMaps.begin() + index);
    for (u32 i = 0; i < m_mapListeners.size(); ++i)
        m_mapListeners[i]->onMapDisabled(world);
}

bool GameManager::isMapEnabled(const World* world) const
{
    return m_enabledMaps.find(const_cast<World*>(world)) < m_enabledMaps.size();
}

void GameManager::addMapListener(Interface_GameManagerEventListener* listener)
{
    if (listener != nullptr && m_mapListeners.find(listener) >= m_mapListeners.size())
        m_mapListeners.push_back(listener);
}

void GameManager::removeMapListener(Interface_GameManagerEventListener* listener)
{
    const u32 index = m_mapListeners.find(listener);
    if (index < m_mapListeners.size())
        m_mapListeners.erase(m_mapListeners.begin() + index);
}
} // namespace ZOR
