// The benchmark's bezier tree of 50 branches on its actor: it loads whole,
// a still tree rebuilds nothing in a frame, a swaying one and a weighted one
// (an actor standing on every tip) rebuild every branch's curve, the
// weighted one bent at every branch's first node, and once loaded none
// allocates in its update.

#include "ItemWorld.h"

#include "AllocationCounter.h"
#include "BezierTreeScene.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace BezierTreeSceneTest
{
class BezierTreeOf50Branches : public ItemWorldTest::ItemWorld
{
};

// Whether every branch of the tree has the flag.
bool allHave(const QD2_BezierBranch& branch, u16 flag)
{
    if (!branch.hasFlag(flag))
        return false;
    for (const QD2_BezierSubBranch* sub : branch.getSubBranches())
    {
        if (!allHave(*sub->m_branch, flag))
            return false;
    }
    return true;
}

bool noneHas(const QD2_BezierBranch& branch, u16 flag)
{
    if (branch.hasFlag(flag))
        return false;
    for (const QD2_BezierSubBranch* sub : branch.getSubBranches())
    {
        if (!noneHas(*sub->m_branch, flag))
            return false;
    }
    return true;
}

TEST_F(BezierTreeOf50Branches, UpdatesRebuildOnlyWhatMovesAndAllocateNothing)
{
    enum Kind
    {
        Still,
        Tweened,
        Weighted
    };
    StickToPolylinePhysComponent_Template standing;
    standing.m_weight = 0.25f;
    for (Kind kind : {Still, Tweened, Weighted})
    {
        SCOPED_TRACE(kind);
        const bool tweened = kind == Tweened;
        QD2_BezierTreeComponent_Template tpl;
        if (tweened)
            BezierTreeScene::addSwayTween(tpl.m_tree);
        if (kind == Weighted)
            BezierTreeScene::addWeightTemplates(tpl.m_tree);
        ASSERT_TRUE(tpl.m_tree.onTemplateLoaded(false));
        auto* tree = add<QD2_BezierTreeComponent>(addActor(0.0f, 0.0f), &tpl);
        BezierTreeScene::shapeTree(tree->getRoot(), tweened);
        tree->onActorLoaded(Pickable::HotReloadType_None);
        tree->onSceneActive();
        const QD2_BezierBranch& root = tree->getRoot();
        ASSERT_EQ(BezierTreeScene::countLoaded(root), BezierTreeScene::Branches);
        tree->Update(1.0f / 60.0f);
        if (kind == Weighted)
        {
            u32 standingOnTips = 0;
            BezierTreeScene::forEachBranch(tree->getRoot(),
                                           [&](QD2_BezierBranch& branch)
                                           {
                                               auto* stick =
                                                   add<StickToPolylinePhysComponent>(addActor(0.0f, 0.0f), &standing);
                                               standingOnTips += BezierTreeScene::standOnTip(branch, *stick) ? 1 : 0;
                                           });
            ASSERT_EQ(standingOnTips, BezierTreeScene::Branches);
        }
        // The tip of the root: five spacings along x.
        EXPECT_NEAR(root.getNodes()[5].m_worldPos.x, 5.0f * BezierTreeScene::NodeSpacing, 1e-3f);
        for (u32 i = 0; i < 4; ++i)
            tree->Update(1.0f / 60.0f);

        u64 allocations = 0;
        for (u32 i = 0; i < 10; ++i)
        {
            tree->getRoot().resetDirtyFlags();
            {
                ZOR::Test::ScopedAllocationCount count;
                tree->Update(1.0f / 60.0f);
                allocations += count.count();
            }
            if (kind != Still)
                EXPECT_TRUE(allHave(root, QD2_BezierBranch::Flag_CurveDirty)) << i;
            else
                EXPECT_TRUE(noneHas(root, QD2_BezierBranch::Flag_CurveDirty)) << i;
        }
        EXPECT_EQ(allocations, 0u);
        if (kind == Weighted)
        {
            u32 bent = 0;
            BezierTreeScene::forEachBranch(tree->getRoot(), [&](QD2_BezierBranch& branch)
                                           { bent += branch.getNodes()[0].m_angle < -0.001f ? 1 : 0; });
            EXPECT_EQ(bent, BezierTreeScene::Branches);
        }
        tree->onActorClearComponents();
    }
}
} // namespace BezierTreeSceneTest
} // namespace ZOR
