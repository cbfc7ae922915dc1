#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/GFXPrimitiveParam.h"

// GraphicComponent: base of every component that puts something on screen.
// It owns what all drawn components share and what the engine and gameplay
// change uniformly through events: the alpha with its timed fades
// (EventShow), the primitive parameters every subclass copies into the
// primitives it queues (colour factor, view mask), a draw offset and a depth
// offset. The base draws nothing itself; subclasses draw and call Update (or
// processAlpha) at the start of their own update.

namespace ZOR
{
class GraphicComponent_Template;

class GraphicComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(GraphicComponent, ActorComponent, 0x804757FEu)
    ZOR_DECLARE_SERIALIZE()

public:
    // Bits of m_graphicFlags.
    enum GraphicFlags : u8
    {
        GraphicFlag_HideAtFadeEnd = 0x01,
        GraphicFlag_DestroyAtFadeEnd = 0x02,
        GraphicFlag_ShadowFromBase = 0x04,
        GraphicFlag_ShadowEnabled = 0x10,
    };

    // Class ids of the events the component listens for.
    static constexpr u32 EventShowClassId = 0x06A5D850u;
    static constexpr u32 EventViewportVisibilityClassId = 0x6CBBD40Fu;
    static constexpr u32 EventResetClassId = 0x980EC475u;
    static constexpr u32 EventEnableShadowClassId = 0xF1CB5691u;

    GraphicComponent() = default;
    ~GraphicComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Advances the fade.
    void Update(f32 dt) override;
    // Alpha from the instance's initial alpha, offset from the template,
    // shadow switch; registers for EventViewportVisibility, EventShow,
    // EventReset and EventEnableShadow, in that order.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Same as EventReset: alpha back to its initial value, no fade.
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    // Draw offset (template offset copied at load).
    virtual Vec2d getOffset() const { return m_offset; }

    // Runs the fade started by EventShow: a linear ramp from the start alpha
    // to the target over the duration; at its end the actor is disabled
    // (hide) or destroyed as the event asked.
    void processAlpha(f32 dt);
    // Starts a fade (or an immediate change when duration <= 0 or the target
    // is the current alpha).
    void startFade(f32 targetAlpha, f32 duration);

    f32 getAlpha() const { return m_alpha; }
    // Written directly by code that fades or tints the actor.
    void setAlpha(f32 alpha) { m_alpha = alpha; }
    f32 getInitialAlpha() const { return m_initialAlpha; }
    void setInitialAlpha(f32 alpha) { m_initialAlpha = alpha; }
    bool isFading() const { return m_fadeTimeLeft > 0.0f; }
    f32 getFadeTargetAlpha() const { return m_fadeTargetAlpha; }

    const GFXPrimitiveParam& getGFXPrimitiveParam() const { return m_primitiveParam; }
    // Replaces the primitive parameters (copy).
    void setGFXPrimitiveParam(const GFXPrimitiveParam& param) { m_primitiveParam = param; }
    // The alpha of the colour factor of the primitive parameters.
    f32 getColorFactorAlpha() const { return m_primitiveParam.m_colorFactor.m_a; }
    void setColorFactorAlpha(f32 alpha) { m_primitiveParam.m_colorFactor.m_a = alpha; }

    void setOffset(const Vec2d& offset) { m_offset = offset; }
    // Template depth offset plus the instance's.
    f32 getDepthOffset() const;
    u8 getGraphicFlags() const { return m_graphicFlags; }
    bool isShadowEnabled() const { return (m_graphicFlags & GraphicFlag_ShadowEnabled) != 0; }
    const GraphicComponent_Template* getGraphicTemplate() const;

protected:
    void setGraphicFlag(u8 flag, bool on)
    {
        m_graphicFlags = static_cast<u8>(on ? (m_graphicFlags | flag) : (m_graphicFlags & ~flag));
    }
    void resetAlpha();

    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    u32 m_patchGridHorizontal = 2;
    u32 m_patchGridVertical = 2;
    u32 m_shadowCollisionFilter = 2;
    f32 m_alpha = 1.0f;
    f32 m_fadeStartAlpha = 1.0f;
    f32 m_fadeTargetAlpha = 1.0f;
    f32 m_fadeDuration = 1.0f;
    f32 m_fadeTimeLeft = 0.0f;
    u8 m_graphicFlags = 0;
    i32 m_lightingMode = -1;
    i32 m_disableShadow = -1;
    bool m_reservedDrawFlag = false;
    f32 m_depthOffset = 0.0f;
    f32 m_initialAlpha = 1.0f;
    GFXPrimitiveParam m_primitiveParam;
    u32 m_reservedValue = 0;
};

// The template: the values every component made from it shares. It holds the
// fields the component reads at load (patch grid, offsets, lighting, shadow
// switches); the shadow's material and ray settings belong to the shadow
// drawing that subclasses add.
class GraphicComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(GraphicComponent_Template, ActorComponent_Template, 0x71471FD2u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GraphicComponent)

public:
    GraphicComponent_Template() = default;
    ~GraphicComponent_Template() override = default;

    u32 m_patchGridSize = 0;
    u32 m_patchGridHorizontal = 2;
    u32 m_patchGridVertical = 2;
    bool m_reservedFlag = false;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_depthOffset = 0.0f;
    f32 m_angleOffset = 0.0f;
    u32 m_blendMode = 2;
    bool m_lightingDefault = false;
    bool m_lightingForced = false;
    bool m_useShadow = false;
    bool m_shadowFromBase = false;
    bool m_shadowRotates = false;
    f32 m_shadowAlpha = 1.0f;
};
} // namespace ZOR
