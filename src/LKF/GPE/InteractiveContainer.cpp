#include "LKF/GPE/InteractiveContainer.h"

#include "engine/actors/Actor.h"

namespace ZOR
{
namespace
{
// Items kept ready in the pool, and at most.
constexpr u32 PoolCount = 1;
constexpr u32 PoolMax = 4;
} // namespace

void LKF_InteractiveContainer::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    const auto* tpl = static_cast<const LKF_InteractiveContainer_Template*>(m_template);
    if (m_actor == nullptr || tpl == nullptr || tpl->m_itemPath.isEmpty() || m_spawner.isRegistered())
        return;
    m_spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), tpl->m_itemPath, PoolCount, PoolMax);
}

void LKF_InteractiveContainer::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    m_spawner.clear();
}

void LKF_InteractiveContainer::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_actor != nullptr && m_spawner.getPendingCount() != 0)
        m_spawner.update(m_actor->getScene());
}

u32 LKF_InteractiveContainer::spawn(const Vec3d& position)
{
    if (!m_spawner.isRegistered() || m_actor == nullptr)
        return NoSpawn;
    ActorSpawner::Spawn& request = m_spawner.spawnActor(position, 0.0f, false, m_actor->getScene());
    if (!request.m_actorRef.isValid())
        return NoSpawn;
    m_spawned.push_back(request.m_actorRef);
    return m_spawned.size() - 1;
}

ActorRef LKF_InteractiveContainer::getSpawnedItem(u32 index) const
{
    if (index >= m_spawned.size() || m_spawned[index].getActor() == nullptr)
        return ActorRef();
    return m_spawned[index];
}
} // namespace ZOR
