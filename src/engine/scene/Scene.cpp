#include "engine/scene/Scene.h"

#include "core/string/String8.h"
#include "engine/picking/Pickable.h"

namespace ZOR
{
void Scene::registerPickable(Pickable* pickable)
{
    if (pickable != nullptr && m_pickables.find(pickable) >= m_pickables.size())
        m_pickables.push_back(pickable);
}

void Scene::unregisterPickable(Pickable* pickable, bool)
{
    const u32 index = m_pickables.find(pickable);
    if (index >= m_pickables.size())
        return;
    m_pickables.erase(m_pickables.begin() + index);
    m_pendingUnregister.push_back(pickable);
}

Pickable* Scene::getPickableFromUserFriendly(const String8& name) const
{
    for (Pickable* pickable : m_pickables)
    {
        if (pickable->getUserFriendly() == name)
            return pickable;
    }
    return nullptr;
}
} // namespace ZOR
