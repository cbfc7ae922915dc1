#pragma once

#include "LKF/GPE/FirePatchParts.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/BezierCurve.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/physics/PhysShapes.h"

// A line of fire laid along the curve of its actor's BezierCurveComponent:
// small animated sprite ribbons (sub-patches) placed at intervals along the
// curve, optionally doubled by a line of smoke ribbons. Lit ("open", the
// ignite marker), a fire front runs from the curve's start to its end at a
// fixed speed and lights the sub-patches it passes; put out ("close", a
// reset, the extinguish marker, a successful hit or collision overlapping
// the flames when extinguishable), a tail follows it and puts them out.
// Requests are applied at the next update. The burning part of the curve is
// turned into a strip of quads at each draw; actors touching it are punched,
// each on its first contact and then only once the rehit delay (in engine
// frames) has passed since that first hit.
//
// An actor without a curve component gets an inert fire (logged): it never
// lights, draws or hurts.

namespace ZOR
{
class Actor;
class Event;
class FXControllerComponent;
class BezierCurveComponent;
class QD2_FirePatchAIComponent_Template;
class Transform3d;

class QD2_FirePatchAIComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FirePatchAIComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Out = 0,
        State_Spreading = 1,
        State_Lit = 2,
        State_Extinguishing = 3,
    };
    enum SubPatchState : u32
    {
        SubPatch_Off = FirePatchParts::Phase_Out,
        SubPatch_Burning = FirePatchParts::Phase_Burning,
        SubPatch_Starting = FirePatchParts::Phase_Igniting,
        SubPatch_Dying = FirePatchParts::Phase_Dying,
    };

    // The generic event that puts a barely started fire out at once.
    static constexpr u32 k_snuffEventId = 0xC5443438u;
    static constexpr u32 NoFx = 0xFFFFFFFFu;
    // Most sub-patches a line may hold; a step that would lay more lays none.
    static constexpr u32 MaxSubPatches = 4096;
    // Most sections of the stim strip along the whole curve; a smaller
    // stimStep is raised to lay this many.
    static constexpr u32 MaxStimSections = 4096;
    // Physics filters of the stim quads and of the extinguishing test.
    static constexpr u32 StimFilter = 4;
    static constexpr u32 ExtinguishFilter = 2;

    using MaterialEntry = FirePatchParts::RowMaterial;

    // One ribbon.
    struct SubPatch
    {
        f32 m_start = 0.0f;
        f32 m_length = 1.0f;
        f32 m_height = 1.0f;
        f32 m_offset = 0.0f;
        u32 m_spare = 0;
        bool m_mirrored = false;
        bool m_spareFlag = true;
        const MaterialEntry* m_material = nullptr;
        u32 m_frame = 0;
        u32 m_framePeriod = 2;
        u32 m_state = SubPatch_Off;
        AABB m_bounds;
    };

    // An actor ever hit, with the engine frame of its first hit.
    using InfoHitSend = FirePatchParts::HitMemory;

    QD2_FirePatchAIComponent() = default;
    QD2_FirePatchAIComponent(const QD2_FirePatchAIComponent&) = delete;
    QD2_FirePatchAIComponent& operator=(const QD2_FirePatchAIComponent&) = delete;
    ~QD2_FirePatchAIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onDepthChanged(f32 oldDepth, f32 newDepth) override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;

    // A light (true) or put-out (false) request, applied by the update.
    void receiveEvent(bool ignite);

    // Lays both lines of sub-patches along the curve.
    void initPathesList();
    // The stim strip's step: the template's, raised when it would lay more
    // than MaxStimSections sections along the curve (a curve of some length).
    void initStimStep();
    const char* actorName() const;
    void updatePatchSide();
    void updatePatchSmoke();
    // Grows the actor's box by the curve's control points, widened by the
    // flames.
    void growAABB(const Transform3d& transform);
    // Rebuilds the stim strip across the burning part of the curve.
    void calculateStimShape(const Transform3d& transform);
    // Punches what touches the strip; puts the fire out on collision
    // overlapping it when extinguishable.
    void updateStim();
    void drawSubPatch(BezierPatchContainer& container, const BezierCurve& curve, const SubPatch& subPatch,
                      const Transform3d& transform);
    // The two corners of an atlas entry; unchanged without an atlas or when
    // the atlas has no such entry.
    static void getUVDatabyIndex(const MaterialEntry& entry, u32 index, Vec2d& uv0, Vec2d& uv1);
    // Subdivisions of a ribbon of that length: floor(length x inverse step)
    // in 1..128; the container's own count without a positive inverse step.
    static u32 computeSubdivisions(f32 length, f32 invTessellationStep);

    // The actor's placement: position, angle, unit scale and flip.
    Transform3d getActorTransform() const;
    // The local point and derivative of the curve at a distance, from the
    // given cursors; false (nothing looked up) on a curve without edges.
    static bool getCurvePoint(const BezierCurve& curve, f32 distance, u32& edgeIndex, u32& sampleIndex, Vec3d& point,
                              Vec3d& tangent);

    bool hasCurve() const { return m_curve != nullptr; }
    // The curve's total length (0 without a curve component).
    f32 getLength() const;
    u32 getState() const { return m_state; }
    f32 getFront() const { return m_front; }
    f32 getTail() const { return m_tail; }
    u32 getFrameCounter() const { return m_frameCounter; }
    u32 getLoopFxHandle() const { return m_loopFxHandle; }
    const vector<SubPatch>& getFireSubPatches() const { return m_fireSubPatches; }
    const vector<SubPatch>& getSmokeSubPatches() const { return m_smokeSubPatches; }
    const vector<Vec2d>& getStimPoints() const { return m_stimPoints; }
    const vector<InfoHitSend>& getHitMemory() const { return m_hitMemory; }
    const BezierPatchContainer& getFirePatches() const { return m_firePatches; }
    BezierPatchContainer& getFirePatches() { return m_firePatches; }
    const BezierPatchContainer& getSmokePatches() const { return m_smokePatches; }

private:
    const QD2_FirePatchAIComponent_Template* getFireTemplate() const;
    void initTexture();
    bool isTick(const SubPatch& subPatch) const;
    void drawLine(BezierPatchContainer& container, const vector<SubPatch>& line,
                  const GFXMaterialSerializable& material, f32 depth, const Transform3d& transform,
                  const vector<View*>& views);
    void moveSoundToFront(const Transform3d& transform);
    void startSound();
    void stopSound();
    void registerObjects();
    void unregisterObjects();
    void putOutByCollision();

    u32 m_state = State_Out;
    f32 m_front = 0.0f;
    // The stim strip's step (initStimStep), set on the first strip.
    f32 m_stimStep = 2.0f;
    bool m_stimStepSet = false;
    f32 m_tail = 0.0f;
    bool m_pendingEvent = false;
    bool m_pendingIgnite = false;
    bool m_pathsBuilt = false;
    u32 m_frameCounter = 0;
    BezierCurveComponent* m_curve = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    MaterialEntry m_fireMaterialEntry;
    MaterialEntry m_smokeMaterialEntry;
    vector<SubPatch> m_fireSubPatches;
    vector<SubPatch> m_smokeSubPatches;
    BezierPatchContainer m_firePatches;
    BezierPatchContainer m_smokePatches;
    Color m_patchColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_invTessellationStep = 0.0f;
    PhysShapePolygon m_stimShape;
    vector<Vec2d> m_stimPoints;
    vector<InfoHitSend> m_hitMemory;
    u32 m_loopFxHandle = NoFx;
    bool m_aiRegistered = false;

    // Scratch of the stim pass, kept so that an update allocates nothing:
    // the contacts taken in one quad with their actors.
    struct TakenContact
    {
        Actor* m_actor = nullptr;
        u32 m_index = 0;
    };
    vector<TakenContact> m_taken;
};

class QD2_FirePatchAIComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FirePatchAIComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_FirePatchAIComponent)

public:
    QD2_FirePatchAIComponent_Template() = default;
    ~QD2_FirePatchAIComponent_Template() override = default;

    // Loads (and releases) both materials after the base's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    f32 m_patchLength = 1.0f;
    f32 m_patchHeight = 1.0f;
    f32 m_patchStep = 1.0f;
    f32 m_reservedValue = 1.0f;
    f32 m_minOffset = 0.0f;
    f32 m_maxOffset = 0.0f;
    f32 m_minScale = 1.0f;
    f32 m_maxScale = 1.0f;
    u32 m_minFramePeriod = 2;
    u32 m_maxFramePeriod = 2;
    f32 m_spreadSpeed = 10.0f;
    u32 m_fireStartFirstFrame = 0;
    u32 m_fireStartEndFrame = 0;
    u32 m_fireLoopFirstFrame = 0;
    u32 m_fireLoopEndFrame = 0;
    u32 m_fireOutFirstFrame = 0;
    u32 m_fireOutEndFrame = 0;
    u32 m_smokeStartFirstFrame = 0;
    u32 m_smokeStartEndFrame = 0;
    u32 m_smokeLoopFirstFrame = 0;
    u32 m_smokeLoopEndFrame = 0;
    u32 m_smokeOutFirstFrame = 0;
    u32 m_smokeOutEndFrame = 0;
    bool m_smoke = false;
    f32 m_smokeLead = 2.0f;
    f32 m_smokeTrail = 0.0f;
    GFXMaterialSerializable m_fireMaterial;
    GFXMaterialSerializable m_smokeMaterial;
    f32 m_tessellationStep = 0.1f;
    u32 m_faction = 0;
    f32 m_stimStep = 2.0f;
    f32 m_stimWidth = 1.0f;
    f32 m_stimFrontMargin = 0.0f;
    f32 m_burnOutLength = 0.0f;
    u32 m_mirrorMode = 0;
    f32 m_depthOffset = 0.0f;
    StringID m_igniteMarker;
    StringID m_extinguishMarker;
    bool m_extinguishable = false;
    bool m_frontStopsWhenOut = false;
    bool m_cullSubPatches = false;
    bool m_registerAI = false;
    u32 m_rehitDelay = 60;
    bool m_sendStims = true;

private:
    bool m_fireMaterialLoaded = false;
    bool m_smokeMaterialLoaded = false;
};
} // namespace ZOR
