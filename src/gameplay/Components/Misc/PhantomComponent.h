#pragma once

#include "core/container/vector.h"
#include "gameplay/Components/Misc/ShapeComponent.h"

// Trigger volumes: the actor's shape (built, scaled and placed by the shape
// component) kept in the physics world as one phantom per depth offset. The
// phantoms follow the actor (or its 3D mesh bone) every frame and are in the
// world only while the actor is active and its collision is not disabled;
// they go back to the world's pools when the actor is destroyed. Queries find
// them with PhysWorld::collidePhantoms, owned by the actor.

namespace ZOR
{
class PhysPhantom;

class PhantomComponent_Template : public ShapeComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhantomComponent_Template, ShapeComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    PhantomComponent_Template() = default;
    ~PhantomComponent_Template() override = default;

    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    // Given to every phantom of the component (1, 2, 4 or 8 in data).
    u32 m_collisionFilter = 1;
};

class PhantomComponent : public ShapeComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhantomComponent, ShapeComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using DepthOffsets = vector<f32, MemoryId::mId_Physics>;
    using Phantoms = vector<PhysPhantom*, MemoryId::mId_Physics>;

    PhantomComponent() = default;
    // Phantoms still held (an actor destroyed without its destruction start)
    // are released, so that the world never keeps a shape that is gone.
    ~PhantomComponent() override;

    // The shape's update, then the phantoms: made when missing, in the world
    // unless the shape is missing or the collision disabled, placed at the
    // shape's position and at the actor's (or 3D bone's) depth plus their
    // offsets.
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    // After the shape component's answer, the first phantom's shape, position
    // and angle answer EventQueryPhysShape; EventDisableCollision sets the
    // disabled state, applied by the next Update.
    void onEvent(Event* event) override;

    // Replaces the offsets (an empty list is [0]) and makes the phantoms
    // again.
    void setDepthOffsets(const DepthOffsets& offsets);
    void createPhantoms();
    void registerPhantoms();
    void unregisterPhantoms();
    // Out of the world and back to the world's pools.
    void clear();

    bool isCollisionDisabled() const { return m_collisionDisabled; }
    // As EventDisableCollision: applied by the next Update.
    void setCollisionDisabled(bool disabled) { m_collisionDisabled = disabled; }
    bool isRegistered() const { return m_registered; }
    const Phantoms& getPhantoms() const { return m_phantoms; }
    const DepthOffsets& getDepthOffsets() const { return m_depthOffsets; }

private:
    const PhantomComponent_Template* getPhantomTemplate() const { return getTemplateAs<PhantomComponent_Template>(); }

    bool m_collisionDisabled = false;
    DepthOffsets m_depthOffsets;
    Phantoms m_phantoms;
    bool m_registered = false;
};
} // namespace ZOR
