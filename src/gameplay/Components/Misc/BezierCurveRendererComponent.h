#pragma once

#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

// BezierCurveRendererComponent: draws the curve of its actor's
// BezierCurveComponent as a textured band, placed with the actor's current
// position, angle and flip. Without a curve component it draws nothing.

namespace ZOR
{
class BezierCurveComponent;

class BezierCurveRendererComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BezierCurveRendererComponent, ActorComponent)

public:
    BezierCurveRendererComponent() = default;
    ~BezierCurveRendererComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    // Finds the curve and takes the template's look.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    void Update(f32 dt) override { (void)dt; }
    void batchPrimitives(const vector<View*>& views) override;

    BezierCurveRenderer& getRenderer() { return m_renderer; }
    BezierCurveComponent* getCurveComponent() const { return m_curveComponent; }

private:
    BezierCurveRenderer m_renderer;
    BezierCurveComponent* m_curveComponent = nullptr;
};

class BezierCurveRendererComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BezierCurveRendererComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BezierCurveRendererComponent)

public:
    BezierCurveRendererComponent_Template() = default;
    ~BezierCurveRendererComponent_Template() override = default;

    // Loads and releases the renderer's material with the actor template's
    // resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    BezierCurveRenderer_Template m_renderer;

private:
    bool m_rendererLoaded = false;
};
} // namespace ZOR
