#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/RenderParam.h"

// Carries a full set of render parameters (clear colour, lighting,
// miscellaneous and mask settings) and queues it every frame into the
// render-parameter list of the views, which blend what is queued by weight in
// ascending priority. The weight is the product of two named float inputs set
// by EventSetFloatInput, so that a level can fade a setting in and out; a
// flag pins it to 1.

namespace ZOR
{
class RenderParamComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(RenderParamComponent, ActorComponent, 0x61E83173u)
    ZOR_DECLARE_SERIALIZE()

public:
    // The four sub-parameters go into the queued bundle, in kind order.
    RenderParamComponent();
    ~RenderParamComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    // As the actor is.
    bool needsDraw2DNoScreenRatio() const override;
    void validate(bool& ok) override { ok = true; }

    // The box; the inputs the template binds; listens for EventSetFloatInput.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;
    // The box, then the weight.
    void Update(f32 dt) override;
    // Queues the bundle at the actor's depth.
    void batchPrimitives(const vector<View*>& views) override;

    // The box of the actor's scale centred on the actor, grown into its box.
    void computeUnitScaledAABB();

    const GFX_RenderParam& getRenderParam() const { return m_renderParam; }
    f32 getWeight() const { return m_renderParam.m_weight; }
    // The weight input, as an EventSetFloatInput on the bound input sets it.
    f32 getWeightInputValue() const { return m_weightInputValue; }
    void setWeightInputValue(f32 value) { m_weightInputValue = value; }
    u32 getPriority() const { return m_renderParam.m_priority; }
    void setPriority(u32 priority) { m_renderParam.m_priority = priority; }
    u32 getViewMask() const { return m_renderParam.m_viewMask; }
    void setViewMask(u32 mask) { m_renderParam.m_viewMask = mask; }
    bool getIgnoreInputs() const { return m_ignoreInputs; }
    void setIgnoreInputs(bool ignore) { m_ignoreInputs = ignore; }

    // The authored sub-parameters (cooked instance data, in this order).
    SubRenderParam_ClearColor m_clearColorParam;
    SubRenderParam_Lighting m_lightingParam;
    SubRenderParam_Misc m_miscParam;
    SubRenderParam_Mask m_maskParam;

protected:
    // Holds pointers to the four sub-parameters above.
    GFX_RenderParam m_renderParam;
    bool m_ignoreInputs = false;
    u32 m_weightInputType = InputType_Float;
    StringID m_weightInputId;
    f32 m_weightInputValue = 0.0f;
    u32 m_weightScaleInputType = InputType_Float;
    StringID m_weightScaleInputId;
    f32 m_weightScaleInputValue = 1.0f;
};

class RenderParamComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(RenderParamComponent_Template, ActorComponent_Template, 0xF2E7EF7Fu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RenderParamComponent)

public:
    RenderParamComponent_Template() = default;
    ~RenderParamComponent_Template() override = default;

    InputDesc m_weightInput;
    InputDesc m_weightScaleInput;
};
} // namespace ZOR
