#pragma once

#include "core/math/AABB.h"
#include "engine/actors/ActorComponent.h"

// Marks an actor as something the camera keeps in view and gives the box to
// keep: the actor's bounding box, or its position plus and minus 0.5 while
// that box is empty or does not hold the actor.

namespace ZOR
{
class CameraSubjectComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraSubjectComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    AABB getAABB() const;
};

class CameraSubjectComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraSubjectComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CameraSubjectComponent)
};
} // namespace ZOR
