#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/scheduler/JobDrawGeneric.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

// Draws the bezier tree of its actor in one primitive: one curve renderer
// whose patch container receives the patches of every branch. It does not
// tessellate by itself: when something changed (a branch's curve or grown
// length, the UV scroll, the animated tile, a resource load) it rebuilds the
// patches through a draw job that asks the root branch's renderer to draw
// (the tiled renderer walks the sub-branches); otherwise the container built
// earlier is queued again. The template holds the texture layout that all
// branch renderers of the tree share: which atlas entries are the tile, the
// tile end and the start tile end, their lengths, the scroll, the animated
// tile's step and the adaptive switch. A material without an atlas leaves
// the rectangles empty and the tree draws nothing.

namespace ZOR
{
class QD2_BezierBranch;
class QD2_BezierBranchBaseRendererComponent;
class QD2_BezierTreeRendererComponent_Template;

class QD2_BezierTreeRendererComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierTreeRendererComponent, GraphicComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum DrawMode : i32
    {
        DrawMode_Tile = 0,
        DrawMode_TileEnd = 1,
        DrawMode_StartTileEnd = 2,
        DrawMode_AnimatedTile = 3,
    };

    // Rebuilds the patches (fillContainer); embedded in the component.
    class JobDrawBranch : public JobDrawGeneric
    {
    public:
        JobDrawBranch() : JobDrawGeneric(true) {}
        void execute(bool immediate) override;

        QD2_BezierTreeRendererComponent* m_owner = nullptr;
    };

    QD2_BezierTreeRendererComponent() = default;
    ~QD2_BezierTreeRendererComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    // Finds the root branch and its renderer, takes the curve renderer's
    // look from the template.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override {}
    // Decides the draw mode from the material's atlas.
    void onResourceLoaded() override;
    void onUnloadResources() override;
    // Fades, the UV scroll, the animated tile, the primitive's box.
    void Update(f32 dt) override;
    // Rebuilds the patches when something changed, then queues them.
    void batchPrimitives(const vector<View*>& views) override;
    // Empties the curve renderer and has the root's renderer add the tree.
    void fillContainer();

    const QD2_BezierTreeRendererComponent_Template* getTreeRendererTemplate() const;
    BezierCurveRenderer& getCurveRenderer() { return m_curveRenderer; }
    const BezierCurveRenderer& getCurveRenderer() const { return m_curveRenderer; }
    QD2_BezierBranch* getRootBranch() const { return m_rootBranch; }
    QD2_BezierBranchBaseRendererComponent* getRootRenderer() const { return m_rootRenderer; }
    i32 getDrawMode() const { return m_drawMode; }
    const vector<Vec2d>& getTileUv() const { return m_tileUv; }
    const vector<Vec2d>& getTileEndUv() const { return m_tileEndUv; }
    const vector<Vec2d>& getStartTileEndUv() const { return m_startTileEndUv; }
    f32 getAtlasFrame() const { return m_atlasFrame; }
    f32 getUvScroll() const { return m_uvScroll; }
    bool isDirty() const { return m_dirty; }
    // How many times the patches were rebuilt.
    u32 getRebuildCount() const { return m_rebuildCount; }

private:
    // The atlas of the curve renderer's material's first texture, or null.
    const class UVAtlas* getAtlas() const;
    static void setRectangle(const UVAtlas& atlas, u32 index, vector<Vec2d>& out);

    QD2_BezierBranch* m_rootBranch = nullptr;
    QD2_BezierBranchBaseRendererComponent* m_rootRenderer = nullptr;
    BezierCurveRenderer m_curveRenderer;
    i32 m_drawMode = DrawMode_Tile;
    vector<Vec2d> m_tileUv;
    vector<Vec2d> m_startTileEndUv;
    vector<Vec2d> m_tileEndUv;
    f32 m_atlasFrame = 0.0f;
    f32 m_uvScroll = 0.0f;
    bool m_dirty = true;
    u32 m_rebuildCount = 0;
    JobDrawBranch m_drawJob;
};

class QD2_BezierTreeRendererComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierTreeRendererComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_BezierTreeRendererComponent)

public:
    QD2_BezierTreeRendererComponent_Template() = default;
    ~QD2_BezierTreeRendererComponent_Template() override = default;

    // The graphic template's load, then the curve renderer's material (see
    // wasLoaded: false for a subdivision mode the container does not know),
    // then the inverse tile steps (tile steps not above 0 count as 1).
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    bool wasLoaded() const { return m_loaded; }
    f32 getTileStepsInv() const { return m_tileStepsInv; }

    BezierCurveRenderer_Template m_curveRenderer;
    u32 m_tileIndex = 0;
    f32 m_tileSteps = 1.0f;
    u32 m_startTileEndIndex = 1;
    f32 m_startTileEndLength = 1.0f;
    u32 m_tileEndIndex = 2;
    f32 m_tileEndLength = 1.0f;
    f32 m_atlasFrameStep = 1.0f;
    bool m_scaleTileWithLength = true;
    bool m_uvFromTip = true;
    bool m_adaptiveUv = false;
    f32 m_uvScrollSpeed = 0.0f;
    f32 m_zOffset = 0.0f;

private:
    f32 m_tileStepsInv = 1.0f;
    bool m_curveRendererLoaded = false;
    bool m_loaded = false;
};
} // namespace ZOR
