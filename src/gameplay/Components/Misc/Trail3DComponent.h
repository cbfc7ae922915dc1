#pragma once

#include "core/container/vector.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/Trail.h"
#include "engine/display/Primitives/Trail_Template.h"

// Trail3DComponent: ribbon trails behind a moving actor (gun shots and
// shells carry one). One Trail per description of the template records the
// points the actor passes through and draws a fading strip along them.
// EventTrail drives the component: start emitting (again), fade out, or clear
// at once; it may also recolour the trails or keep a single one. States:
// idle -> emitting -> fading (points are still added) -> idle once every
// fade is over; stopNow goes back to idle at once.

namespace ZOR
{
class EventTrail;

class Trail3DComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Trail3DComponent, GraphicComponent)

public:
    // Depth step between the trails of one component.
    static constexpr f32 TrailDepthStep = 0.00001f;

    Trail3DComponent() = default;
    ~Trail3DComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override;
    bool needsDraw2D() const override;
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    void processTrailEvent(const EventTrail& event);
    // Sets the two state flags, asks for a new depth and empties every trail.
    void clear(bool emitting, bool fading);
    // Where new points go: the actor's position plus the template's offset
    // turned by the actor's angle.
    Vec3d getAttachPoint() const;

    bool isEmitting() const { return m_emitting; }
    bool isFading() const { return m_fading; }
    f32 getCapturedDepth() const { return m_capturedDepth; }
    const vector<Trail>& getTrails() const { return m_trailList; }

private:
    // The drawing depth, taken now unless frozen since the last start.
    void captureDepthIfAsked();

    vector<Trail> m_trailList;
    bool m_emitting = true;
    bool m_fading = false;
    bool m_captureDepth = true;
    f32 m_capturedDepth = 0.0f;
};

class Trail3DComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Trail3DComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Trail3DComponent)

public:
    Trail3DComponent_Template() = default;
    ~Trail3DComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    vector<Trail_Template> m_trails;
    bool m_startEmitting = true;
    bool m_draw2D = false;
    // The drawing depth is taken once after each start.
    bool m_freezeDepth = true;
};
} // namespace ZOR
