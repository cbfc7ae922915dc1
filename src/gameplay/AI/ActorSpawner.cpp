#include "gameplay/AI/ActorSpawner.h"

#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/events/Event.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"

namespace ZOR
{
void ActorSpawner::Spawn::clear()
{
    for (Event* event : m_events)
        delete event;
    m_events.clear();
}

ActorSpawner::~ActorSpawner()
{
    for (Spawn* spawn : m_pending)
        delete spawn;
}

ActorSpawnPoolManager* ActorSpawner::getRunningSpawnPools()
{
    Singletons* registry = Singletons::m_this;
    ActorsManager* actors = registry != nullptr ? registry->m_actorsManager : nullptr;
    return actors != nullptr ? ActorSpawnPoolManager::of(*actors) : nullptr;
}

ActorSpawnPoolManager* ActorSpawner::getPools() const
{
    return m_pools != nullptr ? m_pools : getRunningSpawnPools();
}

void ActorSpawner::registerInPool(ObjectRef owner, ResourceContainer* resources, const Path& path, u32 count,
                                  u32 maxCount)
{
    m_owner = owner;
    m_path = path;
    if (ActorSpawnPoolManager* pools = getPools())
        pools->registerForRequest(owner, resources, path, count, maxCount);
}

ActorSpawner::Spawn& ActorSpawner::spawnActor()
{
    Spawn* spawn = new Spawn();
    m_pending.push_back(spawn);
    ActorSpawnPoolManager* pools = getPools();
    spawn->m_actor = pools != nullptr ? pools->requestSpawn(m_path) : nullptr;
    if (spawn->m_actor != nullptr)
        spawn->m_actorRef = spawn->m_actor->getRef();
    return *spawn;
}

ActorSpawner::Spawn& ActorSpawner::spawnActor(const Vec3d& position, const f32& angle, bool flip, Scene* scene)
{
    Spawn& spawn = spawnActor();
    spawn.m_position = position;
    spawn.m_angle = angle;
    spawn.m_flip = flip;
    if (scene != nullptr)
        spawn.m_targetScene = scene->getRef();
    return spawn;
}

bool ActorSpawner::checkReadyAndRegister(const Spawn& spawn, Scene* scene)
{
    Actor* actor = spawn.m_actorRef.getActor();
    if (actor == nullptr || actor->hasStatus(Pickable::Status_Loading))
        return false;
    if (scene == nullptr)
    {
        BaseObject* target = spawn.m_targetScene.getObject();
        scene =
            target != nullptr && target->IsClassCRC(Scene::GetClassCRCStatic()) ? static_cast<Scene*>(target) : nullptr;
        if (scene == nullptr)
        {
            actor->requestDestruction();
            return true;
        }
    }
    String8 name(spawn.m_name);
    name += "_";
    name += actor->getUserFriendly();
    actor->generateUniqueName(scene, name, nullptr);
    if (spawn.m_place2D)
    {
        actor->setWorldInitialPos(spawn.m_position, true, scene, true);
        actor->set2DPos(Vec2d(spawn.m_position.x, spawn.m_position.y));
    }
    else
    {
        actor->setWorldInitialPos(spawn.m_position, true, scene, false);
        actor->setPos(spawn.m_position);
    }
    actor->setWorldInitialRot(spawn.m_angle, true, scene);
    actor->setAngle(spawn.m_angle);
    actor->setWorldInitialFlip(spawn.m_flip, true, scene);
    actor->setIsFlipped(spawn.m_flip);
    if (spawn.m_scale.x != 0.0f || spawn.m_scale.y != 0.0f)
        actor->setScale(spawn.m_scale);
    scene->registerPickable(actor);
    if (spawn.m_enable)
        actor->setEnabled(true);
    for (Event* event : spawn.m_events)
        actor->onEvent(event);
    if (m_callback != nullptr)
        m_callback(m_callbackUserData, actor);
    return true;
}

void ActorSpawner::update(Scene* scene)
{
    // A placed actor's handling may spawn again: indices against the size.
    u32 i = 0;
    while (i < m_pending.size())
    {
        Spawn* spawn = m_pending[i];
        Actor* actor = spawn->m_actorRef.getActor();
        const bool done = actor == nullptr || actor->hasStatus(Pickable::Status_DestructionRequested) ||
                          checkReadyAndRegister(*spawn, scene);
        if (!done)
        {
            ++i;
            continue;
        }
        // The list may have changed under the callback: find the record.
        for (u32 j = 0; j < m_pending.size(); ++j)
            if (m_pending[j] == spawn)
            {
                m_pending.erase(m_pending.begin() + j);
                break;
            }
        delete spawn;
    }
}

void ActorSpawner::destroyPendingActors()
{
    for (Spawn* spawn : m_pending)
    {
        Actor* actor = spawn->m_actorRef.getActor();
        if (actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested))
            actor->requestDestruction();
        delete spawn;
    }
    m_pending.clear();
}

void ActorSpawner::clear()
{
    destroyPendingActors();
    if (!m_path.isEmpty())
        if (ActorSpawnPoolManager* pools = getPools())
            pools->unregisterForRequest(m_owner, m_path);
    m_owner = ObjectRef();
    m_path = Path();
}
} // namespace ZOR
