// Drawing a bezier tree: the tree renderer's draw mode from its material's
// atlas, the animated tile, when it rebuilds its patches (root change flags,
// scroll) and when it keeps them; the tiled branch renderer's stretches in
// each mode, sub-branches first; the base renderer's UV curves and tile
// length; and one frame of a tree of a root and a sub-branch read back from
// the GL adapter.

#include "FirePatchTestParts.h"
#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/actors/Actor.h"
#include "engine/display/Primitives/BezierPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ZOR
{
namespace BezierTreeRenderTests
{
constexpr f32 Eps = 1e-3f;
constexpr f32 Dt = 1.0f / 60.0f;

QD2_BezierNode treeNode(f32 x, f32 y, Vec2d tangent, f32 scale = 1.0f)
{
    QD2_BezierNode n;
    n.m_pos = Vec3d(x, y, 0.0f);
    n.m_tangent = tangent;
    n.m_scale = scale;
    return n;
}

// Patch i's packed geometry: x, y, u, width per control point, then the v
// centre and span.
std::vector<f32> patchOf(const BezierPatchContainer& c, u32 patch)
{
    const GFXAdapter_shaderBuffer& b = c.getBuffer(patch / BezierPatchContainer::PatchesPerBuffer);
    const f32* g = b.m_first + (patch % BezierPatchContainer::PatchesPerBuffer) * BezierPatchParams::GeometryFloats;
    return std::vector<f32>(g, g + BezierPatchParams::GeometryFloats);
}

// A tree actor: the tree component with one tiled branch renderer template,
// the tree renderer drawing with a texture whose atlas the test fills. The
// root runs straight along x from the actor over rootLength; a sub-branch,
// when asked for, sprouts at subDistance and runs subLength straight up.
struct TreeRig
{
    // withAtlas false: the texture carries no atlas.
    explicit TreeRig(bool withAtlas = true) : texture(withAtlas ? &atlas : nullptr)
    {
        treeTemplate.m_tree.m_componentTemplates.push_back(new QD2_BezierBranchRendererComponent_Template());
        rendererTemplate.m_curveRenderer.m_startLength = 0.0f;
        rendererTemplate.m_curveRenderer.m_endLength = 0.0f;
        rendererTemplate.m_curveRenderer.m_subdivisionLength = 0.0f;
    }
    ~TreeRig() { rendererTemplate.m_curveRenderer.m_material.getTextureSet().clean(); }

    // Entry i of n: the i-th of n vertical strips of the texture.
    void setAtlas(u32 n)
    {
        atlas.m_uvData.clear();
        for (u32 i = 0; i < n; ++i)
        {
            atlas.m_uvData[static_cast<i32>(i)].m_uvs.push_back(Vec2d(static_cast<f32>(i) / n, 0.0f));
            atlas.m_uvData[static_cast<i32>(i)].m_uvs.push_back(Vec2d(static_cast<f32>(i + 1) / n, 1.0f));
        }
    }

    void build(f32 rootLength, f32 subLength = 0.0f, f32 subDistance = 0.0f, bool flipped = false,
               Vec3d pos = Vec3d::Zero(), bool rendererLoadsFirst = false)
    {
        if (rendererTemplate.m_curveRenderer.m_material.getTexture(TEXSET_ID_DIFFUSE) == nullptr)
            rendererTemplate.m_curveRenderer.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
        actor = std::make_unique<Actor>();
        actor->setPos(pos);
        actor->setIsFlipped(flipped);
        renderer = new QD2_BezierTreeRendererComponent();
        renderer->setActor(actor.get());
        renderer->setTemplate(&rendererTemplate);
        tree = new QD2_BezierTreeComponent();
        tree->setActor(actor.get());
        tree->setTemplate(&treeTemplate);
        actor->addComponent(tree);
        actor->addComponent(renderer);
        QD2_BezierBranch& root = tree->getRoot();
        const Vec2d along(rootLength / 3.0f, 0.0f);
        root.getNodes().push_back(treeNode(0.0f, 0.0f, along));
        root.getNodes().push_back(treeNode(rootLength, 0.0f, along));
        if (subLength > 0.0f)
        {
            auto* sub = new QD2_BezierSubBranch();
            sub->m_distance = subDistance;
            const Vec2d up(0.0f, subLength / 3.0f);
            sub->m_branch->getNodes().push_back(treeNode(0.0f, 0.0f, up));
            sub->m_branch->getNodes().push_back(treeNode(0.0f, subLength, up));
            root.getSubBranches().push_back(sub);
        }
        if (rendererLoadsFirst)
            renderer->onActorLoaded(Pickable::HotReloadType_None);
        tree->onActorLoaded(Pickable::HotReloadType_None);
        if (!rendererLoadsFirst)
            renderer->onActorLoaded(Pickable::HotReloadType_None);
        renderer->onResourceLoaded();
    }

    // One frame: the tree's and the renderer's updates, then the drawing.
    void frame()
    {
        tree->Update(Dt);
        renderer->Update(Dt);
        renderer->batchPrimitives(noViews);
    }

    QD2_BezierBranch& root() { return tree->getRoot(); }
    QD2_BezierBranchRendererComponent* rootRenderer()
    {
        return root().getComponent<QD2_BezierBranchRendererComponent>();
    }
    const BezierPatchContainer& patches() const { return renderer->getCurveRenderer().getPatches(); }

    UVAtlas atlas;
    FirePatchTestParts::AtlasTexture texture;
    QD2_BezierTreeComponent_Template treeTemplate;
    QD2_BezierTreeRendererComponent_Template rendererTemplate;
    std::unique_ptr<Actor> actor;
    QD2_BezierTreeComponent* tree = nullptr;
    QD2_BezierTreeRendererComponent* renderer = nullptr;
    vector<View*> noViews;
};

TEST(BezierTreeRender, TheDrawModeComesFromTheAtlas)
{
    struct Case
    {
        const char* name;
        u32 entries;
        u32 tileIndex;
        f32 startTileEndLength;
        f32 tileEndLength;
        i32 mode;
    };
    const Case cases[] = {
        {"three entries", 3, 0, 1.0f, 1.0f, QD2_BezierTreeRendererComponent::DrawMode_StartTileEnd},
        {"no start tile end", 3, 0, 0.0f, 1.0f, QD2_BezierTreeRendererComponent::DrawMode_TileEnd},
        {"no tile end", 3, 0, 1.0f, 0.0f, QD2_BezierTreeRendererComponent::DrawMode_Tile},
        {"too few for a tile end", 2, 0, 1.0f, 1.0f, QD2_BezierTreeRendererComponent::DrawMode_Tile},
        {"tile outside the atlas", 3, 0xFFFFFFFFu, 1.0f, 1.0f, QD2_BezierTreeRendererComponent::DrawMode_AnimatedTile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TreeRig rig;
        rig.setAtlas(c.entries);
        rig.rendererTemplate.m_tileIndex = c.tileIndex;
        rig.rendererTemplate.m_startTileEndLength = c.startTileEndLength;
        rig.rendererTemplate.m_tileEndLength = c.tileEndLength;
        rig.build(10.0f);
        EXPECT_EQ(rig.renderer->getDrawMode(), c.mode);
        ASSERT_EQ(rig.renderer->getTileUv().size(), 2u);
        rig.frame();
        EXPECT_GT(rig.patches().getPatchCount(), 0u);
    }
}

// Tile steps not above 0 count as 1 (the middle of a start-tile-end branch
// would otherwise hold infinitely many tiles); a subdivision mode the patch
// container does not know fails the template's loading.
TEST(BezierTreeRender, TheTemplateGuardsItsTileStepsAndSubdivisionMode)
{
    QD2_BezierTreeRendererComponent_Template steps;
    steps.m_tileSteps = 0.0f;
    steps.onTemplateLoaded(false);
    EXPECT_TRUE(steps.wasLoaded());
    EXPECT_FLOAT_EQ(steps.getTileStepsInv(), 1.0f);
    steps.onTemplateDelete(false);

    QD2_BezierTreeRendererComponent_Template mode;
    mode.m_tileSteps = 4.0f;
    mode.m_curveRenderer.m_divMode = static_cast<BezierDivMode>(3);
    mode.onTemplateLoaded(false);
    EXPECT_FALSE(mode.wasLoaded());
    EXPECT_FLOAT_EQ(mode.getTileStepsInv(), 0.25f);
    mode.onTemplateDelete(false);
}

// A material whose texture has no atlas leaves the rectangles empty: the
// tree draws nothing (and reads no rectangle).
TEST(BezierTreeRender, AMaterialWithoutAnAtlasDrawsNothing)
{
    TreeRig rig(false);
    rig.build(10.0f, 4.0f, 5.0f);
    EXPECT_EQ(rig.renderer->getDrawMode(), QD2_BezierTreeRendererComponent::DrawMode_Tile);
    EXPECT_TRUE(rig.renderer->getTileUv().empty());
    rig.frame();
    EXPECT_EQ(rig.renderer->getRebuildCount(), 1u);
    EXPECT_EQ(rig.patches().getPatchCount(), 0u);
}

// Animated tile, 0.5 entries per update over an atlas of 3: the tile
// changes every second update and wraps to entry 0 after the last.
TEST(BezierTreeRender, TheAnimatedTileStepsThroughTheAtlas)
{
    TreeRig rig;
    rig.setAtlas(3);
    rig.rendererTemplate.m_tileIndex = 0xFFFFFFFFu;
    rig.rendererTemplate.m_atlasFrameStep = 0.5f;
    rig.build(10.0f);
    const f32 expectedU[] = {0.0f, 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 0.0f};
    for (f32 u : expectedU)
    {
        rig.frame();
        EXPECT_NEAR(rig.renderer->getTileUv()[0].x, u, Eps);
    }
    EXPECT_EQ(rig.renderer->getRebuildCount(), 6u);
    // A resource reload keeps the animation where it was: at 1.0 after two
    // more updates, the next one reaches 1.5, still entry 1.
    rig.frame();
    rig.frame();
    rig.renderer->onResourceLoaded();
    rig.frame();
    EXPECT_NEAR(rig.renderer->getTileUv()[0].x, 1.0f / 3.0f, Eps);
}

// Still branches, no scroll, no animation: the patches built once are queued
// again. A changed length cursor anywhere in the tree, or a scroll, rebuilds
// them, and the root's change flags are cleared by the rebuild.
TEST(BezierTreeRender, ThePatchesAreRebuiltOnlyWhenSomethingChanged)
{
    TreeRig rig;
    rig.setAtlas(1);
    rig.build(10.0f, 4.0f, 5.0f);
    rig.frame();
    EXPECT_EQ(rig.renderer->getRebuildCount(), 1u);
    const u32 patches = rig.patches().getPatchCount();
    ASSERT_EQ(patches, 2u);
    for (u32 i = 0; i < 3; ++i)
        rig.frame();
    EXPECT_EQ(rig.renderer->getRebuildCount(), 1u);
    EXPECT_EQ(rig.patches().getPatchCount(), patches);
    // Each update gives the primitive the actor's box (the tree's).
    EXPECT_GT(rig.actor->getAABB().getMax().y, rig.actor->getAABB().getMin().y);
    EXPECT_EQ(rig.renderer->getGFXPrimitiveParam().m_fogVolume.getMin(), rig.actor->getAABB().getMin());
    EXPECT_EQ(rig.renderer->getGFXPrimitiveParam().m_fogVolume.getMax(), rig.actor->getAABB().getMax());

    rig.root().getSubBranches()[0]->m_branch->setLengthCursor(0.5f);
    rig.tree->Update(Dt);
    EXPECT_TRUE(rig.root().hasFlag(QD2_BezierBranch::Flag_CursorDirty));
    rig.renderer->batchPrimitives(rig.noViews);
    EXPECT_EQ(rig.renderer->getRebuildCount(), 2u);
    EXPECT_FALSE(rig.root().hasFlag(QD2_BezierBranch::Flag_CursorDirty));
    EXPECT_FALSE(rig.root().getSubBranches()[0]->m_branch->hasFlag(QD2_BezierBranch::Flag_CursorDirty));
    // The half-grown sub-branch's patch ends halfway up.
    EXPECT_NEAR(patchOf(rig.patches(), 0)[13], 2.0f, 0.05f);

    TreeRig scrolled;
    scrolled.setAtlas(1);
    scrolled.rendererTemplate.m_uvScrollSpeed = 0.5f;
    scrolled.build(10.0f);
    for (u32 i = 0; i < 30; ++i)
        scrolled.frame();
    EXPECT_NEAR(scrolled.renderer->getUvScroll(), 0.25f, Eps);
    EXPECT_EQ(scrolled.renderer->getRebuildCount(), 30u);
}

// The tiled renderer's stretches on a straight root with tile length 1 and
// zones of 0, so each stretch is one patch: (start u, end u) per patch.
TEST(BezierTreeRender, TheTiledRendererLaysItsStretchesByDrawMode)
{
    struct Case
    {
        const char* name;
        u32 entries;
        f32 rootLength;
        f32 cursor;
        f32 tileLength;
        f32 startTileEndLength;
        bool uvFromTip;
        f32 scroll;
        std::vector<std::pair<f32, f32>> u;
    };
    // Atlas of 3 strips: tile end (entry 2) u 2/3 .. 1, start tile end
    // (entry 1) u 1/3 .. 2/3.
    const Case cases[] = {
        // Tile end mode, g 5: tiled [0, 4] u -4 .. 0, tile end [4, 5] whole.
        {"tile end", 3, 5.0f, 1.0f, 1.0f, 0.0f, true, 0.0f, {{-4.0f, 0.0f}, {2.0f / 3.0f, 1.0f}}},
        // g 0.5: no tiled part; the tile end shows its second half.
        {"short tile end", 3, 5.0f, 0.1f, 1.0f, 0.0f, true, 0.0f, {{5.0f / 6.0f, 1.0f}}},
        // Start tile end mode, rest length 10, tiles of 3: the middle shows
        // exactly three tiles, then the start tile end and the tile end.
        {"start tile end",
         3,
         10.0f,
         1.0f,
         3.0f,
         1.0f,
         true,
         0.0f,
         {{-3.0f, 0.0f}, {1.0f / 3.0f, 2.0f / 3.0f}, {2.0f / 3.0f, 1.0f}}},
        // Rest length 2.5: the middle would hold no tile and holds one.
        {"one tile at least",
         3,
         2.5f,
         1.0f,
         3.0f,
         1.0f,
         true,
         0.0f,
         {{-1.0f, 0.0f}, {1.0f / 3.0f, 2.0f / 3.0f}, {2.0f / 3.0f, 1.0f}}},
        // Tile only, from the tip, scrolled by 0.25.
        {"scrolled from the tip", 1, 8.0f, 1.0f, 2.0f, 0.0f, true, 0.25f, {{-4.25f, -0.25f}}},
        {"from the base", 1, 8.0f, 1.0f, 2.0f, 0.0f, false, 0.0f, {{0.0f, 4.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TreeRig rig;
        rig.setAtlas(c.entries);
        rig.rendererTemplate.m_curveRenderer.m_tileLength = c.tileLength;
        rig.rendererTemplate.m_startTileEndLength = c.startTileEndLength;
        rig.rendererTemplate.m_uvFromTip = c.uvFromTip;
        rig.rendererTemplate.m_uvScrollSpeed = c.scroll;
        rig.build(c.rootLength);
        rig.root().setLengthCursor(c.cursor);
        rig.tree->Update(Dt);
        rig.renderer->Update(1.0f);
        rig.renderer->batchPrimitives(rig.noViews);
        ASSERT_EQ(rig.patches().getPatchCount(), c.u.size());
        for (u32 i = 0; i < c.u.size(); ++i)
        {
            const std::vector<f32> patch = patchOf(rig.patches(), i);
            EXPECT_NEAR(patch[2], c.u[i].first, Eps) << "patch " << i;
            EXPECT_NEAR(patch[14], c.u[i].second, Eps) << "patch " << i;
        }
    }
}

// Adaptive mode on a straight root of 10 at rest (its UV curve runs with
// the distance), tile length 1, tile end 1 (entry 2, u width 1/3): the tile
// end's u runs from -1/3 to 0 and the tile's reaches 0 where it begins.
// Grown 5 of 10, the visible branch shows the UV curve's [5, 10]; grown
// 0.5, only the tile end, which shows its last 0.5 (u -1/6 .. 0).
TEST(BezierTreeRender, TheAdaptiveTileEndMeetsTheTileAtItsStart)
{
    struct Case
    {
        f32 cursor;
        f32 tileEndStart; // 0: tile end only
        f32 firstU;
    };
    for (const Case& c : {Case{1.0f, 9.0f, -9.0f}, Case{0.5f, 4.0f, -4.0f}, Case{0.05f, 0.0f, -1.0f / 6.0f}})
    {
        SCOPED_TRACE(c.cursor);
        TreeRig rig;
        rig.setAtlas(3);
        rig.rendererTemplate.m_adaptiveUv = true;
        rig.rendererTemplate.m_startTileEndLength = 0.0f;
        rig.build(10.0f);
        rig.root().setLengthCursor(c.cursor);
        rig.frame();
        ASSERT_EQ(rig.renderer->getDrawMode(), QD2_BezierTreeRendererComponent::DrawMode_TileEnd);
        const u32 count = rig.patches().getPatchCount();
        ASSERT_GE(count, c.tileEndStart > 0.0f ? 2u : 1u);
        EXPECT_NEAR(patchOf(rig.patches(), 0)[2], c.firstU, Eps);
        EXPECT_NEAR(patchOf(rig.patches(), count - 1)[14], 0.0f, Eps);
        if (c.tileEndStart > 0.0f)
        {
            // The patch starting at the tile end's start (x is along the root).
            bool found = false;
            for (u32 i = 1; i < count; ++i)
            {
                const std::vector<f32> patch = patchOf(rig.patches(), i);
                if (std::fabs(patch[0] - c.tileEndStart) < 0.01f)
                {
                    found = true;
                    EXPECT_NEAR(patchOf(rig.patches(), i - 1)[14], 0.0f, Eps);
                    EXPECT_NEAR(patch[2], -1.0f / 3.0f, Eps);
                }
            }
            EXPECT_TRUE(found);
        }
    }
}

// The root draws its enabled sub-branches first, then itself; a disabled
// sub-branch is skipped, and a branch not grown at all draws nothing, nor
// its sub-branches.
TEST(BezierTreeRender, SubBranchesAreDrawnBeforeTheirParent)
{
    TreeRig rig;
    rig.setAtlas(1);
    rig.build(10.0f, 4.0f, 5.0f, false, Vec3d(1.0f, 2.0f, 0.0f));
    ASSERT_EQ(rig.rootRenderer()->getSubRenderers().size(), 1u);
    rig.frame();
    ASSERT_EQ(rig.patches().getPatchCount(), 2u);
    const std::vector<f32> sub = patchOf(rig.patches(), 0);
    EXPECT_NEAR(sub[0], 6.0f, Eps);
    EXPECT_NEAR(sub[1], 2.0f, Eps);
    EXPECT_NEAR(sub[13], 6.0f, Eps);
    const std::vector<f32> root = patchOf(rig.patches(), 1);
    EXPECT_NEAR(root[12], 11.0f, Eps);

    // Loaded before the tree, the renderer draws the same tree.
    TreeRig early;
    early.setAtlas(1);
    early.build(10.0f, 4.0f, 5.0f, false, Vec3d(1.0f, 2.0f, 0.0f), true);
    early.frame();
    EXPECT_EQ(early.patches().getPatchCount(), 2u);

    rig.root().getSubBranches()[0]->m_enabled = false;
    rig.renderer->onResourceLoaded();
    rig.frame();
    EXPECT_EQ(rig.patches().getPatchCount(), 1u);

    rig.root().getSubBranches()[0]->m_enabled = true;
    rig.root().setLengthCursor(0.0f);
    rig.frame();
    EXPECT_EQ(rig.patches().getPatchCount(), 0u);
}

// The UV curve advances by the edge's length over its nodes' mean cooked
// scale; the tile length stretches with the branch; the actor's flip and
// flipV cancel out in the V direction.
TEST(BezierTreeRender, TheBaseRendererMeasuresItsTexture)
{
    struct UvCase
    {
        f32 tipScale;
        f32 uvLength;
    };
    for (const UvCase& c : {UvCase{1.0f, 4.0f}, UvCase{3.0f, 2.0f}, UvCase{0.0f, 2.0f * 4.0f / 1.1f}})
    {
        SCOPED_TRACE(c.tipScale);
        TreeRig rig;
        rig.setAtlas(1);
        rig.rendererTemplate.m_adaptiveUv = true;
        rig.build(4.0f);
        QD2_BezierBranchRendererComponent* renderer = rig.rootRenderer();
        ASSERT_NE(renderer, nullptr);
        rig.root().getNodes()[1].m_scale = c.tipScale;
        renderer->initUvCurve();
        EXPECT_NEAR(renderer->getUvCurve().getTotalLength(), c.uvLength, 0.01f);
        EXPECT_NEAR(renderer->getRestUvCurve().getTotalLength(), c.uvLength, 0.01f);
    }

    // Stretched to twice its rest length: twice the tile length, in both
    // modes; the current UV curve follows the curve, the rest one stays.
    TreeRig rig;
    rig.setAtlas(1);
    rig.rendererTemplate.m_adaptiveUv = true;
    rig.rendererTemplate.m_curveRenderer.m_tileLength = 1.5f;
    rig.build(10.0f);
    QD2_BezierBranchRendererComponent* renderer = rig.rootRenderer();
    EXPECT_NEAR(renderer->getTileLength(), 1.5f, Eps);
    rig.root().getNodes()[1].m_pos = Vec3d(20.0f, 0.0f, 0.0f);
    rig.root().getNodes()[1].m_tangent = Vec2d(20.0f / 3.0f, 0.0f);
    rig.root().getNodes()[0].m_tangent = Vec2d(20.0f / 3.0f, 0.0f);
    rig.root().setFlag(QD2_BezierBranch::Flag_CurveChanged);
    rig.frame();
    EXPECT_NEAR(rig.root().getCurve().getTotalLength(), 20.0f, 0.01f);
    EXPECT_NEAR(renderer->getTileLength(), 3.0f, 0.01f);
    // The branch lays its new curve after its components' update: the UV
    // curve drawn in the same frame follows it all the same.
    EXPECT_NEAR(renderer->getUvCurve().getTotalLength(), 20.0f, 0.02f);
    EXPECT_NEAR(renderer->getRestUvCurve().getTotalLength(), 10.0f, 0.01f);
    EXPECT_NEAR(renderer->getTileLengthAdaptive(), 3.0f, 0.01f);

    // V span of the drawn patch for each flip pairing.
    struct FlipCase
    {
        bool actorFlipped;
        bool flipV;
        f32 vSpan;
    };
    for (const FlipCase& c : {FlipCase{false, false, 1.0f}, FlipCase{true, true, 1.0f}, FlipCase{true, false, -1.0f},
                              FlipCase{false, true, -1.0f}})
    {
        for (bool adaptive : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.actorFlipped << c.flipV << adaptive);
            TreeRig flip;
            flip.setAtlas(1);
            flip.rendererTemplate.m_adaptiveUv = adaptive;
            flip.build(10.0f, 0.0f, 0.0f, c.actorFlipped);
            flip.rootRenderer()->setFlipV(c.flipV);
            flip.frame();
            ASSERT_GT(flip.patches().getPatchCount(), 0u);
            EXPECT_NEAR(patchOf(flip.patches(), 0)[17], c.vSpan, Eps);
        }
    }
}

// A branch whose two nodes lie on each other: no length to divide by, and
// nothing drawn, in either mode.
TEST(BezierTreeRender, ABranchOfNoLengthDrawsNothing)
{
    for (bool adaptive : {false, true})
    {
        TreeRig rig;
        rig.setAtlas(3);
        rig.rendererTemplate.m_adaptiveUv = adaptive;
        rig.build(0.0f);
        QD2_BezierBranchRendererComponent* renderer = rig.rootRenderer();
        EXPECT_TRUE(std::isfinite(renderer->getTileLength()));
        EXPECT_TRUE(std::isfinite(renderer->getTileLengthAdaptive()));
        EXPECT_NEAR(renderer->getUvCurve().getTotalLength(), 0.0f, Eps);
        rig.frame();
        EXPECT_EQ(rig.patches().getPatchCount(), 0u);
    }
}

// One frame of a tree read back: a root 48 pixels long from (4, 6) and a
// sub-branch at its middle rising 18 pixels, both 6 pixels wide in green.
class BezierTreeRenderDraw : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        viewScreenPixels(m_pass);
        // The adapter's white texture, carrying the test's atlas.
        m_white = m_adapter->getWhiteOpaqueTexture();
        m_rig.texture.setSize(m_white->getWidth(), m_white->getHeight());
        m_rig.texture.setPlatformTexture(m_white->detachPlatformTexture());
        CurveLook(m_rig.rendererTemplate.m_curveRenderer);
    }
    void TearDown() override
    {
        if (m_white != nullptr)
            m_white->setPlatformTexture(m_rig.texture.detachPlatformTexture());
        m_rig.actor.reset();
        GLAdapterTest::TearDown();
    }
    static void CurveLook(BezierCurveRenderer_Template& look)
    {
        look.m_startWidth = look.m_midWidth = look.m_endWidth = 6.0f;
        look.m_startColor = look.m_midColor = look.m_endColor = Color(0, 1, 0, 1);
        look.m_tileLength = 8.0f;
    }

    std::vector<u8> drawn()
    {
        m_rig.frame();
        clearToBlue();
        m_rig.renderer->getCurveRenderer().getPatches().directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBack();
    }

    RenderPassContext m_pass;
    Texture* m_white = nullptr;
    TreeRig m_rig;
};

TEST_F(BezierTreeRenderDraw, OneFrameOfATreeShowsTheRootAndItsSubBranch)
{
    m_rig.setAtlas(1);
    m_rig.build(48.0f, 18.0f, 24.0f, false, Vec3d(4.0f, 6.0f, 0.0f));
    const std::vector<u8> pixels = drawn();
    using ZOR::Test::kBlue;
    using ZOR::Test::kGreen;
    using ZOR::Test::kScreenWidth;
    using ZOR::Test::pixelAt;
    for (u32 x : {8u, 20u, 40u, 50u})
    {
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 6), kGreen) << "root at " << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 12), kBlue) << "above the root at " << x;
    }
    for (u32 y : {12u, 18u, 22u})
    {
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, 28, y), kGreen) << "sub-branch at " << y;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, 36, y), kBlue) << "beside the sub-branch at " << y;
    }
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 28, 28), kBlue) << "past the sub-branch's tip";
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 1, 6), kBlue) << "before the root";
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 58, 6), kBlue) << "past the root's tip";

    // Half grown, the sub-branch stops halfway up.
    m_rig.root().getSubBranches()[0]->m_branch->setLengthCursor(0.5f);
    const std::vector<u8> half = drawn();
    EXPECT_EQ(pixelAt(half, kScreenWidth, 28, 12), kGreen);
    EXPECT_EQ(pixelAt(half, kScreenWidth, 28, 20), kBlue);
}
} // namespace BezierTreeRenderTests
} // namespace ZOR
