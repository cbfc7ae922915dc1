#include "gameplay/AI/Actions/AISpawnAction.h"

#include "core/math/Angle.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
// ---- template

AISpawnAction_Template::~AISpawnAction_Template()
{
    delete m_event;
}

void AISpawnAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("spawnPath", m_spawnPath);
    serializer->Serialize("spawnBone", m_spawnBone);
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
    serializer->Serialize("spawnCount", m_spawnCount);
    serializer->Serialize("spawnOffset", m_spawnOffset);
    serializer->Serialize("spawnAngles", m_spawnAngles, flags);
    serializer->Serialize("spawnAngleOffset", m_spawnAngleOffset);
    serializer->Serialize("inheritAlwaysActive", m_inheritAlwaysActive);
    serializer->Serialize("poolPreallocFactor", m_poolPreallocFactor);
    serializer->Serialize("poolMaxFactor", m_poolMaxFactor);
    serializer->Serialize("spawnOnLoad", m_spawnOnLoad);
}

// ---- action

void AISpawnAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

AISpawnAction::~AISpawnAction()
{
    delete m_event;
}

const AISpawnAction_Template* AISpawnAction::spawnTemplate() const
{
    return getTemplateAs<AISpawnAction_Template>();
}

ActorSpawnPoolManager* AISpawnAction::getPools() const
{
    return m_pools != nullptr ? m_pools : ActorSpawner::getRunningSpawnPools();
}

void AISpawnAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    const AISpawnAction_Template* t = spawnTemplate();
    if (t != nullptr && t->m_event != nullptr && m_event == nullptr)
        m_event = cloneEvent(t->m_event);
    if (m_actor != nullptr && m_aiComponent != nullptr)
        m_actor->registerEvent(EventSetOriginalSender::GetClassCRCStatic(), m_aiComponent);
}

void AISpawnAction::onFinalizeLoad()
{
    const AISpawnAction_Template* t = spawnTemplate();
    if (t == nullptr || t->m_spawnPath.isEmpty() || m_actor == nullptr)
        return;
    if (ActorSpawnPoolManager* pools = getPools())
    {
        // Both sizes are products of template values: computed wide, bounded.
        const char* owner = m_actor->getUserFriendly().cStr();
        const u64 count = t->m_spawnCount;
        pools->registerForRequest(
            m_actor->getRef(), &m_actor->getResourceContainer(), t->m_spawnPath,
            boundDataCount(count * t->m_poolPreallocFactor, MaxPoolSize, owner, "spawnCount x poolPreallocFactor"),
            boundDataCount(count * t->m_poolMaxFactor, MaxPoolSize, owner, "spawnCount x poolMaxFactor"));
    }
    if (t->m_spawnOnLoad)
        requestSpawn();
}

void AISpawnAction::onStartDestroy()
{
    const AISpawnAction_Template* t = spawnTemplate();
    if (t != nullptr && !t->m_spawnPath.isEmpty() && m_actor != nullptr)
        if (ActorSpawnPoolManager* pools = getPools())
            pools->unregisterForRequest(m_actor->getRef(), t->m_spawnPath);
    for (const ObjectRef& ref : m_pending)
        if (Actor* pending = AIUtils::getActor(ref))
            pending->requestDestruction();
}

void AISpawnAction::onActorClearComponents()
{
    delete m_event;
    m_event = nullptr;
}

void AISpawnAction::requestSpawn()
{
    const AISpawnAction_Template* t = spawnTemplate();
    if (t == nullptr || !m_pending.empty())
        return;
    if (t->m_spawnPath.isEmpty())
        return;
    ActorSpawnPoolManager* pools = getPools();
    if (pools == nullptr)
        return;
    const u32 count = boundDataCount(t->m_spawnCount, MaxSpawnCount,
                                     m_actor != nullptr ? m_actor->getUserFriendly().cStr() : "", "spawnCount");
    m_pending.setCapacity(count);
    for (u32 i = 0; i < count; ++i)
        if (Actor* spawned = pools->requestSpawn(t->m_spawnPath))
            m_pending.push_back(spawned->getRef());
}

void AISpawnAction::onActivate()
{
    AIAction::onActivate();
    requestSpawn();
}

void AISpawnAction::onEvent(Event* event)
{
    AIAction::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventSetOriginalSender::GetClassCRCStatic()))
        m_originalSender = static_cast<EventSetOriginalSender*>(event)->getOriginalSender();
}

Vec3d AISpawnAction::getSpawnPos() const
{
    const AISpawnAction_Template* t = spawnTemplate();
    Vec3d pos = m_actor->getPos();
    // A spawner without an animation has no bones: its own position.
    if (t->m_spawnBone.isValid() && m_animLightComponent != nullptr)
    {
        const i32 bone = m_animLightComponent->getBoneIndex(t->m_spawnBone);
        Vec3d bonePos;
        if (bone >= 0 && m_animLightComponent->getBonePos(static_cast<u32>(bone), bonePos, false))
            pos = bonePos;
    }
    pos.x += t->m_spawnOffset.x;
    pos.y += t->m_spawnOffset.y;
    return pos;
}

bool AISpawnAction::getSpawnAngle(f32& out) const
{
    const AISpawnAction_Template* t = spawnTemplate();
    const bool flipped = m_actor->isFlipped();
    const f32 facing = m_actor->getAngle() + (flipped ? MTH_PI : 0.0f);
    bool found = false;
    f32 best = 0.0f;
    for (const Angle& candidate : t->m_spawnAngles)
    {
        const f32 delta = std::fabs(getShortestAngleDelta(candidate.ToRadians(), facing));
        if (!found || delta < best)
        {
            found = true;
            best = delta;
            out = candidate.ToRadians();
        }
    }
    if (flipped)
        out += MTH_PI;
    out += t->m_spawnAngleOffset.ToRadians();
    return found;
}

void AISpawnAction::update(f32 dt)
{
    AIAction::update(dt);
    const AISpawnAction_Template* t = spawnTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    const Vec3d spawnPos = getSpawnPos();
    World* world = m_actor->getWorld();
    Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
    u32 i = 0;
    while (i < m_pending.size())
    {
        Actor* spawned = AIUtils::getActor(m_pending[i]);
        if (spawned == nullptr)
        {
            m_pending.removeAt(i);
            continue;
        }
        if (spawned->hasStatus(Pickable::Status_Loading))
        {
            ++i;
            continue;
        }
        m_pending[i] = ObjectRef();
        spawned->setWorldInitialFlip(m_actor->isFlipped(), true, nullptr);
        spawned->setPos(spawnPos);
        if (t->m_inheritAlwaysActive && AIUtils::isAlwaysActive(m_actor))
            AIUtils::setAlwaysActive(spawned, true);
        spawned->setIsRunning(true);
        f32 angle = 0.0f;
        if (getSpawnAngle(angle))
            spawned->setAngle(angle);
        if (m_event != nullptr)
        {
            m_event->setSender(m_actor->getRef());
            spawned->onEvent(m_event);
        }
        if (m_originalSender.isValid())
        {
            EventSetOriginalSender tell;
            tell.setSender(m_actor->getRef());
            tell.setOriginalSender(m_originalSender);
            spawned->onEvent(&tell);
        }
        if (scene != nullptr)
            scene->registerPickable(spawned);
        // The placed actor's handling may have changed the batch.
        if (i < m_pending.size())
            m_pending.removeAtUnordered(i);
    }
    if (m_pending.empty())
        finishAction();
}
} // namespace ZOR
