#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/BezierCurve4.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/physics/PhysConstraint.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

// A soft platform (or a swinging one) built as a straight chain of bodies
// from the actor to an end position given in the actor's frame, drawn as a
// textured Bezier ribbon with an optional cap quad at each end: a rope, a
// vine or a sagging bridge placed from data alone. The first body is held at
// the actor (or at one of its animation bones), the last at the end position
// unless the end is free; an activating EventTrigger may free it.

namespace ZOR
{
class GameMaterial_Template;
class SoftPlatform;
class Transform3d;

class ProceduralSoftPlatformComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ProceduralSoftPlatformComponent, GraphicComponent, 0x9986E181u)
    ZOR_DECLARE_SERIALIZE()

public:
    // No more bodies than this are built, whatever the length and spacing.
    static constexpr u32 MaxBodies = 1024;
    // Upper bound of the samples measuring one edge of the drawn curve.
    static constexpr u32 MaxCurveTessellation = 1024;
    // endPos not set by the instance.
    static constexpr f32 UnsetEndPos = 3.4028235e38f;

    // A point of the ribbon with its incoming and outgoing control points.
    struct RenderPoint
    {
        Vec3d m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        Vec3d m_in = Vec3d(0.0f, 0.0f, 0.0f);
        Vec3d m_out = Vec3d(0.0f, 0.0f, 0.0f);
    };

    ProceduralSoftPlatformComponent();
    ~ProceduralSoftPlatformComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Builds the chain; with preSimulate settles it once.
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    void onStartDestroy(bool hotReload) override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;
    // Holds the ends, then rebuilds the ribbon from the bodies.
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;

    // (Re)builds the soft platform from the template and endPos.
    void init();
    // Stores the end and moves the last body to it.
    void setEndPos(const Vec3d& endPos);
    // The body count for a length and a spacing: trunc(length / spacing) + 1,
    // at most MaxBodies (a log line naming the owner when cut); 1 (and a log
    // line) for a spacing that is not above 0 or a length that is not finite.
    static u32 computeBodyCount(f32 length, f32 spacing, const char* owner = nullptr);

    SoftPlatform* getSoftPlatform() const { return m_softPlatform; }
    const Vec3d& getEndPos() const { return m_endPos; }
    bool isFreeEnd() const { return m_freeEnd; }
    const vector<RenderPoint>& getRenderPoints() const { return m_renderPoints; }
    const BezierCurve4<Vec3d>& getCurve() const { return m_curve; }
    const BezierCurveRenderer& getCurveRenderer() const { return m_curveRenderer; }
    const Quad3DPrim& getStartCapQuad() const { return m_startCapQuad; }
    const Quad3DPrim& getEndCapQuad() const { return m_endCapQuad; }

    // Instance data (level data only).
    Vec3d m_endPos = Vec3d(UnsetEndPos, UnsetEndPos, UnsetEndPos);
    bool m_startCap = true;
    bool m_endCap = true;
    bool m_preSimulate = false;
    bool m_releaseOnTrigger = false;
    bool m_flipRender = false;

private:
    const class ProceduralSoftPlatformComponent_Template* getProceduralTemplate() const;
    void destroySoftPlatform();
    // Stores a render point, mirrored with reverseCurve.
    void setCurveRenderPoint(u32 index, const Vec3d& pos, const Vec3d& in, const Vec3d& out);
    // Edges from the render points, sampled.
    void buildCurveEdges();
    // The actor's transform now: position, angle, scale 1, its flip.
    void getActorTransform(Transform3d& out) const;
    void releaseEnd();
    void fillCapQuad(Quad3DPrim& quad, const Vec3d& at, const Vec2d& size, const GFX_MATERIAL& material) const;

    SoftPlatform* m_softPlatform = nullptr;
    vector<RenderPoint> m_renderPoints;
    BezierCurve4<Vec3d> m_curve;
    BezierCurveRenderer m_curveRenderer;
    Quad3DPrim m_startCapQuad;
    Quad3DPrim m_endCapQuad;
    bool m_freeEnd = false;
    u32 m_startBoneIndex = 0xFFFFFFFFu;
    // The template's curveTessellation, bounded (init).
    u32 m_curveTessellation = 1;
};

class ProceduralSoftPlatformComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ProceduralSoftPlatformComponent_Template, GraphicComponent_Template, 0x90F63027u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ProceduralSoftPlatformComponent)

public:
    ProceduralSoftPlatformComponent_Template() = default;
    ~ProceduralSoftPlatformComponent_Template() override = default;

    // Requests the game material (the load fails when the path is set and
    // not found) and loads the cap materials and the ribbon's.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    bool hasLoadFailed() const { return m_loadFailed; }
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialTemplate; }

    bool m_useSwingPlatform = false;
    bool m_freeEnd = false;
    Vec3d m_defaultEndPos = Vec3d(0.0f, -1.0f, 0.0f);
    f32 m_bodySpacing = 1.0f;
    f32 m_lengthFactor = 1.0f;
    u32 m_curveTessellation = 1;
    bool m_reverseCurve = false;
    GFXMaterialSerializable m_startCapMaterial;
    GFXMaterialSerializable m_endCapMaterial;
    BezierCurveRenderer_Template m_curveRenderer;
    f32 m_zOffset = 0.0f;
    Vec2d m_startCapSize = Vec2d(1.0f, 1.0f);
    Vec2d m_endCapSize = Vec2d(1.0f, 1.0f);
    Path m_gameMaterial;
    f32 m_movingPolylineForceMultiplier = 0.0f;
    f32 m_weightMultiplier = 1.0f;
    f32 m_landingMultiplier = 1.0f;
    f32 m_hitMultiplier = 1.0f;
    f32 m_impulseMultiplier = 1.0f;
    bool m_usePhantom = true;
    bool m_flipPolyline = false;
    f32 m_windMultiplier = 1.0f;
    f32 m_gravityMultiplier = 1.0f;
    Angle m_minAngle = Angle(0.0f);
    Angle m_maxAngle = Angle(6.2831855f);
    f32 m_minLengthOffset = 0.0f;
    f32 m_maxLengthOffset = 1.0f;
    f32 m_stiffness = 0.0f;
    f32 m_damping = 0.0f;
    bool m_limitAngle = false;
    bool m_elastic = false;
    ConstraintSolverIterationPrecision m_constraintPrecision = ConstraintSolverIterationPrecision_Low;
    Angle m_maxSwingAngle = Angle(1.5707964f);
    f32 m_stiffDamping = 0.95f;
    f32 m_freeDamping = 0.95f;
    StringID m_startBone;

private:
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
    bool m_startCapMaterialLoaded = false;
    bool m_endCapMaterialLoaded = false;
    bool m_curveRendererLoaded = false;
    bool m_loadFailed = false;
};
} // namespace ZOR
