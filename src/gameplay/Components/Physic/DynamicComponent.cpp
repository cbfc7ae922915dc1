#include "gameplay/Components/Physic/DynamicComponent.h"

#include "core/log/Log.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Physic/DynModifiers.h"
#include "gameplay/GameInterface.h"

namespace ZOR
{
DynamicComponent::~DynamicComponent()
{
    deleteModifiers();
}

void DynamicComponent::deleteModifiers()
{
    for (AbstractDynModifier* modifier : m_modifiers)
        delete modifier;
    m_modifiers.clear();
}

void DynamicComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent");
    PhysComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent");
    GameInterface* game = Singletons::m_this != nullptr ? Singletons::m_this->m_gameInterface : nullptr;
    ObjectFactory* factory = game != nullptr ? game->getFactory(GameInterface::Factory_PhysDynModifier) : nullptr;
    if (factory == nullptr && serializer->isReading())
        ZOR_LOG_WARNING("dynamic component: no dyn modifier factory to read the modifiers with");
    serializer->Serialize("modifiers", m_modifiers, factory, flags);
}

void DynamicComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    PhysComponent::onActorLoaded(kind);
    m_currentFrictionMultiplier = m_instanceFactor3;
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventSequenceActorActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetSpeed::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventReset::GetClassCRCStatic(), this);
}

void DynamicComponent::onResourceReady()
{
    for (u32 i = 0; i < m_modifiers.size(); ++i)
        m_modifiers[i]->init(this);
}

void DynamicComponent::onCheckpointLoaded()
{
    onResourceReady();
    PhysComponent::onCheckpointLoaded();
}

void DynamicComponent::Update(f32 dt)
{
    if (m_disabled)
        return;
    for (u32 i = 0; i < m_modifiers.size(); ++i)
        m_modifiers[i]->update(dt);
    updatePosition(dt);
}

void DynamicComponent::updatePosition(f32 dt)
{
    if (m_actor != nullptr)
        m_actor->set2DPos(m_actor->get2DPos() + m_speed * dt);
}

void DynamicComponent::setSpeed(const Vec2d& speed)
{
    for (AbstractDynModifier* modifier : m_modifiers)
        modifier->setSpeed(speed);
}

void DynamicComponent::addForceEvent(EventAddForce* event)
{
    for (AbstractDynModifier* modifier : m_modifiers)
        modifier->addForceEvent(event);
}

void DynamicComponent::addForce(const Vec2d& force)
{
    for (AbstractDynModifier* modifier : m_modifiers)
        modifier->addForce(force);
}

void DynamicComponent::resetForces()
{
    for (AbstractDynModifier* modifier : m_modifiers)
        modifier->resetForces();
}

void DynamicComponent::addImpulse(const Vec2d& impulse)
{
    for (AbstractDynModifier* modifier : m_modifiers)
        modifier->addImpulse(impulse);
}

void DynamicComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysComponent_Template");
    PhysComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysComponent_Template");
}
} // namespace ZOR
