// The bezier tree: a tree of a root and one sub-branch read from cooked data
// and loaded on its actor, the branch queries (position and direction,
// extrapolation, the scale anchored at the tip), the change flags of an
// update and how they climb from a sub-branch, the node chain, the making
// of sub-components from the tree's templates and their update modes, the
// tree template's cooked round trip, and the branch's collision polyline.

#include "ArchiveBytes.h"
#include "ItemWorld.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
// Branch component kinds of the test: each records its calls in a shared log
// and carries one cooked value.
std::vector<std::string> g_bezierTestLog;
u32 g_bezierTestDeleted = 0;

#define BEZIER_TEST_KIND(Name, Mode, InJob)                                                                            \
    class Name : public QD2_BezierBranchComponent                                                                      \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Name, QD2_BezierBranchComponent)                                                 \
        ZOR_DECLARE_SERIALIZE()                                                                                        \
    public:                                                                                                            \
        Name() { m_updateMode = Mode; }                                                                                \
        ~Name() override { ++g_bezierTestDeleted; }                                                                    \
        bool canUpdateInJob() const override { return InJob; }                                                         \
        void onLoaded() override { g_bezierTestLog.push_back(std::string(#Name) + ".loaded"); }                        \
        void update(f32) override { g_bezierTestLog.push_back(std::string(#Name) + ".update"); }                       \
        void postJobUpdate(f32) override { g_bezierTestLog.push_back(std::string(#Name) + ".post"); }                  \
        u32 m_value = 0;                                                                                               \
    };                                                                                                                 \
    void Name::SerializeImpl(CSerializerObject* serializer, u32)                                                       \
    {                                                                                                                  \
        serializer->Serialize("value", m_value);                                                                       \
    }                                                                                                                  \
    class Name##_Template : public QD2_BezierBranchComponent_Template                                                  \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Name##_Template, QD2_BezierBranchComponent_Template)                             \
    public:                                                                                                            \
        QD2_BezierBranchComponent* createInstance() const override { return new Name(); }                              \
        u32 getInstanceClassCRC() const override { return Name::GetClassCRCStatic(); }                                 \
        bool onTemplateLoaded(bool) override { return m_loads; }                                                       \
        bool m_loads = true;                                                                                           \
    };

BEZIER_TEST_KIND(BezierTestNow, 0, false)
BEZIER_TEST_KIND(BezierTestAsked, 1, false)
BEZIER_TEST_KIND(BezierTestJob, 2, true)
#undef BEZIER_TEST_KIND

namespace
{
constexpr f32 Eps = 1e-3f;

QD2_BezierNode node(f32 x, f32 y, f32 scale = 1.0f, Vec2d tangent = Vec2d::Zero())
{
    QD2_BezierNode n;
    n.m_pos = Vec3d(x, y, 0.0f);
    n.m_tangent = tangent;
    n.m_scale = scale;
    return n;
}

class BezierTreeTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        m_previousGame = Singletons::get().m_gameInterface;
        Singletons::get().m_gameInterface = &m_game;
        ObjectFactory* components = m_game.getFactory(GameInterface::Factory_BezierBranchFactory);
        ObjectFactory* templates = m_game.getFactory(GameInterface::Factory_BezierBranchTemplateFactory);
        components->RegisterObject<BezierTestNow>(BezierTestNow::GetClassCRCStatic());
        components->RegisterObject<BezierTestAsked>(BezierTestAsked::GetClassCRCStatic());
        components->RegisterObject<BezierTestJob>(BezierTestJob::GetClassCRCStatic());
        templates->RegisterObject<BezierTestNow_Template>(BezierTestNow_Template::GetClassCRCStatic());
        templates->RegisterObject<BezierTestAsked_Template>(BezierTestAsked_Template::GetClassCRCStatic());
        templates->RegisterObject<BezierTestJob_Template>(BezierTestJob_Template::GetClassCRCStatic());
        g_bezierTestLog.clear();
        g_bezierTestDeleted = 0;
    }
    void TearDown() override
    {
        ItemWorld::TearDown();
        Singletons::get().m_gameInterface = m_previousGame;
    }

    // A straight root from (0, 0) to (10, 0) with a sub-branch at distance 5
    // going 4 up in its own frame.
    static void shapeTree(QD2_BezierBranch& root)
    {
        root.getNodes().push_back(node(0.0f, 0.0f, 1.0f));
        root.getNodes().push_back(node(10.0f, 0.0f, 3.0f));
        auto* sub = new QD2_BezierSubBranch();
        sub->m_distance = 5.0f;
        sub->m_offset = 0.0f;
        sub->m_branch->getNodes().push_back(node(0.0f, 0.0f));
        sub->m_branch->getNodes().push_back(node(4.0f, 0.0f));
        root.getSubBranches().push_back(sub);
    }

    // A tree component read from cooked data and loaded on an actor at (x, y).
    QD2_BezierTreeComponent* loadTree(QD2_BezierTreeComponent_Template& tpl, f32 x, f32 y, bool flipped = false)
    {
        QD2_BezierTreeComponent source;
        shapeTree(source.getRoot());
        const std::vector<u8> bytes = cookedBytesOf(source);
        Actor* actor = addActor(x, y);
        actor->setIsFlipped(flipped);
        auto* tree = add<QD2_BezierTreeComponent>(actor, &tpl);
        EXPECT_TRUE(readCookedBytes(*tree, bytes));
        tree->onActorLoaded(Pickable::HotReloadType());
        return tree;
    }

    // A bare branch of the given nodes loaded with the template at the
    // identity.
    std::unique_ptr<QD2_BezierBranch> bareBranch(std::vector<QD2_BezierNode> nodes)
    {
        auto branch = std::make_unique<QD2_BezierBranch>();
        for (const QD2_BezierNode& n : nodes)
            branch->getNodes().push_back(n);
        branch->setTemplate(&m_tree);
        branch->setTransform(Transform3d::Identity());
        branch->onLoaded();
        return branch;
    }

    GameInterface m_game;
    GameInterface* m_previousGame = nullptr;
    QD2_BezierTree_Template m_tree;
};

TEST_F(BezierTreeTest, ATreeWithARootAndOneSubBranchLoadsFromCookedData)
{
    QD2_BezierTreeComponent_Template tpl;
    QD2_BezierTreeComponent* tree = loadTree(tpl, 1.0f, 2.0f);
    const QD2_BezierBranch& root = tree->getRoot();
    ASSERT_TRUE(root.isLoaded());
    EXPECT_TRUE(root.isRoot());
    EXPECT_NEAR(root.getCurve().getTotalLength(), 10.0f, Eps);
    EXPECT_NEAR(root.getInvLength(), 0.1f, Eps);
    EXPECT_NEAR(root.getInvRestLength(), 0.1f, Eps);
    EXPECT_NEAR(root.getGrownLength(), 10.0f, Eps);
    EXPECT_EQ(root.getFlags() & QD2_BezierBranch::Flag_CurveChanged, 0);
    ASSERT_EQ(root.getSubBranches().size(), 1u);
    const QD2_BezierBranch& sub = *root.getSubBranches()[0]->m_branch;
    ASSERT_TRUE(sub.isLoaded());
    EXPECT_FALSE(sub.isRoot());
    // The sub-branch starts at the root's middle, in the root's frame.
    EXPECT_NEAR(sub.getNodes()[0].m_worldPos.x, 6.0f, Eps);
    EXPECT_NEAR(sub.getNodes()[0].m_worldPos.y, 2.0f, Eps);
    EXPECT_NEAR(sub.getNodes()[1].m_worldPos.x, 10.0f, Eps);
    EXPECT_NEAR(sub.getNodes()[1].m_worldPos.y, 2.0f, Eps);
    // The actor's box holds the whole tree, widened by half the largest scale.
    const AABB box = tree->getActor()->getAABB();
    EXPECT_LE(box.getMin().x, 1.0f - 1.5f + Eps);
    EXPECT_GE(box.getMax().x, 11.0f + 1.5f - Eps);
}

TEST_F(BezierTreeTest, AFlippedActorMirrorsTheRootAndTheSubBranch)
{
    QD2_BezierTreeComponent_Template tpl;
    QD2_BezierTreeComponent* tree = loadTree(tpl, 0.0f, 0.0f, true);
    const QD2_BezierBranch& root = tree->getRoot();
    EXPECT_NEAR(root.getNodes()[1].m_worldPos.x, -10.0f, Eps);
    const QD2_BezierBranch& sub = *root.getSubBranches()[0]->m_branch;
    EXPECT_NEAR(sub.getNodes()[0].m_worldPos.x, -5.0f, Eps);
    // Its x axis is mirrored with the tree.
    EXPECT_NEAR(sub.getNodes()[1].m_worldPos.x, -9.0f, Eps);
    EXPECT_NEAR(sub.getNodes()[1].m_worldPos.y, 0.0f, Eps);
}

TEST_F(BezierTreeTest, ABranchOfFewerThanTwoNodesIsRefusedAndStaysSafe)
{
    for (u32 count : {0u, 1u})
    {
        SCOPED_TRACE(count);
        std::vector<QD2_BezierNode> nodes;
        for (u32 i = 0; i < count; ++i)
            nodes.push_back(node(0.0f, 0.0f));
        auto branch = std::make_unique<QD2_BezierBranch>();
        for (const QD2_BezierNode& n : nodes)
            branch->getNodes().push_back(n);
        branch->setTemplate(&m_tree);
        branch->setTransform(Transform3d::Identity());
        EXPECT_FALSE(branch->onLoaded());
        EXPECT_FALSE(branch->isLoaded());
        EXPECT_EQ(branch->getCurve().getNumEdges(), 0u);
        branch->update(0.1f);
        Vec3d pos;
        Vec2d dir;
        EXPECT_FALSE(branch->getPosDirExtruded(1.0f, 1.0f, pos, dir));
        u32 e = 0;
        u32 s = 0;
        EXPECT_EQ(branch->getPosExtrapolated(e, s, 3.0f), Vec2d::Zero());
        EXPECT_TRUE(std::isfinite(branch->getScale(0.5f)));
        branch->getAABB();
    }
}

TEST_F(BezierTreeTest, PositionDirectionExtrusionAndExtrapolation)
{
    // Handles of a third of the edge: a straight line at uniform speed.
    const Vec2d handle(10.0f / 3.0f, 0.0f);
    auto branch = bareBranch({node(0.0f, 0.0f, 1.0f, handle), node(10.0f, 0.0f, 1.0f, handle)});
    Vec3d pos;
    Vec2d dir;
    ASSERT_TRUE(branch->getPosDirExtruded(5.0f, 0.0f, pos, dir));
    EXPECT_NEAR(pos.x, 5.0f, Eps);
    EXPECT_NEAR(pos.y, 0.0f, Eps);
    EXPECT_NEAR(dir.x, 1.0f, Eps);
    EXPECT_NEAR(dir.y, 0.0f, Eps);
    // Pushed along the left normal by extrusion x scale.
    const Vec3d up = branch->getPosExtruded(5.0f, 2.0f);
    EXPECT_NEAR(up.x, 5.0f, Eps);
    EXPECT_NEAR(up.y, 2.0f, Eps);
    // Continued straight beyond both ends.
    u32 e = 0;
    u32 s = 0;
    const Vec2d before = branch->getPosExtrapolated(e, s, -1.0f);
    EXPECT_NEAR(before.x, -1.0f, Eps);
    const Vec2d beyond = branch->getPosExtrapolated(e, s, 12.0f);
    EXPECT_NEAR(beyond.x, 12.0f, Eps);
    EXPECT_NEAR(beyond.y, 0.0f, Eps);
    const Vec2d inside = branch->getPosExtrapolated(e, s, 4.0f);
    EXPECT_NEAR(inside.x, 4.0f, Eps);
    // Without handles the ends have no direction: nothing is continued.
    auto sharp = bareBranch({node(0.0f, 0.0f), node(10.0f, 0.0f)});
    e = 0;
    s = 0;
    EXPECT_NEAR(sharp->getPosExtrapolated(e, s, -1.0f).x, 0.0f, Eps);
    EXPECT_NEAR(sharp->getPosExtruded(5.0f, 0.0f).x, 5.0f, Eps);
}

TEST_F(BezierTreeTest, TheScaleIsAnchoredAtTheTip)
{
    auto branch = bareBranch({node(0.0f, 0.0f, 1.0f), node(10.0f, 0.0f, 3.0f)});
    EXPECT_NEAR(branch->getScale(0.0f), 1.0f, Eps);
    EXPECT_NEAR(branch->getScale(5.0f), 2.0f, Eps);
    branch->setLengthCursor(0.5f);
    EXPECT_NEAR(branch->getGrownLength(), 5.0f, Eps);
    // The grown end shows the tip's scale; the start the scale half the rest
    // length from the tip.
    EXPECT_NEAR(branch->getScale(5.0f), 3.0f, Eps);
    EXPECT_NEAR(branch->getScale(0.0f), 2.0f, Eps);
}

TEST_F(BezierTreeTest, NodesChainInTheFrameOfTheNodeBefore)
{
    auto branch = bareBranch({node(0.0f, 0.0f), node(2.0f, 0.0f), node(2.0f, 0.0f)});
    const auto& nodes = branch->getNodes();
    EXPECT_NEAR(nodes[2].m_worldPos.x, 4.0f, Eps);
    branch->getNodes()[1].m_angle = 1.5707964f;
    branch->updateNodes(0.0f);
    EXPECT_NEAR(nodes[0].m_worldPos.x, 0.0f, Eps);
    EXPECT_NEAR(nodes[1].m_worldPos.x, 2.0f, Eps);
    EXPECT_NEAR(nodes[1].m_worldPos.y, 0.0f, Eps);
    EXPECT_NEAR(nodes[2].m_worldPos.x, 2.0f, Eps);
    EXPECT_NEAR(nodes[2].m_worldPos.y, 2.0f, Eps);
    // A handle under a half-turned branch points the other way.
    auto turned = std::make_unique<QD2_BezierBranch>();
    turned->getNodes().push_back(node(0.0f, 0.0f, 1.0f, Vec2d(1.0f, 0.0f)));
    turned->getNodes().push_back(node(3.0f, 0.0f));
    turned->setTemplate(&m_tree);
    Transform3d half;
    half.setFrom(Vec3d::Zero(), Vec2d(-1.0f, 0.0f), Vec2d::One(), false);
    turned->setTransform(half);
    ASSERT_TRUE(turned->onLoaded());
    EXPECT_NEAR(turned->getNodes()[0].m_worldTangent.x, -1.0f, Eps);
}

TEST_F(BezierTreeTest, ChangeFlagsMoveIntoTheDirtyBitsAtTheEndOfAnUpdate)
{
    m_tree.m_inputName = StringID("grow");
    QD2_BezierTreeComponent_Template tpl;
    tpl.m_tree.m_inputName = StringID("grow");
    QD2_BezierTreeComponent* tree = loadTree(tpl, 0.0f, 0.0f);
    QD2_BezierBranch& root = tree->getRoot();
    QD2_BezierBranch& sub = *root.getSubBranches()[0]->m_branch;
    Recorder inputs;
    tree->getActor()->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
    using B = QD2_BezierBranch;

    // The same transform again sets nothing.
    root.setTransform(root.getTransform());
    EXPECT_FALSE(root.hasFlag(B::Flag_CurveChanged));
    tree->Update(0.1f);
    root.resetDirtyFlags();
    EXPECT_FALSE(root.hasFlag(B::Flag_CurveDirty));
    EXPECT_FALSE(sub.hasFlag(B::Flag_CurveDirty));

    // Moving the actor's depth rebuilds the curve once; the sub-branch
    // follows and both end dirty, with the change bits cleared.
    tree->getActor()->setDepth(1.0f);
    tree->Update(0.1f);
    EXPECT_NEAR(root.getNodes()[0].m_worldPos.z, 1.0f, Eps);
    EXPECT_NEAR(sub.getNodes()[1].m_worldPos.z, 1.0f, Eps);
    for (const B* b : {&root, &sub})
    {
        EXPECT_TRUE(b->hasFlag(B::Flag_CurveDirty));
        EXPECT_FALSE(b->hasFlag(B::Flag_CurveChanged));
        EXPECT_FALSE(b->hasFlag(B::Flag_CursorChanged));
    }
    root.resetDirtyFlags();
    EXPECT_FALSE(sub.hasFlag(B::Flag_CurveDirty));
    tree->Update(0.1f);
    EXPECT_FALSE(root.hasFlag(B::Flag_CurveDirty));

    // The cursor: grown length, bit 4 during the update, bit 6 after, the
    // input sent once.
    root.setLengthCursor(0.5f);
    EXPECT_NEAR(root.getGrownLength(), 5.0f, Eps);
    EXPECT_TRUE(root.hasFlag(B::Flag_CursorChanged));
    tree->Update(0.1f);
    EXPECT_TRUE(root.hasFlag(B::Flag_CursorDirty));
    EXPECT_FALSE(root.hasFlag(B::Flag_CursorChanged));
    ASSERT_EQ(inputs.classes.size(), 1u);
    root.setLengthCursor(0.5f);
    tree->Update(0.1f);
    EXPECT_EQ(inputs.classes.size(), 1u);

    // A sub-branch's change climbs to its parent.
    root.resetDirtyFlags();
    sub.setLengthCursor(0.25f);
    tree->Update(0.1f);
    EXPECT_TRUE(sub.hasFlag(B::Flag_CursorDirty));
    EXPECT_TRUE(root.hasFlag(B::Flag_CursorDirty));
    tree->getActor()->unregisterEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
}

TEST_F(BezierTreeTest, ComponentsFollowTheTemplatesReusingCookedDataByClass)
{
    QD2_BezierBranch source;
    source.getNodes().push_back(node(0.0f, 0.0f));
    source.getNodes().push_back(node(1.0f, 0.0f));
    auto* cookedJob = new BezierTestJob();
    cookedJob->m_value = 7;
    auto* firstNow = new BezierTestNow();
    firstNow->m_value = 1;
    auto* secondNow = new BezierTestNow();
    secondNow->m_value = 2;
    source.getComponents().push_back(cookedJob);
    source.getComponents().push_back(firstNow);
    source.getComponents().push_back(secondNow);
    const std::vector<u8> bytes = cookedBytesOf(source);

    auto branch = std::make_unique<QD2_BezierBranch>();
    ASSERT_TRUE(readCookedBytes(*branch, bytes));
    ASSERT_EQ(branch->getComponents().size(), 3u);
    // Templates: now, asked (not cooked), job.
    m_tree.m_componentTemplates.push_back(new BezierTestNow_Template());
    m_tree.m_componentTemplates.push_back(new BezierTestAsked_Template());
    m_tree.m_componentTemplates.push_back(new BezierTestJob_Template());
    branch->setTemplate(&m_tree);
    branch->setTransform(Transform3d::Identity());
    g_bezierTestDeleted = 0;
    ASSERT_TRUE(branch->onLoaded());
    const auto& components = branch->getComponents();
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0]->GetObjectClassCRC(), BezierTestNow::GetClassCRCStatic());
    EXPECT_EQ(static_cast<BezierTestNow*>(components[0])->m_value, 1u);
    EXPECT_EQ(components[1]->GetObjectClassCRC(), BezierTestAsked::GetClassCRCStatic());
    EXPECT_EQ(static_cast<BezierTestAsked*>(components[1])->m_value, 0u);
    EXPECT_EQ(components[2]->GetObjectClassCRC(), BezierTestJob::GetClassCRCStatic());
    EXPECT_EQ(static_cast<BezierTestJob*>(components[2])->m_value, 7u);
    EXPECT_EQ(g_bezierTestDeleted, 1u); // the second cooked "now"
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(components[i]->getTemplate(), m_tree.m_componentTemplates[i]);
        EXPECT_EQ(components[i]->getBranch(), branch.get());
    }
    EXPECT_EQ(branch->getComponent<BezierTestAsked>(), components[1]);

    // Update modes: at once; at once with its post-update; in the job, whose
    // post-update comes last.
    g_bezierTestLog.clear();
    branch->update(0.1f);
    const std::vector<std::string> expected = {"BezierTestNow.update", "BezierTestAsked.update", "BezierTestAsked.post",
                                               "BezierTestJob.update", "BezierTestJob.post"};
    EXPECT_EQ(g_bezierTestLog, expected);
    EXPECT_FALSE(branch->hasFlag(QD2_BezierBranch::Flag_JobPending));
}

TEST_F(BezierTreeTest, TheTreeTemplateRoundTripsAndRaisesASampleCountOfZero)
{
    QD2_BezierTreeComponent_Template source;
    source.m_tree.m_sampleCount = 0;
    source.m_tree.m_width = 2.5f;
    source.m_tree.m_linkMode = QD2_BezierTree_Template::LinkMode_TaggedOnly;
    source.m_tree.m_inputName = StringID("grow");
    source.m_tree.m_componentTemplates.push_back(new BezierTestJob_Template());
    source.m_tree.m_componentTemplates.push_back(new BezierTestNow_Template());
    const std::vector<u8> bytes = cookedBytesOf(source);

    QD2_BezierTreeComponent_Template read;
    ASSERT_TRUE(readCookedBytes(read, bytes));
    EXPECT_EQ(read.m_tree.m_sampleCount, 1u);
    EXPECT_EQ(read.m_tree.m_width, 2.5f);
    EXPECT_EQ(read.m_tree.m_linkMode, 2u);
    EXPECT_EQ(read.m_tree.m_inputName, StringID("grow"));
    ASSERT_EQ(read.m_tree.m_componentTemplates.size(), 2u);
    EXPECT_EQ(read.m_tree.m_componentTemplates[0]->GetObjectClassCRC(), BezierTestJob_Template::GetClassCRCStatic());
    EXPECT_EQ(read.m_tree.m_componentTemplates[1]->GetObjectClassCRC(), BezierTestNow_Template::GetClassCRCStatic());

    // Loading combines the component templates' results.
    read.onTemplateLoaded(false);
    EXPECT_TRUE(read.wasLoaded());
    static_cast<BezierTestNow_Template*>(read.m_tree.m_componentTemplates[1])->m_loads = false;
    read.onTemplateLoaded(false);
    EXPECT_FALSE(read.wasLoaded());

    // Cut short, the data are refused.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(3)})
    {
        QD2_BezierTreeComponent_Template truncated;
        EXPECT_FALSE(readCookedBytes(truncated, std::vector<u8>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
}

TEST_F(BezierTreeTest, CookedTreesCutShortAreRefused)
{
    QD2_BezierTreeComponent source;
    shapeTree(source.getRoot());
    const std::vector<u8> bytes = cookedBytesOf(source);
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
    {
        QD2_BezierTreeComponent read;
        EXPECT_FALSE(readCookedBytes(read, std::vector<u8>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
}
// ---- collision polyline

class BezierPolylineTest : public BezierTreeTest
{
protected:
    // A straight branch of 10 at uniform speed, last node of that scale, with
    // a polyline of that mode on a template of that width and segment length.
    QD2_BezierBranchPolylineComponent* polyline(u32 mode, f32 width, f32 lastScale, f32 segmentLength,
                                                bool inJob = false)
    {
        auto* tpl = new QD2_BezierBranchPolylineComponent_Template();
        tpl->m_width = width;
        tpl->m_segmentLength = segmentLength;
        tpl->m_updateInJob = inJob;
        EXPECT_TRUE(tpl->onTemplateLoaded(false));
        m_tree.clearComponentTemplates();
        m_tree.m_componentTemplates.push_back(tpl);
        const Vec2d handle(10.0f / 3.0f, 0.0f);
        m_branch = std::make_unique<QD2_BezierBranch>();
        m_branch->getNodes().push_back(node(0.0f, 0.0f, 1.0f, handle));
        m_branch->getNodes().push_back(node(10.0f, 0.0f, lastScale, handle));
        auto* cooked = new QD2_BezierBranchPolylineComponent();
        cooked->setMode(mode);
        m_branch->getComponents().push_back(cooked);
        m_branch->setActor(addActor(0.0f, 0.0f));
        m_branch->setTemplate(&m_tree);
        m_branch->setTransform(Transform3d::Identity());
        EXPECT_TRUE(m_branch->onLoaded());
        auto* component = m_branch->getComponent<QD2_BezierBranchPolylineComponent>();
        EXPECT_EQ(component, cooked);
        return component;
    }
    void TearDown() override
    {
        m_branch.reset();
        BezierTreeTest::TearDown();
    }
    std::unique_ptr<QD2_BezierBranch> m_branch;
};

TEST_F(BezierPolylineTest, PointCountsAndPlacesFollowTheModeWidthAndTip)
{
    using P = QD2_BezierBranchPolylineComponent;
    const struct
    {
        u32 mode;
        f32 width;
        f32 lastScale;
        u32 buildType;
        std::vector<Vec2d> points;
    } cases[] = {
        {P::Polyline_Left, 0.0f, 1.0f, 1, {{0, 0}, {5, 0}, {10, 0}}},
        {P::Polyline_Left, 1.0f, 1.0f, 2, {{0, 0.5f}, {5, 0.5f}, {10, 0.5f}}},
        {P::Polyline_Right, 0.0f, 1.0f, 3, {{10, 0}, {5, 0}, {0, 0}}},
        {P::Polyline_Right, 1.0f, 1.0f, 4, {{10, -0.5f}, {5, -0.5f}, {0, -0.5f}}},
        {P::Polyline_DoubleSided, 0.0f, 1.0f, 5, {{0, 0}, {5, 0}, {10, 0}, {5, 0}, {0, 0}}},
        {P::Polyline_DoubleSided,
         1.0f,
         0.1f,
         7,
         {{0, 0.5f}, {5, 0.275f}, {10, 0}, {5, -0.275f}, {0, -0.5f}, {0, 0.5f}}},
        {P::Polyline_DoubleSided,
         1.0f,
         1.0f,
         6,
         {{0, 0.5f}, {5, 0.5f}, {10, 0.5f}, {10, -0.5f}, {5, -0.5f}, {0, -0.5f}, {0, 0.5f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.buildType);
        P* p = polyline(c.mode, c.width, c.lastScale, 5.0f);
        ASSERT_TRUE(p->hasPolyline());
        EXPECT_EQ(p->getSegmentCount(), 2u);
        EXPECT_EQ(p->getBuildType(), c.buildType);
        m_branch->update(0.1f);
        EXPECT_TRUE(p->isValid());
        ASSERT_EQ(p->getPoints().size(), c.points.size());
        ASSERT_EQ(p->getPolyline().getPolyline().getPosCount(), c.points.size());
        for (u32 i = 0; i < c.points.size(); ++i)
        {
            EXPECT_NEAR(p->getPoints()[i].x, c.points[i].x, 0.01f) << i;
            EXPECT_NEAR(p->getPoints()[i].y, c.points[i].y, 0.01f) << i;
            EXPECT_EQ(p->getPolyline().getPolyline().getPosAt(i), p->getPoints()[i]) << i;
        }
        EXPECT_TRUE(p->getPolyline().isActive());
    }
}

TEST_F(BezierPolylineTest, SegmentCountsAreClampedAndAZeroSegmentLengthCountsAsOne)
{
    const struct
    {
        f32 segmentLength;
        u32 segments;
    } cases[] = {{0.0f, 10}, {-2.0f, 10}, {1e-6f, QD2_BezierBranchPolylineComponent::MaxSegments}, {50.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.segmentLength);
        QD2_BezierBranchPolylineComponent* p = polyline(1, 0.0f, 1.0f, c.segmentLength);
        EXPECT_EQ(p->getSegmentCount(), c.segments);
        EXPECT_EQ(p->getPoints().size(), c.segments + 1);
    }
}

TEST_F(BezierPolylineTest, ModeNoneHasNoCollision)
{
    QD2_BezierBranchPolylineComponent* p = polyline(0, 1.0f, 1.0f, 1.0f, true);
    EXPECT_FALSE(p->hasPolyline());
    EXPECT_EQ(p->getUpdateMode(), 0u);
    m_branch->update(0.1f);
    EXPECT_TRUE(p->getPoints().empty());
}

TEST_F(BezierPolylineTest, AGrowingBranchCollidesOnceItsSegmentsAreLongEnough)
{
    // n = 10: collision from a grown length of 1 on, computed in the job.
    QD2_BezierBranchPolylineComponent* p = polyline(1, 0.0f, 1.0f, 1.0f, true);
    EXPECT_EQ(p->getUpdateMode(), 1u);
    m_branch->update(0.1f);
    EXPECT_TRUE(p->getPolyline().isActive());
    m_branch->setLengthCursor(0.05f);
    m_branch->update(0.1f);
    EXPECT_FALSE(p->isValid());
    EXPECT_FALSE(p->getPolyline().isActive());
    // Nothing changed: no work, no job.
    EXPECT_FALSE(p->canUpdateInJob());
    m_branch->setLengthCursor(0.2f);
    EXPECT_TRUE(p->canUpdateInJob());
    m_branch->update(0.1f);
    EXPECT_TRUE(p->isValid());
    EXPECT_TRUE(p->getPolyline().isActive());
    EXPECT_NEAR(p->getPoints()[10].x, 2.0f, 0.01f);
}

TEST_F(BezierPolylineTest, PaintingAStretchPaintsTheEdgesItOverlaps)
{
    QD2_BezierBranchPolylineComponent* p = polyline(1, 0.0f, 1.0f, 1.0f);
    m_branch->update(0.1f);
    const StringID ice("ice");
    // (The measured length is 10 to float precision: stay clear of the
    // edges' ends by a little.)
    p->setGameMaterial(ice, 2.001f, 3.999f, false, false);
    const PolyPointList& points = p->getPolyline().getPolyline().getPointList();
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(points.m_points[i].m_gameMaterial == ice, i == 2 || i == 3) << i;
    p->resetGameMaterial();
    EXPECT_NE(points.m_points[2].m_gameMaterial, ice);
    // The polyline edge over a branch edge.
    EXPECT_EQ(p->computePolylineEdgeToBranchNode(5), 0u);
}
// ---- nodes following linked objects

class BezierLinkedNodesTest : public BezierTreeTest
{
protected:
    struct Tag
    {
        u32 id;
        const char* value;
    };
    // A child actor at (x, y) facing angle, linked from the owner with tags.
    Actor* linkChild(Actor* owner, const char* name, f32 x, f32 y, f32 angle, std::initializer_list<Tag> tags)
    {
        if (!isInScene(owner))
        {
            m_scene.registerPickable(owner);
            m_linked.push_back(owner);
        }
        LinkComponent* links = owner->GetComponent<LinkComponent>();
        if (links == nullptr)
            links = add<LinkComponent>(owner);
        Actor* child = addActor(x, y);
        child->setAngle(angle);
        child->setUserFriendly(String8(name));
        m_scene.registerPickable(child);
        m_linked.push_back(child);
        LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(String8(name)));
        for (const Tag& tag : tags)
        {
            LinkComponent::TagValue value;
            value.m_tag = StringID(tag.id);
            value.m_value = String8(tag.value);
            entry.addTag(value);
        }
        return child;
    }
    // A straight root (0, 0) -> (10, 0) with unit handles on the actor.
    QD2_BezierTreeComponent* tree(Actor* actor, u32 linkMode)
    {
        m_treeTemplates.push_back(std::make_unique<QD2_BezierTreeComponent_Template>());
        QD2_BezierTreeComponent_Template& tpl = *m_treeTemplates.back();
        tpl.m_tree.m_linkMode = linkMode;
        auto* tree = add<QD2_BezierTreeComponent>(actor, &tpl);
        tree->getRoot().getNodes().push_back(node(0.0f, 0.0f, 1.0f, Vec2d(1.0f, 0.0f)));
        tree->getRoot().getNodes().push_back(node(10.0f, 0.0f, 1.0f, Vec2d(2.0f, 0.0f)));
        tree->onActorLoaded(Pickable::HotReloadType());
        tree->onSceneActive();
        tree->Update(0.1f);
        return tree;
    }
    std::vector<std::unique_ptr<QD2_BezierTreeComponent_Template>> m_treeTemplates;
};

TEST_F(BezierLinkedNodesTest, TheFirstUntaggedChildDrivesTheLastNodeInAutomaticMode)
{
    Actor* owner = addActor(0.0f, 0.0f);
    Actor* child = linkChild(owner, "leaf", 3.0f, 4.0f, 0.0f, {});
    QD2_BezierTreeComponent* t = tree(owner, QD2_BezierTree_Template::LinkMode_Auto);
    const QD2_BezierNode& last = t->getRoot().getNodes()[1];
    EXPECT_EQ(last.m_mode, QD2_BezierNode::Mode_Target);
    EXPECT_NEAR(last.m_worldPos.x, 3.0f, Eps);
    EXPECT_NEAR(last.m_worldPos.y, 4.0f, Eps);
    // The handle keeps its length and takes the child's facing.
    EXPECT_NEAR(last.m_worldTangent.x, 2.0f, Eps);
    EXPECT_TRUE(t->getRoot().hasFlag(QD2_BezierBranch::Flag_NodesAnimate));
    // The curve follows the child as it moves.
    child->setPos(Vec3d(5.0f, 6.0f, 0.0f));
    t->Update(0.1f);
    const auto& curve = t->getRoot().getCurve();
    EXPECT_NEAR(curve.getEdgeAt(0).m_p3.x, 5.0f, Eps);
    EXPECT_NEAR(curve.getEdgeAt(0).m_p3.y, 6.0f, Eps);
}

TEST_F(BezierLinkedNodesTest, TaggedChildrenDriveTheirNodesAndOutOfRangeTagsStillBlockTheFallback)
{
    {
        SCOPED_TRACE("tagged node 0 with an angle offset");
        Actor* owner = addActor(0.0f, 0.0f);
        linkChild(owner, "root", -2.0f, 1.0f, 0.0f,
                  {{QD2_BezierBranch::NodeTagId, "0"}, {QD2_BezierBranch::AngleOffsetTagId, "90"}});
        QD2_BezierTreeComponent* t = tree(owner, QD2_BezierTree_Template::LinkMode_TaggedOnly);
        const QD2_BezierNode& first = t->getRoot().getNodes()[0];
        EXPECT_NEAR(first.m_worldPos.x, -2.0f, Eps);
        EXPECT_NEAR(first.m_worldPos.y, 1.0f, Eps);
        EXPECT_NEAR(std::fabs(first.m_worldTangent.y), 1.0f, Eps);
        EXPECT_EQ(t->getRoot().getNodes()[1].m_mode, QD2_BezierNode::Mode_Static);
    }
    {
        SCOPED_TRACE("index outside the chain");
        Actor* owner = addActor(20.0f, 0.0f);
        linkChild(owner, "far", 3.0f, 4.0f, 0.0f, {{QD2_BezierBranch::NodeTagId, "5"}});
        QD2_BezierTreeComponent* t = tree(owner, QD2_BezierTree_Template::LinkMode_Auto);
        for (const QD2_BezierNode& n : t->getRoot().getNodes())
            EXPECT_EQ(n.m_mode, QD2_BezierNode::Mode_Static);
    }
    {
        SCOPED_TRACE("tagged-only mode without tags");
        Actor* owner = addActor(40.0f, 0.0f);
        linkChild(owner, "free", 3.0f, 4.0f, 0.0f, {});
        QD2_BezierTreeComponent* t = tree(owner, QD2_BezierTree_Template::LinkMode_TaggedOnly);
        EXPECT_NEAR(t->getRoot().getNodes()[1].m_worldPos.x, 50.0f, Eps);
    }
}
// ---- node tweens waiting for a trigger

TEST_F(BezierTreeTest, TweensWaitForTheFirstActivatingTriggerAndUnknownSetsStayStatic)
{
    TweenInstructionSet_Template sway;
    sway.m_name = StringID("sway");
    m_tree.m_tweenTemplate.m_sets.push_back(sway);
    auto branch = std::make_unique<QD2_BezierBranch>();
    branch->getNodes().push_back(node(0.0f, 0.0f, 1.0f, Vec2d(1.0f, 0.0f)));
    branch->getNodes().push_back(node(5.0f, 0.0f, 1.0f, Vec2d(1.0f, 0.0f)));
    branch->getNodes().push_back(node(5.0f, 0.0f));
    for (u32 i : {1u, 2u})
    {
        auto* tween = new QD2_BezierTween();
        tween->m_setName = StringID(i == 1 ? "sway" : "unknown");
        branch->getNodes()[i].m_tween = tween;
    }
    branch->setAutoStartTween(false);
    branch->setActor(addActor(0.0f, 0.0f));
    branch->setTemplate(&m_tree);
    branch->setTransform(Transform3d::Identity());
    ASSERT_TRUE(branch->onLoaded());
    using B = QD2_BezierBranch;
    EXPECT_EQ(branch->getNodes()[1].m_mode, QD2_BezierNode::Mode_Tween);
    EXPECT_EQ(branch->getNodes()[2].m_mode, QD2_BezierNode::Mode_Static);
    EXPECT_TRUE(branch->hasFlag(B::Flag_HasTween));
    EXPECT_FALSE(branch->hasFlag(B::Flag_TweensRunning));
    EXPECT_FALSE(branch->hasFlag(B::Flag_NodesAnimate));

    // A deactivating trigger does nothing; an activating one starts them,
    // through the actor, once.
    EventTrigger off;
    off.setActivated(false);
    branch->getActor()->onEvent(&off);
    EXPECT_FALSE(branch->hasFlag(B::Flag_TweensRunning));
    EventTrigger on;
    on.setActivated(true);
    branch->getActor()->onEvent(&on);
    EXPECT_TRUE(branch->hasFlag(B::Flag_TweensRunning));
    EXPECT_TRUE(branch->hasFlag(B::Flag_NodesAnimate));
    const f32 offset = branch->getNodes()[1].m_tween->m_interpreter.m_syncOffset;
    branch->onEvent(&on);
    EXPECT_EQ(branch->getNodes()[1].m_tween->m_interpreter.m_syncOffset, offset);
    branch->update(0.1f);
    EXPECT_TRUE(branch->hasFlag(B::Flag_CurveDirty));
    EXPECT_NEAR(branch->getNodes()[2].m_worldPos.x, 10.0f, Eps);
    branch->onDestroy();
}
TEST_F(BezierTreeTest, WaitingTweensTakeTheirStartPoseAlongTheBentChainUntilTheyRun)
{
    TweenInstructionSet_Template sway;
    sway.m_name = StringID("sway");
    m_tree.m_tweenTemplate.m_sets.push_back(sway);
    auto branch = std::make_unique<QD2_BezierBranch>();
    branch->getNodes().push_back(node(1.0f, 0.0f, 1.0f, Vec2d(1.0f, 0.0f)));
    branch->getNodes().push_back(node(2.0f, 0.0f, 1.0f, Vec2d(1.0f, 0.0f)));
    branch->getNodes().push_back(node(3.0f, 0.0f));
    auto* tween = new QD2_BezierTween();
    tween->m_setName = StringID("sway");
    branch->getNodes()[1].m_tween = tween;
    branch->setAutoStartTween(false);
    branch->setActor(addActor(0.0f, 0.0f));
    branch->setTemplate(&m_tree);
    branch->setTransform(Transform3d::Identity());
    ASSERT_TRUE(branch->onLoaded());
    ASSERT_EQ(branch->getNodes()[1].m_mode, QD2_BezierNode::Mode_Tween);

    // A quarter-turn bend on the first node: the tween node 2 further on
    // lies at (1, 2) with its handle turned.
    branch->getNodes()[0].m_angle = 1.5707964f;
    branch->initTweenSync();
    const auto& nodes = branch->getNodes();
    EXPECT_NEAR(nodes[1].m_worldPos.x, 1.0f, Eps);
    EXPECT_NEAR(nodes[1].m_worldPos.y, 2.0f, Eps);
    EXPECT_NEAR(nodes[1].m_worldTangent.y, 1.0f, Eps);
    // The static node is not placed here: it keeps its load pose (6, 0).
    EXPECT_NEAR(nodes[2].m_worldPos.x, 6.0f, Eps);
    EXPECT_NEAR(nodes[2].m_worldPos.y, 0.0f, Eps);

    // Running tweens keep their own pose: the waiting pose is not taken
    // again.
    EventTrigger on;
    on.setActivated(true);
    branch->onEvent(&on);
    branch->getNodes()[0].m_angle = 0.0f;
    branch->initTweenSync();
    EXPECT_NEAR(nodes[1].m_worldPos.y, 2.0f, Eps);
    branch->onDestroy();
}
// ---- a cooked branch written by hand (big-endian, field by field)

struct BezierBytes
{
    std::vector<u8> bytes;
    BezierBytes& u(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    BezierBytes& f(f32 v)
    {
        u32 raw = 0;
        std::memcpy(&raw, &v, sizeof(raw));
        return u(raw);
    }
    // pos, tangent, scale, no tween, spare.
    BezierBytes& staticNode(f32 x, f32 y, f32 z, f32 scale)
    {
        return f(x).f(y).f(z).f(1.0f).f(0.0f).f(scale).u(0).f(1.0f);
    }
};

TEST_F(BezierTreeTest, AHandWrittenCookedBranchReadsFieldByField)
{
    // The archive's version, then the branch: two nodes.
    BezierBytes b;
    b.u(1).u(2).staticNode(0.0f, 0.0f, 0.0f, 1.0f);
    // Second node with a tween named "sway" starting at 0.25.
    b.f(10.0f).f(0.0f).f(0.5f).f(1.0f).f(0.0f).f(2.0f).u(1).u(StringID("sway").getId()).f(0.25f).f(1.0f);
    // One sub-branch at distance 5, offset -1: two nodes, nothing more,
    // tweens at load.
    b.u(1).f(5.0f).f(-1.0f);
    b.u(2).staticNode(0.0f, 0.0f, 0.0f, 1.0f).staticNode(3.0f, 0.0f, 0.0f, 1.0f).u(0).u(0).u(1);
    // No component; tweens wait for a trigger.
    b.u(0).u(0);

    QD2_BezierBranch branch;
    ASSERT_TRUE(readCookedBytes(branch, b.bytes));
    ASSERT_EQ(branch.getNodes().size(), 2u);
    const QD2_BezierNode& second = branch.getNodes()[1];
    EXPECT_EQ(second.m_pos, Vec3d(10.0f, 0.0f, 0.5f));
    EXPECT_EQ(second.m_tangent, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(second.m_scale, 2.0f);
    ASSERT_NE(second.m_tween, nullptr);
    EXPECT_EQ(second.m_tween->m_setName, StringID("sway"));
    EXPECT_EQ(second.m_tween->m_syncOffset, 0.25f);
    EXPECT_EQ(branch.getNodes()[0].m_tween, nullptr);
    ASSERT_EQ(branch.getSubBranches().size(), 1u);
    EXPECT_EQ(branch.getSubBranches()[0]->m_distance, 5.0f);
    EXPECT_EQ(branch.getSubBranches()[0]->m_offset, -1.0f);
    EXPECT_EQ(branch.getSubBranches()[0]->m_branch->getNodes()[1].m_pos.x, 3.0f);
    EXPECT_TRUE(branch.getSubBranches()[0]->m_branch->getAutoStartTween());
    EXPECT_FALSE(branch.getAutoStartTween());
    // Written back, the same bytes.
    EXPECT_EQ(cookedBytesOf(branch), b.bytes);

    // A sub-branch count past the data is refused before anything is made.
    BezierBytes huge;
    huge.u(1).u(2).staticNode(0.0f, 0.0f, 0.0f, 1.0f).staticNode(1.0f, 0.0f, 0.0f, 1.0f).u(0x10000000u);
    QD2_BezierBranch refused;
    EXPECT_FALSE(readCookedBytes(refused, huge.bytes));
    EXPECT_TRUE(refused.getSubBranches().empty());
}
TEST_F(BezierTreeTest, WithoutAnInputNameTheCursorIsSentToNobody)
{
    QD2_BezierTreeComponent_Template tpl;
    QD2_BezierTreeComponent* tree = loadTree(tpl, 0.0f, 0.0f);
    Recorder inputs;
    tree->getActor()->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
    EXPECT_FALSE(tree->getRoot().getInputId().isValid());
    tree->getRoot().setLengthCursor(0.3f);
    tree->Update(0.1f);
    tree->onBecomeActive();
    EXPECT_TRUE(inputs.classes.empty());
    tree->getActor()->unregisterEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
}
} // namespace
} // namespace ZOR
