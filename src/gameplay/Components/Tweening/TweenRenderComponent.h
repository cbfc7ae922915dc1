#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/Trail.h"
#include "engine/display/Primitives/Trail_Template.h"

// Draws the paths of the actor's tween sets as ribbons: when it becomes
// active every set is sampled once, from the tween's set-start coordinates,
// into a trail; afterwards the trails are only submitted and kept inside the
// actor's bounding box.

namespace ZOR
{
class TweenComponent;

class TweenRenderComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenRenderComponent, GraphicComponent)

public:
    TweenRenderComponent() = default;
    ~TweenRenderComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void validate(bool& ok) override { ok = true; }

    void computeTrailList();
    const vector<Trail>& getTrails() const { return m_trails; }
    const AABB& getTrailsBox() const { return m_trailsBox; }

private:
    vector<Trail> m_trails;
    TweenComponent* m_tweenComponent = nullptr;
    AABB m_trailsBox = AABB(Vec2d::Zero());
};

class TweenRenderComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenRenderComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TweenRenderComponent)

public:
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    Trail_Template m_trail;
};
} // namespace ZOR
