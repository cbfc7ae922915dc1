// The fluid branch renderer: a stream that opens from the base and drains
// out at the tip, driven by the actor's "open" / "close" events and toggled
// by triggers; its patch's texture moving with the front or the end; and the
// tree renderer rebuilding while the stream moves.

#include "FirePatchTestParts.h"
#include "ItemWorld.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchFluidRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "engine/display/Primitives/BezierPatch.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
// Named: the area's test files are compiled together.
namespace BezierFluidRenderTests
{
constexpr f32 Eps = 1e-3f;
constexpr f32 Dt = 1.0f / 30.0f;

QD2_BezierNode fluidNode(f32 x, Vec2d tangent)
{
    QD2_BezierNode n;
    n.m_pos = Vec3d(x, 0.0f, 0.0f);
    n.m_tangent = tangent;
    return n;
}

// The u at the start and at the end of patch i (one patch per stretch).
std::pair<f32, f32> patchU(const BezierPatchContainer& c, u32 patch)
{
    const GFXAdapter_shaderBuffer& b = c.getBuffer(patch / BezierPatchContainer::PatchesPerBuffer);
    const f32* g = b.m_first + (patch % BezierPatchContainer::PatchesPerBuffer) * BezierPatchParams::GeometryFloats;
    return {g[2], g[14]};
}

// A tree of one straight root of 10 along x whose renderer is a stream of
// flow speed 10, drawn by the actor's tree renderer with one atlas entry
// (u 0 to 1, unless without atlas) and tiles of 2.
class BezierFluidTest : public ItemWorldTest::ItemWorld
{
protected:
    void TearDown() override
    {
        if (m_tree != nullptr)
            m_tree->onActorClearComponents();
        ItemWorld::TearDown();
        m_rendererTemplate.m_curveRenderer.m_material.getTextureSet().clean();
    }

    QD2_BezierBranchFluidRendererComponent* build(bool startOpen, bool withAtlas = true)
    {
        m_atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
        m_atlas.m_uvData[0].m_uvs.push_back(Vec2d(1.0f, 1.0f));
        m_texture = std::make_unique<FirePatchTestParts::AtlasTexture>(withAtlas ? &m_atlas : nullptr);
        m_rendererTemplate.m_curveRenderer.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_texture.get());
        m_rendererTemplate.m_curveRenderer.m_startLength = 0.0f;
        m_rendererTemplate.m_curveRenderer.m_endLength = 0.0f;
        m_rendererTemplate.m_curveRenderer.m_subdivisionLength = 0.0f;
        m_rendererTemplate.m_curveRenderer.m_tileLength = 2.0f;
        m_treeTemplate.m_tree.m_componentTemplates.push_back(new QD2_BezierBranchFluidRendererComponent_Template());

        Actor* actor = addActor(0.0f, 0.0f);
        m_renderer = add<QD2_BezierTreeRendererComponent>(actor, &m_rendererTemplate);
        m_tree = new QD2_BezierTreeComponent();
        m_tree->setActor(actor);
        m_tree->setTemplate(&m_treeTemplate);
        actor->addComponent(m_tree);
        QD2_BezierBranch& root = m_tree->getRoot();
        const Vec2d along(10.0f / 3.0f, 0.0f);
        root.getNodes().push_back(fluidNode(0.0f, along));
        root.getNodes().push_back(fluidNode(10.0f, along));
        auto* cooked = new QD2_BezierBranchFluidRendererComponent();
        cooked->setStartOpen(startOpen);
        root.getComponents().push_back(cooked);
        m_tree->onActorLoaded(Pickable::HotReloadType_None);
        m_renderer->onActorLoaded(Pickable::HotReloadType_None);
        m_renderer->onResourceLoaded();
        return root.getComponent<QD2_BezierBranchFluidRendererComponent>();
    }

    void frames(u32 n)
    {
        for (u32 i = 0; i < n; ++i)
        {
            m_tree->Update(Dt);
            m_renderer->Update(Dt);
            m_renderer->batchPrimitives(m_noViews);
        }
    }
    void send(const char* id) { send(StringID(id)); }
    void send(const StringID& id)
    {
        EventGeneric event;
        event.setId(id);
        m_tree->getActor()->onEvent(&event);
    }
    void trigger(bool fromCheckpoint = false)
    {
        EventTrigger event;
        event.setActivated(true);
        event.setFromRetriggerOnCheckpoint(fromCheckpoint);
        m_tree->getActor()->onEvent(&event);
    }
    const BezierPatchContainer& patches() const { return m_renderer->getCurveRenderer().getPatches(); }

    UVAtlas m_atlas;
    std::unique_ptr<FirePatchTestParts::AtlasTexture> m_texture;
    QD2_BezierTreeComponent_Template m_treeTemplate;
    QD2_BezierTreeRendererComponent_Template m_rendererTemplate;
    QD2_BezierTreeComponent* m_tree = nullptr;
    QD2_BezierTreeRendererComponent* m_renderer = nullptr;
    vector<View*> m_noViews;
};

using Fluid = QD2_BezierBranchFluidRendererComponent;

TEST_F(BezierFluidTest, OpeningRunsTheFrontToTheTipInRestLengthOverFlowSpeed)
{
    Fluid* fluid = build(false);
    ASSERT_NE(fluid, nullptr);
    EXPECT_EQ(fluid->getFlowState(), Fluid::Flow_Closed);
    EXPECT_EQ(fluid->getHead(), 0.0f);
    EXPECT_NEAR(fluid->getFlowRate(), 1.0f, Eps);
    // Closed, both ends run on together: an empty stream draws nothing.
    frames(3);
    EXPECT_EQ(fluid->getHead(), fluid->getTail());
    EXPECT_EQ(patches().getPatchCount(), 0u);

    send("open");
    EXPECT_EQ(fluid->getFlowState(), Fluid::Flow_Open);
    frames(29);
    EXPECT_LT(fluid->getHead(), 1.0f);
    frames(1);
    EXPECT_NEAR(fluid->getHead(), 1.0f, Eps);
    EXPECT_EQ(fluid->getTail(), 0.0f);

    // A tile half the texture wide repeats twice as often: the full stream
    // of 10 in tiles of 2 runs u from -10 to 0.
    m_atlas.m_uvData[0].m_uvs[0] = Vec2d(0.25f, 0.0f);
    m_atlas.m_uvData[0].m_uvs[1] = Vec2d(0.75f, 1.0f);
    m_renderer->onResourceLoaded();
    frames(1);
    ASSERT_EQ(patches().getPatchCount(), 1u);
    EXPECT_NEAR(patchU(patches(), 0).first, -10.0f, Eps);
    EXPECT_NEAR(patchU(patches(), 0).second, 0.0f, Eps);
}

TEST_F(BezierFluidTest, ClosingDrainsFromTheBaseWithTheTextureWhereItWas)
{
    Fluid* fluid = build(true);
    EXPECT_EQ(fluid->getHead(), 1.0f);
    frames(1);
    ASSERT_EQ(patches().getPatchCount(), 1u);
    // Full, the texture ends at the tip: u from -(10 / 2) to 0.
    EXPECT_NEAR(patchU(patches(), 0).first, -5.0f, Eps);
    EXPECT_NEAR(patchU(patches(), 0).second, 0.0f, Eps);

    send("close");
    EXPECT_EQ(fluid->getFlowState(), Fluid::Flow_Closed);
    EXPECT_NEAR(fluid->getDrainUvOffset(), 5.0f, Eps);
    // A quarter drained: the end at 2.5 keeps u -5, the texture moves with
    // it.
    frames(7);
    const f32 tail = fluid->getTail();
    ASSERT_GT(tail, 0.0f);
    ASSERT_EQ(patches().getPatchCount(), 1u);
    EXPECT_NEAR(patchU(patches(), 0).first, -5.0f, Eps);
    EXPECT_NEAR(patchU(patches(), 0).second, (1.0f - tail) * 10.0f / 2.0f - 5.0f, Eps);
    // Run out at the tip after rest length / flow speed: nothing drawn.
    frames(23);
    EXPECT_NEAR(fluid->getTail(), 1.0f, Eps);
    EXPECT_EQ(patches().getPatchCount(), 0u);
}

TEST_F(BezierFluidTest, TriggersToggleAndACheckpointRetriggerSettlesAtOnce)
{
    Fluid* fluid = build(true);
    trigger();
    EXPECT_EQ(fluid->getFlowState(), Fluid::Flow_Closed);
    EXPECT_EQ(fluid->getHead(), 1.0f);
    trigger();
    EXPECT_EQ(fluid->getFlowState(), Fluid::Flow_Open);
    EXPECT_EQ(fluid->getHead(), 0.0f);
    EXPECT_EQ(fluid->getDrainUvOffset(), 0.0f);

    trigger(true);
    EXPECT_EQ(fluid->getFlowState(), Fluid::Flow_Closed);
    EXPECT_EQ(fluid->getHead(), 0.0f);

    struct Case
    {
        StringID id;
        i32 state;
        f32 head;
    };
    // The at-once ids, and an id the stream does not know.
    for (const Case& c :
         {Case{StringID(Fluid::OpenFullId), Fluid::Flow_Open, 1.0f}, Case{StringID("unknown"), Fluid::Flow_Open, 1.0f},
          Case{StringID(Fluid::CloseEmptyId), Fluid::Flow_Closed, 0.0f}})
    {
        send(c.id);
        EXPECT_EQ(fluid->getFlowState(), c.state) << c.id.getId();
        EXPECT_EQ(fluid->getHead(), c.head) << c.id.getId();
        EXPECT_EQ(fluid->getTail(), 0.0f);
    }
}

TEST_F(BezierFluidTest, TheTreeRendererRebuildsWhileTheStreamMoves)
{
    Fluid* fluid = build(true);
    frames(3);
    const u32 still = m_renderer->getRebuildCount();
    frames(3);
    EXPECT_EQ(m_renderer->getRebuildCount(), still);
    send("open");
    frames(3);
    EXPECT_EQ(m_renderer->getRebuildCount(), still + 3);
    EXPECT_GT(fluid->getHead(), 0.0f);
    ASSERT_EQ(patches().getPatchCount(), 1u);
    // The front carries the texture: it ends at u 0.
    EXPECT_NEAR(patchU(patches(), 0).second, 0.0f, Eps);
}

TEST_F(BezierFluidTest, WithoutAnAtlasNothingIsDrawn)
{
    build(true, false);
    frames(2);
    EXPECT_EQ(patches().getPatchCount(), 0u);
}
} // namespace BezierFluidRenderTests
} // namespace ZOR
