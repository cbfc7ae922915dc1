#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "gameplay/Components/Misc/Rope/Rope.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

// Puts a rope into a level: builds it from the template and from the actor's
// links (the child tagged RopeEnd, else the child tagged Hang), registers its
// physics while the actor is active, steps it every frame, draws it as a
// Bezier ribbon with a quad at each end, lets a swipe cut it, warns the
// linked children of a cut, keeps the cut across checkpoints, and answers
// the release and cut queries. It may sway by itself, hang along the
// actor's orientation and drive a sound input from the rope's tension.

namespace ZOR
{
class AnimMeshVertexComponent;
class Event;
class FXControllerComponent;
class GameMaterial_Template;
class LinkComponent;
class SoundComponent;

class RopeComponent : public GraphicComponent, public IRopeListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RopeComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Link tags and ids the rope reads.
    static constexpr u32 RopeEndTag = 0x6FEF6A0Fu;
    static constexpr u32 AnimBoneTag = 0xB0CE1BE8u;
    static constexpr u32 HangTag = 0x873EC879u;
    static constexpr u32 ProceduralBoneTag = 0x379EC02Au;
    static constexpr u32 TensionInput = 0xE21C494Au;
    static constexpr u32 CutFx = 0x851E2FDAu;
    // Upper bound of the samples measuring one edge of the rope's curve.
    static constexpr u32 MaxCurveSampling = 1024;

    enum CutMode : u32
    {
        CutMode_Nothing = 0,
        CutMode_WholeRope = 1,
        CutMode_StartPiece = 2,
        CutMode_EndPiece = 3,
    };

    // One animated leaf on a body of the rope.
    struct LeafGraph
    {
        static constexpr u32 Unset = 0xFFFFFFFFu;
        StringID m_animName;
        u32 m_animIndex = Unset;
        u32 m_runtimeIndex = Unset;
        u32 m_sectionIndex = Unset;
        u32 m_bodyIndex = Unset;
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        Vec2d m_dir = Vec2d(0.0f, -1.0f);
    };

    RopeComponent() = default;
    ~RopeComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onSceneActive() override {}
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    void onUnloadResources() override;
    void onResourceLoaded() override;
    void onResourceReady() override;

    void onRopeCut(Rope* rope, Rope::RopeSection& section, const Vec2d& point, const Vec2d& direction, ObjectRef cutter,
                   u32 sectionIndex) override;

    Rope& getRope() { return m_rope; }
    const Rope& getRope() const { return m_rope; }
    BezierCurveRenderer& getRenderer() { return m_renderer; }
    bool isInitialised() const { return m_initialised; }
    bool isCut() const { return m_cut; }
    f32 getCutLength() const { return m_cutLength; }
    u32 getCutCount() const { return m_cutCount; }
    bool isRestoringCut() const { return m_restoreCut; }
    const Quad3DPrim& getStartPrimitive() const { return m_startPrimitive; }
    const vector<LeafGraph>& getLeaves() const { return m_leaves; }
    const LeafGraph& getLastLeaf() const { return m_lastLeaf; }
    bool hasLastLeaf() const { return m_hasLastLeaf; }
    bool areLeavesReady() const { return m_leavesReady; }
    // The rest direction: the actor's right axis with orientWithActor, else down.
    Vec2d getRestDirection() const;

    // Data (scene) fields.
    bool m_drawStartExtremity = true;
    bool m_drawEndExtremity = true;
    f32 m_widthMultiplier = 1.0f;
    bool m_flipCurve = false;
    bool m_reservedBool = false;
    bool m_noTouchCut = false;
    f32 m_defaultLength = 10.0f;
    f32 m_tensionForceFactor = 300.0f;
    f32 m_stretchThreshold = 0.8f;
    f32 m_lengthMultiplier = 1.0f;
    f32 m_segmentLength = 1.0f;
    u32 m_curveSampling = 1;
    bool m_reverseCurve = false;
    f32 m_fadeDuration = 1.3f;
    Event* m_cutEvent = nullptr;
    bool m_warnOnce = false;
    u32 m_startBindType = Rope::RopeBind::Type_ActorPos;
    StringID m_startBoneName;
    bool m_rigidPull = true;
    f32 m_cutMargin = 0.0f;
    bool m_resetOnCheckpoint = false;
    bool m_disableOwnerWhenFaded = false;
    // Checkpoint fields.
    bool m_cut = false;
    f32 m_cutLength = 1.0f;
    ObjectRef m_cutter;

protected:
    void init();
    void warnChildren();
    void release(Event* event);
    void swipe(Event* event);
    void updateExtremities();
    void updateAABB();
    void updateOrientedGravity();
    void updateSway();
    u32 packedColor(f32 alphaFactor) const;
    const class RopeComponent_Template* ropeTemplate() const;
    // Leaves: one per segment of every section and one at the rope's end.
    void initLeafs();
    void initLeaf(LeafGraph& leaf, bool isLast, u32 sectionIndex, u32 bodyIndex);
    void initLeafsAniMeshData();
    void showLeaf(LeafGraph& leaf);
    void hideLeaf(LeafGraph& leaf);
    void updateLeafs();
    void updateLeaf(LeafGraph& leaf);
    void recomputeLeafsData();
    void recomputeLeaf(LeafGraph& leaf);

    LinkComponent* m_link = nullptr;
    FXControllerComponent* m_fx = nullptr;
    SoundComponent* m_sound = nullptr;
    BezierCurveRenderer m_renderer;
    Quad3DPrim m_startPrimitive;
    bool m_initialised = false;
    bool m_teleportPending = false;
    bool m_warned = false;
    Rope m_rope;
    u32 m_activeFxHandle = 0xFFFFFFFFu;
    Vec2d m_cutPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_cutDirection = Vec2d(0.0f, 0.0f);
    u32 m_cutCount = 0;
    f32 m_swayPhase = 0.0f;
    bool m_disableWhenEmpty = false;
    bool m_restoreCut = false;
    Vec3d m_lastPosition = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_touchRegistered = false;
    AnimMeshVertexComponent* m_leafMesh = nullptr;
    vector<LeafGraph> m_leaves;
    LeafGraph m_lastLeaf;
    bool m_hasLastLeaf = false;
    bool m_leavesReady = false;
};

class RopeComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RopeComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RopeComponent)

public:
    RopeComponent_Template() = default;
    ~RopeComponent_Template() override;
    void onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;

    Path m_startExtremityExtraPath;
    Path m_endExtremityExtraPath;
    GFXMaterialSerializable m_startExtremityMaterial;
    GFXMaterialSerializable m_endExtremityMaterial;
    Path m_gameMaterialPath;
    Vec2d m_startExtremitySize = Vec2d(1.0f, 1.0f);
    Vec2d m_endExtremitySize = Vec2d(1.0f, 1.0f);
    bool m_useSwingPlatform = true;
    bool m_disableRigid = false;
    bool m_warnOneChildPerCut = false;
    bool m_orientWithActor = false;
    bool m_reservedFlag = true;
    BezierCurveRenderer_Template m_renderer;
    Path m_freeGameMaterialPath;
    Path m_startPieceGameMaterialPath;
    Path m_endPieceGameMaterialPath;
    f32 m_movingPolylineForceMultiplier = 0.0f;
    f32 m_weightMultiplier = 1.0f;
    f32 m_landingMultiplier = 1.0f;
    f32 m_hitMultiplier = 1.0f;
    f32 m_impulseMultiplier = 1.0f;
    bool m_usePhantom = true;
    f32 m_windMultiplier = 1.0f;
    f32 m_gravityMultiplier = 1.0f;
    Angle m_minAngle = Angle(0.0f);
    Angle m_maxAngle = Angle(6.2831855f);
    f32 m_minLengthOffset = 0.0f;
    f32 m_maxLengthOffset = 1.0f;
    f32 m_stiffness = 0.0f;
    f32 m_damping = 0.0f;
    f32 m_swayAmplitude = 0.0f;
    f32 m_swaySpeed = 1.0f;
    f32 m_cutImpulse = 600.0f;
    bool m_limitAngle = false;
    bool m_elastic = false;
    u32 m_constraintPrecision = 0;
    u32 m_reservedCount = 2;
    StringID m_activeFx;
    Angle m_maxSwingAngle = Angle(1.5707964f);
    f32 m_stiffPull = 4.0f;
    f32 m_swingForce = 2.5f;
    f32 m_stiffDamping = 0.9f;
    f32 m_freeDamping = 0.95f;
    f32 m_landingDragFactor = 10.0f;
    f32 m_dragDuration = 0.5f;
    bool m_stiffOnSmallSizeGrab = true;
    bool m_stiffOnNormalSizeGrab = true;
    bool m_stackHangers = true;
    vector<StringID> m_leafAnimations;
    StringID m_lastLeafAnimation;
    Angle m_leafAngle = Angle(0.0f);
    u32 m_cutMode = RopeComponent::CutMode_Nothing;

    // The game materials of the four paths, requested at load (null for an
    // empty path).
    const GameMaterial_Template* m_gameMaterials[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_loadFailed = false;

private:
    void releaseMaterials();
    bool m_rendererLoaded = false;
    bool m_extremitiesLoaded = false;
};
} // namespace ZOR
