#include "gameplay/Components/Common/ActorSpawnComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/Event.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
// ---- template

void ActorSpawnComponent_Template::SpawnData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("actorPath", m_actorPath);
    serializer->Serialize("boneName", m_boneName);
    serializer->Serialize("polylineId", m_polylineId);
    serializer->Serialize("pointId", m_pointId);
    serializer->Serialize("copyScale", m_copyScale);
    serializer->Serialize("copyFlip", m_copyFlip);
    serializer->Serialize("copyAngle", m_copyAngle);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("keepOwnDepth", m_keepOwnDepth);
}

void ActorSpawnComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("delaySpawn", m_delaySpawn);
    serializer->Serialize("spawns", m_spawns, flags);
    serializer->Serialize("alwaysActiveWithOwner", m_alwaysActiveWithOwner);
}

// ---- component

void ActorSpawnComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
}

const ActorSpawnComponent_Template* ActorSpawnComponent::spawnTemplate() const
{
    return getTemplateAs<ActorSpawnComponent_Template>();
}

ActorSpawnPoolManager* ActorSpawnComponent::getPools() const
{
    return m_pools != nullptr ? m_pools : ActorSpawner::getRunningSpawnPools();
}

void ActorSpawnComponent::onActorLoaded(Pickable::HotReloadType)
{
    const ActorSpawnComponent_Template* t = spawnTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_spawnStates.resize(t->m_spawns.size());
    m_actor->registerEvent(EventForceOnActor::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventAnimUpdated::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventUndelaySpawn::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDisableCollision::GetClassCRCStatic(), this);
    m_waitingForUndelay = t->m_delaySpawn;
    updateAABB();
}

void ActorSpawnComponent::onFinalizeLoad()
{
    const ActorSpawnComponent_Template* t = spawnTemplate();
    ActorSpawnPoolManager* pools = getPools();
    if (t == nullptr || m_actor == nullptr || pools == nullptr)
        return;
    for (const ActorSpawnComponent_Template::SpawnData& entry : t->m_spawns)
        if (!entry.m_actorPath.isEmpty())
            pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), entry.m_actorPath, 1, 1);
}

void ActorSpawnComponent::onResourceReady()
{
    const ActorSpawnComponent_Template* t = spawnTemplate();
    if (t == nullptr)
        return;
    for (u32 i = 0; i < t->m_spawns.size() && i < m_spawnStates.size(); ++i)
        if (!t->m_spawns[i].m_boneName.isEmpty())
            readBoneInfo(i);
}

void ActorSpawnComponent::readBoneInfo(u32 index)
{
    if (m_animComponent == nullptr)
        return;
    const String8& name = spawnTemplate()->m_spawns[index].m_boneName;
    SpawnState& state = m_spawnStates[index];
    const char* text = name.cStr();
    const u32 length = name.getLen();
    i32 bone = -1;
    if (length > 0 && text[length - 1] == '*')
    {
        String8 base(name);
        base.truncate(length - 1);
        bone = m_animComponent->getBoneIndex(StringID(base.cStr()));
        state.m_useBoneEnd = true;
    }
    else
    {
        bone = m_animComponent->getBoneIndex(StringID(text));
        state.m_useBoneEnd = false;
    }
    state.m_boneIndex = bone >= 0 ? static_cast<u32>(bone) : NoBone;
}

void ActorSpawnComponent::spawn()
{
    const ActorSpawnComponent_Template* t = spawnTemplate();
    ActorSpawnPoolManager* pools = getPools();
    if (t == nullptr || pools == nullptr)
        return;
    for (u32 i = 0; i < t->m_spawns.size() && i < m_spawnStates.size(); ++i)
    {
        if (t->m_spawns[i].m_actorPath.isEmpty())
            continue;
        if (Actor* actor = pools->requestSpawn(t->m_spawns[i].m_actorPath))
        {
            m_spawnStates[i].m_actor = actor->getRef();
            m_spawnStates[i].m_registered = false;
        }
    }
}

void ActorSpawnComponent::spawnOnce()
{
    if (m_waitingForUndelay || m_spawned)
        return;
    spawn();
    m_spawned = true;
}

void ActorSpawnComponent::onBecomeActive()
{
    spawnOnce();
    for (const SpawnState& state : m_spawnStates)
        if (Actor* actor = state.m_actor.getActor())
        {
            AIUtils::setAlwaysActive(m_actor, true);
            actor->setIsRunning(m_actor->isRunning());
        }
}

void ActorSpawnComponent::onBecomeInactive()
{
    for (const SpawnState& state : m_spawnStates)
        if (Actor* actor = state.m_actor.getActor())
            actor->setIsRunning(m_actor->isRunning());
}

void ActorSpawnComponent::Update(f32)
{
    spawnOnce();
    updateAllSpawn();
}

void ActorSpawnComponent::updateAllSpawn()
{
    for (u32 i = 0; i < m_spawnStates.size(); ++i)
        updateSpawn(i);
    updateAABB();
}

void ActorSpawnComponent::updateSpawn(u32 index)
{
    const ActorSpawnComponent_Template* t = spawnTemplate();
    if (t == nullptr || m_actor == nullptr || index >= t->m_spawns.size())
        return;
    const ActorSpawnComponent_Template::SpawnData& entry = t->m_spawns[index];
    SpawnState& state = m_spawnStates[index];
    Actor* actor = state.m_actor.getActor();
    if (actor == nullptr || actor->hasStatus(Pickable::Status_Loading))
        return;
    if (!state.m_registered)
    {
        Scene* scene = m_actor->getScene();
        if (scene == nullptr)
            return;
        scene->registerPickable(actor);
        if (t->m_alwaysActiveWithOwner && AIUtils::isAlwaysActive(m_actor))
            AIUtils::setAlwaysActive(actor, true);
        actor->setEnabled(true);
        state.m_registered = true;
    }
    WorldUpdateElement* ownerElement = m_actor->getWorldUpdateElement();
    WorldUpdateElement* element = actor->getWorldUpdateElement();
    if (ownerElement != nullptr && element != nullptr && element->m_parent != ownerElement)
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->getWorldUpdate().bindElement(ownerElement, element);

    const Vec3d ownerPos = m_actor->getPos();
    const f32 depth = entry.m_keepOwnDepth ? actor->getPos().z : ownerPos.z + entry.m_offset.z;
    if (m_animComponent != nullptr && state.m_boneIndex != NoBone)
    {
        Vec2d bonePos;
        if (m_animComponent->getBonePos(state.m_boneIndex, bonePos, state.m_useBoneEnd))
        {
            actor->setPos(Vec3d(bonePos.x + entry.m_offset.x, bonePos.y + entry.m_offset.y, depth));
            f32 angle = 0.0f;
            if (entry.m_copyAngle && m_animComponent->getBoneAngle(state.m_boneIndex, angle))
                actor->setAngle(angle);
        }
    }
    else if (m_animComponent != nullptr && entry.m_pointId.isValid())
    {
        AnimPolyline* polyline = m_animComponent->getCurrentPolyline(entry.m_polylineId, false);
        const i32 point = polyline != nullptr ? polyline->getPointIndex(entry.m_pointId) : -1;
        u32 count = 0;
        AnimPolyline::PolylineType type{};
        const Vec2d* points =
            point >= 0 ? m_animComponent->getCurrentPolylinePointBuffer(entry.m_polylineId, &count, &type) : nullptr;
        if (points != nullptr && static_cast<u32>(point) < count &&
            polyline->m_points[static_cast<u32>(point)].m_bone != nullptr)
        {
            const Vec2d& at = points[point];
            actor->setPos(Vec3d(at.x + entry.m_offset.x, at.y + entry.m_offset.y, depth));
            const i32 bone = m_animComponent->getBoneIndex(polyline->m_points[static_cast<u32>(point)].m_boneId);
            f32 angle = 0.0f;
            if (entry.m_copyAngle && bone >= 0 && m_animComponent->getBoneAngle(static_cast<u32>(bone), angle))
                actor->setAngle(m_actor->isFlipped() ? angle + 3.14159265f : angle);
        }
    }
    else
    {
        actor->setPos(Vec3d(ownerPos.x + entry.m_offset.x, ownerPos.y + entry.m_offset.y, depth));
        if (entry.m_copyAngle)
            actor->setAngle(m_actor->getAngle());
    }
    if (entry.m_copyScale)
        actor->setScale(m_actor->getScale());
    if (entry.m_copyFlip)
    {
        actor->setLocalInitialFlip(m_actor->isFlipped());
        actor->setIsFlipped(m_actor->isFlipped());
    }
    m_actor->growAABB(actor->getAABB());
}

void ActorSpawnComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    for (const SpawnState& state : m_spawnStates)
        if (Actor* actor = state.m_actor.getActor())
            m_actor->growAABB(actor->getAABB());
}

void ActorSpawnComponent::sendEventToSpawns(Event* event)
{
    for (const SpawnState& state : m_spawnStates)
        if (Actor* actor = state.m_actor.getActor())
            actor->onEvent(event);
}

void ActorSpawnComponent::processForceOnActor(const EventForceOnActor* event)
{
    const ActorSpawnComponent_Template* t = spawnTemplate();
    if (t == nullptr)
        return;
    for (u32 i = 0; i < m_spawnStates.size() && i < t->m_spawns.size(); ++i)
    {
        if (m_spawnStates[i].m_actor.getValue() != event->getActor().getValue() || !m_spawnStates[i].m_actor.isValid())
            continue;
        const ActorSpawnComponent_Template::SpawnData& entry = t->m_spawns[i];
        if (m_spawnStates[i].m_actor.getActor() == nullptr || !entry.m_pointId.isValid() ||
            !entry.m_polylineId.isValid())
            return;
        EventForceTransfer transfer(entry.m_polylineId, entry.m_pointId, event->getApplyPos(), event->getForce());
        transfer.setSender(m_actor->getRef());
        m_actor->onEvent(&transfer);
        return;
    }
}

void ActorSpawnComponent::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventAnimUpdated::GetClassCRCStatic()))
        updateAllSpawn();
    else if (event->IsClassCRC(EventUndelaySpawn::GetClassCRCStatic()))
        m_waitingForUndelay = false;
    else if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        sendEventToSpawns(event);
    else if (event->IsClassCRC(EventForceOnActor::GetClassCRCStatic()))
        processForceOnActor(static_cast<const EventForceOnActor*>(event));
}

void ActorSpawnComponent::clear(bool destroyNow)
{
    for (SpawnState& state : m_spawnStates)
    {
        if (!state.m_actor.isValid())
            continue;
        if (Actor* actor = state.m_actor.getActor())
        {
            if (destroyNow || actor->getScene() == nullptr || actor->GetComponent<KeepAliveComponent>() == nullptr)
                actor->requestDestruction();
            else
            {
                AIUtils::unbindChild(m_actor, actor);
                EventDie die;
                die.setSender(m_actor != nullptr ? m_actor->getRef() : ObjectRef());
                actor->onEvent(&die);
            }
        }
        state.m_actor = ActorRef();
    }
}

void ActorSpawnComponent::onStartDestroy(bool)
{
    clear(false);
    const ActorSpawnComponent_Template* t = spawnTemplate();
    ActorSpawnPoolManager* pools = getPools();
    if (t == nullptr || m_actor == nullptr || pools == nullptr)
        return;
    for (const ActorSpawnComponent_Template::SpawnData& entry : t->m_spawns)
        if (!entry.m_actorPath.isEmpty())
            pools->unregisterForRequest(m_actor->getRef(), entry.m_actorPath);
}
} // namespace ZOR
