#include "core/archive/ByteOrder.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Animation3DPlayer.h"
#include "engine/animation3D/Animation3DResource.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/animation3D/Animation3DTree.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/blendTree/InputCriterias.h"

#include <gtest/gtest.h>

#include <memory>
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
struct LoadedClipResource : Animation3DResource
{
    LoadedClipResource() : Animation3DResource(Path("clips/clip.a3d")) { m_physicallyLoaded = true; }
};

// A clip with a compiled block, held by its resource and resolved into a set
// entry.
struct Clip
{
    LoadedClipResource resource;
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

// A tree whose result and transition decision the test sets before each step.
class ScriptedTree : public Animation3DTree
{
public:
    void updateTree(f32 dt, vector<Input>*) override { lastDt = dt; }
    bool isNodePresent(StringID node) const override { return node.isValid() && node == known; }

    void play(std::initializer_list<Animation3DTreeResultLeaf> leaves, u32 blendFrames = NoBlendDecision)
    {
        m_result.m_resultLeaves.clear();
        for (const Animation3DTreeResultLeaf& leaf : leaves)
            m_result.m_resultLeaves.push_back(leaf);
        m_blendFrames = blendFrames;
    }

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
    void SetUp() override { Log::setSink(&capture, this); }
    void TearDown() override { Log::setSink(nullptr, nullptr); }
    static void capture(LogLevel level, const char*, void* user)
    {
        if (level == LogLevel::Error)
            ++static_cast<Animation3DPlayerTest*>(user)->errors;
    }

    // Puts the player on the scripted tree with an action.
    void runTree()
    {
        player.setSkeleton(&chain.skeleton);
        player.setTree(&tree, &inputs);
        player.setAction(StringID("walk"));
    }

    int errors = 0;
    Animation3DPlayer player;
    ScriptedTree tree;
    vector<Input> inputs;
    ChainSkeleton chain;
    Clip clip0{10}, clip1{11}, clip2{12}, clip3{13};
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
    EXPECT_EQ(errors, 1);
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
