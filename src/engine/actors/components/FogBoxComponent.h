#pragma once

#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Turns its actor's bounding box into a fog volume: every frame it hands the
// graphics adapter's fog manager the box, a fade border and two colours tied
// to two depths, and objects drawn inside the box are tinted by the colour
// of their depth. EventShow changes the fog colour and its alpha, at once or
// through a timed transition, and can disable or destroy the actor once the
// transition has ended.

namespace ZOR
{
class FogBoxComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FogBoxComponent, ActorComponent, 0xA466E579u)
    ZOR_DECLARE_SERIALIZE()

public:
    // A colour transition shows its start colour while its blend factor is
    // at most the low mark, its target from the high mark on.
    static constexpr f32 ColorSnapLow = 0.02f;
    static constexpr f32 ColorSnapHigh = 0.98f;

    FogBoxComponent() = default;
    ~FogBoxComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Current colours from the authored ones, the box; listens for EventShow.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;
    // The box, then the transitions.
    void Update(f32 dt) override;
    // Adds the fog volume of this frame to the adapter's fog manager.
    void batchPrimitives(const vector<View*>& views) override;

    // After the authored values were edited: current colours and base alphas
    // from them.
    virtual void onPostPropertyChange();
    // Runs the colour transition, then the alpha fade; once the colour is
    // settled, the end action (disable or destroy the actor).
    virtual void updateColorTransitions(f32 dt);

    const Color& getCurrentColorA() const { return m_currentColorA; }
    const Color& getCurrentColorB() const { return m_currentColorB; }
    f32 getAlphaFactor() const { return m_alphaFactor; }
    f32 getBaseAlphaA() const { return m_baseAlphaA; }
    f32 getBaseAlphaB() const { return m_baseAlphaB; }
    bool isColorTransitionRunning() const;
    bool isAlphaFadeRunning() const;

    // Authored values (cooked instance data, scene data only).
    Vec2d m_fadeMargin = Vec2d(2.0f, 2.0f);
    Color m_fogColorA = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Color m_fogColorB = Color(0.5f, 0.5f, 0.5f, 1.0f);
    f32 m_fogDepthA = 1.0f;
    f32 m_fogDepthB = 1.0f;
    bool m_thresholdEnabled = false;
    f32 m_threshold = 0.0f;

protected:
    void updateAABB();

    Color m_currentColorA = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Color m_currentColorB = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Color m_transitionFrom = Color(0.5f, 0.5f, 0.5f, 1.0f);
    Color m_transitionTo = Color(0.5f, 0.5f, 0.5f, 1.0f);
    f32 m_colorTimeLeft = 0.0f;
    f32 m_colorDuration = 0.0f;
    // -1 until taken.
    f32 m_baseAlphaB = -1.0f;
    f32 m_baseAlphaA = 0.0f;
    // The alpha factor reached; the start of a running fade.
    f32 m_alphaFactor = 1.0f;
    f32 m_targetAlphaFactor = 0.0f;
    f32 m_alphaTimeLeft = 0.0f;
    f32 m_alphaDuration = 0.0f;
    bool m_hideAtFadeEnd = false;
    bool m_destroyAtFadeEnd = false;
};

class FogBoxComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FogBoxComponent_Template, ActorComponent_Template, 0x3684DBA9u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FogBoxComponent)

public:
    FogBoxComponent_Template() = default;
    ~FogBoxComponent_Template() override = default;
};
} // namespace ZOR
