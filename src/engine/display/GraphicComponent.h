#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// GraphicComponent: base of every component that puts something on screen.
// It owns what all drawn components share and what the engine and gameplay
// change uniformly through events: the alpha with its timed fades
// (EventShow), the primitive parameters every subclass copies into the
// primitives it queues (colour factor, view mask set by
// EventViewportVisibility), a draw offset and a depth offset, the patch-grid
// size of subclasses that draw bezier patches, a visual box and an optional
// ground shadow (a textured strip under the actor, at its base or along the
// collision edge a downward ray finds, switched by EventEnableShadow).
//
// The base draws nothing itself; subclasses draw, call Update (or
// processAlpha) at the start of their own update, and call processShadow and
// drawShadow when they support a shadow.

namespace ZOR
{
class GraphicComponent_Template;
class ResourceContainer;
class ShadowMesh;
class View;
class ZOR_IndexBuffer;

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

    // The shadow ray keeps at most this many contacts.
    static constexpr u32 ShadowRayContactMax = 15;
    // Edges steeper than this (degrees) take no shadow.
    static constexpr f32 ShadowMaxEdgeSlope = 80.0f;
    // Adjacent edges turned further than this (degrees) are not wrapped onto.
    static constexpr f32 ShadowMaxWrapAngle = 88.0f;
    // How far past an edge's end an unwrapped strip may reach, and by how
    // much it overhangs when there is no adjacent edge.
    static constexpr f32 ShadowOverhangTolerance = 0.3f;
    static constexpr f32 ShadowEndOverhang = 0.2f;
    // The strip is drawn this much in front of the actor.
    static constexpr f32 ShadowDepthBias = 0.01f;

    GraphicComponent() = default;
    ~GraphicComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Advances the fade.
    void Update(f32 dt) override;
    // Alpha from the instance's initial alpha, lighting, shadow switch,
    // offset and patch grid from the template, the shadow mesh when the
    // shadow is on; registers for EventViewportVisibility, EventShow,
    // EventReset and EventEnableShadow, in that order.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Releases the shadow's buffers and frees the shadow mesh.
    void onStartDestroy(bool hotReload) override;
    // Same as EventReset: alpha back to its initial value, no fade.
    void onCheckpointLoaded() override;
    // Releases the shadow's buffers (the mesh object stays).
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    // The template's visual box placed by the actor's scale (negative scales
    // reordered), angle and position; the actor's own box when there is no
    // template or the template's box is all zero.
    virtual AABB getVisualAABB() const;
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
    u32 getViewMask() const { return m_primitiveParam.m_viewMask; }

    void setOffset(const Vec2d& offset) { m_offset = offset; }
    // Template depth offset plus the instance's.
    f32 getDepthOffset() const;
    f32 getInstanceDepthOffset() const { return m_depthOffset; }
    void setInstanceDepthOffset(f32 offset) { m_depthOffset = offset; }
    u8 getGraphicFlags() const { return m_graphicFlags; }
    bool isShadowEnabled() const { return (m_graphicFlags & GraphicFlag_ShadowEnabled) != 0; }
    // -1 unset, 0 off, 1 on.
    i32 getLightingMode() const { return m_lightingMode; }
    void setLightingMode(i32 mode) { m_lightingMode = mode; }
    i32 getDisableShadow() const { return m_disableShadow; }
    void setDisableShadow(i32 value) { m_disableShadow = value; }
    bool getReservedDrawFlag() const { return m_reservedDrawFlag; }
    u32 getPatchGridHorizontal() const { return m_patchGridHorizontal; }
    u32 getPatchGridVertical() const { return m_patchGridVertical; }
    const GraphicComponent_Template* getGraphicTemplate() const;

    // The adapter's patch-grid index buffer for the component's grid size;
    // a size the adapter has no buffer for becomes 1 x 1. Null without an
    // adapter.
    ZOR_IndexBuffer* getMyStaticIndexBuffer();

    // ---- ground shadow
    // Recomputes the shadow for the frame (only while the shadow is on):
    // anchor is the shadow's position relative to the actor, angle the
    // owner's angle used when the template rotates the shadow offset. dt is
    // not used. The owner calls it only when the shadow mesh exists.
    void processShadow(f32 dt, f32 angle, const Vec2d& anchor);
    // Queues the shadow strip when it is on and valid this frame (called from
    // the owner's batchPrimitives).
    void drawShadow(const vector<View*>& views);
    // Builds (again) and releases the shadow's buffers.
    void createShadowMesh();
    void destroyShadowMesh();
    ShadowMesh* getShadowMesh() const { return m_shadowMesh; }
    // The white colour of the shadow vertices with alpha = intensity x
    // shadow alpha x alpha x 256, clamped below at 0 and above at 255.
    static u32 computeShadowColor(f32 intensity, f32 shadowAlpha, f32 alpha);

protected:
    void setGraphicFlag(u8 flag, bool on)
    {
        m_graphicFlags = static_cast<u8>(on ? (m_graphicFlags | flag) : (m_graphicFlags & ~flag));
    }
    void resetAlpha();
    // Shadow placements and the strip's vertices.
    void computeShadowPosFromBase(const Vec2d& pos);
    void computeShadowPosFromContacts(const Vec2d& pos);
    void computeVertexBufferCache();
    void freeShadowMesh();
    // A material of the component's own, counted in the actor's resources:
    // loaded unless loaded says it is, unloaded when it is; loaded records
    // which.
    void loadActorMaterial(GFXMaterialSerializable& material, bool& loaded);
    void unloadActorMaterial(GFXMaterialSerializable& material, bool& loaded);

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
    ShadowMesh* m_shadowMesh = nullptr;
};

// The template: the values every component made from it shares, in cooked
// order after the ActorComponent_Template group.
class GraphicComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(GraphicComponent_Template, ActorComponent_Template, 0x71471FD2u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GraphicComponent)

public:
    GraphicComponent_Template() = default;
    ~GraphicComponent_Template() override = default;

    // Loads the shadow material with the actor template's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // Both patch grid counts take this value when it is not 0.
    u32 m_patchGridSize = 0;
    u32 m_patchGridHorizontal = 2;
    u32 m_patchGridVertical = 2;
    // Local visual box; all zero: the actor's own box is used.
    AABB m_visualAABB = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    bool m_reservedFlag = false;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_depthOffset = 0.0f;
    Angle m_angleOffset;
    // GFX_BLENDMODE of textured quads drawing the template's material.
    u32 m_blendMode = 2;
    // Kept in the format (material shader kind values).
    u32 m_materialKind = 0;
    Color m_reservedColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    bool m_lightingDefault = false;
    bool m_lightingForced = false;
    bool m_useShadow = false;
    bool m_shadowFromBase = false;
    bool m_shadowRotates = false;
    StringID m_shadowBone;
    // Length (x) and thickness (y) before scaling.
    Vec2d m_shadowSize = Vec2d(1.8f, 0.3f);
    GFXMaterialSerializable m_shadowMaterial;
    f32 m_shadowAlpha = 1.0f;
    f32 m_shadowRayLength = 4.0f;
    // x, y: anchor offset (scaled by the actor's scale); z: added to the
    // strip's draw depth.
    Vec3d m_shadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
    // Steepest adjacent edge (degrees) the strip may wrap onto; 0 or less:
    // no limit.
    f32 m_shadowWrapMaxSlope = 0.0f;
    // Intensity of a hit at the end and at the start of the ray, and the
    // exponent of the attenuation between them.
    f32 m_shadowIntensityMin = 0.0f;
    f32 m_shadowIntensityMax = 1.0f;
    f32 m_shadowIntensityPower = 1.0f;

protected:
    // The actor template's resources, where the template's materials count
    // their textures; null without an actor template.
    ResourceContainer* getTemplateResources() const;
    // A material of the template counted in those resources: loaded unless
    // loaded says it is, unloaded when it is; loaded records which.
    void loadTemplateMaterial(GFXMaterialSerializable& material, bool& loaded);
    void unloadTemplateMaterial(GFXMaterialSerializable& material, bool& loaded);
};
} // namespace ZOR
