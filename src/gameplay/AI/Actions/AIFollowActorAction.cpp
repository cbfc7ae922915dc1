#include "gameplay/AI/Actions/AIFollowActorAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIFollowActorAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("followOffset", m_followOffset);
    serializer->Serialize("secondOffset", m_secondOffset);
    serializer->Serialize("stiffness", m_stiffness);
    serializer->Serialize("damping", m_damping);
    serializer->Serialize("faceTarget", m_faceTarget);
}

void AIFollowActorAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    if (const AIFollowActorAction_Template* tpl = getTemplateAs<AIFollowActorAction_Template>())
        m_followOffset = tpl->m_followOffset;
    m_physComponent = m_actor != nullptr ? m_actor->GetComponent<PhysComponent>() : nullptr;
}

void AIFollowActorAction::onActivate()
{
    AIAction::onActivate();
}

Actor* AIFollowActorAction::getFollowActor() const
{
    BaseObject* object = m_followActor.getObject();
    if (object == nullptr || !object->IsClassCRC(Actor::GetClassCRCStatic()))
        return nullptr;
    return static_cast<Actor*>(object);
}

void AIFollowActorAction::setFollowActor(const ActorRef& actor)
{
    m_followActor = actor;
    m_followHandle = actor.isValid() ? this : nullptr;
}

Vec3d AIFollowActorAction::getFollowPos() const
{
    const Actor* followed = getFollowActor();
    if (followed == nullptr)
        return m_actor != nullptr ? m_actor->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d offset = m_followOffset;
    if (followed->isFlipped())
        offset.x = -offset.x;
    const Vec3d pos = followed->getPos();
    return Vec3d(pos.x + offset.x, pos.y + offset.y, pos.z + offset.z);
}

void AIFollowActorAction::update(f32 dt)
{
    if (m_followHandle == nullptr || dt <= 0.0f || m_physComponent == nullptr || m_actor == nullptr)
        return;
    // A followed actor that no longer resolves leaves the actor where it is.
    if (getFollowActor() == nullptr)
        return;
    const AIFollowActorAction_Template* tpl = getTemplateAs<AIFollowActorAction_Template>();
    if (tpl == nullptr)
        return;
    const Vec3d p = m_actor->getPos();
    const Vec3d target = getFollowPos();
    const Vec2d toTarget(target.x - p.x, target.y - p.y);
    const Vec2d& v = m_physComponent->getSpeed();
    const Vec2d g = m_aiComponent != nullptr ? m_aiComponent->getGravity() : Vec2d(0.0f, 0.0f);
    f32 weight = 1.0f;
    if (m_physComponent->IsClassCRC(StickToPolylinePhysComponent::GetClassCRCStatic()))
        weight = static_cast<const StickToPolylinePhysComponent*>(m_physComponent)->getWeight();
    const Vec2d force = toTarget * tpl->m_stiffness - v * (tpl->m_damping / dt) - g * weight;
    m_physComponent->addForce(force);
    if (tpl->m_faceTarget)
        m_actor->setIsFlipped(toTarget.x < 0.0f);
}
} // namespace ZOR
