#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/actors/ActorComponent.h"

// The base of the components that put force zones (gravity, wind) in the
// physics world. At load the component makes one zone instance per zone
// template of its template; while the actor is active the zones are
// registered with the world at the actor's depth (the derived component
// chooses how), and every update the actor's bounds are grown over them. The
// world reads the actor's transform when it tests a zone, so the zones move
// with the actor.

namespace ZOR
{
class AABB;
class PhysForceModifier;
class PhysForceModifier_Template;

class PhysForceModifierComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    using Modifiers = vector<PhysForceModifier_Template*>;

    // Deletes the zone templates.
    ~PhysForceModifierComponent_Template() override;

    const Modifiers& getModifiers() const { return m_modifiers; }

protected:
    PhysForceModifierComponent_Template() = default;

    // The zone templates, read by the derived templates through the game
    // interface's force-modifier template factory (owned).
    void serializeModifiers(CSerializerObject* serializer, u32 flags);

    Modifiers m_modifiers;
};

class PhysForceModifierComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using Modifiers = vector<PhysForceModifier*>;

    // Deletes the instances. Derived components call clear() in their own
    // destructors, while their unregistering still exists.
    ~PhysForceModifierComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The actor's bounds follow the zones.
    void Update(f32 dt) override;
    // One instance per zone template, with the template's falloff when it is
    // below 1 (none otherwise); then the bounds. Zones registered before a
    // reload are replaced by the new ones in the world.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Registers the zones once (when there are any).
    void onBecomeActive() override;
    void onBecomeInactive() override;

    virtual void registerModifiers() = 0;
    virtual void unregisterModifiers() = 0;

    // Unregisters when registered, deletes the instances.
    void clear();
    // The actor's bounds grown over a box at its position and every zone.
    void updateAABB();

    const Modifiers& getModifiers() const { return m_modifiers; }
    bool isRegistered() const { return m_registered; }

protected:
    PhysForceModifierComponent() = default;

    const PhysForceModifierComponent_Template* getForceTemplate() const;

    Modifiers m_modifiers;
    bool m_registered = false;

private:
    void deleteModifiers();
};
} // namespace ZOR
