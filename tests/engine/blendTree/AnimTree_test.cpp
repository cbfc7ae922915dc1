#include "AnimTreeTestSupport.h"
#include "BlendTreeTestSupport.h"

#include "../../support/BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using BlendTreeTest::AllocationCount;
using BlendTreeTest::id;
using BlendTreeTest::within;

struct AnimFactories
{
    ObjectFactory templates{"AnimTreeNode"};
    ObjectFactory nodes{"AnimTreeNodeInstance"};
    AnimFactories() { registerAnimTreeNodes(templates, nodes); }
};

AnimFactories& animFactories()
{
    static AnimFactories s_factories;
    return s_factories;
}

// A play-anim template as cooked: no inputs, weight 1.
BigEndianBytes& playAnim(BigEndianBytes& bytes, const char* name, const char* anim)
{
    bytes.u32be(AnimTreeNodePlayAnim_Template::GetClassCRCStatic()).u32be(id(name)).u32be(id(anim));
    bytes.u32be(1).u32be(1); // usePatches, useEvents
    for (int input = 0; input < 2; ++input)
    {
        bytes.u32be(0xFFFFFFFFu).f32be(0.0f).f32be(1.0f).f32be(0.0f).f32be(1.0f); // name, ranges
        bytes.u32be(0).u32be(0).u32be(0).u32be(0);                                // flags
        bytes.u32be(0).u32be(0).f32be(0.0f);                                      // no curve
    }
    return bytes.f32be(1.0f);
}

// Leaf "idle" (walk); sequence "seq" of "a" (lever) and "b" (walk) played
// twice; a transition idle -> seq of 4 frames playing "T" (lever).
std::string cookedAnimTree()
{
    BigEndianBytes bytes;
    bytes.u32be(1); // data version
    bytes.u32be(2);
    playAnim(bytes, "idle", "walk");
    bytes.u32be(AnimTreeNodeSequence_Template::GetClassCRCStatic()).u32be(id("seq"));
    bytes.u32be(2);
    playAnim(bytes, "a", "lever");
    playAnim(bytes, "b", "walk");
    bytes.u32be(0);                            // keepChosenBranch
    bytes.u32be(1).u32be(0).u32be(0).u32be(0); // loopCount, random, max, min
    bytes.u32be(1);                            // transitions
    bytes.u32be(4).u32be(2).u32be(0);
    bytes.u32be(1).u32be(id("idle"));
    bytes.u32be(1).u32be(id("seq"));
    playAnim(bytes, "T", "lever");
    bytes.u32be(0); // layers
    return bytes.data;
}

bool readAnimTree(const std::string& data, AnimTree_Template& treeTemplate)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(data.data()), static_cast<i32>(data.size()));
    CSerializerObjectBinary reader(&archive, false);
    treeTemplate.m_nodeFactory = &animFactories().templates;
    treeTemplate.m_nodeInstanceFactory = &animFactories().nodes;
    treeTemplate.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

TEST(AnimTree, ClassIdentityAndRegistries)
{
    EXPECT_EQ(AnimTree::GetClassCRCStatic(), BlendTree<AnimTreeResult>::GetClassCRCStatic());
    EXPECT_EQ(AnimTree_Template::GetClassCRCStatic(), id("AnimTree_Template"));
    EXPECT_TRUE(AnimTree_Template::IsClassCRCStatic(id("BlendTreeTemplate")));
    EXPECT_TRUE(AnimTreeNodePlayAnim_Template::IsClassCRCStatic(id("BlendTreeNodeTemplate")));
    EXPECT_TRUE(AnimTreeNodeSequence::IsClassCRCStatic(id("BlendTreeNodeBlend")));

    // A new template takes the registries in use.
    const BlendTreeFactories previous = getBlendTreeFactories();
    BlendTreeFactories mine;
    mine.m_animTreeNode = &animFactories().templates;
    mine.m_animTreeNodeInstance = &animFactories().nodes;
    setBlendTreeFactories(mine);
    AnimTree_Template bound;
    setBlendTreeFactories(previous);
    EXPECT_EQ(bound.m_nodeFactory, &animFactories().templates);
    EXPECT_EQ(bound.m_nodeInstanceFactory, &animFactories().nodes);
}

TEST(AnimTree, CookedTemplateReadsLinksAndWritesTheSameBytes)
{
    const std::string data = cookedAnimTree();
    AnimTree_Template treeTemplate;
    ASSERT_TRUE(readAnimTree(data, treeTemplate));
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    EXPECT_EQ(treeTemplate.m_nodeMap.size(), 4u); // idle, seq, a, b
    const auto* sequence = static_cast<const AnimTreeNodeSequence_Template*>(treeTemplate.m_nodeTemplates[1]);
    ASSERT_TRUE(sequence->IsClassCRC(AnimTreeNodeSequence_Template::GetClassCRCStatic()));
    EXPECT_EQ(sequence->m_loopCount, 1);
    const auto* a = static_cast<const AnimTreeNodePlayAnim_Template*>(sequence->m_children[0]);
    EXPECT_EQ(a->m_animName, StringID("lever"));
    EXPECT_FALSE(a->m_cursorInput.isValid());
    EXPECT_TRUE(a->hasTransitionTo(&treeTemplate.m_transitions[0]));

    ArchiveMemory written;
    CSerializerObjectBinary writer(&written, false);
    treeTemplate.Serialize(&writer, ESerialize_Data_Save);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.getData()), static_cast<size_t>(written.getLength())),
              data);

    for (size_t cut = 4; cut < data.size(); cut += 5)
    {
        AnimTree_Template damaged;
        EXPECT_FALSE(readAnimTree(data.substr(0, cut), damaged)) << cut;
    }
    treeTemplate.onTemplateDelete();
}

// Idle for two frames, then the sequence (through the transition): each
// update as text, with the tree's cursor before the transition step.
std::vector<std::string> play(AnimTree& tree, InputList& inputs)
{
    std::vector<std::string> trace;
    tree.m_requestedNode = StringID("idle");
    for (int frame = 0; frame < 16; ++frame)
    {
        if (frame == 3)
            tree.m_requestedNode = StringID("seq");
        tree.update(0.25f, inputs);
        std::string line;
        for (const AnimTreeResultLeaf& leaf : tree.m_result.m_resultLeaves)
            line += std::to_string(leaf.m_frameInfo->m_subAnimIndex) + ":" + std::to_string(leaf.m_weight) + " ";
        line += "c " + std::to_string(tree.m_result.m_cursor) + (tree.m_result.m_isFinished ? " finished" : "") +
                " saved " + std::to_string(tree.m_savedCursor) +
                (tree.m_currentTransition != nullptr ? " in transition" : "");
        trace.push_back(line);
    }
    return trace;
}

TEST(AnimTree, TransitionsEndWhenTheirNodeFinishes)
{
    AnimTree_Template treeTemplate;
    ASSERT_TRUE(readAnimTree(cookedAnimTree(), treeTemplate));
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    AnimTreeTest::OneSecondSet set;
    InputList inputs;
    AnimTree tree;
    tree.createFromTemplate(&treeTemplate);
    BlendTreeInitData<AnimTreeResult> data;
    data.m_inputs = &inputs;
    data.m_loadedInPlace = false;
    tree.init(&data, &treeTemplate);
    tree.onLoadResource(&set.load);
    EXPECT_TRUE(tree.validate());
    const std::vector<std::string> trace = play(tree, inputs);
    tree.free();

    // "T" (lever, index 2) shows its first frame, plays 4 steps of 0.25 s
    // and is done: the sequence starts with "a" (lever again) and "b".
    const std::vector<std::string> expected = {
        "0:1.000000 c 0.000000 saved 0.000000",
        "0:1.000000 c 0.250000 saved 0.000000",
        "0:1.000000 c 0.500000 saved 0.250000",
        "2:1.000000 c 0.000000 saved 0.500000 in transition",
        "2:1.000000 c 0.250000 saved 0.000000 in transition",
        "2:1.000000 c 0.500000 saved 0.250000 in transition",
        "2:1.000000 c 0.750000 saved 0.500000 in transition",
        // The transition's last frame ends it and the sequence starts
        // with "a" in the same update; "b" (walk) follows "a".
        "2:1.000000 c 0.000000 saved 0.750000",
        "2:1.000000 c 0.250000 saved 0.000000",
        "2:1.000000 c 0.500000 saved 0.250000",
        "2:1.000000 c 0.750000 saved 0.500000",
        "2:1.000000 c 1.000000 saved 0.750000",
        "0:1.000000 c 0.000000 saved 1.000000",
    };
    ASSERT_GE(trace.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(trace[i], expected[i]) << i;
}

TEST(AnimTree, InstanceImageIsWrittenOnceAndReadIntoOneBlockPerOwner)
{
    AnimTree_Template treeTemplate;
    ASSERT_TRUE(readAnimTree(cookedAnimTree(), treeTemplate));
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    BlendTreeInstanceImage<AnimTree> image;
    ASSERT_TRUE(image.build(treeTemplate));

    AnimTree* first = nullptr;
    {
        AllocationCount count;
        first = image.createInstance();
        EXPECT_EQ(AllocationCount::s_count, 1u);
    }
    AnimTree* second = image.createInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const u32 size = image.getBlockSize();
    ASSERT_EQ(first->m_nodes.size(), 2u);
    for (BlendTreeNode<AnimTreeResult>* node : first->m_nodes)
        EXPECT_TRUE(within(node, first, size));
    auto* sequence = static_cast<BlendTreeNodeBlend<AnimTreeResult>*>(first->m_nodes[1]);
    ASSERT_EQ(sequence->m_children.size(), 2u);
    EXPECT_TRUE(sequence->m_children[1]->IsClassCRC(AnimTreeNodePlayAnim::GetClassCRCStatic()));
    EXPECT_TRUE(within(sequence->m_children[1], first, size));
    EXPECT_TRUE(within(first->m_transitions[0].m_node, first, size));
    EXPECT_FALSE(within(second->m_nodes[0], first, size));

    // Bound and loaded, each plays as a tree made on the heap.
    AnimTreeTest::OneSecondSet set;
    InputList inputs;
    AnimTree reference;
    reference.createFromTemplate(&treeTemplate);
    BlendTreeInitData<AnimTreeResult> heapData;
    heapData.m_inputs = &inputs;
    heapData.m_loadedInPlace = false;
    reference.init(&heapData, &treeTemplate);
    reference.onLoadResource(&set.load);
    const std::vector<std::string> expected = play(reference, inputs);
    reference.free();
    for (AnimTree* tree : {first, second})
    {
        BlendTreeInitData<AnimTreeResult> data;
        data.m_inputs = &inputs;
        tree->init(&data, &treeTemplate);
        tree->onLoadResource(&set.load);
        EXPECT_TRUE(tree->validate());
        EXPECT_EQ(play(*tree, inputs), expected);
    }
    BlendTreeInstanceImage<AnimTree>::destroyInstance(first);
    BlendTreeInstanceImage<AnimTree>::destroyInstance(second);
}
} // namespace
} // namespace ZOR
