#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/math/BezierCurve4.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// The common base of the branch sub-components that draw their branch as a
// textured ribbon. They never draw by themselves: when the actor's tree
// renderer rebuilds its patches it calls draw on the root branch's renderer,
// which adds patches to the tree renderer's one curve renderer. The base
// keeps the link to the tree renderer, the UV curves of the adaptive mode
// (the texture advancing by length over the mean width of each edge, so a
// tile keeps its aspect on thick and thin parts) and the two ways of adding
// a stretch of the branch: u linear in distance (drawCurve) or read from a
// UV curve (drawCurveAdaptive).

namespace ZOR
{
class GFX_MATERIAL;
class QD2_BezierTreeRendererComponent;
class QD2_BezierTreeRendererComponent_Template;

class QD2_BezierBranchBaseRendererComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchBaseRendererComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchBaseRendererComponent_Template() = default;
    ~QD2_BezierBranchBaseRendererComponent_Template() override = default;
};

class QD2_BezierBranchBaseRendererComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchBaseRendererComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Node scales below this count as this in the UV weighting.
    static constexpr f32 MinUvScale = 0.1f;

    QD2_BezierBranchBaseRendererComponent() = default;
    ~QD2_BezierBranchBaseRendererComponent() override = default;

    // Finds the actor's tree renderer, then builds the UV curves.
    void onLoaded() override;
    // Rebuilds the current UV curve when the branch's curve changed.
    void update(f32 dt) override;
    // Adds this branch's patches (and, for the tiled renderer, its
    // sub-branches') to the tree renderer's curve renderer.
    virtual void draw(const GFX_MATERIAL* material) = 0;

    void initUvCurve();
    // Rebuilds the current UV curve when the branch's curve changed in this
    // update. The branch lays its new curve after its components' update,
    // so the curve is built once more before drawing (refreshUvCurve).
    void updateUvCurve();
    // Rebuilds the current UV curve from the branch's curve as it is now
    // when a change was seen since the last rebuild.
    void refreshUvCurve();
    // One UV edge per edge of the curve; the UV advances along each edge by
    // its length over the mean cooked scale of its two nodes.
    void buildUvCurve(const BezierCurve4<Vec3d>& curve, BezierCurve4<f32>& uvCurve, u32 sampleCount) const;
    // The length of one tile along the branch, stretched with the branch
    // when the tree renderer says so.
    f32 getTileLength() const;
    f32 getTileLengthAdaptive() const;
    // The stretch [start, end] of the branch's current curve, u linear in
    // distance from uvStart.x to uvEnd.x, v from uvStart.y to uvEnd.y.
    void drawCurve(f32 start, f32 end, const Vec2d& uvStart, const Vec2d& uvEnd);
    // The stretch [start, end] with u read from uvCurve (shifted so that a
    // partly grown branch shows the tip end of its texture).
    void drawCurveAdaptive(const BezierCurve4<f32>& uvCurve, f32 start, f32 end, f32 uvOffset, f32 uvScale, f32 vStart,
                           f32 vEnd);

    bool getFlipV() const { return m_flipV; }
    void setFlipV(bool flip) { m_flipV = flip; }
    QD2_BezierTreeRendererComponent* getTreeRenderer() const { return m_treeRenderer; }
    const BezierCurve4<f32>& getUvCurve() const { return m_uvCurve; }
    const BezierCurve4<f32>& getRestUvCurve() const { return m_restUvCurve; }

protected:
    const QD2_BezierTreeRendererComponent_Template* getTreeRendererTemplate() const;
    bool isActorFlipped() const;

    bool m_flipV = false;
    QD2_BezierTreeRendererComponent* m_treeRenderer = nullptr;
    BezierCurve4<f32> m_restUvCurve;
    BezierCurve4<f32> m_uvCurve;
    bool m_uvCurveStale = false;
};
} // namespace ZOR
