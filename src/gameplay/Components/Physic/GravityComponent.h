#pragma once

#include "gameplay/Components/Physic/PhysForceModifierComponent.h"

// Gravity zones: each zone of the actor is registered with the physics world
// as a gravity modifier at the actor's depth (read when the actor becomes
// active), so the gravity asked for at a point inside it, at that depth, is
// the zone's force.

namespace ZOR
{
class ObjectFactory;

class GravityComponent : public PhysForceModifierComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GravityComponent, PhysForceModifierComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    GravityComponent() = default;
    ~GravityComponent() override;

    void registerModifiers() override;
    void unregisterModifiers() override;
};

// Cooked: the base's group, then the zone templates.
class GravityComponent_Template : public PhysForceModifierComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GravityComponent_Template, PhysForceModifierComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GravityComponent)

public:
    GravityComponent_Template() = default;
};

// The force-zone components (gravity, wind) and their templates, in the
// component factories.
void registerForceModifierComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
