// Branch weight: an actor standing on the tip bends node 0 by the angle its
// weight gives (clockwise on a branch growing right, counter-clockwise on
// one growing left) and the bend reaches the curve from the next update;
// without load the angles decay; landings act for their duration, a single
// force replaces the others; actors standing on a child bound to one of the
// branch's bones bend it at the bone; the angle span wraps; a branch whose rest has
// no length gives no lever.

#include "BezierBranchWorld.h"
#include "ItemWorld.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBoneComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchWeightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
using namespace BezierBranchWorldTest;
using Weight = QD2_BezierBranchWeightComponent;
constexpr f32 BendDegree = 0.017453292f;

class BezierWeightTest : public BezierBranchWorld<ItemWorldTest::ItemWorld>
{
protected:
    // Templates: polyline (left side, segments of 5), then weight.
    void SetUp() override
    {
        BezierBranchWorld::SetUp();
        auto* polyline = new QD2_BezierBranchPolylineComponent_Template();
        polyline->m_segmentLength = 5.0f;
        polyline->m_updateInJob = false;
        polyline->onTemplateLoaded(false);
        m_weight = new QD2_BezierBranchWeightComponent_Template();
        m_treeTemplate.m_tree.m_componentTemplates.push_back(polyline);
        m_treeTemplate.m_tree.m_componentTemplates.push_back(m_weight);
    }
    // A tree whose root runs straight from the actor's place (x, 0) by dx,
    // with a polyline; updated once.
    QD2_BezierTreeComponent* weightedTree(f32 dx, bool singleForce = false, f32 x = 0.0f)
    {
        m_weight->m_singleForce = singleForce;
        QD2_BezierTreeComponent* tree = makeTree(addActor(x, 0.0f),
                                                 [&](QD2_BezierBranch& root)
                                                 {
                                                     const Vec2d handle(dx / 3.0f, 0.0f);
                                                     root.getNodes().push_back(bezierNode(0.0f, 0.0f, handle));
                                                     root.getNodes().push_back(bezierNode(dx, 0.0f, handle));
                                                     auto* cooked = new QD2_BezierBranchPolylineComponent();
                                                     cooked->setMode(QD2_BezierBranchPolylineComponent::Polyline_Left);
                                                     root.getComponents().push_back(cooked);
                                                 });
        tree->Update(0.1f);
        return tree;
    }
    static Weight& weightOf(QD2_BezierTreeComponent* tree) { return *tree->getRoot().getComponent<Weight>(); }
    static PolyLine& lineOf(QD2_BezierTreeComponent* tree)
    {
        return tree->getRoot().getComponent<QD2_BezierBranchPolylineComponent>()->getPolyline().getPolyline();
    }
    // A landing (or leaving) of the actor on the tree's polyline edge at pos.
    static void land(QD2_BezierTreeComponent* tree, Actor* who, u32 edge, const Vec2d& pos, f32 speed, bool on = true)
    {
        EventStickOnPolyline event;
        event.setSender(who->getRef());
        event.setPolyline(lineOf(tree).getRef());
        event.setEdgeIndex(edge);
        event.setPos(pos);
        event.setSpeed(Vec2d(0.0f, -speed));
        event.setIsSticked(on);
        tree->getActor()->onEvent(&event);
    }

    QD2_BezierBranchWeightComponent_Template* m_weight = nullptr;
    std::vector<std::unique_ptr<StickToPolylinePhysComponent_Template>> m_stickTemplates;
};

TEST_F(BezierWeightTest, AnActorOnTheTipBendsNodeZeroByItsWeightsAngle)
{
    // Weight 0.25 of the full 0.5: intensity 0.5, half of the 10 degrees.
    const struct
    {
        f32 dx;
        f32 degrees;
    } cases[] = {{10.0f, -5.0f}, {-10.0f, 5.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dx);
        QD2_BezierTreeComponent* tree = weightedTree(c.dx);
        QD2_BezierBranch& root = tree->getRoot();
        ASSERT_TRUE(root.getComponent<QD2_BezierBranchPolylineComponent>()->getPolyline().isActive());
        m_stickTemplates.push_back(std::make_unique<StickToPolylinePhysComponent_Template>());
        m_stickTemplates.back()->m_weight = 0.25f;
        Actor* standing = addActor(c.dx, 0.0f);
        auto* stick = add<StickToPolylinePhysComponent>(standing, m_stickTemplates.back().get());
        // The polyline runs from the root to the tip: its last edge ends at
        // the tip.
        stick->forceStickOnEdge(&lineOf(tree), 1);
        ASSERT_TRUE(stick->isSticked());
        EXPECT_NEAR(stick->getStickedPosition().x, c.dx, 0.05f);
        // bendSpeed 5 x 0.2 s closes the whole gap in one update.
        tree->Update(0.2f);
        EXPECT_NEAR(weightOf(tree).getTargetAngles()[0], c.degrees * BendDegree, 0.05f * BendDegree);
        EXPECT_NEAR(weightOf(tree).getTargetAngles()[1], 0.0f, 1e-6f);
        EXPECT_NEAR(root.getNodes()[0].m_angle, c.degrees * BendDegree, 0.05f * BendDegree);
        // The next update places the nodes with the bend: the tip turns about
        // node 0.
        tree->Update(0.2f);
        const f32 a = root.getNodes()[0].m_angle;
        EXPECT_NEAR(root.getNodes()[1].m_worldPos.x, c.dx * std::cos(a), 1e-3f);
        EXPECT_NEAR(root.getNodes()[1].m_worldPos.y, c.dx * std::sin(a), 1e-3f);
        EXPECT_NEAR(root.getCurve().getEdgeAt(0).m_p3.y, c.dx * std::sin(a), 1e-3f);
        EXPECT_LT(root.getNodes()[1].m_worldPos.y, 0.0f);
        // Once the actor leaves, the bend relaxes.
        stick->setStickedEdge(nullptr, 0);
        tree->Update(0.1f);
        EXPECT_NEAR(root.getNodes()[0].m_angle, a * 0.5f, 1e-4f);
    }
}

TEST_F(BezierWeightTest, LandingsActForTheirDurationAndASingleForceReplacesTheOthers)
{
    // Speed 2.5 of the full 5: intensity 0.5, -5 degrees at the tip.
    for (bool single : {false, true})
    {
        SCOPED_TRACE(single);
        QD2_BezierTreeComponent* tree = weightedTree(10.0f, single);
        Actor* first = addActor(10.0f, 0.0f);
        Actor* second = addActor(10.0f, 0.0f);
        land(tree, first, 1, Vec2d(10.0f, 0.0f), 2.5f);
        land(tree, second, 1, Vec2d(10.0f, 0.0f), 2.5f);
        EXPECT_EQ(weightOf(tree).getLocalForces().size(), single ? 1u : 2u);
        const f32 expected = (single ? -5.0f : -10.0f) * BendDegree;
        // 0.25 s at steps of 0.1: three updates, the third the last.
        for (u32 i = 0; i < 3; ++i)
        {
            tree->Update(0.1f);
            EXPECT_NEAR(weightOf(tree).getTargetAngles()[0], expected, 0.01f * BendDegree) << i;
        }
        EXPECT_TRUE(weightOf(tree).getLocalForces().empty());
        tree->Update(0.1f);
        EXPECT_EQ(weightOf(tree).getTargetAngles()[0], 0.0f);
    }
    // Leaving removes the leaver's landing; another polyline's events are
    // not this branch's.
    QD2_BezierTreeComponent* tree = weightedTree(10.0f);
    Actor* lander = addActor(5.0f, 0.0f);
    land(tree, lander, 0, Vec2d(5.0f, 0.0f), 5.0f);
    ASSERT_EQ(weightOf(tree).getLocalForces().size(), 1u);
    EXPECT_NEAR(weightOf(tree).getLocalForces()[0].m_intensity, 1.0f, 1e-5f);
    land(tree, lander, 0, Vec2d(5.0f, 0.0f), 0.0f, false);
    EXPECT_TRUE(weightOf(tree).getLocalForces().empty());
    QD2_BezierTreeComponent* other = weightedTree(10.0f);
    EventStickOnPolyline foreign;
    foreign.setSender(lander->getRef());
    foreign.setPolyline(lineOf(other).getRef());
    foreign.setIsSticked(true);
    tree->getActor()->onEvent(&foreign);
    EXPECT_TRUE(weightOf(tree).getLocalForces().empty());
}

TEST_F(BezierWeightTest, ActorsOnAChildBoundToABoneBendTheBranchAtTheBone)
{
    m_treeTemplate.m_tree.m_componentTemplates.push_back(new QD2_BezierBranchBoneComponent_Template());
    Actor* owner = addActor(0.0f, 0.0f);
    owner->setUserFriendly(String8("tree"));
    m_scene.registerPickable(owner);
    m_linked.push_back(owner);
    add<ProceduralBoneComponent>(owner);
    QD2_BezierTreeComponent* tree = makeTree(owner,
                                             [](QD2_BezierBranch& root)
                                             {
                                                 straightBranch(root, 10.0f);
                                                 auto* bones = new QD2_BezierBranchBoneComponent();
                                                 QD2_BezierBone tip;
                                                 tip.m_name = StringID("tip");
                                                 tip.m_distance = 10.0f;
                                                 bones->getBones().push_back(tip);
                                                 root.getComponents().push_back(bones);
                                             });
    // A platform bound to the bone, with its own polyline; another one not
    // bound.
    Actor* platform = addActor(10.0f, 0.0f);
    platform->setUserFriendly(String8("platform"));
    m_scene.registerPickable(platform);
    m_linked.push_back(platform);
    AIUtils::createRunTimeParentBind(platform, owner, Bind::Type_ProceduralBone, StringID("tip").getId(), false, false,
                                     false);
    Actor* loose = addActor(20.0f, 0.0f);
    PolyLine platformLine;
    platformLine.setOwnerActor(platform);
    PolyLine looseLine;
    looseLine.setOwnerActor(loose);
    tree->onSceneActive();
    tree->Update(0.1f);
    Weight& weight = weightOf(tree);
    ASSERT_EQ(weight.getBoneBinds().size(), 1u);
    EXPECT_EQ(weight.getBoneBinds()[0].m_child.getActor(), platform);

    StickToPolylinePhysComponent_Template light;
    light.m_weight = 0.25f;
    Actor* standing = addActor(10.0f, 0.0f);
    add<StickToPolylinePhysComponent>(standing, &light);
    auto stickOn = [&](PolyLine& line, bool on)
    {
        EventStickOnPolyline event;
        event.setSender(standing->getRef());
        event.setPolyline(line.getRef());
        event.setIsSticked(on);
        owner->onEvent(&event);
    };
    stickOn(looseLine, true);
    EXPECT_TRUE(weight.getBoneBinds()[0].m_stickers.empty());
    stickOn(platformLine, true);
    ASSERT_EQ(weight.getBoneBinds()[0].m_stickers.size(), 1u);
    // The landing at rest speed has no strength of its own.
    ASSERT_EQ(weight.getLocalForces().size(), 1u);
    EXPECT_EQ(weight.getLocalForces()[0].m_intensity, 0.0f);
    tree->Update(0.1f);
    EXPECT_NEAR(weight.getTargetAngles()[0], -5.0f * BendDegree, 0.05f * BendDegree);
    // Leaving takes the weight off.
    stickOn(platformLine, false);
    EXPECT_TRUE(weight.getBoneBinds()[0].m_stickers.empty());
    EXPECT_TRUE(weight.getLocalForces().empty());
    tree->Update(0.1f);
    EXPECT_EQ(weight.getTargetAngles()[0], 0.0f);
    // A second landing without a leave between counts the actor once: its
    // one leave takes its whole weight off.
    stickOn(platformLine, true);
    stickOn(platformLine, true);
    EXPECT_EQ(weight.getBoneBinds()[0].m_stickers.size(), 1u);
    stickOn(platformLine, false);
    EXPECT_TRUE(weight.getBoneBinds()[0].m_stickers.empty());
    tree->Update(0.1f);
    EXPECT_EQ(weight.getTargetAngles()[0], 0.0f);
}

TEST_F(BezierWeightTest, AnActorHangingFromThePolylineStuckToNothingDoesNotBendIt)
{
    // The branch lies 100 from the world origin. A hanging actor is one of
    // the polyline's users but stuck to no edge: its stuck position is
    // (0, 0), whose lever of 10 would bend the branch by ten times the
    // angle of its weight.
    QD2_BezierTreeComponent* tree = weightedTree(10.0f, false, 100.0f);
    StickToPolylinePhysComponent_Template light;
    light.m_weight = 0.25f;
    Actor* hanging = addActor(105.0f, -1.0f);
    const auto* stick = add<StickToPolylinePhysComponent>(hanging, &light);
    EventHanging hang;
    hang.setSender(hanging->getRef());
    hang.setPolyline(lineOf(tree).getRef());
    hang.setIsHanging(true);
    tree->getActor()->onEvent(&hang);
    ASSERT_EQ(tree->getRoot().getComponent<QD2_BezierBranchPolylineComponent>()->getPolyline().getUsers().size(), 1u);
    ASSERT_FALSE(stick->isSticked());
    tree->Update(0.1f);
    EXPECT_EQ(weightOf(tree).getTargetAngles()[0], 0.0f);
}

TEST_F(BezierWeightTest, WithoutLoadTheAnglesDecay)
{
    QD2_BezierTreeComponent* tree = weightedTree(10.0f);
    QD2_BezierBranch& root = tree->getRoot();
    root.getNodes()[0].m_angle = 0.2f;
    root.getNodes()[1].m_angle = -0.1f;
    tree->Update(0.1f);
    EXPECT_NEAR(root.getNodes()[0].m_angle, 0.1f, 1e-6f);
    EXPECT_NEAR(root.getNodes()[1].m_angle, -0.05f, 1e-6f);
}

TEST_F(BezierWeightTest, TheSpanWrapsAndTheRatioHandlesAnEmptyRange)
{
    EXPECT_NEAR(Weight::wrappedSpan(0.0f, 350.0f * BendDegree), -10.0f * BendDegree, 1e-5f);
    EXPECT_NEAR(Weight::wrappedSpan(10.0f * BendDegree, -350.0f * BendDegree), 0.0f, 1e-5f);
    EXPECT_NEAR(Weight::wrappedSpan(0.0f, 10.0f * BendDegree), 10.0f * BendDegree, 1e-6f);
    const struct
    {
        f32 v, low, high, ratio;
    } ratios[] = {{0.25f, 0.0f, 0.5f, 0.5f}, {2.0f, 0.0f, 0.5f, 1.0f}, {-1.0f, 0.0f, 0.5f, 0.0f},
                  {0.3f, 0.3f, 0.3f, 1.0f},  {0.2f, 0.3f, 0.3f, 0.0f}, {0.5f, 0.6f, 0.2f, 0.0f}};
    for (const auto& r : ratios)
        EXPECT_EQ(Weight::ratio(r.v, r.low, r.high), r.ratio) << r.v << " " << r.low << " " << r.high;
}

TEST_F(BezierWeightTest, ALoadBeyondABranchRestOfNoLengthGivesNoLever)
{
    // Root of 10 then an edge of no length: the load on that edge has no
    // branch beyond node 1 to turn.
    m_weight = new QD2_BezierBranchWeightComponent_Template();
    m_treeTemplate.m_tree.clearComponentTemplates();
    m_treeTemplate.m_tree.m_componentTemplates.push_back(m_weight);
    QD2_BezierTreeComponent* tree = makeTree(addActor(0.0f, 0.0f),
                                             [](QD2_BezierBranch& root)
                                             {
                                                 root.getNodes().push_back(bezierNode(0.0f, 0.0f));
                                                 root.getNodes().push_back(bezierNode(10.0f, 0.0f));
                                                 root.getNodes().push_back(bezierNode(0.0f, 0.0f));
                                             });
    Weight& weight = weightOf(tree);
    weight.computeAngles(1, Vec2d(10.0f, 0.0f), 1.0f);
    // An edge index past the curve counts as its last edge.
    weight.computeAngles(7, Vec2d(10.0f, 0.0f), 1.0f);
    ASSERT_EQ(weight.getTargetAngles().size(), 3u);
    for (f32 angle : weight.getTargetAngles())
        EXPECT_TRUE(std::isfinite(angle));
    EXPECT_EQ(weight.getTargetAngles()[1], 0.0f);
    EXPECT_NEAR(weight.getTargetAngles()[0], -20.0f * BendDegree, 1e-4f);
}
} // namespace
} // namespace ZOR
