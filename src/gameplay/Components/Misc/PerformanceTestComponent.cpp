#include "gameplay/Components/Misc/PerformanceTestComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
// One axis of the odometer: true when the axis has wrapped (reached its
// extent, or cannot move because its step is zero) and the next must move.
// Otherwise an axis with a zero step and a non-zero extent would never
// wrap, and the same positions would be spawned on every update.
bool advanceGridAxis(f32& offset, f32 step, f32 extent)
{
    const f32 stride = std::fabs(step);
    if (stride == 0.0f)
    {
        offset = 0.0f;
        return true;
    }
    offset += stride;
    if (offset < std::fabs(extent))
        return false;
    offset = 0.0f;
    return true;
}

const Path k_performanceTestNoPath;
} // namespace

void PerformanceTestComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("actorPaths", m_actorPaths, flags);
    serializer->Serialize("step", m_step);
    serializer->Serialize("extent", m_extent);
    serializer->Serialize("seed", m_seed);
}

void PerformanceTestComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

const PerformanceTestComponent_Template* PerformanceTestComponent::getTestTemplate() const
{
    return getTemplateAs<PerformanceTestComponent_Template>();
}

ActorSpawnPoolManager* PerformanceTestComponent::getPools() const
{
    return m_pools != nullptr ? m_pools : ActorSpawner::getRunningSpawnPools();
}

void PerformanceTestComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    if (tpl != nullptr && tpl->m_seed != NoSeed)
        m_random.setSeed(tpl->m_seed);
}

void PerformanceTestComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    ActorSpawnPoolManager* pools = getPools();
    if (tpl == nullptr || pools == nullptr || m_actor == nullptr)
        return;
    for (const Path& path : tpl->m_actorPaths)
        if (!path.isEmpty())
            pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), path, 0, 0);
}

void PerformanceTestComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    for (const SpawnInfo& info : m_pending)
        if (Actor* actor = info.spawned.getActor())
            actor->requestDestruction();
    m_pending.clear();
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    ActorSpawnPoolManager* pools = getPools();
    if (tpl == nullptr || pools == nullptr || m_actor == nullptr)
        return;
    for (const Path& path : tpl->m_actorPaths)
        if (!path.isEmpty())
            pools->unregisterForRequest(m_actor->getRef(), path);
}

void PerformanceTestComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_ready)
        processSpawn();
    else
        checkReadyToSpawn();
    processPendingSpawns();
}

void PerformanceTestComponent::checkReadyToSpawn()
{
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    const ActorSpawnPoolManager* pools = getPools();
    bool ready = true;
    // Empty paths are never registered: they cannot hold the test back.
    if (tpl != nullptr)
        for (const Path& path : tpl->m_actorPaths)
            ready = ready && (path.isEmpty() || (pools != nullptr && pools->isRegisteredSourceReady(path)));
    m_ready = ready;
}

bool PerformanceTestComponent::isComplete() const
{
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    return tpl == nullptr || m_offset == tpl->m_extent;
}

void PerformanceTestComponent::processSpawn()
{
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    if (tpl == nullptr || isComplete())
        return;
    if (advanceGridAxis(m_offset.x, tpl->m_step.x, tpl->m_extent.x) &&
        advanceGridAxis(m_offset.y, tpl->m_step.y, tpl->m_extent.y) &&
        advanceGridAxis(m_offset.z, tpl->m_step.z, tpl->m_extent.z))
        m_offset = tpl->m_extent;

    const f32 x = std::fabs(m_offset.x);
    const f32 y = std::fabs(m_offset.y);
    const f32 z = std::fabs(m_offset.z);
    // The offset, then its mirror images (flip x, y, z, xz, yz, xy, xyz): an
    // image is kept when every coordinate it flips is non-zero.
    static constexpr u32 k_flips[MaxSpawnsPerUpdate] = {0, 1, 2, 4, 5, 6, 3, 7};
    Vec3d positions[MaxSpawnsPerUpdate];
    u32 count = 0;
    for (u32 flip : k_flips)
    {
        if (((flip & 1) != 0 && x == 0.0f) || ((flip & 2) != 0 && y == 0.0f) || ((flip & 4) != 0 && z == 0.0f))
            continue;
        const Vec3d position((flip & 1) != 0 ? -x : x, (flip & 2) != 0 ? -y : y, (flip & 4) != 0 ? -z : z);
        bool listed = false;
        for (u32 i = 0; i < count && !listed; ++i)
            listed = positions[i] == position;
        if (!listed)
            positions[count++] = position;
    }
    for (u32 i = 0; i < count; ++i)
        prepareSpawn(positions[i]);
}

void PerformanceTestComponent::prepareSpawn(const Vec3d& pos)
{
    const Path& path = getRandomPath();
    ActorSpawnPoolManager* pools = getPools();
    if (path.isEmpty() || pools == nullptr)
        return;
    Actor* actor = pools->requestSpawn(path);
    if (actor == nullptr)
        return;
    SpawnInfo info;
    info.pos = pos;
    info.spawned = actor->getRef();
    m_pending.push_back(info);
}

const Path& PerformanceTestComponent::getRandomPath()
{
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    if (tpl == nullptr || tpl->m_actorPaths.empty())
        return k_performanceTestNoPath;
    const u32 count = tpl->m_actorPaths.size();
    if (count == 1)
        return tpl->m_actorPaths[0];
    return tpl->m_actorPaths[getSeeder().getU32() % count];
}

Seeder& PerformanceTestComponent::getSeeder()
{
    const PerformanceTestComponent_Template* tpl = getTestTemplate();
    if (tpl != nullptr && tpl->m_seed != NoSeed)
        return m_random;
    // Shared by every instance; seeded from the clock on first use.
    static Seeder shared;
    return shared;
}

void PerformanceTestComponent::processPendingSpawns()
{
    Scene* scene = m_actor != nullptr ? m_actor->getScene() : nullptr;
    u32 i = 0;
    while (i < m_pending.size())
    {
        Actor* actor = m_pending[i].spawned.getActor();
        if (actor != nullptr && actor->hasStatus(Pickable::Status_Loading))
        {
            ++i;
            continue;
        }
        if (actor != nullptr && scene != nullptr)
        {
            // World coordinates: the grid is centred on the origin.
            scene->registerPickable(actor);
            actor->setPos(m_pending[i].pos);
        }
        else if (actor != nullptr)
        {
            actor->requestDestruction();
        }
        m_pending.removeAtUnordered(i);
    }
}
} // namespace ZOR
