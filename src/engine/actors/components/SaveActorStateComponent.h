#pragma once

#include "core/math/AABB.h"
#include "engine/actors/ActorComponent.h"

// Keeps a copy of its actor's 2D box as it was at the component's last
// update, for gameplay code that places itself against the actor (a code
// reading it before the actor's update sees the previous frame's box). The box
// is not saved anywhere.

namespace ZOR
{
class SaveActorStateComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SaveActorStateComponent, ActorComponent, 0x24448311u)
    ZOR_DECLARE_SERIALIZE()

public:
    SaveActorStateComponent();

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Copies the actor's 2D box.
    void Update(f32 dt) override;
    void validate(bool& ok) override { ok = true; }

    AABB m_savedAABB;
};

class SaveActorStateComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SaveActorStateComponent_Template, ActorComponent_Template, 0x562E6CBEu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SaveActorStateComponent)
};
} // namespace ZOR
