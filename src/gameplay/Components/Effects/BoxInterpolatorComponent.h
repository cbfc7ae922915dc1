#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// An interpolator over two boxes in the actor's space: the value is 1 inside
// the inner box and falls to 0 at the outer box. What it is computed at comes
// from getInputPos, which derived components give. The value is published as
// the template's float input (EventSetFloatInput) to the actor and to the
// actors its link component names: when it reaches 0 or 1, and at every
// computation while it is between them.

namespace ZOR
{
class LinkComponent;

class BoxInterpolatorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BoxInterpolatorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    BoxInterpolatorComponent() = default;
    ~BoxInterpolatorComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Finds the actor's link component.
    void onActorLoaded(Pickable::HotReloadType kind) override;

    // The value at getInputPos(), stored and returned: the position is taken
    // into the actor's rotated and scaled space; 1 inside the inner box, 0
    // outside the outer one, and between them 1 less the largest fraction of
    // the way from the inner box's side to the outer box's side.
    f32 CalculateInterpolationValue();
    f32 getInterpolationValue() const { return m_interpolationValue; }

    AABB m_innerBox = AABB(Vec2d(-0.5f, -0.5f), Vec2d(0.5f, 0.5f));
    AABB m_outerBox = AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f));

protected:
    virtual Vec2d getInputPos() const;
    // The value as the template's float input, to the actor then to its
    // linked children.
    void sendEventInput(f32 value);

    f32 m_interpolationValue = 0.0f;
    LinkComponent* m_linkComponent = nullptr;
};

class BoxInterpolatorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BoxInterpolatorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BoxInterpolatorComponent)

public:
    StringID m_inputName = StringID(StringID::InvalidId); // the float input published
    bool m_usePlayerPosition = true;
    bool m_spareFlag1 = false; // kept; nothing reads them
    bool m_spareFlag2 = false;
    i32 m_spareMode = 1;
};
} // namespace ZOR
