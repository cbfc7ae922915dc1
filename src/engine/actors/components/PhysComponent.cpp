#include "engine/actors/components/PhysComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"

namespace ZOR
{
void PhysComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("instanceFactor1", m_instanceFactor1);
    serializer->Serialize("instanceFactor2", m_instanceFactor2);
    serializer->Serialize("instanceFactor3", m_instanceFactor3);
}

void PhysComponent::restoreGravityMultiplier()
{
    const PhysComponent_Template* tpl = getTemplateAs<PhysComponent_Template>();
    m_gravityMultiplier = tpl != nullptr ? tpl->m_gravityMultiplier : 1.0f;
}

void PhysComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_template != nullptr)
        restoreGravityMultiplier();
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventQueryPhysicsData::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventAddForce::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
}

void PhysComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventQueryPhysicsData::GetClassCRCStatic()))
    {
        processQueryPhysics(static_cast<EventQueryPhysicsData*>(event));
    }
    else if (event->IsClassCRC(EventAddForce::GetClassCRCStatic()))
    {
        addForceEvent(static_cast<EventAddForce*>(event));
    }
    else if (event->IsClassCRC(EventSequenceActorActivate::GetClassCRCStatic()))
    {
        setDisabled(static_cast<const EventSequenceActorActivate*>(event)->getControlled());
        resetForces();
    }
}

void PhysComponent::onCheckpointLoaded()
{
    setSpeed(Vec2d(0.0f, 0.0f));
    resetForces();
}

void PhysComponent::onForceMove()
{
    m_speed = Vec2d(0.0f, 0.0f);
}

void PhysComponent::addForceEvent(EventAddForce* event)
{
    if (event != nullptr)
        addForce(event->getForce());
}

void PhysComponent::resetForces()
{
    m_force = Vec2d(0.0f, 0.0f);
    m_impulse = Vec2d(0.0f, 0.0f);
}

void PhysComponent::processQueryPhysics(EventQueryPhysicsData* query) const
{
    if (query != nullptr)
        query->setSpeed(m_speed);
}

void PhysComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("gravityMultiplier", m_gravityMultiplier);
}
} // namespace ZOR
