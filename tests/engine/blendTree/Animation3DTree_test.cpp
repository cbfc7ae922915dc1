#include "BlendTreeTestSupport.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation3D/Animation3DSet.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/Animation3DTree/Animation3DTree.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRandomBranch.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeSequence.h"
#include "engine/blendTree/BlendTreeRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <utility>

namespace ZOR
{
namespace
{
using namespace BlendTreeTest;

// Clip handles the 3D test leaf plays: leaf id n plays s_clips[n].
Animation3DInfo s_clips[8];

u32 clipId(const Animation3DInfo* info)
{
    return static_cast<u32>(info - s_clips);
}

class Test3DLeaf;

class Test3DLeaf_Template : public BlendTreeNodeTemplate<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Test3DLeaf_Template, BlendTreeNodeTemplate<Animation3DTreeResult>)

public:
    BlendTreeNode<Animation3DTreeResult>* createNode() const override;

    u32 m_id = 0;
    u32 m_finishedAfter = 0;
};

// Plays clip m_id; finished from m_finishedAfter updates after activation.
class Test3DLeaf : public BlendTreeNode<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Test3DLeaf, BlendTreeNode<Animation3DTreeResult>)

public:
    void updateResult(f32 dt, const InputList&, BlendTreeResultBase* result) override
    {
        const auto* leafTemplate = static_cast<const Test3DLeaf_Template*>(m_nodeTemplate);
        Animation3DTreeResult* out = static_cast<Animation3DTreeResult*>(result);
        out->m_playingNodes.push_back(this);
        Animation3DTreeResultLeaf leaf;
        leaf.m_animInfo = &s_clips[leafTemplate->m_id];
        leaf.m_time = dt;
        out->m_resultLeaves.push_back(leaf);
        ++m_updates;
        out->m_isFinished = leafTemplate->m_finishedAfter != 0 && m_updates >= leafTemplate->m_finishedAfter;
    }
    void onBecomeActive(const InputList&) override { m_updates = 0; }

    u32 m_updates = 0;
};

BlendTreeNode<Animation3DTreeResult>* Test3DLeaf_Template::createNode() const
{
    return Test3DLeaf::CreateNewObjectStatic();
}

// Clip handles of the 2D test leaf: leaf id n plays s_cursors[n].
SubAnimFrameInfo s_cursors[8];

class Test2DLeaf;

class Test2DLeaf_Template : public BlendTreeNodeTemplate<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Test2DLeaf_Template, BlendTreeNodeTemplate<AnimTreeResult>)

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    u32 m_id = 0;
    u32 m_finishedAfter = 0;
};

// The 2D twin of Test3DLeaf.
class Test2DLeaf : public BlendTreeNode<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Test2DLeaf, BlendTreeNode<AnimTreeResult>)

public:
    void updateResult(f32, const InputList&, BlendTreeResultBase* result) override
    {
        const auto* leafTemplate = static_cast<const Test2DLeaf_Template*>(m_nodeTemplate);
        AnimTreeResult* out = static_cast<AnimTreeResult*>(result);
        out->m_playingNodes.push_back(this);
        AnimTreeResultLeaf leaf;
        leaf.m_frameInfo = &s_cursors[leafTemplate->m_id];
        out->m_resultLeaves.push_back(leaf);
        ++m_updates;
        out->m_isFinished = leafTemplate->m_finishedAfter != 0 && m_updates >= leafTemplate->m_finishedAfter;
    }
    void onBecomeActive(const InputList&) override { m_updates = 0; }

    u32 m_updates = 0;
};

BlendTreeNode<AnimTreeResult>* Test2DLeaf_Template::createNode() const
{
    return Test2DLeaf::CreateNewObjectStatic();
}

// The leaf kinds of every result type behind one maker.
template <class T>
BlendTreeNodeTemplate<T>* makeLeaf(u32 id, u32 finishedAfter = 0);

template <>
BlendTreeNodeTemplate<TestResult>* makeLeaf<TestResult>(u32 id, u32 finishedAfter)
{
    return leaf(nullptr, id, finishedAfter);
}

template <>
BlendTreeNodeTemplate<Animation3DTreeResult>* makeLeaf<Animation3DTreeResult>(u32 id, u32 finishedAfter)
{
    Test3DLeaf_Template* node = new Test3DLeaf_Template();
    node->m_id = id;
    node->m_finishedAfter = finishedAfter;
    return node;
}

template <>
BlendTreeNodeTemplate<AnimTreeResult>* makeLeaf<AnimTreeResult>(u32 id, u32 finishedAfter)
{
    Test2DLeaf_Template* node = new Test2DLeaf_Template();
    node->m_id = id;
    node->m_finishedAfter = finishedAfter;
    return node;
}

template <class B, class T>
B* makeBranch(const char* name, std::initializer_list<BlendTreeNodeTemplate<T>*> children)
{
    B* node = new B();
    node->m_nodeName = StringID(name);
    for (BlendTreeNodeTemplate<T>* child : children)
        node->m_children.push_back(child);
    return node;
}

// add(blend-branches on "speed" over clips 0..2 at 1,
//     choose-branch on "mode": clip 3, or a branch transition 4 -> 5, at 0.5)
template <class T>
BlendTreeNodeTemplate<T>* makeShape()
{
    auto* branches =
        makeBranch<BlendTreeNodeBlendBranches_Template<T>, T>("move", {makeLeaf<T>(0), makeLeaf<T>(1), makeLeaf<T>(2)});
    for (f32 position : {0.0f, 1.0f, 2.0f})
    {
        typename BlendTreeNodeBlendBranches_Template<T>::BlendLeaf blendLeaf;
        blendLeaf.m_position = position;
        branches->m_leaves.push_back(blendLeaf);
    }
    branches->m_inputName = StringID("speed");

    auto* transition =
        makeBranch<BlendTreeNodeBranchTransition_Template<T>, T>("turn", {makeLeaf<T>(4), makeLeaf<T>(5)});
    transition->m_duration = 0.3f;

    auto* choose = makeBranch<BlendTreeNodeChooseBranch_Template<T>, T>("act", {makeLeaf<T>(3), transition});
    choose->m_blendTime = 0.2f;
    for (u32 i = 0; i < 2; ++i)
    {
        typename BlendTreeNodeChooseBranch_Template<T>::BlendLeaf blendLeaf;
        CriteriaDesc desc;
        desc.m_inputName = StringID("mode");
        desc.m_op = CriteriaOperator_Equals;
        desc.m_referenceValue = static_cast<f32>(i);
        blendLeaf.m_criteria.push_back(desc);
        choose->m_leaves.push_back(blendLeaf);
    }

    auto* add = makeBranch<BlendTreeNodeAddBranch_Template<T>, T>("root", {branches, choose});
    add->m_branchWeights.resize(2);
    add->m_branchWeights[0].m_weight = 1.0f;
    add->m_branchWeights[1].m_weight = 0.5f;
    return add;
}

using Entries = std::vector<std::pair<u32, f32>>;

Entries entriesOf(const TestResult& result)
{
    Entries entries;
    for (const TestLeafEntry& leaf : result.m_leaves)
        entries.emplace_back(leaf.id, leaf.weight);
    return entries;
}

Entries entriesOf(const Animation3DTreeResult& result)
{
    Entries entries;
    for (const Animation3DTreeResultLeaf& leaf : result.m_resultLeaves)
        entries.emplace_back(clipId(leaf.m_animInfo), leaf.m_weight);
    return entries;
}

Entries entriesOf(const AnimTreeResult& result)
{
    Entries entries;
    for (const AnimTreeResultLeaf& leaf : result.m_resultLeaves)
        entries.emplace_back(static_cast<u32>(leaf.m_frameInfo - s_cursors), leaf.m_weight);
    return entries;
}

// The node names and clip ids of a playing list, in order.
template <class T>
std::vector<u32> playingOf(const typename BlendTreeResult<T>::NodeList& nodes)
{
    std::vector<u32> ids;
    for (BlendTreeNode<T>* node : nodes)
    {
        const bool isLeaf = node->IsClassCRC(TestLeaf::GetClassCRCStatic()) ||
                            node->IsClassCRC(Test3DLeaf::GetClassCRCStatic()) ||
                            node->IsClassCRC(Test2DLeaf::GetClassCRCStatic());
        if (!isLeaf)
            ids.push_back(100 + node->getTemplate()->m_nodeName.getId() % 100);
        else if constexpr (std::is_same_v<T, TestResult>)
            ids.push_back(static_cast<const TestLeaf_Template*>(node->getTemplate())->m_id);
        else if constexpr (std::is_same_v<T, AnimTreeResult>)
            ids.push_back(static_cast<const Test2DLeaf_Template*>(node->getTemplate())->m_id);
        else
            ids.push_back(static_cast<const Test3DLeaf_Template*>(node->getTemplate())->m_id);
    }
    return ids;
}

struct Frame
{
    Entries entries;
    std::vector<u32> treePlaying;
    std::vector<u32> resultPlaying;
    bool finished = false;
};

// Runs the scripted inputs over the shape built for T.
template <class T, class Tree>
std::vector<Frame> runShape()
{
    BlendTreeTemplate<T> treeTemplate;
    treeTemplate.m_nodeTemplates.push_back(makeShape<T>());
    EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    InputList inputs;
    inputs.push_back(Input(StringID("speed"), 0.0f));
    inputs.push_back(Input(StringID("mode"), 0.0f));
    Tree tree;
    tree.createFromTemplate(&treeTemplate);
    BlendTreeInitData<T> data;
    data.m_inputs = &inputs;
    data.m_loadedInPlace = false;
    tree.init(&data, &treeTemplate);
    tree.m_requestedNode = StringID("root");

    std::vector<Frame> frames;
    for (u32 step = 0; step < 16; ++step)
    {
        inputs[0].setValue(0.15f * static_cast<f32>(step));
        inputs[1].setValue(step >= 4 && step < 11 ? 1.0f : 0.0f);
        tree.update(0.1f, inputs);
        Frame frame;
        frame.entries = entriesOf(tree.m_result);
        frame.treePlaying = playingOf<T>(tree.m_playingNodes);
        frame.resultPlaying = playingOf<T>(tree.m_result.m_playingNodes);
        frame.finished = tree.m_result.m_isFinished;
        frames.push_back(frame);
    }
    tree.free();
    return frames;
}

TEST(Animation3DTree, GenericNodesGiveTheSameListsAndWeightsIn2DAnd3D)
{
    const std::vector<Frame> reference = runShape<TestResult, BlendTree<TestResult>>();
    const std::vector<Frame> in2D = runShape<AnimTreeResult, AnimTree>();
    const std::vector<Frame> in3D = runShape<Animation3DTreeResult, Animation3DTree>();
    bool sawFade = false;
    for (const std::vector<Frame>* run : {&in2D, &in3D})
    {
        ASSERT_EQ(reference.size(), run->size());
        for (size_t i = 0; i < reference.size(); ++i)
        {
            SCOPED_TRACE(::testing::Message() << (run == &in2D ? "2D" : "3D") << " update " << i);
            const Frame& frame = (*run)[i];
            ASSERT_EQ(reference[i].entries.size(), frame.entries.size());
            for (size_t e = 0; e < reference[i].entries.size(); ++e)
            {
                EXPECT_EQ(reference[i].entries[e].first, frame.entries[e].first);
                EXPECT_FLOAT_EQ(reference[i].entries[e].second, frame.entries[e].second);
            }
            EXPECT_EQ(reference[i].treePlaying, frame.treePlaying);
            EXPECT_EQ(reference[i].resultPlaying, frame.resultPlaying);
            EXPECT_EQ(reference[i].finished, frame.finished);
            sawFade = sawFade || reference[i].entries.size() >= 4;
        }
    }
    // The script reaches the fades of the choose-branch and the transition.
    EXPECT_TRUE(sawFade);
}

BlendTreeNodeTemplate<Animation3DTreeResult>* namedLeaf(const char* name, u32 id, u32 finishedAfter = 0)
{
    BlendTreeNodeTemplate<Animation3DTreeResult>* node = makeLeaf<Animation3DTreeResult>(id, finishedAfter);
    node->m_nodeName = StringID(name);
    return node;
}

// Root leaves "a" (clip 0) and "b" (clip 1); going from a to b plays clip 7
// as the transition over 5 frames.
struct TransitionRig
{
    explicit TransitionRig(u32 transitionFinishedAfter)
    {
        treeTemplate.m_nodeTemplates.push_back(namedLeaf("a", 0));
        treeTemplate.m_nodeTemplates.push_back(namedLeaf("b", 1));
        BlendTreeTransition_Template<Animation3DTreeResult> transition;
        transition.m_fromNodes.push_back(StringID("a"));
        transition.m_toNodes.push_back(StringID("b"));
        transition.m_blendFrames = 5;
        transition.m_node = makeLeaf<Animation3DTreeResult>(7, transitionFinishedAfter);
        treeTemplate.m_transitions.push_back(transition);
        EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
        tree.createFromTemplate(&treeTemplate);
        BlendTreeInitData<Animation3DTreeResult> data;
        data.m_inputs = &inputs;
        data.m_loadedInPlace = false;
        tree.init(&data, &treeTemplate);
    }
    ~TransitionRig() { tree.free(); }

    std::vector<u32> clips() const
    {
        std::vector<u32> ids;
        for (const Animation3DTreeResultLeaf& leaf : tree.m_result.m_resultLeaves)
            ids.push_back(clipId(leaf.m_animInfo));
        return ids;
    }

    Animation3DTree_Template treeTemplate;
    InputList inputs;
    Animation3DTree tree;
};

TEST(Animation3DTree, TransitionEndsWhenItsResultFinishesOrThePlayerAsks)
{
    struct Case
    {
        u32 finishedAfter;      // of the transition's node (0: never)
        u32 requestEndAtUpdate; // the player's request, before that update (0: none)
        u32 transitionUpdates;  // updates that play the transition's clip
    };
    const Case cases[] = {
        {0, 0, 6}, // runs as long as we look
        {0, 4, 2}, // the request ends it at the next step
        {3, 0, 2}, // its result reports finished on its third update
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "finishedAfter " << c.finishedAfter << ", end at " << c.requestEndAtUpdate);
        TransitionRig rig(c.finishedAfter);
        rig.tree.m_requestedNode = StringID("a");
        rig.tree.updateTree(0.1f, &rig.inputs);
        EXPECT_EQ(rig.tree.getActiveNodeName(), StringID("a"));
        EXPECT_EQ(rig.clips(), std::vector<u32>{0});
        rig.tree.m_requestedNode = StringID("b");
        u32 transitionUpdates = 0;
        for (u32 update = 2; update < 8; ++update)
        {
            if (update == c.requestEndAtUpdate)
                rig.tree.m_endTransitionRequested = true;
            rig.tree.updateTree(0.1f, &rig.inputs);
            EXPECT_EQ(rig.tree.getActiveNodeName(), StringID("b"));
            if (update == 2)
            {
                EXPECT_EQ(rig.tree.m_blendFrames, 5u);
            }
            if (rig.clips() == std::vector<u32>{7})
            {
                ++transitionUpdates;
                EXPECT_NE(rig.tree.m_currentTransition, nullptr) << "update " << update;
            }
            else
            {
                EXPECT_EQ(rig.clips(), std::vector<u32>{1}) << "update " << update;
                EXPECT_EQ(rig.tree.m_currentTransition, nullptr) << "update " << update;
            }
            EXPECT_FALSE(rig.tree.m_endTransitionRequested);
        }
        EXPECT_EQ(transitionUpdates, c.transitionUpdates);
    }
}

TEST(Animation3DTree, IdentityNamesAndRootCount)
{
    TransitionRig rig(0);
    EXPECT_TRUE(rig.tree.IsClassCRC(classIdOf("Animation3DTree")));
    EXPECT_TRUE(rig.tree.IsClassCRC(classIdOf("BlendTree")));
    EXPECT_TRUE(rig.treeTemplate.IsClassCRC(classIdOf("Animation3DTree_Template")));
    EXPECT_EQ(rig.tree.getRootNodeCount(), 2u);
    EXPECT_TRUE(rig.tree.isNodePresent(StringID("b")));
    EXPECT_FALSE(rig.tree.isNodePresent(StringID("c")));
    EXPECT_FALSE(rig.tree.isNodePresent(StringID(StringID::InvalidId)));
    // Before any update no node is active.
    EXPECT_FALSE(rig.tree.getActiveNodeName().isValid());
    EXPECT_EQ(Animation3DTreeResult::getObjName(), nullptr);
}

TEST(Animation3DTreeResult, MergingScalesWeightsOnlyAndTheMainGivesTheSummary)
{
    Animation3DTreeResult::LeafList::value_type leaf;
    leaf.m_animInfo = &s_clips[2];
    leaf.m_time = 0.75f;
    leaf.m_weight = 0.5f;
    leaf.m_nodeFlag = true;
    leaf.m_userProperties.push_back(Animation3DTreeResultLeaf::UserPropertyKey{3, 9});
    Animation3DTreeResultLeaf::UserPropertyList previous;
    leaf.m_previousUserProperties = &previous;

    for (bool isMain : {false, true})
        for (bool isDominant : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << "main " << isMain << ", dominant " << isDominant);
            Animation3DTreeResult child;
            child.m_resultLeaves.push_back(leaf);
            child.m_cursor = 0.25f;
            child.m_isFinished = true;
            child.m_isLooped = true;
            Animation3DTreeResult parent;
            parent.updateBlend(&child, isMain, isDominant, 0.5f);
            ASSERT_EQ(parent.m_resultLeaves.size(), 1u);
            const Animation3DTreeResultLeaf& merged = parent.m_resultLeaves[0];
            EXPECT_FLOAT_EQ(merged.m_weight, 0.25f);
            EXPECT_EQ(merged.m_animInfo, &s_clips[2]);
            EXPECT_FLOAT_EQ(merged.m_time, 0.75f);
            EXPECT_TRUE(merged.m_nodeFlag);
            ASSERT_EQ(merged.m_userProperties.size(), 1u);
            EXPECT_EQ(merged.m_userProperties[0].m_value, 9u);
            EXPECT_EQ(merged.m_previousUserProperties, &previous);
            EXPECT_EQ(parent.m_isFinished, isMain);
            EXPECT_EQ(parent.m_isLooped, isMain);
            EXPECT_FLOAT_EQ(parent.m_cursor, isMain ? 0.25f : 0.0f);

            // A layer's leaves go in unchanged, the summary stays.
            Animation3DTreeResult layered;
            layered.addLayer(&child);
            ASSERT_EQ(layered.m_resultLeaves.size(), 1u);
            EXPECT_FLOAT_EQ(layered.m_resultLeaves[0].m_weight, 0.25f);
            EXPECT_FALSE(layered.m_isFinished);
        }
}
// A 3D tree whose only root node is root.
struct RootRig
{
    explicit RootRig(BlendTreeNodeTemplate<Animation3DTreeResult>* root)
    {
        root->m_nodeName = StringID("root");
        treeTemplate.m_nodeTemplates.push_back(root);
        EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
        tree.createFromTemplate(&treeTemplate);
        BlendTreeInitData<Animation3DTreeResult> data;
        data.m_inputs = &inputs;
        data.m_loadedInPlace = false;
        tree.init(&data, &treeTemplate);
        tree.m_requestedNode = StringID("root");
    }
    ~RootRig() { tree.free(); }

    // The clip played by each update, -1 for none, and the finished flags.
    void run(u32 updates, std::vector<i32>& clips, std::vector<bool>& finished)
    {
        for (u32 i = 0; i < updates; ++i)
        {
            tree.updateTree(0.1f, &inputs);
            const auto& leaves = tree.m_result.m_resultLeaves;
            clips.push_back(leaves.size() == 1 ? static_cast<i32>(clipId(leaves[0].m_animInfo)) : -1);
            finished.push_back(tree.m_result.m_isFinished);
        }
    }
    template <class N>
    N* root() const
    {
        return static_cast<N*>(tree.getNode(StringID("root")));
    }

    Animation3DTree_Template treeTemplate;
    InputList inputs;
    Animation3DTree tree;
};

Animation3DTreeNodeSequence_Template* sequenceOf(u32 children, u32 finishedAfter, i32 loopCount)
{
    auto* sequence = new Animation3DTreeNodeSequence_Template();
    for (u32 i = 0; i < children; ++i)
        sequence->m_children.push_back(makeLeaf<Animation3DTreeResult>(i, finishedAfter));
    sequence->m_loopCount = loopCount;
    return sequence;
}

TEST(Animation3DTreeNodeSequence, PlaysItsChildrenInOrderForTheLoopCount)
{
    struct Case
    {
        i32 loopCount;
        std::vector<i32> clips;
        std::vector<bool> finished;
    };
    const Case cases[] = {
        {0, {0, 0, 1, 1, 1, 1}, {false, false, false, true, true, true}},
        {1, {0, 0, 1, 1, 0, 0, 1, 1, 1}, {false, false, false, false, false, false, false, true, true}},
        {-1, {0, 0, 1, 1, 0, 0, 1, 1, 0}, {false, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "loopCount " << c.loopCount);
        RootRig rig(sequenceOf(2, 2, c.loopCount));
        std::vector<i32> clips;
        std::vector<bool> finished;
        rig.run(static_cast<u32>(c.clips.size()), clips, finished);
        EXPECT_EQ(clips, c.clips);
        EXPECT_EQ(finished, c.finished);
    }
    // Without children it plays nothing and lists itself.
    RootRig empty(sequenceOf(0, 0, 0));
    std::vector<i32> clips;
    std::vector<bool> finished;
    empty.run(2, clips, finished);
    EXPECT_EQ(clips, (std::vector<i32>{-1, -1}));
    EXPECT_EQ(empty.tree.m_result.m_playingNodes.size(), 1u);
}

TEST(Animation3DTreeNodeSequence, RandomLoopCountIsDrawnBetweenTheBoundsInEitherOrder)
{
    for (bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped);
        std::set<i32> targets;
        for (u32 seed = 1; seed <= 40; ++seed)
        {
            seedBlendTreeRandom(seed);
            Animation3DTreeNodeSequence_Template* sequence = sequenceOf(1, 1, 0);
            sequence->m_randomLoopCount = true;
            sequence->m_minLoopCount = swapped ? 4 : 2;
            sequence->m_maxLoopCount = swapped ? 2 : 4;
            RootRig rig(sequence);
            std::vector<i32> clips;
            std::vector<bool> finished;
            rig.run(8, clips, finished);
            const i32 target = rig.root<Animation3DTreeNodeSequence>()->m_loopTarget;
            targets.insert(target);
            // The list plays target + 1 times, one update each.
            for (i32 i = 0; i < 8; ++i)
                EXPECT_EQ(finished[static_cast<size_t>(i)], i >= target) << "seed " << seed << ", update " << i;
        }
        EXPECT_EQ(targets, (std::set<i32>{2, 3, 4}));
    }
}

Animation3DTreeNodeRandomBranch_Template* randomOf(u32 children, u32 finishedAfter, u32 initialLeaf, bool repick = true)
{
    auto* random = new Animation3DTreeNodeRandomBranch_Template();
    for (u32 i = 0; i < children; ++i)
    {
        random->m_children.push_back(makeLeaf<Animation3DTreeResult>(i, finishedAfter));
        random->m_leaves.push_back(BlendTreeNodeChooseBranch_Template<Animation3DTreeResult>::BlendLeaf());
    }
    random->m_initialLeaf = initialLeaf;
    random->m_repickOnFinish = repick;
    return random;
}

TEST(Animation3DTreeNodeRandomBranch, DrawsWhenAChildFinishesOnlyWithAMarkedLeaf)
{
    using Choose = BlendTreeNodeChooseBranch<Animation3DTreeResult>;
    // With an initial leaf: the draw comes first, the initial leaf plays,
    // and every finish draws again; the seed fixes the sequence.
    std::vector<i32> first;
    for (int run = 0; run < 2; ++run)
    {
        seedBlendTreeRandom(7);
        RootRig rig(randomOf(3, 1, 2));
        std::vector<i32> clips;
        std::vector<bool> finished;
        rig.run(30, clips, finished);
        EXPECT_EQ(clips[0], 2);
        EXPECT_EQ(std::set<i32>(clips.begin(), clips.end()), (std::set<i32>{0, 1, 2}));
        for (bool f : finished)
            EXPECT_FALSE(f);
        if (run == 0)
            first = clips;
        else
            EXPECT_EQ(clips, first);
    }

    // Without one the drawn child plays on at full weight, no redraw, and
    // no child is listed as playing.
    for (u32 seed : {1u, 2u, 3u})
    {
        seedBlendTreeRandom(seed);
        RootRig rig(randomOf(3, 1, Choose::NoLeaf));
        std::vector<i32> clips;
        std::vector<bool> finished;
        rig.run(5, clips, finished);
        EXPECT_EQ(std::set<i32>(clips.begin(), clips.end()).size(), 1u) << "seed " << seed;
        EXPECT_NE(clips[0], -1);
        EXPECT_FLOAT_EQ(rig.tree.m_result.m_resultLeaves[0].m_weight, 1.0f);
        EXPECT_TRUE(finished.back());
        EXPECT_EQ(rig.root<Choose>()->getActiveLeaf(), Choose::NoLeaf);
        EXPECT_EQ(rig.tree.m_playingNodes.size(), 1u);
    }

    // No redraw asked: the child ends and the node reports it.
    RootRig once(randomOf(3, 2, 1, false));
    std::vector<i32> clips;
    std::vector<bool> finished;
    once.run(3, clips, finished);
    EXPECT_EQ(clips, (std::vector<i32>{1, 1, 1}));
    EXPECT_EQ(finished, (std::vector<bool>{false, true, true}));

    // Without children nothing plays.
    RootRig empty(randomOf(0, 1, 0));
    clips.clear();
    finished.clear();
    empty.run(2, clips, finished);
    EXPECT_EQ(clips, (std::vector<i32>{-1, -1}));
}

// Only leaves that have a child are drawn: a node holding fewer leaves than
// children (the base node's leafCount) never draws a child without a
// weight, which would leave it playing nothing.
TEST(Animation3DTreeNodeRandomBranch, DrawsOnlyChildrenThatHaveALeaf)
{
    using Choose = BlendTreeNodeChooseBranch<Animation3DTreeResult>;
    for (u32 seed = 1; seed <= 12; ++seed)
    {
        seedBlendTreeRandom(seed);
        RootRig rig(randomOf(3, 1, Choose::NoLeaf));
        rig.root<Choose>()->m_leaves.resize(1);
        std::vector<i32> clips;
        std::vector<bool> finished;
        rig.run(3, clips, finished);
        EXPECT_EQ(clips, (std::vector<i32>{0, 0, 0})) << "seed " << seed;
    }
}
} // namespace
} // namespace ZOR
