#include "LKF/GPE/MachineGun.h"

#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/GunShot.h"
#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
Actor* machineGunAsActor(Pickable* object)
{
    return object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(object) : nullptr;
}
} // namespace

LKF_MachineGun::~LKF_MachineGun()
{
    delete m_startActionEvent;
    delete m_stopActionEvent;
    delete m_startOffEvent;
    delete m_stopOffEvent;
}

void LKF_MachineGun::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("startActive", m_startActive);
    serializer->Serialize("fireInterval", m_fireInterval);
    serializer->Serialize("cooldownDuration", m_cooldownDuration);
    serializer->Serialize("gunShotPath", m_gunShotPath);
    serializer->Serialize("spread", m_spread);
    serializer->Serialize("fireOffset", m_fireOffset);
    serializer->Serialize("fireBone", m_fireBone);
    serializer->Serialize("animOff", m_animOff);
    serializer->Serialize("animAction", m_animAction);
    serializer->Serialize("animCooldown", m_animCooldown);
    serializer->SerializeObject("startActionEvent", m_startActionEvent, getEventFactory(), flags);
    serializer->SerializeObject("stopActionEvent", m_stopActionEvent, getEventFactory(), flags);
    serializer->SerializeObject("startOffEvent", m_startOffEvent, getEventFactory(), flags);
    serializer->SerializeObject("stopOffEvent", m_stopOffEvent, getEventFactory(), flags);
    EventSender::serializeGroup(serializer, "onStartActionSender", m_onStartActionSender, flags);
    EventSender::serializeGroup(serializer, "onStopActionSender", m_onStopActionSender, flags);
    serializer->Serialize("allowed", m_allowed);
}

void LKF_MachineGun::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_EventEnable::GetClassCRCStatic(), this);
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_links = m_actor->GetComponent<LinkComponent>();
    m_onStartActionSender.init(m_actor, false);
    m_onStopActionSender.init(m_actor, false);
    if (!m_gunShotPath.isEmpty())
    {
        m_shotSpawner.m_callback = &LKF_MachineGun::onShotReady;
        m_shotSpawner.m_callbackUserData = this;
        m_shotSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_gunShotPath, 2, 12);
    }
    startFromLoad();
}

void LKF_MachineGun::onCheckpointLoaded()
{
    startFromLoad();
}

void LKF_MachineGun::startFromLoad()
{
    buildSegments();
    m_active = m_startActive;
    if (m_active && !m_segments.empty())
        startAction();
    else
        startOff();
}

void LKF_MachineGun::onStartDestroy(bool)
{
    m_shotSpawner.clear();
    ClearPoolFx();
    if (m_actor != nullptr)
    {
        m_actor->unregisterEvent(EventActivate::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(LKF_EventEnable::GetClassCRCStatic(), this);
    }
}

void LKF_MachineGun::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
    {
        if (!m_allowed)
            return;
        m_active = true;
        startAction();
        stopOff();
    }
    else if (const auto* enable = event->DynamicCast<LKF_EventEnable>(LKF_EventEnable::GetClassCRCStatic()))
    {
        if (!m_allowed && enable->getEnable())
            return;
        const bool wasActive = m_active;
        m_active = enable->getEnable();
        ClearPoolFx();
        if (m_active)
        {
            startAction();
            stopOff();
        }
        else if (wasActive)
        {
            startOff();
        }
    }
    else if (const auto* generic = event->DynamicCast<EventGeneric>(EventGeneric::GetClassCRCStatic()))
    {
        const StringID id = generic->getId();
        if (id == StringID("fire"))
            startAction();
        else if (id.getId() == AllowId)
            m_allowed = true;
        else if (id.getId() == ForbidId)
            m_allowed = false;
    }
}

void LKF_MachineGun::buildSegments()
{
    m_segments.clear();
    if (m_actor == nullptr)
        return;
    // A cycle of links would never end: each node is walked once.
    vector<ObjectRef, MemoryId::mId_Vector> visited;
    Actor* node = m_actor;
    const StringID fireTag("fire");
    while (node != nullptr && visited.size() < MaxPathNodes)
    {
        visited.push_back(node->getRef());
        const LinkComponent* links = node->GetComponent<LinkComponent>();
        if (links == nullptr)
            break;
        Actor* child = nullptr;
        f32 spacing = -1.0f;
        for (const LinkComponent::ChildEntry& entry : links->getChildren())
        {
            spacing = -1.0f;
            entry.getTagValue(fireTag, spacing);
            child = machineGunAsActor(links->getChildObject(entry.m_path));
            if (child != nullptr)
                break;
        }
        if (child == nullptr)
            break;
        if (spacing > 0.0f)
        {
            nodeAction segment;
            segment.fromNode = node->getRef();
            segment.toNode = child->getRef();
            segment.stepCount = boundDataSteps((child->getPos() - node->getPos()).norm() / spacing, MaxStepsPerSegment,
                                               m_actor->getUserFriendly().cStr(), "fire steps");
            m_segments.push_back(segment);
        }
        bool seen = false;
        for (const ObjectRef& ref : visited)
            seen = seen || ref == child->getRef();
        if (seen)
            break;
        node = child;
    }
}

void LKF_MachineGun::playAnim(const StringID& anim)
{
    if (m_anim != nullptr && anim.isValid())
        m_anim->setAnim(anim);
}

void LKF_MachineGun::sendToChildren(Event* event)
{
    if (m_links == nullptr || event == nullptr || m_actor == nullptr)
        return;
    event->setSender(m_actor->getRef());
    m_links->sendEventToChildren(event, false);
}

void LKF_MachineGun::startAction()
{
    if (m_state == State_Cooldown && !(m_timer > m_cooldownDuration))
        ClearPoolFx();
    m_timer = 0.0f;
    m_state = State_Firing;
    playAnim(m_animAction);
    m_onStartActionSender.sendEvent(nullptr, false);
    sendToChildren(m_startActionEvent);
    m_segmentIndex = 0;
    m_stepIndex = 0;
    if (!m_segments.empty())
    {
        if (const Actor* from = AIUtils::getActor(m_segments[0].fromNode))
            m_target = from->getPos();
    }
}

void LKF_MachineGun::stopAction()
{
    if (m_links == nullptr || m_stopActionEvent == nullptr)
        return;
    sendToChildren(m_stopActionEvent);
    m_onStopActionSender.sendEvent(nullptr, false);
}

void LKF_MachineGun::startOff()
{
    m_timer = 0.0f;
    m_state = State_Off;
    playAnim(m_animOff);
    sendToChildren(m_startOffEvent);
}

void LKF_MachineGun::stopOff()
{
    sendToChildren(m_stopOffEvent);
}

void LKF_MachineGun::ClearPoolFx()
{
    for (const SpawnGunShotStr& pending : m_pendingShots)
    {
        if (Actor* shot = AIUtils::getActor(pending.shot))
            AIUtils::destroyActor(shot);
    }
    m_pendingShots.clear();
}

void LKF_MachineGun::enterCooldown()
{
    m_timer = 0.0f;
    m_state = State_Cooldown;
    playAnim(m_animCooldown);
    stopAction();
}

void LKF_MachineGun::Update(f32 dt)
{
    if (!m_active || m_actor == nullptr)
        return;
    m_shotSpawner.update(m_actor->getScene());
    for (u32 i = 0; i < m_pendingShots.size();)
    {
        if (AIUtils::getActor(m_pendingShots[i].shot) == nullptr)
            m_pendingShots.erase(m_pendingShots.begin() + i);
        else
            ++i;
    }
    m_timer += dt;
    if (m_state == State_Firing)
    {
        if (m_timer >= m_fireInterval)
        {
            if (m_segmentIndex >= m_segments.size())
            {
                // Nothing to rake: the sweep ends at its first interval.
                enterCooldown();
            }
            else
            {
                FireAtPos();
                if (computeNextTarget() && m_segmentIndex == m_segments.size())
                    enterCooldown();
            }
            m_timer = 0.0f;
        }
    }
    else if (m_state == State_Cooldown)
    {
        if (m_timer >= m_cooldownDuration)
        {
            if (m_startActive)
            {
                startAction();
            }
            else
            {
                m_active = false;
                startOff();
            }
            ClearPoolFx();
        }
    }
}

bool LKF_MachineGun::computeNextTarget()
{
    if (m_segmentIndex >= m_segments.size())
        return false;
    const nodeAction& segment = m_segments[m_segmentIndex];
    const Actor* fromActor = AIUtils::getActor(segment.fromNode);
    const Actor* toActor = AIUtils::getActor(segment.toNode);
    Vec3d from = Vec3d::Zero();
    Vec3d to = Vec3d::Zero();
    if (fromActor != nullptr && toActor != nullptr)
    {
        from = fromActor->getPos();
        to = toActor->getPos();
    }
    ++m_stepIndex;
    // A segment of no length has its end point as its only step.
    const f32 t = segment.stepCount > 0.0f ? static_cast<f32>(m_stepIndex) / segment.stepCount : 1.0f;
    m_target = from + (to - from) * t;
    if (m_spread.x != 0.0f || m_spread.y != 0.0f)
    {
        Seeder& seeder = Seeder::getSharedSeeder();
        m_target.x += 2.0f * m_spread.x * seeder.getFloat() - m_spread.x;
        m_target.y += 2.0f * m_spread.y * seeder.getFloat() - m_spread.y;
    }
    if (m_stepIndex == Math::checkedFloatToInt<u32>(segment.stepCount + 1.0f))
    {
        m_stepIndex = 0;
        ++m_segmentIndex;
        return true;
    }
    return false;
}

void LKF_MachineGun::FireAtPos()
{
    if (m_gunShotPath.isEmpty() || m_actor == nullptr)
        return;
    Vec3d muzzle = m_actor->getPos();
    muzzle.x += m_fireOffset.x;
    muzzle.y += m_fireOffset.y;
    if (m_fireBone.isValid() && m_anim != nullptr)
    {
        const i32 bone = m_anim->getBoneIndex(m_fireBone);
        Vec3d bonePos;
        if (bone >= 0 && m_anim->getBonePos(static_cast<u32>(bone), bonePos))
            muzzle = bonePos;
    }
    ActorSpawner::Spawn& spawn = m_shotSpawner.spawnActor(muzzle, 0.0f, false, nullptr);
    SpawnGunShotStr pending;
    pending.shot = spawn.m_actorRef;
    pending.target = m_target;
    m_pendingShots.push_back(pending);
}

void LKF_MachineGun::onShotReady(void* userData, Actor* actor)
{
    auto* self = static_cast<LKF_MachineGun*>(userData);
    if (self == nullptr || actor == nullptr)
        return;
    LKF_GunShot* shot = actor->GetComponent<LKF_GunShot>();
    if (shot == nullptr)
        return;
    Vec3d target = Vec3d::Zero();
    for (const SpawnGunShotStr& pending : self->m_pendingShots)
    {
        if (pending.shot == actor->getRef())
        {
            target = pending.target;
            break;
        }
    }
    shot->fire(nullptr, true, target);
}
} // namespace ZOR
