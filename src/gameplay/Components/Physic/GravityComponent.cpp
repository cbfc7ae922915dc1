#include "gameplay/Components/Physic/GravityComponent.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Physic/WindComponent.h"

namespace ZOR
{
GravityComponent::~GravityComponent()
{
    clear();
}

void GravityComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysForceModifierComponent");
    PhysForceModifierComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysForceModifierComponent");
}

void GravityComponent::registerModifiers()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    for (const PhysForceModifier* modifier : m_modifiers)
        world->addGravityModifier(m_actor->getRef(), modifier, m_actor->getDepth());
}

void GravityComponent::unregisterModifiers()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    for (const PhysForceModifier* modifier : m_modifiers)
        world->removeGravityModifier(m_actor->getRef(), modifier);
}

void GravityComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("PhysForceModifierComponent_Template");
    PhysForceModifierComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("PhysForceModifierComponent_Template");
    serializeModifiers(serializer, flags);
}

void registerForceModifierComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<GravityComponent>(GravityComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<GravityComponent_Template>(GravityComponent_Template::GetClassCRCStatic());
    components.RegisterObject<WindComponent>(WindComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<WindComponent_Template>(WindComponent_Template::GetClassCRCStatic());
}
} // namespace ZOR
