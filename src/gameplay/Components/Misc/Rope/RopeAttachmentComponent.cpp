#include "gameplay/Components/Misc/Rope/RopeAttachmentComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/events/PhysicsEvents.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
vector<ActorRef, MemoryId::mId_Vector> RopeAttachmentComponent::s_attachments;

void RopeAttachmentComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void RopeAttachmentComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("angularDamping", m_angularDamping);
    serializer->Serialize("speedMultiplier", m_speedMultiplier);
}

RopeAttachmentComponent::~RopeAttachmentComponent()
{
    // The list holds references: a destroyed attachment must not stay in it.
    removeFromAttachments();
    if (m_actor != nullptr)
        m_actor->unregisterEvent(EventAddForceBone::GetClassCRCStatic(), this);
}

void RopeAttachmentComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_movement = m_actor->GetComponent<StickToPolylinePhysComponent>();
    m_bones = m_actor->GetComponent<ProceduralBoneComponent>();
    if (m_movement != nullptr)
    {
        m_movement->m_speedMultiplier = Vec2d(m_speedMultiplier, m_speedMultiplier);
        m_movement->setFlag(StickToPolylinePhysComponent::Flag_RotationEnabled, false);
    }
    m_actor->registerEvent(EventAddForceBone::GetClassCRCStatic(), this);
}

void RopeAttachmentComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    const ActorRef self(m_actor->getRef());
    for (const ActorRef& ref : s_attachments)
        if (ref == self)
            return;
    s_attachments.push_back(self);
}

void RopeAttachmentComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    removeFromAttachments();
}

void RopeAttachmentComponent::removeFromAttachments()
{
    if (m_actor == nullptr)
        return;
    const ActorRef self(m_actor->getRef());
    for (u32 i = 0; i < s_attachments.size(); ++i)
    {
        if (s_attachments[i] == self)
        {
            s_attachments.erase(s_attachments.begin() + i);
            return;
        }
    }
}

void RopeAttachmentComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(EventAddForceBone::GetClassCRCStatic()))
    {
        const auto* pull = static_cast<const EventAddForceBone*>(event);
        m_pendingForces.push_back(PendingForce{pull->getSender(), pull->getBoneName(), pull->getForce()});
    }
}

bool RopeAttachmentComponent::getClosestAttachment(const Vec2d& pos, f32& bestDistanceSquared, StringID& bone) const
{
    if (m_bones == nullptr)
        return false;
    for (u32 i = 0; i < m_bones->getBoneCount(); ++i)
    {
        const ProceduralBone* b = m_bones->getBoneAt(i);
        if (b == nullptr)
            continue;
        const f32 d = (Vec2d(b->getPos().x, b->getPos().y) - pos).sqrnorm();
        if (d < bestDistanceSquared)
        {
            bestDistanceSquared = d;
            bone = b->getId();
        }
    }
    return true;
}

Vec2d RopeAttachmentComponent::getAttachmentPos(const StringID& bone) const
{
    if (m_bones != nullptr)
        if (const ProceduralBone* b = m_bones->getBone(bone))
            return Vec2d(b->getPos().x, b->getPos().y);
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

void RopeAttachmentComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    // Pulls are applied only through procedural bones; without them the
    // queue is dropped every frame so that it never grows.
    if (m_bones != nullptr)
    {
        const Vec2d origin = m_actor->get2DPos();
        for (const PendingForce& pull : m_pendingForces)
        {
            Vec2d moved = pull.force;
            if (pull.bone.isValid())
            {
                const ProceduralBone* b = m_bones->getBone(pull.bone);
                if (b == nullptr)
                    continue;
                const Vec2d r = Vec2d(b->getPos().x, b->getPos().y) - origin;
                const f32 d = r.norm();
                const Vec2d n = d > 0.00001f ? r / d : Vec2d(0.0f, 0.0f);
                m_torque += d * (n.x * pull.force.y - n.y * pull.force.x);
                const f32 size = pull.force.norm();
                const Vec2d dir = size > 0.00001f ? pull.force / size : Vec2d(0.0f, 0.0f);
                moved = dir * std::fabs(n.dot(pull.force));
            }
            if (m_movement != nullptr)
            {
                EventAddForce push;
                push.setSender(pull.sender);
                push.setForce(moved);
                m_movement->onEvent(&push);
            }
        }
    }
    m_pendingForces.clear();

    m_angularSpeed = (m_angularSpeed + m_torque * dt) * m_angularDamping;
    m_actor->setAngle(m_actor->getAngle() + m_angularSpeed * dt);
    m_torque = 0.0f;
}
} // namespace ZOR
