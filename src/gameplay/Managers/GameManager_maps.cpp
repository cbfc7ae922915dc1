#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
void GameManager::broadcastMapEnabled(World* world)
{
    if (world != nullptr && !isMapEnabled(world))
        m_enabledMaps.push_back(world);
}

void GameManager::broadcastMapDisabled(World* world)
{
    const u32 index = m_enabledMaps.find(world);
    if (index < m_enabledMaps.size())
        m_enabledMaps.erase(m_enabledMaps.begin() + index);
}

bool GameManager::isMapEnabled(const World* world) const
{
    return m_enabledMaps.find(const_cast<World*>(world)) < m_enabledMaps.size();
}
} // namespace ZOR
