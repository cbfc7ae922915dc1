#pragma once

#include "engine/actors/ActorComponent.h"
#include "engine/display/RenderParam.h"

// ClearColorComponent: queues a render parameter holding a clear colour (with
// its ambient and second light colours) for the views its actor is drawn in;
// the render-parameter manager blends the queued parameters of a view by
// weight, in ascending priority, before the view is cleared and drawn.

namespace ZOR
{
class ClearColorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ClearColorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    ClearColorComponent();

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    // The actor's 2D-without-screen-ratio flag.
    bool needsDraw2DNoScreenRatio() const override;
    // The unit box.
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // The render parameter into the views' render-parameter lists at the
    // actor's depth.
    void batchPrimitives(const vector<View*>& views) override;
    void validate(bool& ok) override { ok = true; }

    const GFX_RenderParam& getRenderParam() const { return m_renderParam; }

    SubRenderParam_ClearColor m_clearColorParam;
    // Holds m_clearColorParam as its only sub-parameter.
    GFX_RenderParam m_renderParam;
};

class ClearColorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ClearColorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ClearColorComponent)
};
} // namespace ZOR
