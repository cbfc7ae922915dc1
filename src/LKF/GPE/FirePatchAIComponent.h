#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/FirePatchParts.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/BezierCurve.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

// A burning strip laid along a curve from the actor: a row of
// animated flame sprites (sub-patches, each a bent textured quad following
// the curve) and an optional row of smoke sprites ahead of them. "open"
// lights the fire: after an ignition delay a burn front runs along the curve
// at a fixed speed and lights the sub-patches it passes; "close" (or, when
// the template allows it, a foreign collision line in the flames or a
// successful hit) sends an extinguish front after it, and the fire is out
// once that front has caught up. Actors standing in the burning part are
// hit, each at most once per cool-down counted in application frames.
//
// The curve is the actor's curve component's when it has one; otherwise the
// fire's own, from the instance's start offset along the actor's angle for
// its maximum length, cut short where a collision line is met.

namespace ZOR
{
class Event;
class FXControllerComponent;
class LKF_FirePatchAIComponent_Template;
class Transform3d;

class LKF_FirePatchAIComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_FirePatchAIComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Out = 0,
        State_Spreading = 1,
        State_Burning = 2,
        State_GoingOut = 3,
        State_Igniting = 4,
    };
    enum Phase : u32
    {
        Phase_Out = FirePatchParts::Phase_Out,
        Phase_Burning = FirePatchParts::Phase_Burning,
        Phase_Igniting = FirePatchParts::Phase_Igniting,
        Phase_Dying = FirePatchParts::Phase_Dying,
    };

    // The generic event that puts a barely started fire out at once.
    static constexpr u32 k_snuffEventId = 0xC5443438u;
    static constexpr u32 NoFx = 0xFFFFFFFFu;
    // Tessellation steps of a drawn sub-patch are kept in 1..128.
    static constexpr u32 MaxTessellation = FirePatchParts::MaxTessellation;
    // Most sprites a row may hold; a spacing that would lay more lays none.
    static constexpr u32 MaxSubPatches = 4096;
    // Hit shapes collide with phantoms of these filters.
    static constexpr u32 StimFilter = 0x2004;
    static constexpr u32 FireStimFilter = 4;

    using MaterialInfo = FirePatchParts::RowMaterial;

    // One sprite of a row.
    struct SubPatch
    {
        f32 m_start = 0.0f;
        f32 m_length = 0.0f;
        f32 m_height = 0.0f;
        f32 m_offset = 0.0f;
        bool m_mirrored = false;
        const MaterialInfo* m_materialInfo = nullptr;
        u32 m_frame = 0;
        u32 m_framePeriod = 0;
        u32 m_phase = Phase_Out;
        AABB m_bounds;
    };

    // The last counted hit of an actor.
    using InfoHitSend = FirePatchParts::HitMemory;

    LKF_FirePatchAIComponent() = default;
    LKF_FirePatchAIComponent(const LKF_FirePatchAIComponent&) = delete;
    LKF_FirePatchAIComponent& operator=(const LKF_FirePatchAIComponent&) = delete;
    ~LKF_FirePatchAIComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;

    // A start (true) or stop (false) request, applied at once.
    void receiveEvent(bool start);

    // (Re)generates both rows of sub-patches from the curve.
    void initPathesList();
    // Rebuilds the own curve from a ray cast along the actor's angle.
    void updateBezierCurve();
    // Frame animation of the flame and smoke rows.
    void updatePatchSide();
    void updatePatchSmoke();
    // Grows the actor's bounds by the curve's box, widened by the flames.
    void growAABB(const Transform3d& transform);
    // Rebuilds the two hit shapes.
    void calculateStimShape(const Transform3d& transform);
    void calculateStimShapeFire(const Transform3d& transform);
    // Sends the hits of both shapes.
    void updateStim();

    // The actor's placement: position, angle, unit scale and flip.
    Transform3d getActorTransform() const;
    // Steps of a drawn sub-patch of that length: floor(length x
    // invTessellation) in 1..128; the container's own count when
    // invTessellation is not positive.
    static u32 computeTessellation(f32 length, f32 invTessellation);
    // The cubic of the curve from distance d0 to d1 (local points).
    static Bezier4<Vec2d> getCurveSegment(const BezierCurve& curve, f32 d0, f32 d1);
    // The curve's point and unit tangent at a distance along it.
    static Vec2d getCurvePos(const BezierCurve& curve, f32 distance, Vec2d* tangent = nullptr);

    u32 getState() const { return m_state; }
    f32 getBurnFront() const { return m_burnFront; }
    f32 getExtinguishFront() const { return m_extinguishFront; }
    f32 getBurnTime() const { return m_burnTime; }
    f32 getLength() const { return getCurve().getTotalLength(); }
    u32 getUpdateCount() const { return m_updateCount; }
    // The actor's curve component's curve when it has one, else the own curve.
    const BezierCurve& getCurve() const
    {
        return m_curveComponent != nullptr ? m_curveComponent->getCurve() : m_ownCurve;
    }
    const vector<SubPatch>& getFireSubPatches() const { return m_fireSubPatches; }
    const vector<SubPatch>& getSmokeSubPatches() const { return m_smokeSubPatches; }
    const vector<Vec2d>& getStimPoints() const { return m_stimPoints; }
    const vector<Vec2d>& getFireStimPoints() const { return m_fireStimPoints; }
    const BezierPatchContainer& getFireContainer() const { return m_fireContainer; }
    BezierPatchContainer& getFireContainer() { return m_fireContainer; }
    const BezierPatchContainer& getSmokeContainer() const { return m_smokeContainer; }
    u32 getStartFx() const { return m_startFx; }
    u32 getLoopFx() const { return m_loopFx; }
    u32 getSmallHeadFx() const { return m_smallHeadFx; }
    u32 getBigHeadFx() const { return m_bigHeadFx; }

    // Placed-actor data.
    Vec3d m_startOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_maxLength = 10.0f;
    f32 m_lengthRatio = 1.0f;
    HitType m_stimHitType = HitType::harmlessImpact;
    HitType m_fireStimHitType = HitType::harmless;

private:
    const LKF_FirePatchAIComponent_Template* getFireTemplate() const;
    void addSubPatches(const SubPatch& record);
    void drawRow(BezierPatchContainer& container, vector<SubPatch>& row, const GFXMaterialSerializable& material,
                 f32 depth, const Transform3d& transform, const vector<View*>& views);
    void drawSubPatch(BezierPatchContainer& container, const SubPatch& record, const Transform3d& transform);
    void fillMaterialInfos();
    bool isTick(const SubPatch& record) const;
    void stimHits(const vector<Vec2d>& points, u32 filter, u32 cooldown, HitType type, vector<InfoHitSend>& records,
                  bool testEncroachment);
    void goOut();

    // Effects placed at a local point of the curve.
    Vec3d localToFxPos(const Vec2d& local) const;
    void startStartFx();
    void moveStartFx();
    void stopStartFx();
    void startSound();
    void stopSound();
    void startHeadFx();
    void moveHeadFx();
    void stopHeadFx();
    void stopFx(u32& handle);

    BezierCurveComponent* m_curveComponent = nullptr;
    BezierCurve m_ownCurve;
    MaterialInfo m_fireMaterialInfo;
    MaterialInfo m_smokeMaterialInfo;
    f32 m_invTessellation = 0.0f;
    vector<SubPatch> m_fireSubPatches;
    vector<SubPatch> m_smokeSubPatches;
    BezierPatchContainer m_fireContainer;
    BezierPatchContainer m_smokeContainer;
    u32 m_updateCount = 0;
    bool m_initialized = false;

    u32 m_state = State_Out;
    f32 m_burnFront = 0.0f;
    f32 m_extinguishFront = 0.0f;
    f32 m_ignitionTimer = 0.0f;
    f32 m_burnTime = 0.0f;
    bool m_pendingRequest = false;
    bool m_requestStart = false;

    FXControllerComponent* m_fx = nullptr;
    u32 m_startFx = NoFx;
    u32 m_loopFx = NoFx;
    u32 m_smallHeadFx = NoFx;
    u32 m_bigHeadFx = NoFx;

    vector<Vec2d> m_stimPoints;
    vector<Vec2d> m_fireStimPoints;
    vector<InfoHitSend> m_stimHits;
    vector<InfoHitSend> m_fireStimHits;

    // Scratch of the hit pass, kept so that a frame allocates nothing: the
    // quad tested and the actors counted with their first contact.
    struct CountedHit
    {
        Actor* m_actor = nullptr;
        Vec2d m_normal = Vec2d(0.0f, 0.0f);
        Vec2d m_point = Vec2d(0.0f, 0.0f);
    };
    PhysShapePolygon m_quadShape;
    vector<CountedHit> m_countedHits;
};

class LKF_FirePatchAIComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_FirePatchAIComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_FirePatchAIComponent)

public:
    LKF_FirePatchAIComponent_Template() = default;
    ~LKF_FirePatchAIComponent_Template() override = default;

    // Loads (and releases) both materials after the base's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    f32 m_patchLength = 1.0f;
    f32 m_patchHeight = 1.0f;
    f32 m_patchSpacing = 1.0f;
    f32 m_unusedPatchValue = 1.0f;
    f32 m_offsetMin = 0.0f;
    f32 m_offsetMax = 0.0f;
    f32 m_mirroredOffset = 0.0f;
    f32 m_scaleMin = 1.0f;
    f32 m_scaleMax = 1.0f;
    f32 m_scaleGrowth = 1.0f;
    u32 m_framePeriodMin = 2;
    u32 m_framePeriodMax = 2;
    f32 m_spreadSpeed = 10.0f;
    f32 m_ignitionDelay = 0.0f;
    f32 m_bigHeadBack = 0.0f;
    f32 m_smallHeadBack = 0.0f;
    u32 m_fireIgniteFirst = 0;
    u32 m_fireIgniteLast = 0;
    u32 m_fireLoopFirst = 0;
    u32 m_fireLoopLast = 0;
    u32 m_fireEndFirst = 0;
    u32 m_fireEndLast = 0;
    u32 m_smokeIgniteFirst = 0;
    u32 m_smokeIgniteLast = 0;
    u32 m_smokeLoopFirst = 0;
    u32 m_smokeLoopLast = 0;
    u32 m_smokeEndFirst = 0;
    u32 m_smokeEndLast = 0;
    bool m_smokeEnabled = false;
    f32 m_smokeLead = 2.0f;
    f32 m_smokeTrail = 0.0f;
    GFXMaterialSerializable m_fireMaterial;
    GFXMaterialSerializable m_smokeMaterial;
    f32 m_tessellationLength = 0.1f;
    u32 m_unusedCount = 0;
    f32 m_stimDelay = 1.0f;
    f32 m_stimStep = 2.0f;
    f32 m_stimWidth = 1.0f;
    f32 m_stimHeadBack = 0.0f;
    f32 m_stimTailBack = 0.0f;
    f32 m_fireStimDelay = 1.0f;
    f32 m_fireStimStep = 2.0f;
    f32 m_fireStimWidth = 1.0f;
    f32 m_fireStimHeadBack = 0.0f;
    f32 m_unusedStimValue = 0.0f;
    u32 m_mirrorMode = 0;
    f32 m_patchDepthOffset = 0.0f;
    StringID m_igniteAnimEvent;
    StringID m_extinguishAnimEvent;
    bool m_extinguishable = false;
    bool m_holdFrontWhileExtinguishing = false;
    bool m_cullSubPatches = false;
    u32 m_stimCooldown = 60;
    u32 m_fireStimCooldown = 60;
    bool m_stimEnabled = true;
    bool m_fireStimEnabled = false;

private:
    bool m_fireMaterialLoaded = false;
    bool m_smokeMaterialLoaded = false;
};
} // namespace ZOR
