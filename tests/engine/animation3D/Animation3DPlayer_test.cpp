#include "LogLineCapture.h"

#include "core/archive/ByteOrder.h"
#include "core/file/Path.h"
#include "core/math/DataBounds.h"
#include "core/string/String8.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DPlayer.h"
#include "engine/animation3D/Animation3DPlayerNode.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/blendTree/Animation3DTree/Animation3DTree.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodePlayAnim.h"
#include "engine/blendTree/InputCriterias.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u16 L(u32 i)
{
    return static_cast<u16>(0x8000 + i);
}
constexpr u16 B(u32 i)
{
    return static_cast<u16>(0x4000 + i);
}

// A compiled block whose header holds dataCount at byte 12 and boneCount at 14.
std::vector<u8> makeBlock(u16 dataCount, u16 boneCount)
{
    std::vector<u8> block(32, 0);
    ByteOrder::storeLE<u16>(block.data() + 12, dataCount);
    ByteOrder::storeLE<u16>(block.data() + 14, boneCount);
    return block;
}

// A resource whose clip counts as handed back by the resource manager.
struct PlayerClipResource : Animation3DResource
{
    PlayerClipResource() : Animation3DResource(Path("clips/clip.a3d")) { m_physicallyLoaded = true; }
};

// A clip with a compiled block, held by its resource and resolved into a set
// entry.
struct Clip
{
    PlayerClipResource resource;
    Animation3D& animation{*new Animation3D};
    Animation3DInfo_Template entry;
    Animation3DInfo info{&entry};

    explicit Clip(u16 dataCount, i32 endFrame = 30, i32 frequency = 30)
    {
        resource.setAnimation(&animation);
        const std::vector<u8> block = makeBlock(dataCount, 2);
        animation.setBlock(block.data(), static_cast<u32>(block.size()));
        animation.m_endFrame = endFrame;
        animation.m_frequency = frequency;
        entry.m_animationResource = ResourceID(&resource);
        String8 error;
        EXPECT_TRUE(entry.resolve(error));
    }
};

Animation3DTreeResultLeaf resultLeaf(const Animation3DInfo* info, f32 weight, f32 time = 0.0f)
{
    Animation3DTreeResultLeaf leaf;
    leaf.m_animInfo = info;
    leaf.m_weight = weight;
    leaf.m_time = time;
    return leaf;
}

// A tree whose result and transition decision the test sets before each
// step; the step makes them current.
class ScriptedTree : public Animation3DTree
{
public:
    void updateTree(f32 dt, vector<Input>*) override
    {
        lastDt = dt;
        m_result.m_resultLeaves = next;
        m_blendFrames = nextBlendFrames;
    }
    bool isNodePresent(StringID node) const override { return node.isValid() && node == known; }
    void onLoadResource(Animation3DSet*) override {}
    u32 getRootNodeCount() const override { return 1; }

    void play(std::initializer_list<Animation3DTreeResultLeaf> leaves, u32 blendFrames = NoBlendDecision)
    {
        next.clear();
        for (const Animation3DTreeResultLeaf& leaf : leaves)
            next.push_back(leaf);
        nextBlendFrames = blendFrames;
    }

    vector<Animation3DTreeResultLeaf, MemoryId::mId_Vector> next;
    u32 nextBlendFrames = NoBlendDecision;
    f32 lastDt = 0.0f;
    StringID known{"walk"};
};

// A 3-bone chain with a runtime block: root, child and grandchild each moved
// along x.
struct ChainSkeleton
{
    Skeleton3D skeleton;
    Matrix44 locals[3];

    ChainSkeleton()
    {
        for (u32 i = 0; i < 3; ++i)
        {
            locals[i].setIdentity();
            locals[i].setTranslation(Vec3d(static_cast<f32>(i + 1), 0.0f, 0.0f));
            skeleton.addBone(StringID(100 + i), static_cast<i32>(i) - 1, locals[i]);
        }
        std::vector<u8> block(32, 0);
        skeleton.setBlock(block.data(), static_cast<u32>(block.size()));
    }
};

class Animation3DPlayerTest : public ::testing::Test
{
protected:
    // Puts the player on the scripted tree with an action.
    void runTree()
    {
        player.setSkeleton(&chain.skeleton);
        player.setTree(&tree, &inputs);
        player.setAction(StringID("walk"));
    }

    Animation3DPlayer player;
    ScriptedTree tree;
    vector<Input> inputs;
    ChainSkeleton chain;
    Clip clip0{10}, clip1{11}, clip2{12}, clip3{13};
    ZOR::Test::LogLineCapture m_log;
};

void expectBranch(const ZOR_EdgeAnimBlendBranch& b, u16 op, u16 a, u16 bChild, f32 factor)
{
    EXPECT_EQ(b.m_operation, op);
    EXPECT_EQ(b.m_childA, a);
    EXPECT_EQ(b.m_childB, bChild);
    EXPECT_EQ(b.m_reserved, 0);
    EXPECT_FLOAT_EQ(b.m_factor, factor);
}
} // namespace

TEST_F(Animation3DPlayerTest, BlendListChainsLeavesByWeight)
{
    struct Expected
    {
        u16 op, a, b;
        f32 factor;
    };
    struct Case
    {
        std::vector<f32> weights;
        std::vector<Expected> branches;
    };
    const Case cases[] = {
        {{0.25f, 0.75f}, {{0, L(0), L(1), 0.75f}}},
        {{0.5f, 0.7f}, {{1, L(0), L(1), 0.7f}}},
        {{0.25f, 0.75f, 0.5f}, {{0, L(0), L(1), 0.75f}, {0, B(0), L(2), 0.5f / 1.5f}}},
        {{0.5f, 0.7f, 0.3f, 0.5f}, {{1, L(0), L(1), 0.7f}, {0, B(0), L(2), 0.3f / 1.5f}, {0, B(1), L(3), 0.5f / 2.0f}}},
        // Weights summing to 0 blend nothing in instead of dividing by 0.
        {{0.0f, 0.0f, 0.0f}, {{1, L(0), L(1), 0.0f}, {0, B(0), L(2), 0.0f}}},
    };
    const Clip* clips[] = {&clip0, &clip1, &clip2, &clip3};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "leaves " << c.weights.size() << ", w1 " << c.weights[1]);
        Animation3DTreeResult result;
        for (u32 i = 0; i < c.weights.size(); ++i)
            result.m_resultLeaves.push_back(resultLeaf(&clips[i]->info, c.weights[i], 0.5f * static_cast<f32>(i)));
        player.buildEdgeTree(&result);

        ASSERT_EQ(player.getLeaves().size(), c.weights.size());
        for (u32 i = 0; i < c.weights.size(); ++i)
        {
            const ZOR_EdgeAnimBlendLeaf& leaf = player.getLeaves()[i];
            EXPECT_EQ(leaf.m_animData, clips[i]->animation.getBlock());
            EXPECT_EQ(leaf.m_dataCount, 10 + i);
            EXPECT_FLOAT_EQ(leaf.m_time, 0.5f * static_cast<f32>(i));
        }
        ASSERT_EQ(player.getBranches().size(), c.branches.size());
        for (u32 i = 0; i < c.branches.size(); ++i)
            expectBranch(player.getBranches()[i], c.branches[i].op, c.branches[i].a, c.branches[i].b,
                         c.branches[i].factor);
        EXPECT_GE(player.getLeaves().capacity(), 8u);
    }
}

TEST_F(Animation3DPlayerTest, LeafWithoutAnimationEmptiesTheList)
{
    Animation3DInfo_Template unresolved;
    Animation3DInfo noClip(&unresolved);
    for (u32 missing = 0; missing < 3; ++missing)
    {
        SCOPED_TRACE(missing);
        Animation3DTreeResult result;
        for (u32 i = 0; i < 3; ++i)
            result.m_resultLeaves.push_back(
                resultLeaf(i == missing ? (missing == 2 ? nullptr : &noClip) : &clip0.info, 0.3f));
        player.buildEdgeTree(&clip1.animation, 0.0f);
        player.buildEdgeTree(&result);
        EXPECT_TRUE(player.getLeaves().empty());
        EXPECT_TRUE(player.getBranches().empty());
    }
    EXPECT_EQ(player.buildEdgeTreeLeaf(resultLeaf(nullptr, 0.5f)), 3.4028235e38f);
    EXPECT_EQ(player.buildEdgeTreeLeaf(resultLeaf(&clip0.info, 0.5f)), 0.5f);

    // Played through the tree, such a result computes no pose.
    runTree();
    tree.play({resultLeaf(&clip0.info, 0.5f), resultLeaf(&noClip, 0.5f)});
    Skeleton3D::MatrixList out;
    EXPECT_FALSE(player.updateEdge(1.0f / 60.0f, out));
    EXPECT_EQ(player.m_poseComputed, 0);
}

TEST_F(Animation3DPlayerTest, SingleLeafCarriesTheLoopFlag)
{
    Animation3DTreeResult result;
    result.m_resultLeaves.push_back(resultLeaf(&clip2.info, 0.4f, 1.25f));
    result.m_resultLeaves[0].m_nodeFlag = true;
    player.buildEdgeTree(&result);
    ASSERT_EQ(player.getLeaves().size(), 1u);
    EXPECT_TRUE(player.getBranches().empty());
    EXPECT_EQ(player.getLeaves()[0].m_dataCount, 12);
    EXPECT_FLOAT_EQ(player.getLeaves()[0].m_time, 1.25f);
    EXPECT_TRUE(player.m_looped);
}

TEST_F(Animation3DPlayerTest, TooManyLeavesForTheIndexEncodingAreRefused)
{
    Animation3DTreeResult result;
    result.m_resultLeaves.resize(Animation3DPlayer::MaxListEntries + 1);
    for (Animation3DTreeResultLeaf& leaf : result.m_resultLeaves)
        leaf.m_animInfo = &clip0.info;
    player.buildEdgeTree(&result);
    EXPECT_TRUE(player.getLeaves().empty());
    EXPECT_EQ(m_log.errors, 1);
}

TEST_F(Animation3DPlayerTest, TransitionStoresThePreviousListAndMergesIt)
{
    runTree();
    Skeleton3D::MatrixList out;
    tree.play({resultLeaf(&clip3.info, 1.0f, 0.75f)});
    ASSERT_TRUE(player.updateEdge(0.25f, out));

    // A transition over 60 frames starts: the single-leaf list is kept and
    // put under a cross-fade root of weight 1.
    tree.play({resultLeaf(&clip0.info, 0.25f), resultLeaf(&clip1.info, 0.75f), resultLeaf(&clip2.info, 0.5f)}, 60);
    ASSERT_TRUE(player.updateEdge(0.25f, out));
    ASSERT_EQ(player.getStoredLeaves().size(), 1u);
    ASSERT_EQ(player.getLeaves().size(), 4u);
    ASSERT_EQ(player.getBranches().size(), 3u);
    EXPECT_EQ(player.getLeaves()[3].m_dataCount, 13);
    EXPECT_FLOAT_EQ(player.getLeaves()[3].m_time, 0.75f);
    expectBranch(player.getBranches()[2], 0, B(1), L(3), 1.0f);

    // The weight falls by 60/60 per second; at 0 the fade ends and the tree
    // is told so.
    const f32 expected[] = {0.75f, 0.5f, 0.25f};
    for (f32 weight : expected)
    {
        tree.play({resultLeaf(&clip0.info, 0.25f), resultLeaf(&clip1.info, 0.75f), resultLeaf(&clip2.info, 0.5f)});
        ASSERT_TRUE(player.updateEdge(0.25f, out));
        EXPECT_FLOAT_EQ(player.m_fadeWeight, weight);
        ASSERT_EQ(player.getBranches().size(), 3u);
        EXPECT_FLOAT_EQ(player.getBranches()[2].m_factor, weight);
        EXPECT_FALSE(tree.m_endTransitionRequested);
    }
    ASSERT_TRUE(player.updateEdge(0.25f, out));
    EXPECT_EQ(player.m_fadeWeight, -1.0f);
    EXPECT_TRUE(tree.m_endTransitionRequested);
    EXPECT_EQ(player.getLeaves().size(), 3u);
    EXPECT_EQ(player.getBranches().size(), 2u);
}

TEST_F(Animation3DPlayerTest, MergeMovesStoredReferencesPastTheCurrentList)
{
    runTree();
    Skeleton3D::MatrixList out;
    tree.play({resultLeaf(&clip2.info, 0.5f), resultLeaf(&clip3.info, 0.5f)});
    ASSERT_TRUE(player.updateEdge(0.1f, out));
    // Stored: 2 leaves, 1 branch. Current: a single leaf, no branch, so the
    // cross-fade takes leaf 0 as the current root.
    tree.play({resultLeaf(&clip0.info, 1.0f)}, 15);
    ASSERT_TRUE(player.updateEdge(0.1f, out));
    ASSERT_EQ(player.getLeaves().size(), 3u);
    ASSERT_EQ(player.getBranches().size(), 2u);
    expectBranch(player.getBranches()[0], 0, L(1), L(2), 0.5f);
    expectBranch(player.getBranches()[1], 0, L(0), B(0), 1.0f);

    // Stored: 3 leaves, 2 branches (one naming a branch). Current: 2 leaves,
    // 1 branch (the first fade is cut off by a change without cross-fade).
    // Leaf references move by 2, branch references by 1.
    tree.play({resultLeaf(&clip0.info, 0.5f), resultLeaf(&clip1.info, 0.5f), resultLeaf(&clip2.info, 1.0f)}, 0);
    ASSERT_TRUE(player.updateEdge(0.1f, out));
    tree.play({resultLeaf(&clip3.info, 0.25f), resultLeaf(&clip0.info, 0.75f)}, 30);
    ASSERT_TRUE(player.updateEdge(0.1f, out));
    ASSERT_EQ(player.getLeaves().size(), 5u);
    ASSERT_EQ(player.getBranches().size(), 4u);
    EXPECT_EQ(player.getLeaves()[4].m_dataCount, 12);
    expectBranch(player.getBranches()[0], 0, L(0), L(1), 0.75f);
    expectBranch(player.getBranches()[1], 0, L(2), L(3), 0.5f);
    expectBranch(player.getBranches()[2], 0, B(1), L(4), 0.5f);
    expectBranch(player.getBranches()[3], 0, B(0), B(2), 1.0f);
}

TEST_F(Animation3DPlayerTest, FifteenFrameTransitionEndsAfterAQuarterSecond)
{
    runTree();
    Skeleton3D::MatrixList out;
    // The carried time joins one tree step; the last root matrix becomes the
    // loop's before the pose replaces it.
    player.m_timeCarry = 0.5f;
    player.m_lastRootMatrix.setTranslation(Vec3d(7.0f, 0.0f, 0.0f));
    const Matrix44 lastRoot = player.m_lastRootMatrix;
    tree.play({resultLeaf(&clip0.info, 1.0f)});
    ASSERT_TRUE(player.updateEdge(1.0f / 60.0f, out));
    EXPECT_FLOAT_EQ(tree.lastDt, 0.5f + 1.0f / 60.0f);
    EXPECT_EQ(player.m_timeCarry, 0.0f);
    EXPECT_EQ(player.m_rootMatrixAtLoop, lastRoot);
    EXPECT_EQ(player.m_lastRootMatrix, chain.locals[0]);
    tree.play({resultLeaf(&clip1.info, 1.0f)}, 15);
    player.updateEdge(1.0f / 60.0f, out);
    EXPECT_FLOAT_EQ(player.m_fadeRate, 4.0f);
    tree.play({resultLeaf(&clip1.info, 1.0f)});
    int frames = 0;
    while (player.m_fadeWeight > 0.0f && frames < 100)
    {
        EXPECT_EQ(player.getBranches().size(), 1u) << "frame " << frames;
        player.updateEdge(1.0f / 60.0f, out);
        ++frames;
    }
    // 15 frames of 1/60 s, give or take one for float rounding near 0.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(player.m_fadeWeight, -1.0f);
    EXPECT_TRUE(player.getBranches().empty());

    // A change without cross-fade cancels a running fade at once.
    tree.play({resultLeaf(&clip2.info, 1.0f)}, 15);
    player.updateEdge(1.0f / 60.0f, out);
    tree.play({resultLeaf(&clip3.info, 1.0f)}, 0);
    player.updateEdge(1.0f / 60.0f, out);
    EXPECT_EQ(player.m_fadeWeight, -1.0f);
    EXPECT_EQ(player.getLeaves().size(), 1u);

    // A fade that lands exactly on 0 is over too: 4 per second for 0.25 s.
    tree.play({resultLeaf(&clip2.info, 1.0f)}, 15);
    player.updateEdge(1.0f / 60.0f, out);
    ASSERT_EQ(player.m_fadeWeight, 1.0f);
    tree.play({resultLeaf(&clip2.info, 1.0f)});
    player.updateEdge(0.25f, out);
    EXPECT_EQ(player.m_fadeWeight, -1.0f);
    EXPECT_TRUE(player.getBranches().empty());
}

TEST_F(Animation3DPlayerTest, UpdateEdgeGivesTheBindPoseAndRootMatrix)
{
    player.setSkeleton(&chain.skeleton);
    player.setAnimation(&clip0.animation);
    Skeleton3D::MatrixList out;
    ASSERT_TRUE(player.updateEdge(0.5f, out));
    EXPECT_EQ(player.m_poseComputed, 1);
    ASSERT_EQ(player.getLeaves().size(), 1u);
    EXPECT_TRUE(player.getBranches().empty());
    EXPECT_EQ(player.getLeaves()[0].m_animData, clip0.animation.getBlock());
    EXPECT_FLOAT_EQ(player.getLeaves()[0].m_time, 0.5f); // frame 15 at 30 per second
    ASSERT_GE(player.getLocalMatrices().size(), 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(player.getLocalMatrices()[i], chain.locals[i]);
    EXPECT_EQ(player.m_lastRootMatrix, chain.locals[0]);

    // Globals from the pose: translations add up along the chain.
    player.computeGlobal(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].getTranslation().x, 6.0f);

    // Copy out, change, paste back.
    Skeleton3D::MatrixList copy;
    player.copyLocalMatrices(copy);
    ASSERT_EQ(copy.size(), player.getLocalMatrices().size());
    copy[1].setTranslation(Vec3d(0.0f, 5.0f, 0.0f));
    player.pasteLocalMatrices(copy);
    player.computeGlobal(out);
    EXPECT_EQ(out[2].getTranslation(), Vec3d(4.0f, 5.0f, 0.0f));
}

TEST_F(Animation3DPlayerTest, UpdateEdgeNeedsSkeletonBlockAndClipBlock)
{
    Skeleton3D::MatrixList out;
    EXPECT_FALSE(player.updateEdge(0.1f, out)); // no skeleton

    Skeleton3D bare;
    bare.addBone(StringID(1u), -1, Matrix44());
    player.setSkeleton(&bare);
    player.setAnimation(&clip0.animation);
    EXPECT_FALSE(player.updateEdge(0.1f, out)); // skeleton without block

    player.setSkeleton(&chain.skeleton);
    Animation3D blockless;
    player.setAnimation(&blockless);
    EXPECT_FALSE(player.updateEdge(0.1f, out));
    player.setAnimation(nullptr);
    EXPECT_FALSE(player.updateEdge(0.1f, out));
    EXPECT_EQ(player.m_poseComputed, 0);
}

TEST_F(Animation3DPlayerTest, ClockWrapsPastTheEndFrame)
{
    Clip clip(1, 30, 30);
    player.setAnimation(&clip.animation);
    player.m_lastRootMatrix.setTranslation(Vec3d(1.0f, 2.0f, 3.0f));
    player.updateTimer(1.02f);
    EXPECT_EQ(player.m_frame, 30);
    EXPECT_FALSE(player.m_looped);
    player.updateTimer(0.02f);
    EXPECT_EQ(player.m_frame, 1);
    EXPECT_NEAR(player.m_time, 0.04f, 1e-5f);
    EXPECT_TRUE(player.m_looped);
    EXPECT_EQ(player.m_rootMatrixAtLoop, player.m_lastRootMatrix);
    EXPECT_NEAR(player.m_frameTime, 1.0f / 30.0f, 1e-6f);
    player.updateTimer(0.01f);
    EXPECT_FALSE(player.m_looped);

    // A clock beyond the frame range holds its frame near the range's end
    // (a frame count can still be taken off); one that is not a number is
    // at frame 0.
    player.m_time = 0.0f;
    player.updateTimer(1.0e30f);
    EXPECT_EQ(player.m_frame, Math::FrameHoldLimit - 30);
    EXPECT_TRUE(player.m_looped);
    player.updateTimer(std::numeric_limits<f32>::quiet_NaN());
    EXPECT_EQ(player.m_frame, 0);
    EXPECT_FALSE(player.m_looped);

    // A clip without a frame rate keeps frame 0 instead of dividing by 0.
    Clip still(1, 30, 0);
    player.setAnimation(&still.animation);
    player.updateTimer(0.5f);
    EXPECT_EQ(player.m_frame, 0);
    EXPECT_EQ(player.m_frameTime, 0.0f);
}

TEST_F(Animation3DPlayerTest, SetAnimationAndSetActionResetTheLists)
{
    runTree();
    Skeleton3D::MatrixList out;
    tree.play({resultLeaf(&clip0.info, 1.0f)});
    player.updateEdge(0.1f, out);
    tree.play({resultLeaf(&clip1.info, 1.0f)}, 30);
    player.updateEdge(0.1f, out);
    ASSERT_FALSE(player.getStoredLeaves().empty());
    ASSERT_GT(player.m_fadeWeight, 0.0f);

    // An unknown node: no action, the tree restarts without transitions and
    // both lists are emptied.
    player.setAction(StringID("run"));
    EXPECT_FALSE(player.m_action.isValid());
    EXPECT_TRUE(tree.m_restartActiveNode);
    EXPECT_TRUE(tree.m_skipTransitionsOnce);
    EXPECT_TRUE(player.getLeaves().empty());
    EXPECT_TRUE(player.getStoredLeaves().empty());
    EXPECT_EQ(player.m_fadeWeight, -1.0f);

    // setAnimation with a start fraction: frames 0..60 at 30 per second.
    Clip clip(1, 60, 30);
    const Vec3d position(1.0f, 2.0f, 3.0f);
    player.buildEdgeTree(&clip0.animation, 0.0f);
    player.setAnimation(&clip.animation, 0.5f, &position);
    EXPECT_FLOAT_EQ(player.m_time, 1.0f);
    EXPECT_EQ(player.m_initialPosition, position);
    EXPECT_TRUE(player.getLeaves().empty());

    // The current clip again changes nothing, not even the time.
    player.m_time = 0.3f;
    player.buildEdgeTree(&clip0.animation, 0.0f);
    player.setAnimation(&clip.animation, 0.5f);
    EXPECT_EQ(player.m_time, 0.3f);
    EXPECT_EQ(player.getLeaves().size(), 1u);
}

namespace
{
Animation3D::UserProperty stepProperty(const char* name, i32 eventKind,
                                       std::initializer_list<std::pair<u32, u32>> frameValues)
{
    Animation3D::UserProperty property;
    property.m_type = Animation3D::PropertyType_Step;
    property.m_name = StringID(name);
    property.m_eventKind = eventKind;
    for (const auto& [frame, value] : frameValues)
        property.m_keys.push_back(Animation3D::Key{frame, 0, value});
    return property;
}

// The property events raised, in order.
std::vector<Animation3D::PropertyEvent> g_events;
void recordEvent(Actor*, const Animation3D::PropertyEvent& event)
{
    g_events.push_back(event);
}

class Animation3DPlayerEventsTest : public Animation3DPlayerTest
{
protected:
    void SetUp() override
    {
        Animation3DPlayerTest::SetUp();
        g_events.clear();
        previousSender = Animation3D::getPropertyEventSender();
        Animation3D::setPropertyEventSender(&recordEvent);
    }
    void TearDown() override
    {
        Animation3D::setPropertyEventSender(previousSender);
        Animation3DPlayerTest::TearDown();
    }
    Animation3D::PropertyEventSender previousSender = nullptr;
};

Animation3DTreeResultLeaf::UserPropertyList keys(std::initializer_list<u32> values)
{
    Animation3DTreeResultLeaf::UserPropertyList list;
    for (u32 value : values)
        list.push_back(Animation3DTreeResultLeaf::UserPropertyKey{0, value});
    return list;
}
} // namespace

TEST_F(Animation3DPlayerTest, DirectClipSamplesItsPropertiesAtTheClockFrame)
{
    Clip clip(1, 30, 30);
    clip.animation.m_userProperties.push_back(stepProperty("sword", 0, {{0, 7}, {10, 1}, {20, 0}}));
    clip.animation.m_userProperties.push_back(stepProperty("empty", 0, {}));
    player.setSkeleton(&chain.skeleton);
    player.setAnimation(&clip.animation);
    // Each property starts on its first key (0 without keys).
    ASSERT_EQ(player.m_propertyValues.size(), 2u);
    EXPECT_EQ(player.m_propertyValues[0].m_value, 7u);
    EXPECT_EQ(player.m_propertyValues[1].m_value, 0u);

    struct Step
    {
        f32 dt;
        i32 frame;
        u32 value;
        i32 keyIndex;
    };
    // 30 frames per second: frames 10, 15, 20, then a wrap to frame 5.
    const Step steps[] = {
        {10.5f / 30.0f, 10, 1, 1}, {5.0f / 30.0f, 15, 1, 1}, {5.0f / 30.0f, 20, 0, 2}, {15.0f / 30.0f, 5, 7, 0}};
    Skeleton3D::MatrixList out;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.frame);
        ASSERT_TRUE(player.updateEdge(step.dt, out));
        EXPECT_EQ(player.m_frame, step.frame);
        EXPECT_EQ(player.m_propertyValues[0].m_value, step.value);
        EXPECT_EQ(player.m_propertyValues[0].m_keyIndex, step.keyIndex);
    }

    // Frames compare signed: a frame before 0 is before every key.
    player.m_frameDriven = true;
    player.m_frame = -5;
    player.updateTimer(0.0f);
    EXPECT_TRUE(player.updateProperties(nullptr));
    EXPECT_EQ(player.m_propertyValues[0].m_value, 7u);
    EXPECT_EQ(player.m_propertyValues[0].m_keyIndex, 0);

    // A clip whose properties do not match the sampled list is not sampled.
    clip.animation.m_userProperties.push_back(stepProperty("late", 0, {{0, 1}}));
    EXPECT_FALSE(player.updateProperties(nullptr));
    player.setAnimation(nullptr);
    EXPECT_FALSE(player.updateProperties(nullptr));
    EXPECT_TRUE(player.m_propertyValues.empty());
}

TEST_F(Animation3DPlayerEventsTest, TreeLeavesRaiseTheirSwitchedOnProperties)
{
    clip0.animation.m_userProperties.push_back(stepProperty("hit", 1, {{0, 0}, {5, 1}}));
    clip0.animation.m_userProperties.push_back(stepProperty("dust", 2, {{0, 0}, {5, 1}}));
    runTree();
    Animation3DTreeResultLeaf::UserPropertyList nodeAPrevious = keys({0, 1});
    Animation3DTreeResultLeaf::UserPropertyList nodeBPrevious = keys({0, 0});
    Animation3DTreeResultLeaf a = resultLeaf(&clip0.info, 0.5f);
    a.m_userProperties = keys({1, 1});
    a.m_previousUserProperties = &nodeAPrevious;
    Animation3DTreeResultLeaf b = resultLeaf(&clip0.info, 0.5f);
    b.m_userProperties = keys({0, 0});
    b.m_previousUserProperties = &nodeBPrevious;
    // A leaf without a clip raises nothing.
    tree.play({a, b, resultLeaf(nullptr, 1.0f)});
    Skeleton3D::MatrixList out;
    player.updateEdge(0.1f, out);
    player.sendProperties(nullptr);
    // Only node A's "hit" switched on.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].m_name, StringID("hit"));
    EXPECT_EQ(g_events[0].m_kind, Animation3D::PropertyEvent::Kind_Gameplay);
    EXPECT_TRUE(g_events[0].m_gameplayFlag);

    // Node A stops playing while its "hit" is on: without sendOffEvents
    // nothing; with it, A's kind-1 property reports off. Node B still plays
    // (same previous list), so it reports nothing.
    for (bool sendOff : {false, true})
    {
        SCOPED_TRACE(sendOff);
        g_events.clear();
        player.m_sendOffEvents = sendOff;
        tree.play({a, b});
        player.updateEdge(0.1f, out);
        tree.play({b});
        player.updateEdge(0.1f, out);
        player.sendProperties(nullptr);
        ASSERT_EQ(g_events.size(), sendOff ? 1u : 0u);
        if (sendOff)
        {
            EXPECT_EQ(g_events[0].m_name, StringID("hit"));
            EXPECT_FALSE(g_events[0].m_gameplayFlag);
        }
    }

    // Without a tree there is nothing to send.
    g_events.clear();
    Animation3DPlayer direct;
    direct.sendProperties(nullptr);
    EXPECT_TRUE(g_events.empty());
}

namespace
{
// A set whose entries play the given clips with the given options.
struct EntryOptions
{
    bool loop = false;
    bool reverse = false;
    bool procedural = false;
    f32 playRate = 1.0f;
};

struct NodeSet
{
    Animation3DSet_Template setTemplate;
    Animation3DSet set;

    NodeSet(std::initializer_list<std::pair<Clip*, EntryOptions>> entries)
    {
        for (const auto& [clip, options] : entries)
        {
            Animation3DInfo_Template entry;
            entry.m_animationResource = clip->entry.m_animationResource;
            entry.m_loop = options.loop;
            entry.m_reverse = options.reverse;
            entry.m_proceduralAlt = options.procedural;
            entry.m_playRate = options.playRate;
            String8 error;
            EXPECT_TRUE(entry.resolve(error));
            setTemplate.m_infos.push_back(entry);
        }
        set.setTemplate(&setTemplate);
    }
};
} // namespace

TEST_F(Animation3DPlayerTest, NodeTimeWrapsStopsAndRunsBackwards)
{
    // 0..2 s: 60 frames at 30 per second.
    Clip twoSeconds(1, 60, 30);
    Clip zeroLength(1, 0, 30);
    NodeSet nodes({{&twoSeconds, {true, false, false, 1.0f}},
                   {&twoSeconds, {false, false, false, 2.0f}},
                   {&twoSeconds, {true, true, false, 1.0f}},
                   {&twoSeconds, {false, true, false, 1.0f}},
                   {&twoSeconds, {false, false, true, 1.0f}},
                   {&zeroLength, {true, false, false, 1.0f}},
                   {&zeroLength, {true, true, false, 1.0f}}});
    struct Case
    {
        const char* what;
        i32 entry;
        f32 from, dt;
        f32 time;
        bool wrapped, finished;
        f32 t;
    };
    const Case cases[] = {
        {"looping past the end", 0, 1.9f, 0.3f, 0.2f, true, false, 0.1f},
        {"stopping at the end (rate 2)", 1, 1.9f, 0.3f, 2.0f, false, true, 1.0f},
        {"looping past the start, reversed", 2, 0.1f, 0.3f, 1.8f, true, false, 0.1f},
        {"stopping at the start, reversed", 3, 0.1f, 0.3f, 0.0f, false, true, 1.0f},
        {"following the cursor 0.25", 4, 1.9f, 0.3f, 0.5f, false, false, 0.25f},
        {"zero length, looping", 5, 0.0f, 0.3f, 0.0f, false, true, 0.0f},
        {"zero length, looping reversed", 6, 0.0f, 0.3f, 0.0f, false, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Animation3DPlayerNode node(&nodes.set);
        node.setAnimation3DIndex(c.entry);
        node.m_time = c.from;
        node.m_cursor = 0.25f;
        node.updateTime(c.dt);
        EXPECT_NEAR(node.m_time, c.time, 1e-5f);
        EXPECT_EQ(node.m_wrapped, c.wrapped);
        EXPECT_EQ(node.isAnimation3DFinished(), c.finished);
        EXPECT_NEAR(node.calculateT(), c.t, 1e-5f);
    }
}

TEST_F(Animation3DPlayerTest, NodeTakesItsEntrysOptionsAndSamplesItsProperties)
{
    Clip clip(1, 60, 30);
    clip.animation.m_userProperties.push_back(stepProperty("glow", 0, {{0, 0}, {15, 1}}));
    NodeSet nodes({{&clip, {false, true, true, 0.5f}}, {&clip, {}}});
    Animation3DPlayerNode node(&nodes.set);
    node.m_currentKeys = keys({1});
    node.setAnimation3DIndex(0);
    EXPECT_TRUE(node.m_reverse);
    EXPECT_TRUE(node.m_procedural);
    EXPECT_FALSE(node.m_loop);
    EXPECT_EQ(node.m_playRate, 0.5f);
    EXPECT_FLOAT_EQ(node.m_time, 2.0f); // reversed: starts at the end
    EXPECT_TRUE(node.m_currentKeys.empty());

    // Sampled at frame floor(t x 30 + 0.5); the sampling before is kept.
    node.setAnimation3DIndex(1);
    Animation3DTreeResultLeaf::UserPropertyList out;
    const f32 times[] = {0.48f, 0.49f};
    const u32 values[] = {0, 1};
    for (u32 i = 0; i < 2; ++i)
    {
        node.setTime(times[i]);
        node.updateProperties(out);
        ASSERT_EQ(node.m_currentKeys.size(), 1u);
        EXPECT_EQ(node.m_currentKeys[0].m_value, values[i]);
        EXPECT_EQ(node.m_previousKeys.size(), i);
    }
    EXPECT_EQ(node.m_previousKeys[0].m_value, 0u);
    node.free();
    EXPECT_EQ(node.m_currentKeys.capacity(), 0u);

    // Without a set or an entry: no entry, start 0, finished, nothing moves.
    for (i32 index : {-1, 2})
    {
        Animation3DPlayerNode none(index < 0 ? nullptr : &nodes.set);
        none.setAnimation3DIndex(index);
        EXPECT_EQ(none.m_infoIndex, index);
        EXPECT_EQ(none.getAnimation3DInfo(), nullptr);
        none.m_time = 0.7f;
        none.updateTime(1.0f);
        none.updateProperties(out);
        EXPECT_EQ(none.m_time, 0.7f);
        EXPECT_EQ(none.getStartTime(), 0.0f);
        EXPECT_TRUE(none.isAnimation3DFinished());
        EXPECT_EQ(none.calculateT(), 0.0f);
    }
}

namespace
{
// A set of named entries over clips.
struct NamedSet
{
    Animation3DSet_Template setTemplate;
    Animation3DSet set;

    NamedSet(std::initializer_list<std::tuple<const char*, Clip*, EntryOptions>> entries)
    {
        for (const auto& [name, clip, options] : entries)
        {
            Animation3DInfo_Template entry;
            entry.m_name = StringID(name);
            entry.m_animationResource = clip->entry.m_animationResource;
            entry.m_loop = options.loop;
            entry.m_playRate = options.playRate;
            String8 error;
            EXPECT_TRUE(entry.resolve(error));
            setTemplate.m_infos.push_back(entry);
        }
        set.setTemplate(&setTemplate);
    }
};

// An identity mapping of the named input over [-10, 10].
void driveBy(ProceduralInputData& data, const char* input)
{
    data.setInputName(StringID(input));
    data.setInputRange(-10.0f, 10.0f);
    data.setOutputRange(-10.0f, 10.0f);
}

Animation3DTreeNodePlayAnim_Template* playAnim(const char* node, const char* anim)
{
    auto* leaf = new Animation3DTreeNodePlayAnim_Template();
    leaf->m_nodeName = StringID(node);
    if (anim != nullptr)
        leaf->m_animName = StringID(anim);
    return leaf;
}

// A real 3D tree over the given root nodes and transitions, bound to a set.
struct RealTree
{
    void build(Animation3DSet* set)
    {
        EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
        tree.createFromTemplate(&treeTemplate);
        BlendTreeInitData<Animation3DTreeResult> data;
        data.m_inputs = &inputs;
        data.m_loadedInPlace = false;
        tree.init(&data, &treeTemplate);
        tree.onLoadResource(set);
    }
    ~RealTree() { tree.free(); }
    Animation3DTreeNodePlayAnim* leaf(const char* name) const
    {
        return static_cast<Animation3DTreeNodePlayAnim*>(tree.getNode(StringID(name)));
    }
    void play(const char* node, f32 dt)
    {
        tree.m_requestedNode = StringID(node);
        tree.updateTree(dt, &inputs);
    }

    Animation3DTree_Template treeTemplate;
    vector<Input> inputs;
    Animation3DTree tree;
};
} // namespace

TEST_F(Animation3DPlayerTest, PlayAnimLeafDrivesItsNodeFromTheInputs)
{
    // 0..2 s.
    Clip twoSeconds(1, 60, 30);
    NamedSet entries(
        {{"once", &twoSeconds, {false, false, false, 2.0f}}, {"loop", &twoSeconds, {true, false, false, 1.0f}}});
    struct Case
    {
        const char* what;
        const char* anim;
        const char* cursorInput; // null: none
        const char* rateInput;   // null: none
        f32 value;               // of both inputs
        // After the first and the second update of 0.1 s:
        f32 cursor[2], time[2];
        bool looped, finished;
    };
    const Case cases[] = {
        // Starts at the input's value, then one length per 2 s whatever the rate 2.
        {"start offset 0.25", "once", "frameStartOffset", nullptr, 0.25f, {0.3f, 0.35f}, {0.6f, 0.7f}, false, false},
        {"cursor held at 1", "once", "x", nullptr, 1.3f, {1.0f, 1.0f}, {2.0f, 2.0f}, false, true},
        {"cursor held at 0", "once", "x", nullptr, -0.2f, {0.0f, 0.0f}, {0.0f, 0.0f}, false, false},
        {"cursor wrapped", "loop", "x", nullptr, 1.3f, {0.3f, 0.3f}, {0.6f, 0.6f}, true, false},
        // Every update advances, the first one too, at the entry's rate; the
        // input sets the node's rate.
        {"play rate 3", "once", nullptr, "rate", 3.0f, {0.0f, 0.0f}, {0.2f, 0.4f}, false, false},
        {"entry rate 2", "once", nullptr, nullptr, 0.0f, {0.0f, 0.0f}, {0.2f, 0.4f}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RealTree real;
        Animation3DTreeNodePlayAnim_Template* leafTemplate = playAnim("leaf", c.anim);
        if (c.cursorInput != nullptr)
            driveBy(leafTemplate->m_cursorInput, c.cursorInput);
        if (c.rateInput != nullptr)
            driveBy(leafTemplate->m_playRateInput, c.rateInput);
        leafTemplate->m_weight = 0.75f;
        real.treeTemplate.m_nodeTemplates.push_back(leafTemplate);
        for (const char* name : {"frameStartOffset", "x", "rate"})
            real.inputs.push_back(Input(StringID(name), c.value));
        real.build(&entries.set);
        ASSERT_TRUE(real.leaf("leaf")->validate());
        for (u32 step = 0; step < 2; ++step)
        {
            SCOPED_TRACE(step);
            real.play("leaf", 0.1f);
            const Animation3DPlayerNode& node = real.leaf("leaf")->m_playerNode;
            EXPECT_NEAR(node.m_cursor, c.cursor[step], 1e-5f);
            EXPECT_NEAR(node.m_time, c.time[step], 1e-5f);
            EXPECT_FLOAT_EQ(node.m_playRate, c.rateInput != nullptr ? c.value : (c.anim[0] == 'o' ? 2.0f : 1.0f));
            const Animation3DTreeResult& result = real.tree.m_result;
            ASSERT_EQ(result.m_resultLeaves.size(), 1u);
            const Animation3DTreeResultLeaf& leaf = result.m_resultLeaves[0];
            EXPECT_EQ(leaf.m_animInfo, entries.set.getAnimation3DInfo(c.anim[0] == 'o' ? 0 : 1));
            EXPECT_NEAR(leaf.m_time, c.time[step], 1e-5f);
            EXPECT_FLOAT_EQ(leaf.m_weight, 0.75f);
            EXPECT_EQ(leaf.m_previousUserProperties, &node.m_previousKeys);
            EXPECT_EQ(result.m_isLooped, c.looped);
            EXPECT_EQ(result.m_isFinished, c.finished);
            // The 3D leaves never write the result's cursor.
            EXPECT_EQ(result.m_cursor, 0.0f);
        }
    }
}

TEST_F(Animation3DPlayerTest, PlayAnimLeafBindingTakesTheSetInEveryCase)
{
    Clip twoSeconds(1, 60, 30);
    NamedSet entries({{"walk", &twoSeconds, {}}});
    RealTree real;
    real.treeTemplate.m_nodeTemplates.push_back(playAnim("named", "walk"));
    real.treeTemplate.m_nodeTemplates.push_back(playAnim("unnamed", nullptr));
    real.treeTemplate.m_nodeTemplates.push_back(playAnim("unknown", "swim"));
    real.build(&entries.set);
    EXPECT_EQ(real.leaf("named")->m_playerNode.m_infoIndex, 0);
    EXPECT_TRUE(real.leaf("named")->validate());
    // An invalid name selects none and does not validate; the set is taken.
    real.leaf("unnamed")->m_playerNode.m_infoIndex = 0;
    real.tree.onLoadResource(&entries.set);
    EXPECT_EQ(real.leaf("unnamed")->m_playerNode.m_infoIndex, -1);
    EXPECT_EQ(real.leaf("unnamed")->m_playerNode.m_set, &entries.set);
    EXPECT_FALSE(real.leaf("unnamed")->validate());
    // An unknown name leaves the entry as it was.
    EXPECT_EQ(real.leaf("unknown")->m_playerNode.m_infoIndex, -1);
    // Without a set nothing validates and an update appends an empty entry.
    real.tree.onLoadResource(nullptr);
    EXPECT_FALSE(real.leaf("named")->validate());
    real.play("unnamed", 0.1f);
    ASSERT_EQ(real.tree.m_result.m_resultLeaves.size(), 1u);
    EXPECT_EQ(real.tree.m_result.m_resultLeaves[0].m_animInfo, nullptr);
    EXPECT_TRUE(real.tree.m_result.m_isFinished);
}

TEST_F(Animation3DPlayerTest, PlaysARealTreeAndCrossFadesItsTransition)
{
    NamedSet entries({{"walk", &clip0, {true, false, false, 1.0f}}, {"run", &clip1, {true, false, false, 1.0f}}});
    RealTree real;
    real.treeTemplate.m_nodeTemplates.push_back(playAnim("walk", "walk"));
    real.treeTemplate.m_nodeTemplates.push_back(playAnim("run", "run"));
    BlendTreeTransition_Template<Animation3DTreeResult> walkToRun;
    walkToRun.m_fromNodes.push_back(StringID("walk"));
    walkToRun.m_toNodes.push_back(StringID("run"));
    walkToRun.m_blendFrames = 15;
    real.treeTemplate.m_transitions.push_back(walkToRun);
    real.build(&entries.set);

    player.setSkeleton(&chain.skeleton);
    player.setTree(&real.tree, &real.inputs);
    player.setAction(StringID("walk"));
    Skeleton3D::MatrixList out;
    ASSERT_TRUE(player.updateEdge(1.0f / 60.0f, out));
    EXPECT_EQ(real.tree.getActiveNodeName(), StringID("walk"));
    ASSERT_EQ(player.getLeaves().size(), 1u);
    EXPECT_EQ(player.getLeaves()[0].m_animData, clip0.animation.getBlock());

    // The transition cross-fades over 15 frames.
    player.setAction(StringID("run"));
    ASSERT_TRUE(player.updateEdge(1.0f / 60.0f, out));
    EXPECT_EQ(real.tree.getActiveNodeName(), StringID("run"));
    EXPECT_FLOAT_EQ(player.m_fadeRate, 4.0f);
    ASSERT_EQ(player.getLeaves().size(), 2u);
    EXPECT_EQ(player.getLeaves()[0].m_animData, clip1.animation.getBlock());
    EXPECT_EQ(player.getLeaves()[1].m_animData, clip0.animation.getBlock());
    int frames = 0;
    while (player.m_fadeWeight > 0.0f && frames < 100)
    {
        player.updateEdge(1.0f / 60.0f, out);
        ++frames;
    }
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
    ASSERT_EQ(player.getLeaves().size(), 1u);
    EXPECT_EQ(player.getLeaves()[0].m_animData, clip1.animation.getBlock());
}
