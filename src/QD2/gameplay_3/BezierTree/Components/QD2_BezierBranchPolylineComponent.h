#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Environment/ProceduralPolyline.h"

// Collision for a bezier branch: a polyline following the grown part of the
// branch along its left side, its right side, both sides as a closed
// outline, or the bare curve. The points are recomputed whenever the
// branch's curve or grown length changes (in the branch's job when nobody
// stands on the polyline) and handed to physics afterwards. A grown part too
// short for its segments takes the polyline out of physics.
//
// The segment count is fixed at load: (rest length - both offsets) / segment
// length, at least 1 and at most MaxSegments; a segment length that is not
// above 0 counts as 1.

namespace ZOR
{
class GameMaterial_Template;

class QD2_BezierBranchPolylineComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchPolylineComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchPolylineComponent_Template() = default;
    ~QD2_BezierBranchPolylineComponent_Template() override;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
    // Sets the inverse segment length; requests the game material when one
    // is named (false when it cannot be had).
    bool onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    f32 getInvSegmentLength() const { return m_invSegmentLength; }
    const GameMaterial_Template* getGameMaterialTemplate() const { return m_gameMaterialTemplate; }

    Path m_gameMaterial;
    f32 m_startTaperLength = 0.0f;
    f32 m_endTaperLength = 0.0f;
    f32 m_startWidth = 0.0f;
    f32 m_width = 0.0f;
    f32 m_endWidth = 0.0f;
    f32 m_startOffset = 0.0f;
    f32 m_endOffset = 0.0f;
    f32 m_segmentLength = 1.0f;
    bool m_withPhantom = false;
    bool m_updateInJob = true;

private:
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
    f32 m_invSegmentLength = 1.0f;
};

class QD2_BezierBranchPolylineComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchPolylineComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Mode : u32
    {
        Polyline_None = 0,
        Polyline_Left = 1,
        Polyline_Right = 2,
        Polyline_DoubleSided = 3,
    };
    // Most segments along one branch.
    static constexpr u32 MaxSegments = 1024;
    // Shortest segment a valid polyline has.
    static constexpr f32 MinSegmentLength = 0.1f;

    QD2_BezierBranchPolylineComponent() = default;
    ~QD2_BezierBranchPolylineComponent() override = default;

    void onLoaded() override;
    // The game material's resources load with the actor.
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    bool canUpdateInJob() const override;
    void update(f32 dt) override;
    void postJobUpdate(f32 dt) override;

    // Every edge takes the material (nothing without a polyline).
    void setGameMaterial(const StringID& id);
    // Every edge takes the template's material.
    void resetGameMaterial();
    // Paints the edges covering the branch distances between from and to.
    void setGameMaterial(const StringID& id, f32 from, f32 to, bool bothSides, bool backSide);
    // The branch curve edge under a polyline edge.
    u32 computePolylineEdgeToBranchNode(u32 edge) const;

    // The width at x from the start offset on a collision length of l.
    f32 interpolateWidth(f32 x, f32 l) const;
    void computePoints();
    void setPoints();

    u32 getMode() const { return m_mode; }
    void setMode(u32 mode) { m_mode = mode; }
    u32 getBuildType() const { return m_buildType; }
    u32 getSegmentCount() const { return m_segmentCount; }
    bool hasPolyline() const { return m_hasPolyline; }
    bool isValid() const { return m_valid; }
    bool getPointsChanged() const { return m_pointsChanged; }
    const vector<Vec2d>& getPoints() const { return m_points; }
    ProceduralPolyline& getPolyline() { return m_polyline; }

private:
    const QD2_BezierBranchPolylineComponent_Template* getPolylineTemplate() const;
    // Centre and half-width vector at distance d (cursors walked forward).
    void getPosAndNormalExtruded(u32& edgeIndex, u32& sampleIndex, f32 d, f32 l, Vec2d& centre, Vec2d& normal) const;
    f32 getCollisionLength() const;
    void setGameMaterialForward(const StringID& id, f32 from, f32 to);
    void setGameMaterialBackward(const StringID& id, f32 from, f32 to);

    u32 m_mode = Polyline_DoubleSided;
    u32 m_buildType = 0;
    u32 m_segmentCount = 0;
    ProceduralPolyline m_polyline;
    bool m_hasPolyline = false;
    bool m_pointsChanged = false;
    bool m_forceUpdate = false;
    bool m_valid = false;
    vector<Vec2d> m_points;
};
} // namespace ZOR
