#pragma once

#include "core/math/AABB3d.h"
#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Marks an actor as a place the camera will show and gives its extent as a
// 3D box: the actor's 3D box grown by the component's box (a half-extent of
// (1, 1) around the actor's 2D position, turned by the actor's angle) lying
// at the actor's depth.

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

    // The prefetch box in world coordinates (the actor's position alone
    // without an actor box).
    AABB3d getAbsoluteAABB3d() const;

    const Vec2d& getExtent() const { return m_extent; }
    void setExtent(const Vec2d& extent) { m_extent = extent; }

private:
    Vec2d m_extent = Vec2d(1.0f, 1.0f);
};

class PrefetchTargetComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PrefetchTargetComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PrefetchTargetComponent)
};
} // namespace ZOR
