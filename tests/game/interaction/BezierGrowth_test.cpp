// Branch growth: a tree of a root and one sub-branch loads fully grown;
// "close" retracts the sub-branch before the root and "open" regrows them in
// order; the rest point and unset bounds; the idle timers; triggers that
// toggle (once, also on a root whose tweens wait for them); "pause"; jumps
// that publish nothing; easing; a sub-branch without grow component and a
// branch without length.

#include "BezierBranchWorld.h"
#include "ItemWorld.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchGrowComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
using namespace BezierBranchWorldTest;
using Grow = QD2_BezierBranchGrowComponent;
constexpr f32 GrowEps = 1e-3f;
// Full length give or take the smallest cursor change.
constexpr f32 Full = 1.0f - Grow::MinChange;

class BezierGrowthTest : public BezierBranchWorld<ItemWorldTest::ItemWorld>
{
protected:
    void SetUp() override
    {
        BezierBranchWorld::SetUp();
        m_treeTemplate.m_tree.m_componentTemplates.push_back(new QD2_BezierBranchGrowComponent_Template());
    }

    // A cooked grow component with these settings for the branch.
    static Grow* cookedGrow(QD2_BezierBranch& branch, f32 initialValue = 1.0f, f32 speed = 10.0f)
    {
        auto* grow = new Grow();
        grow->m_initialValue = initialValue;
        grow->m_speed = speed;
        branch.getComponents().push_back(grow);
        return grow;
    }

    // A root of 10 along x; a sub-branch of 8 from distance 9 (it starts
    // growing when the root is nearly grown and finishes well after it).
    QD2_BezierTreeComponent* rootAndSubBranch()
    {
        return makeTree(addActor(0.0f, 0.0f),
                        [](QD2_BezierBranch& root)
                        {
                            straightBranch(root, 10.0f);
                            addStraightSubBranch(root, 9.0f, 8.0f);
                        });
    }
    static QD2_BezierBranch& sub(QD2_BezierTreeComponent* tree)
    {
        return *tree->getRoot().getSubBranches()[0]->m_branch;
    }
    static Grow& growOf(QD2_BezierBranch& branch) { return *branch.getComponent<Grow>(); }

    // Updates the tree by dt until the predicate holds (at most that many
    // updates); the number of updates taken, or max + 1.
    template <typename P>
    static u32 updateUntil(QD2_BezierTreeComponent* tree, f32 dt, u32 max, P done)
    {
        for (u32 i = 1; i <= max; ++i)
        {
            tree->Update(dt);
            if (done())
                return i;
        }
        return max + 1;
    }
    static void updateFor(QD2_BezierTreeComponent* tree, f32 dt, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            tree->Update(dt);
    }
};

TEST_F(BezierGrowthTest, ARootAndOneSubBranchLoadFullyGrownAndStayIdle)
{
    QD2_BezierTreeComponent* tree = rootAndSubBranch();
    QD2_BezierBranch& root = tree->getRoot();
    for (QD2_BezierBranch* branch : {&root, &sub(tree)})
    {
        ASSERT_NE(branch->getComponent<Grow>(), nullptr);
        EXPECT_EQ(branch->getLengthCursor(), 1.0f);
        EXPECT_EQ(growOf(*branch).getState(), Grow::State_Idle);
        EXPECT_EQ(growOf(*branch).getValue(), 1.0f);
    }
    // Speeds on the rest lengths: 10 / 10 and 10 / 8 per second.
    EXPECT_NEAR(growOf(root).getNormalizedSpeed(), 1.0f, GrowEps);
    EXPECT_NEAR(growOf(sub(tree)).getNormalizedSpeed(), 1.25f, GrowEps);
    ASSERT_EQ(growOf(root).getSubGrowComponents().size(), 1u);
    EXPECT_EQ(growOf(root).getSubGrowComponents()[0], &growOf(sub(tree)));
    updateFor(tree, 0.1f, 5);
    EXPECT_EQ(root.getLengthCursor(), 1.0f);
    EXPECT_EQ(sub(tree).getLengthCursor(), 1.0f);
}

TEST_F(BezierGrowthTest, CloseRetractsTheSubBranchFirstAndOpenRegrowsItAfterTheRoot)
{
    QD2_BezierTreeComponent* tree = rootAndSubBranch();
    Actor* actor = tree->getActor();
    QD2_BezierBranch& root = tree->getRoot();
    QD2_BezierBranch& branch = sub(tree);
    const f32 dt = 0.05f;

    // From nothing: the sub-branch waits for the root's tip to pass 9.
    sendGeneric(actor, StringID(Grow::ForceRetractedId));
    EXPECT_EQ(root.getLengthCursor(), 0.0f);
    EXPECT_EQ(branch.getLengthCursor(), 0.0f);
    sendGeneric(actor, StringID("open"));
    updateUntil(tree, dt, 100, [&] { return root.getLengthCursor() >= 0.85f; });
    EXPECT_EQ(branch.getLengthCursor(), 0.0f);
    const u32 rootFull = updateUntil(tree, dt, 100, [&] { return root.getLengthCursor() >= Full; });
    EXPECT_LE(rootFull, 4u);
    EXPECT_GT(branch.getLengthCursor(), 0.0f);
    EXPECT_LT(branch.getLengthCursor(), 0.3f);
    // The root stays in growth while its sub-branch grows, its shrink value
    // climbing past 1.
    updateUntil(tree, dt, 100, [&] { return branch.getLengthCursor() >= Full; });
    EXPECT_EQ(growOf(root).getState(), Grow::State_Growing);
    updateFor(tree, dt, 3);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Idle);
    EXPECT_EQ(growOf(branch).getState(), Grow::State_Idle);
    EXPECT_GT(growOf(root).getShrinkValue(), 1.5f);

    // "close": the sub-branch retracts at once, the root only once its
    // shrink value is back below 1, after most of the sub-branch is in.
    sendGeneric(actor, StringID("close"));
    updateFor(tree, dt, 10);
    EXPECT_GE(root.getLengthCursor(), Full);
    EXPECT_NEAR(branch.getLengthCursor(), 1.0f - 1.25f * 0.5f, 0.02f);
    const u32 subIn = updateUntil(tree, dt, 100, [&] { return branch.getLengthCursor() <= 0.0f; });
    EXPECT_GT(root.getLengthCursor(), 0.8f);
    const u32 rootIn = updateUntil(tree, dt, 100, [&] { return root.getLengthCursor() <= 0.0f; });
    EXPECT_LE(subIn, 100u);
    EXPECT_LE(rootIn, 100u);
    updateFor(tree, dt, 2);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Idle);

    // "open" regrows both, the root first.
    sendGeneric(actor, StringID("open"));
    updateUntil(tree, dt, 100, [&] { return root.getLengthCursor() >= 0.85f; });
    EXPECT_EQ(branch.getLengthCursor(), 0.0f);
    updateUntil(tree, dt, 100,
                [&] { return growOf(root).getState() == Grow::State_Idle && branch.getLengthCursor() >= Full; });
    EXPECT_GE(root.getLengthCursor(), Full);
    EXPECT_GE(branch.getLengthCursor(), Full);
}

TEST_F(BezierGrowthTest, UnsetBoundsStopAMotionTowardsTheRestPointThere)
{
    QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                             [](QD2_BezierBranch& root)
                                             {
                                                 straightBranch(root, 10.0f);
                                                 cookedGrow(root, 0.5f);
                                             });
    QD2_BezierBranch& root = tree->getRoot();
    Actor* actor = tree->getActor();
    EXPECT_EQ(root.getLengthCursor(), 0.5f);
    const struct
    {
        const char* event;
        f32 stop;
    } steps[] = {{"open", 1.0f}, {"close", 0.5f}, {"close", 0.0f}, {"open", 0.5f}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.event);
        sendGeneric(actor, StringID(step.event));
        updateFor(tree, 0.1f, 12);
        EXPECT_NEAR(root.getLengthCursor(), step.stop, GrowEps);
        EXPECT_EQ(growOf(root).getState(), Grow::State_Idle);
    }
}

TEST_F(BezierGrowthTest, TheIdleTimersCycleBetweenRestAndFullLength)
{
    QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                             [](QD2_BezierBranch& root)
                                             {
                                                 straightBranch(root, 10.0f);
                                                 Grow* grow = cookedGrow(root, 0.0f);
                                                 grow->m_restDelay = 2.0f;
                                                 grow->m_returnDelay = 3.0f;
                                             });
    QD2_BezierBranch& root = tree->getRoot();
    // (time, cursor) samples: rest 2 s, grow 1 s, stay 3 s, retract 1 s, rest.
    const struct
    {
        f32 time;
        f32 cursor;
    } samples[] = {{1.9f, 0.0f}, {2.6f, 0.5f}, {3.5f, 1.0f}, {6.0f, 1.0f},
                   {6.7f, 0.5f}, {7.5f, 0.0f}, {9.0f, 0.0f}, {10.0f, 0.8f}};
    f32 time = 0.0f;
    for (const auto& sample : samples)
    {
        while (time < sample.time - 0.001f)
        {
            tree->Update(0.1f);
            time += 0.1f;
        }
        EXPECT_NEAR(root.getLengthCursor(), sample.cursor, 0.15f) << sample.time;
    }
}

TEST_F(BezierGrowthTest, TriggersTogglePauseFreezesAndCheckpointTriggersChangeNothing)
{
    QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                             [](QD2_BezierBranch& root)
                                             {
                                                 straightBranch(root, 10.0f);
                                                 cookedGrow(root, 0.2f);
                                             });
    QD2_BezierBranch& root = tree->getRoot();
    Actor* actor = tree->getActor();
    auto trigger = [&](bool fromCheckpoint)
    {
        EventTrigger event;
        event.setActivated(true);
        event.setFromRetriggerOnCheckpoint(fromCheckpoint);
        actor->onEvent(&event);
    };
    // At rest with 0.2: grows.
    trigger(false);
    updateFor(tree, 0.1f, 3);
    EXPECT_NEAR(root.getLengthCursor(), 0.5f, GrowEps);
    // A second trigger during growth retracts from there.
    trigger(false);
    tree->Update(0.1f);
    EXPECT_NEAR(root.getLengthCursor(), 0.4f, GrowEps);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Shrinking);
    // "pause" freezes it.
    sendGeneric(actor, StringID("pause"));
    updateFor(tree, 0.1f, 3);
    EXPECT_NEAR(root.getLengthCursor(), 0.4f, GrowEps);
    // A trigger re-sent by a checkpoint (at rest below half: growth) is
    // undone by the next update.
    trigger(true);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Growing);
    tree->Update(0.1f);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Idle);
    EXPECT_NEAR(root.getLengthCursor(), 0.4f, GrowEps);
    // A trigger without activation does nothing.
    EventTrigger off;
    actor->onEvent(&off);
    tree->Update(0.1f);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Idle);
    // Triggers toggle from the state of the last update: two before the
    // next update both ask for growth (at rest below half).
    trigger(false);
    EXPECT_EQ(growOf(root).getState(), Grow::State_Idle);
    trigger(false);
    EXPECT_EQ(growOf(root).getRequestedState(), Grow::State_Growing);
    tree->Update(0.1f);
    EXPECT_NEAR(root.getLengthCursor(), 0.5f, GrowEps);
}

TEST_F(BezierGrowthTest, ATriggerTogglesOnceOnARootWhoseTweensWaitForIt)
{
    TweenInstructionSet_Template sway;
    sway.m_name = StringID("sway");
    m_treeTemplate.m_tree.m_tweenTemplate.m_sets.push_back(sway);
    QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                             [](QD2_BezierBranch& root)
                                             {
                                                 straightBranch(root, 10.0f);
                                                 auto* tween = new QD2_BezierTween();
                                                 tween->m_setName = StringID("sway");
                                                 root.getNodes()[1].m_tween = tween;
                                                 root.setAutoStartTween(false);
                                             });
    ASSERT_FALSE(tree->getRoot().hasFlag(QD2_BezierBranch::Flag_TweensRunning));
    EventTrigger trigger;
    trigger.setActivated(true);
    tree->getActor()->onEvent(&trigger);
    // The tweens start and the fully grown root retracts.
    EXPECT_TRUE(tree->getRoot().hasFlag(QD2_BezierBranch::Flag_TweensRunning));
    EXPECT_EQ(growOf(tree->getRoot()).getRequestedState(), Grow::State_Shrinking);
    tree->Update(0.1f);
    EXPECT_NEAR(tree->getRoot().getLengthCursor(), 0.9f, GrowEps);
}

TEST_F(BezierGrowthTest, JumpsMoveTheWholeTreeWithoutPublishingTheInput)
{
    m_treeTemplate.m_tree.m_inputName = StringID("grow");
    QD2_BezierTreeComponent* tree = rootAndSubBranch();
    Actor* actor = tree->getActor();
    Recorder inputs;
    actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
    sendGeneric(actor, StringID(Grow::ForceRetractedId));
    tree->Update(0.1f);
    EXPECT_EQ(tree->getRoot().getLengthCursor(), 0.0f);
    EXPECT_EQ(sub(tree).getLengthCursor(), 0.0f);
    sendGeneric(actor, StringID(Grow::ForceGrownId));
    tree->Update(0.1f);
    EXPECT_EQ(tree->getRoot().getLengthCursor(), 1.0f);
    EXPECT_EQ(sub(tree).getLengthCursor(), 1.0f);
    EXPECT_TRUE(inputs.classes.empty());
    // A motion is published.
    sendGeneric(actor, StringID("close"));
    tree->Update(0.1f);
    EXPECT_FALSE(inputs.classes.empty());
    actor->unregisterEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
}

TEST_F(BezierGrowthTest, EasingShapesTheStartOfAGrowth)
{
    // After a tenth of the growth time, against the linear 0.1.
    const struct
    {
        u32 smoothing;
        f32 low;
        f32 high;
    } cases[] = {{Grow::Smoothing_Linear, 0.099f, 0.101f},
                 {Grow::Smoothing_EaseIn, 0.0f, 0.05f},
                 {Grow::Smoothing_EaseOut, 0.15f, 0.5f},
                 {Grow::Smoothing_EaseInOut, 0.0f, 0.05f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.smoothing);
        QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                                 [&](QD2_BezierBranch& root)
                                                 {
                                                     straightBranch(root, 10.0f);
                                                     cookedGrow(root, 0.0f)->m_smoothing = c.smoothing;
                                                 });
        sendGeneric(tree->getActor(), StringID("open"));
        tree->Update(0.1f);
        EXPECT_GE(tree->getRoot().getLengthCursor(), c.low);
        EXPECT_LE(tree->getRoot().getLengthCursor(), c.high);
        // Every easing ends at full length.
        updateFor(tree, 0.1f, 12);
        EXPECT_NEAR(tree->getRoot().getLengthCursor(), 1.0f, GrowEps);
    }
}

TEST_F(BezierGrowthTest, EachEasingMirrorsItsCurveWhenRetracting)
{
    // L(x) = sigma(12 x - 6) / (sigma(6) - sigma(-6)) - sigma(-6), at 0.6:
    // EaseIn grows along 2 L(v / 2) and retracts along 2 L(v / 2 + 0.5) - 1,
    // EaseOut the other way round; EaseInOut is L(v) both ways.
    const struct
    {
        u32 smoothing;
        f32 growing;
        f32 shrinking;
    } cases[] = {{Grow::Smoothing_Linear, 0.6f, 0.6f},
                 {Grow::Smoothing_EaseIn, 0.162227f, 0.951536f},
                 {Grow::Smoothing_EaseOut, 0.951536f, 0.162227f},
                 {Grow::Smoothing_EaseInOut, 0.769872f, 0.769872f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.smoothing);
        Grow grow;
        grow.m_smoothing = c.smoothing;
        grow.setState(Grow::State_Growing);
        EXPECT_NEAR(grow.getSmoothedValue(0.6f), c.growing, 1e-5f);
        grow.setState(Grow::State_Shrinking);
        EXPECT_NEAR(grow.getSmoothedValue(0.6f), c.shrinking, 1e-5f);
        // Progress past either end is held at the end.
        EXPECT_EQ(grow.getSmoothedValue(1.5f), 1.0f);
        EXPECT_EQ(grow.getSmoothedValue(-0.5f), 0.0f);
    }
}

TEST_F(BezierGrowthTest, ASubBranchWithoutGrowComponentAndABranchWithoutLengthAreSafe)
{
    // The sub-branch of one node is refused at load and gets no component.
    QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                             [](QD2_BezierBranch& root)
                                             {
                                                 straightBranch(root, 10.0f);
                                                 auto* bare = new QD2_BezierSubBranch();
                                                 bare->m_distance = 1.0f;
                                                 bare->m_branch->getNodes().push_back(bezierNode(0.0f, 0.0f));
                                                 root.getSubBranches().push_back(bare);
                                                 addStraightSubBranch(root, 2.0f, 3.0f);
                                             });
    QD2_BezierBranch& root = tree->getRoot();
    const auto& subs = growOf(root).getSubGrowComponents();
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0], nullptr);
    EXPECT_NE(subs[1], nullptr);
    for (const char* id : {"close", "open"})
    {
        sendGeneric(tree->getActor(), StringID(id));
        updateFor(tree, 0.1f, 25);
    }
    sendGeneric(tree->getActor(), StringID(Grow::ForceRetractedId));
    EXPECT_EQ(root.getLengthCursor(), 0.0f);
    EXPECT_EQ(root.getSubBranches()[1]->m_branch->getLengthCursor(), 0.0f);

    // Two nodes at one place: no rest length, no speed, no motion.
    QD2_BezierTreeComponent* point = makeTree(addActor(0.0f, 0.0f),
                                              [](QD2_BezierBranch& root)
                                              {
                                                  root.getNodes().push_back(bezierNode(0.0f, 0.0f));
                                                  root.getNodes().push_back(bezierNode(0.0f, 0.0f));
                                              });
    EXPECT_EQ(growOf(point->getRoot()).getNormalizedSpeed(), 0.0f);
    sendGeneric(point->getActor(), StringID("close"));
    updateFor(point, 0.1f, 3);
    EXPECT_EQ(point->getRoot().getLengthCursor(), 1.0f);
    EXPECT_TRUE(std::isfinite(growOf(point->getRoot()).getShrinkValue()));
}
} // namespace
} // namespace ZOR
