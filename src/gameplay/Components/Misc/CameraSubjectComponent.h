#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Marks an actor as something the camera keeps in view and gives the box to
// keep: the template's box, moved by its offset and scaled by the actor,
// around the actor's 2D position.

namespace ZOR
{
class CameraSubjectComponent_Template;

class CameraSubjectComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraSubjectComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // P + (offset + boxMin) * S to P + (offset + boxMax) * S, with P the
    // actor's 2D position and S its scale, component by component (the
    // template's defaults without a template; P +- 0.5 without an actor).
    AABB getAABB() const;
};

class CameraSubjectComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraSubjectComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CameraSubjectComponent)

public:
    Vec2d m_boxMin = Vec2d(-1.0f, -1.0f);
    Vec2d m_boxMax = Vec2d(1.0f, 1.0f);
    Vec2d m_boxOffset = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
