#pragma once

#include "core/math/Color.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/Primitives/MaskResolvePrimitive.h"

// MaskResolverComponent: queues a mask-resolve primitive carrying its
// switches, colours and values (and its template's switches) into the main
// lists of the views its actor is drawn in; the adapter's light manager
// resolves the mask with them.

namespace ZOR
{
class MaskResolverComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MaskResolverComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The unit box.
    void Update(f32 dt) override;
    // The primitive takes the template's first and second switches; the unit
    // box.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // The settings into the primitive, the primitive into the views' main
    // lists at the actor's depth.
    void batchPrimitives(const vector<View*>& views) override;

    const MaskResolvePrimitive& getPrimitive() const { return m_primitive; }

    MaskResolvePrimitive m_primitive;
    bool m_flag1 = true;
    Color m_resolveColorA = Color(0.5f, 0.5f, 0.5f, 1.0f);
    bool m_flag2 = true;
    Color m_resolveColorB = Color(0.0f, 0.0f, 0.0f, 1.0f);
    bool m_flag3 = false;
    bool m_flag4 = false;
    u32 m_value1 = 1;
    u32 m_value2 = 8;
};

class MaskResolverComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MaskResolverComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MaskResolverComponent)

public:
    // Cooked in the order flag 1, flag 3, flag 2.
    bool m_flag1 = true;
    bool m_flag3 = false;
    bool m_flag2 = true;
};
} // namespace ZOR
