#pragma once

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBaseRendererComponent.h"
#include "core/container/vector.h"

// The renderer of ordinary branches: a ribbon covered with a repeated tile,
// optionally closed by a tile end at the growing tip and a start tile end at
// the base, laid out by the tree renderer's draw mode. Drawing a branch
// draws its enabled sub-branches' tiled renderers first, so the root's draw
// adds the whole tree. Nothing is drawn while the tree renderer has no tile
// rectangle (a material without an atlas), nor for a branch grown less than
// 0.00001 (nor then its sub-branches).

namespace ZOR
{
class QD2_BezierBranchRendererComponent_Template : public QD2_BezierBranchBaseRendererComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchRendererComponent_Template,
                                  QD2_BezierBranchBaseRendererComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchRendererComponent_Template() = default;
    ~QD2_BezierBranchRendererComponent_Template() override = default;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
};

class QD2_BezierBranchRendererComponent : public QD2_BezierBranchBaseRendererComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchRendererComponent, QD2_BezierBranchBaseRendererComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Grown lengths below this draw nothing.
    static constexpr f32 MinGrownLength = 0.00001f;

    QD2_BezierBranchRendererComponent() = default;
    ~QD2_BezierBranchRendererComponent() override = default;

    // The base's load, then the sub-branches' tiled renderers.
    void onLoaded() override;
    // By the tree renderer's draw mode: 0 and 3 the tile, 1 the tile and
    // the tile end, 2 the start tile end, the tile and the tile end.
    void draw(const GFX_MATERIAL* material) override;

    void draw_tile();
    void draw_tileEnd();
    void draw_startTileEnd();

    const vector<QD2_BezierBranchRendererComponent*>& getSubRenderers() const { return m_subRenderers; }

private:
    // Whether the branch is drawn, with its grown length; the enabled
    // sub-branches' renderers are drawn by `next` first.
    template <typename F>
    bool drawSubBranches(F next);
    void draw_tile_fixed();
    void draw_tile_adaptive();
    void draw_tileEnd_fixed();
    void draw_tileEnd_adaptive();
    // The tile end over the last tileEndLength of the grown branch.
    void drawTipEnd();
    // The UV curve's value where the branch's current curve has distance x.
    f32 uvAt(f32 x) const;

    vector<QD2_BezierBranchRendererComponent*> m_subRenderers;
};
} // namespace ZOR
