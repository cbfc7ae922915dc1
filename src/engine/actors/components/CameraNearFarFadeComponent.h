#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// CameraNearFarFadeComponent: steers the near plane, the far plane and the
// near-fade distance of the cameras of the views its actor is drawn in. Each
// drawn frame every set target is approached by the blend factor (a
// per-frame exponential approach, not time based); values received through
// EventSetFloatInput set the blend factor or, once, a plane or the fade
// distance outright.

namespace ZOR
{
class CameraNearFarFadeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraNearFarFadeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 EventSetFloatInputClassId = 0x302A1685u;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers for EventSetFloatInput on the actor.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // The value of an input named like the blend, near, far or fade input
    // (first match in that order) goes to that value.
    void onEvent(Event* event) override;
    // Applies the targets and the one-shot values to each view's camera.
    void batchPrimitives(const vector<View*>& views) override;
    void validate(bool& ok) override { ok = true; }

    f32 m_nearTarget = 0.0f;
    f32 m_nearNow = 0.0f;
    f32 m_farTarget = 0.0f;
    f32 m_farNow = 0.0f;
    f32 m_fadeTarget = 0.0f;
    f32 m_fadeNow = 0.0f;
    f32 m_blendFactor = 0.0f;
};

class CameraNearFarFadeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraNearFarFadeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CameraNearFarFadeComponent)

public:
    // Names of the inputs that set the blend factor and the one-shot near,
    // far and fade values.
    StringID m_blendInput = StringID(0x3CAB7552u);
    StringID m_nearInput = StringID(0x75D05111u);
    StringID m_farInput = StringID(0x92814F97u);
    StringID m_fadeInput = StringID(0xDC08B934u);
};
} // namespace ZOR
