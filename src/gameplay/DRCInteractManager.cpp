#include "gameplay/DRCInteractManager.h"

#include "core/log/Log.h"

namespace ZOR
{
DRCInteractManager* DRCInteractManager::ms_instance = nullptr;

void DRCInteractManager::registerActor(Actor* actor, u32 priority)
{
    u32 index = 0;
    while (index < m_actors.size() && m_actors[index].priority <= priority)
        ++index;
    InteractActor entry;
    entry.actor = actor;
    entry.priority = priority;
    if (!m_actors.insert(entry, index))
        ZOR_LOG_ERROR("DRCInteractManager: no memory to register an actor");
}

void DRCInteractManager::unregisterActor(Actor* actor)
{
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (m_actors[i].actor == actor)
        {
            m_actors.removeAt(i);
            return;
        }
    }
}
} // namespace ZOR
