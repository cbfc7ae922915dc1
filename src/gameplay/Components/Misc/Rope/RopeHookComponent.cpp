#include "gameplay/Components/Misc/Rope/RopeHookComponent.h"

#include "core/math/Angle.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/Rope/RopeAttachmentComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
void RopeHookComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void RopeHookComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("speedMultiplier", m_speedMultiplier);
    serializer->Serialize("hookRadius", m_hookRadius);
    serializer->Serialize("approachFactor", m_approachFactor);
    serializer->Serialize("hookOffset", m_hookOffset);
    Angle reserved(m_reservedAngle);
    serializer->Serialize("reservedAngle", reserved);
    m_reservedAngle = reserved.ToRadians();
    serializer->Serialize("reservedFactor", m_reservedFactor);
    serializer->Serialize("snapDistance", m_snapDistance);
}

RopeHookComponent::~RopeHookComponent()
{
    stopTouch();
    if (m_actor != nullptr)
        m_actor->unregisterEvent(EventAddForceBone::GetClassCRCStatic(), this);
}

void RopeHookComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_movement = m_actor->GetComponent<StickToPolylinePhysComponent>();
    if (m_movement != nullptr)
    {
        m_movement->m_speedMultiplier = Vec2d(m_speedMultiplier, m_speedMultiplier);
        m_movement->setFlag(StickToPolylinePhysComponent::Flag_RotationEnabled, false);
        m_movement->setDisabled(false);
    }
    m_actor->registerEvent(EventAddForceBone::GetClassCRCStatic(), this);
    m_state = State_Free;
    m_forcesEnabled = true;
}

void RopeHookComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor != nullptr)
        m_forceAngle = m_actor->getAngle();
}

void RopeHookComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_touchRegistered || m_actor == nullptr)
        return;
    if (InputAdapter* adapter = InputAdapter::getptr())
    {
        adapter->getTouchSurfacesManager().addListener(this, m_actor->getRef(), 3,
                                                       TouchSurfacesManager::Environment_Gameplay);
        m_touchRegistered = true;
    }
}

void RopeHookComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    stopTouch();
}

void RopeHookComponent::stopTouch()
{
    if (!m_touchRegistered)
        return;
    m_touchRegistered = false;
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
}

void RopeHookComponent::Receive(const TouchDataList& touches)
{
    (void)touches;
}

void RopeHookComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (!event->IsClassCRC(EventAddForceBone::GetClassCRCStatic()))
        return;
    auto* pull = static_cast<EventAddForceBone*>(event);
    if (m_state == State_Hooked)
    {
        if (Actor* target = AIUtils::getActor(m_target))
        {
            pull->setBoneName(m_targetBone);
            target->onEvent(pull);
            return;
        }
    }
    m_pendingForces.push_back(PendingForce{pull->getBoneName(), pull->getForce()});
}

void RopeHookComponent::updateHookTarget()
{
    ActorRef candidate;
    StringID candidateBone;
    if (m_actor != nullptr)
    {
        f32 best = m_hookRadius * m_hookRadius;
        const DepthRange range(m_actor->getDepth());
        const Vec2d from = m_actor->get2DPos();
        for (const ActorRef& ref : RopeAttachmentComponent::s_attachments)
        {
            Actor* other = AIUtils::getActor(ref);
            if (other == nullptr || DepthRange(other->getDepth()) != range)
                continue;
            const auto* attachment = other->GetComponent<RopeAttachmentComponent>();
            if (attachment == nullptr)
                continue;
            f32 closest = FLT_MAX;
            StringID bone;
            if (!attachment->getClosestAttachment(from, closest, bone))
                continue;
            if (closest < best)
            {
                best = closest;
                candidate = ref;
                candidateBone = bone;
            }
        }
    }
    m_target = candidate;
    m_targetBone = candidateBone;
}

void RopeHookComponent::loseTarget()
{
    if (m_movement != nullptr)
        m_movement->setDisabled(false);
    m_state = State_Free;
    m_forcesEnabled = true;
}

void RopeHookComponent::targetFrame(Vec2d& pos, f32& angle)
{
    Actor* target = AIUtils::getActor(m_target);
    m_targetPosition = target->get2DPos();
    if (const auto* attachment = target->GetComponent<RopeAttachmentComponent>())
        m_targetPosition = attachment->getAttachmentPos(m_targetBone);
    angle = target->getAngle();
    pos = m_targetPosition + (-m_hookOffset).Rotate(angle);
}

void RopeHookComponent::Update(f32 dt)
{
    (void)dt;
    if (m_actor == nullptr)
        return;
    Vec2d sum(0.0f, 0.0f);
    for (const PendingForce& pull : m_pendingForces)
        sum += pull.force;
    m_pendingForces.clear();
    if (m_forcesEnabled && m_movement != nullptr)
    {
        EventAddForce push;
        push.setSender(m_actor->getRef());
        push.setForce(sum);
        m_movement->onEvent(&push);
    }
    const f32 size = sum.norm();
    m_forceAngle = size > 0.00001f ? std::atan2(sum.y / size, sum.x / size) : 0.0f;

    switch (m_state)
    {
    case State_Dragged:
        updateHookTarget();
        if (AIUtils::getActor(m_target) != nullptr)
        {
            m_state = State_DraggedInReach;
            m_forcesEnabled = false;
        }
        break;
    case State_DraggedInReach:
        updateHookTarget();
        if (AIUtils::getActor(m_target) == nullptr)
        {
            if (m_movement != nullptr)
                m_movement->setDisabled(true);
            m_state = State_Dragged;
            m_forcesEnabled = false;
        }
        break;
    case State_Hooking:
    case State_Hooked:
    {
        updateHookTarget();
        if (AIUtils::getActor(m_target) == nullptr)
        {
            loseTarget();
            break;
        }
        Vec2d pos;
        f32 angle = 0.0f;
        targetFrame(pos, angle);
        if (m_state == State_Hooking)
        {
            const Vec2d here = m_actor->get2DPos();
            const Vec2d toward = pos - here;
            const f32 stepLength = m_approachFactor * toward.norm();
            if (stepLength >= m_snapDistance)
            {
                const f32 turn = m_approachFactor * getShortestAngleDelta(m_actor->getAngle(), angle);
                m_actor->setAngle(m_actor->getAngle() + turn);
                m_actor->set2DPos(here + toward * m_approachFactor);
                break;
            }
            m_state = State_Hooked;
            m_forcesEnabled = true;
            if (auto* attachment = AIUtils::getActor(m_target)->GetComponent<RopeAttachmentComponent>())
                attachment->setHooked(true);
        }
        m_actor->setAngle(angle);
        m_actor->set2DPos(pos);
        break;
    }
    default:
        break;
    }
}
} // namespace ZOR
