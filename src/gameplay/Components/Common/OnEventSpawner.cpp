#include "gameplay/Components/Common/OnEventSpawner.h"

#include "core/math/Vec2d.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
OnEventSpawner::~OnEventSpawner()
{
    delete m_spawnData;
}

void OnEventSpawner::initialize(Actor* owner, const vector<Event*>& events)
{
    m_owner = owner;
    m_links = owner != nullptr ? owner->GetComponent<LinkComponent>() : nullptr;
    m_useOwnerAsSpawnPoint = false;
    m_useOwnerAsSpawnPoint = getChildrenGroupNb(GroupTagId) == 0;
    m_spawner.m_callback = &OnEventSpawner::onSpawneeReady;
    m_spawner.m_callbackUserData = this;
    m_eventsToSend = events;
}

void OnEventSpawner::declareSpawnee(const Path& path, u32 preload, u32 poolMax)
{
    if (path.isEmpty() || m_owner == nullptr)
        return;
    m_spawneeDeclared = true;
    m_spawner.registerInPool(m_owner->getRef(), &m_owner->getResourceContainer(), path, preload, poolMax);
}

void OnEventSpawner::flush()
{
    delete m_spawnData;
    m_spawnData = nullptr;
    m_finished = true;
}

bool OnEventSpawner::setSpawnData(const EventSpawn* data, bool force)
{
    if (force && m_spawnData != nullptr)
        flush();
    if (data == nullptr || m_spawnData != nullptr || data->getCycleCount() == 0)
        return false;
    Event* copy = cloneEvent(const_cast<EventSpawn*>(data));
    if (copy == nullptr || !copy->IsClassCRC(EventSpawn::GetClassCRCStatic()))
    {
        delete copy;
        return false;
    }
    m_spawnData = static_cast<EventSpawn*>(copy);
    reset();
    return true;
}

void OnEventSpawner::reset()
{
    // Idle without a request: a restart while nothing runs must leave the
    // spawner ready to take the next queued request.
    m_finished = m_spawnData == nullptr;
    m_cyclesDone = 0;
    m_cycleTimer = 0.0f;
    m_direction = m_spawnData != nullptr && m_spawnData->getPattern() == EventSpawn::Pattern_Backward ? 2u : 0u;
    m_groupGapTimer = 0.0f;
    m_groupCount = getChildrenGroupNb(GroupTagId);
    m_groupIndex = isBackward() ? m_groupCount - 1 : 0u;
    m_spawnedInGroup = 0;
    m_groupSize = getChildrenGroupElementNb(m_groupIndex, GroupTagId);
}

void OnEventSpawner::startCycle()
{
    m_cycleTimer = 0.0f;
    m_groupGapTimer = 0.0f;
    m_groupCount = getChildrenGroupNb(GroupTagId);
    m_groupIndex = isBackward() ? m_groupCount - 1 : 0u;
    m_spawnedInGroup = 0;
    m_groupSize = getChildrenGroupElementNb(m_groupIndex, GroupTagId);
}

void OnEventSpawner::update(f32 dt)
{
    m_spawner.update(nullptr);
    if (!m_running)
    {
        if (m_resumePending)
        {
            m_resumeDelay -= dt;
            if (m_resumeDelay <= 0.0f)
                m_running = true;
        }
        return;
    }
    if (m_spawnData == nullptr)
        return;
    // Unsigned: stepping back below the first group ends the cycle too.
    if (m_groupIndex >= m_groupCount)
    {
        ++m_cyclesDone;
        const i32 cycles = m_spawnData->getCycleCount();
        const bool backAndForth = m_spawnData->getPattern() == EventSpawn::Pattern_BackAndForth;
        if (cycles != -1 && m_cyclesDone >= cycles && !(backAndForth && m_cyclesDone < 2 * cycles))
        {
            flush();
            return;
        }
        if (backAndForth)
            m_direction = isBackward() ? 0u : 2u;
        startCycle();
    }
    m_cycleTimer += dt;
    if (m_cycleTimer < m_spawnData->getStartDelay())
        return;
    if (m_groupGapTimer == 0.0f)
    {
        if (m_spawnedInGroup < m_groupSize)
        {
            createSpawnee();
            return;
        }
        m_groupGapTimer += dt;
        return;
    }
    if (m_groupGapTimer < m_spawnData->getGroupDelay())
        m_groupGapTimer += dt;
    if (m_groupGapTimer >= m_spawnData->getGroupDelay())
    {
        m_groupGapTimer = 0.0f;
        m_groupIndex = isBackward() ? m_groupIndex - 1 : m_groupIndex + 1;
        m_spawnedInGroup = 0;
        m_groupSize = getChildrenGroupElementNb(m_groupIndex, GroupTagId);
    }
}

void OnEventSpawner::createSpawnee()
{
    if (!m_spawneeDeclared || m_owner == nullptr || m_spawnData == nullptr || m_pendingSpawn.getActor() != nullptr)
        return;
    Pickable* point = nullptr;
    StringID bone;
    getChildren(m_groupIndex, m_spawnedInGroup, GroupTagId, point, bone);
    if (point == nullptr)
        return;
    Vec3d position = point->getPos();
    f32 angle = point->getAngle();
    const ObjectRef activator = m_spawnData->getActivator();
    for (Event* event : m_eventsToSend)
        if (event != nullptr)
            event->setActivator(activator);
    BaseObject* target = activator.isValid() ? activator.getObject() : nullptr;
    if (target != nullptr && target->IsClassCRC(Pickable::GetClassCRCStatic()))
    {
        const Vec3d targetPos = static_cast<Pickable*>(target)->getPos();
        Vec2d dir(targetPos.x - position.x, targetPos.y - position.y);
        const f32 length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (length > 0.0f)
            angle = std::atan2(dir.y / length, dir.x / length);
    }
    if (bone.isValid())
        if (AnimLightComponent* anim = m_owner->GetComponent<AnimLightComponent>())
        {
            const i32 index = anim->getBoneIndex(bone);
            // A bone the skeleton lacks holds the group back.
            if (index < 0)
                return;
            Vec3d bonePos;
            f32 boneAngle = 0.0f;
            if (anim->getBonePos(static_cast<u32>(index), bonePos))
                position = bonePos;
            if (anim->getBoneAngle(static_cast<u32>(index), boneAngle))
                angle = boneAngle;
        }
    ActorSpawner::Spawn& spawn = m_spawner.spawnActor(position, angle, point->isFlipped(), point->getScene());
    m_pendingSpawn = spawn.m_actorRef;
    m_spawner.update(nullptr);
}

void OnEventSpawner::onSpawneeReady(void* self, Actor* actor)
{
    OnEventSpawner* spawner = static_cast<OnEventSpawner*>(self);
    ++spawner->m_spawnedInGroup;
    for (Event* event : spawner->m_eventsToSend)
        if (event != nullptr)
            actor->onEvent(event);
    spawner->m_pendingSpawn = ActorRef();
}

void OnEventSpawner::destroy()
{
    m_spawner.clear();
}

u32 OnEventSpawner::getChildrenGroupNb(u32 tag) const
{
    if (m_useOwnerAsSpawnPoint)
        return 1;
    if (m_links == nullptr)
        return 0;
    u32 count = 0;
    for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
    {
        u32 group = 0;
        if (entry.getTagValue(StringID(tag), group) && group + 1 > count)
            count = group + 1;
    }
    return count;
}

u32 OnEventSpawner::getChildrenGroupElementNb(u32 group, u32 tag) const
{
    if (m_useOwnerAsSpawnPoint)
        return 1;
    if (m_links == nullptr)
        return 0;
    u32 count = 0;
    for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
    {
        u32 value = 0;
        if (entry.getTagValue(StringID(tag), value) && value == group)
            ++count;
    }
    return count;
}

void OnEventSpawner::getChildren(u32 group, u32 index, u32 tag, Pickable*& point, StringID& bone) const
{
    point = nullptr;
    if (m_useOwnerAsSpawnPoint)
    {
        point = m_owner;
        return;
    }
    if (m_links == nullptr)
        return;
    u32 seen = 0;
    for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
    {
        u32 value = 0;
        if (!entry.getTagValue(StringID(tag), value) || value != group)
            continue;
        if (seen++ != index)
            continue;
        point = m_links->getChildObject(entry.m_path);
        StringID boneName;
        if (entry.getTagValue(StringID(BoneTagId), boneName))
            bone = boneName;
        return;
    }
}
} // namespace ZOR
