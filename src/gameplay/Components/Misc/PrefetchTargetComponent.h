#pragma once

#include "core/math/AABB3d.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/EditableShape.h"

// Marks an actor as a place the camera will show and gives its extent as a
// 3D box: the actor's 3D box grown by the component's shape (placed data; a
// box of extent (1, 1) when the data gives none), placed at the actor's 2D
// position and angle and lying at the actor's depth.

namespace ZOR
{
class PrefetchTargetComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PrefetchTargetComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Makes the default box when the data gave no shape, and grows the
    // actor's 3D box by the prefetch box.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Grows the actor's 3D box by the prefetch box every frame, so the actor
    // counts as visible, updated and loaded over its whole prefetch area.
    void Update(f32 dt) override;
    void onBecomeActive() override { m_shape.onBecomeActive(this); }
    void onBecomeInactive() override { m_shape.onBecomeInactive(this); }

    // The prefetch box in world coordinates: the actor's 3D box as it stands
    // (its position alone while it was never grown), with the shape's.
    AABB3d getAbsoluteAABB3d() const;

    const EditableShape& getShape() const { return m_shape; }

private:
    EditableShape m_shape;
};

class PrefetchTargetComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PrefetchTargetComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PrefetchTargetComponent)
};
} // namespace ZOR
