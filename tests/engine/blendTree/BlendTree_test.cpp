#include "BlendTreeTestSupport.h"
#include "LogLineCapture.h"

#include "../../support/BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using namespace BlendTreeTest;

TEST(BlendTree, ClassIdentity)
{
    struct Case
    {
        u32 classId;
        u32 expected;
    };
    const Case cases[] = {
        {TestTreeTemplate::GetClassCRCStatic(), 0x91616057u},
        {TestTree::GetClassCRCStatic(), 0x3B47A4C6u},
        {BlendTreeTransition_Template<TestResult>::GetClassCRCStatic(), 0x5F47DD70u},
        {AddTemplate::GetClassCRCStatic(), id("BlendTreeNodeAddBranch_Template")},
        {BlendTreeNodeAddBranch<TestResult>::GetClassCRCStatic(), id("BlendTreeNodeAddBranch")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.classId, c.expected);

    // Kinds answer their blend-tree bases, not the root interface.
    EXPECT_TRUE(BlendTreeNodeChooseBranch<TestResult>::IsClassCRCStatic(id("BlendTreeNodeBlend")));
    EXPECT_TRUE(BlendTreeNodeChooseBranch<TestResult>::IsClassCRCStatic(id("BlendTreeNode")));
    EXPECT_FALSE(BlendTreeNodeChooseBranch<TestResult>::IsClassCRCStatic(id("IRTTIObject")));
    EXPECT_TRUE(ChooseTemplate::IsClassCRCStatic(id("BlendTreeNodeBlend_Template")));
    EXPECT_TRUE(ChooseTemplate::IsClassCRCStatic(id("BlendTreeNodeTemplate")));
    EXPECT_TRUE(ChooseTemplate::IsClassCRCStatic(TemplateObjBase::GetClassCRCStatic()));
    EXPECT_TRUE(BlendTreeTransition_Template<TestResult>::IsClassCRCStatic(TemplateObj::GetClassCRCStatic()));
    // Abstract bases are never created.
    EXPECT_EQ(BlendTreeNodeBlend<TestResult>::CreateNewObjectStatic(), nullptr);
    EXPECT_EQ(BlendTreeNodeBlend_Template<TestResult>::CreateNewObjectStatic(), nullptr);
}

BigEndianBytes& leafBytes(BigEndianBytes& bytes, const char* name, u32 leafId, u32 finishedAfter = 0)
{
    return bytes.u32be(TestLeaf_Template::GetClassCRCStatic()).u32be(id(name)).u32be(leafId).u32be(finishedAfter);
}

// A cooked tree written by hand: leaf "A"; blend-branches "BB" over "L0" and
// "L1" driven by "speed"; a transition A -> BB of 8 frames (flags 1) playing
// leaf "T" (finished after 2 updates); a default transition without node; an
// additive layer with the leaf "LAY".
std::string cookedTree()
{
    BigEndianBytes bytes;
    bytes.u32be(1); // data version
    bytes.u32be(2);
    leafBytes(bytes, "A", 1);
    bytes.u32be(BranchesTemplate::GetClassCRCStatic()).u32be(id("BB"));
    bytes.u32be(2);
    leafBytes(bytes, "L0", 10);
    leafBytes(bytes, "L1", 11);
    bytes.u32be(0);                             // keepChosenBranch
    bytes.u32be(2).f32be(0.0f).f32be(1.0f);     // leaf positions
    bytes.u32be(id("speed"));                   // input
    bytes.u32be(2);                             // transitions
    bytes.u32be(8).u32be(1).u32be(4);           // blendFrames, transitionFlags, interruptBlendFrames
    bytes.u32be(1).u32be(id("A"));              // from
    bytes.u32be(1).u32be(id("BB"));             // to
    leafBytes(bytes, "T", 30, 2);               // node
    bytes.u32be(0).u32be(0).u32be(6);           // the default one
    bytes.u32be(0).u32be(0).u32be(0xFFFFFFFFu); // no names, no node
    bytes.u32be(1);                             // layers
    bytes.u32be(1);
    leafBytes(bytes, "LAY", 20);
    bytes.u32be(0);
    return bytes.data;
}

bool readTree(const std::string& data, TestTreeTemplate& treeTemplate)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(data.data()), static_cast<i32>(data.size()));
    CSerializerObjectBinary reader(&archive, false);
    treeTemplate.m_nodeFactory = &factories().templates;
    treeTemplate.m_nodeInstanceFactory = &factories().nodes;
    treeTemplate.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed() && archive.getBytesLeft() == 0;
}

TEST(BlendTreeTemplate, ReadsCookedBytesAndLinksTransitionsByName)
{
    const std::string data = cookedTree();
    TestTreeTemplate treeTemplate;
    ASSERT_TRUE(readTree(data, treeTemplate));
    ASSERT_EQ(treeTemplate.m_nodeTemplates.size(), 2u);
    const auto* branches = static_cast<const BranchesTemplate*>(treeTemplate.m_nodeTemplates[1]);
    ASSERT_TRUE(branches->IsClassCRC(BranchesTemplate::GetClassCRCStatic()));
    ASSERT_EQ(branches->m_children.size(), 2u);
    EXPECT_EQ(static_cast<const Leaf*>(branches->m_children[1])->m_id, 11u);
    EXPECT_EQ(branches->m_leaves[1].m_position, 1.0f);
    EXPECT_EQ(branches->m_inputName, StringID("speed"));
    ASSERT_EQ(treeTemplate.m_transitions.size(), 2u);
    const auto& transition = treeTemplate.m_transitions[0];
    EXPECT_EQ(transition.m_blendFrames, 8u);
    EXPECT_EQ(transition.m_transitionFlags, 1u);
    EXPECT_EQ(transition.m_interruptBlendFrames, 4u);
    ASSERT_NE(transition.m_node, nullptr);
    EXPECT_EQ(static_cast<const Leaf*>(transition.m_node)->m_id, 30u);
    EXPECT_EQ(treeTemplate.m_transitions[1].m_node, nullptr);
    ASSERT_EQ(treeTemplate.m_additiveLayers.size(), 1u);

    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    // The map covers the subtrees; the transition's node and the layer's
    // nodes are not in it. A transition into a branch reaches its subtree.
    EXPECT_EQ(treeTemplate.m_nodeMap.size(), 4u);
    EXPECT_EQ(treeTemplate.m_additiveLayers[0].m_nodeMap.size(), 1u);
    EXPECT_EQ(transition.m_transitionIndex, 0u);
    EXPECT_EQ(treeTemplate.m_transitions[1].m_transitionIndex, 1u);
    EXPECT_TRUE(treeTemplate.m_nodeTemplates[0]->hasTransitionFrom(&transition));
    EXPECT_TRUE(branches->hasTransitionTo(&transition));
    EXPECT_TRUE(branches->m_children[0]->hasTransitionTo(&transition));
    EXPECT_FALSE(branches->m_children[0]->hasTransitionFrom(&transition));

    // The engine's writer gives the same bytes back.
    ArchiveMemory written;
    CSerializerObjectBinary writer(&written, false);
    treeTemplate.Serialize(&writer, ESerialize_Data_Save);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.getData()), static_cast<size_t>(written.getLength())),
              data);

    treeTemplate.onTemplateDelete();
    EXPECT_TRUE(treeTemplate.m_nodeMap.empty());
    EXPECT_EQ(branches->m_children[0]->m_transitionsTo.size(), 0u);
}

TEST(BlendTreeTemplate, DamagedBytesFailCleanly)
{
    const std::string data = cookedTree();
    ZOR::Test::LogLineCapture errors;
    for (size_t cut = 4; cut < data.size(); ++cut)
    {
        TestTreeTemplate treeTemplate;
        EXPECT_FALSE(readTree(data.substr(0, cut), treeTemplate)) << cut;
    }
    // An unknown class id.
    std::string unknown = data;
    unknown[8] = 0x7F;
    TestTreeTemplate treeTemplate;
    EXPECT_FALSE(readTree(unknown, treeTemplate));
    EXPECT_GT(errors.errors, 0);

    // A transition naming a node that is not there: the others still link.
    TestTreeTemplate missing;
    ASSERT_TRUE(readTree(data, missing));
    missing.m_transitions[0].m_fromNodes.push_back(StringID("nowhere"));
    EXPECT_FALSE(missing.onTemplateLoaded(Path()));
    EXPECT_TRUE(missing.m_nodeTemplates[0]->hasTransitionFrom(&missing.m_transitions[0]));
}

// The same scripted updates on any tree over the cooked template: the result
// of each step as text (leaf ids and weights, blend frames, flags, transition).
std::vector<std::string> script(TestTree& tree, InputList& inputs)
{
    std::vector<std::string> trace;
    struct Step
    {
        const char* request;
        f32 speed;
    };
    const Step steps[] = {{"A", 0.0f},      {nullptr, 0.0f}, {"BB", 0.25f},   {nullptr, 0.25f},
                          {nullptr, 0.75f}, {"A", 0.75f},    {nullptr, 1.0f}, {"BB", 1.0f}};
    for (const Step& step : steps)
    {
        if (step.request != nullptr)
            tree.m_requestedNode = StringID(step.request);
        inputs[0].setValue(step.speed);
        tree.update(0.1f, inputs);
        std::string line;
        for (const TestLeafEntry& entry : tree.m_result.m_leaves)
            line += std::to_string(entry.id) + ":" + std::to_string(entry.weight) + " ";
        line += "frames " + std::to_string(tree.m_blendFrames) + " flags " + std::to_string(tree.m_transitionFlags) +
                (tree.m_currentTransition != nullptr ? " in transition" : "");
        trace.push_back(line);
    }
    return trace;
}

TEST(BlendTree, CookedTreePlaysItsTransitionAndLayer)
{
    TestTreeTemplate treeTemplate;
    ASSERT_TRUE(readTree(cookedTree(), treeTemplate));
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    InputList inputs;
    inputs.push_back(Input(StringID("speed"), 0.0f));
    TreeRig rig(treeTemplate, inputs);
    const std::vector<std::string> trace = script(rig.tree, rig.inputs);
    const std::vector<std::string> expected = {
        "1:1.000000 20:1.000000 frames 4294967295 flags 0",
        "1:1.000000 20:1.000000 frames 4294967295 flags 0",
        // A -> BB: the transition's node plays instead of the tree.
        "30:1.000000 20:1.000000 frames 8 flags 1 in transition",
        "30:1.000000 20:1.000000 frames 4294967295 flags 0 in transition",
        // L1 takes over inside BB: the transition still leads into it.
        "30:1.000000 20:1.000000 frames 4294967295 flags 0 in transition",
        // Back to A: the request drops the transition; every playing node is
        // new and A has no transition of its own: the default one, without
        // node, only asks for its cross-fade (no interruption any more).
        "1:1.000000 20:1.000000 frames 0 flags 0",
        "1:1.000000 20:1.000000 frames 4294967295 flags 0",
        "30:1.000000 20:1.000000 frames 8 flags 1 in transition",
    };
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(rig.tree.validate());
}

// A root add-branch over named leaves, each weighted by the input of its own
// name (0 or 1), and transitions between them.
struct TransitionSpec
{
    std::initializer_list<const char*> from;
    std::initializer_list<const char*> to;
    u32 blendFrames;
    u32 interruptBlendFrames;
    bool node; // plays a leaf of id 99 while current
};

struct WeightedTree
{
    WeightedTree(std::initializer_list<const char*> leaves, std::initializer_list<TransitionSpec> transitions)
    {
        AddTemplate* root = branch<AddTemplate>("root", {});
        u32 index = 0;
        for (const char* name : leaves)
        {
            root->m_children.push_back(leaf(name, index++));
            BlendTreeBranchWeight weight;
            weight.m_weightInput.setInputName(StringID(name));
            root->m_branchWeights.push_back(weight);
            inputs.push_back(Input(StringID(name), 0.0f));
        }
        treeTemplate.m_nodeTemplates.push_back(root);
        for (const TransitionSpec& spec : transitions)
        {
            BlendTreeTransition_Template<TestResult>* transition = treeTemplate.m_transitions.emplace_back();
            transition->m_fromNodes = names(spec.from);
            transition->m_toNodes = names(spec.to);
            transition->m_blendFrames = spec.blendFrames;
            transition->m_interruptBlendFrames = spec.interruptBlendFrames;
            transition->m_transitionFlags = spec.blendFrames + 100;
            if (spec.node)
                transition->m_node = leaf(nullptr, 99);
        }
        EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
        rig = new TreeRig(treeTemplate, inputs);
        rig->request("root");
    }
    ~WeightedTree() { delete rig; }

    // Plays exactly the named leaves for one update.
    void play(std::initializer_list<const char*> playing)
    {
        for (Input& input : rig->inputs)
        {
            f32 value = 0.0f;
            for (const char* name : playing)
                if (input.getId() == StringID(name))
                    value = 1.0f;
            input.setValue(value);
        }
        rig->update();
    }
    u32 blendFrames() const { return rig->tree.m_blendFrames; }

    InputList inputs;
    TestTreeTemplate treeTemplate;
    TreeRig* rig = nullptr;
};

TEST(BlendTree, TransitionSearchAndCrossFades)
{
    const u32 none = TestTree::NoBlendDecision;
    struct Case
    {
        const char* what;
        std::initializer_list<const char*> leaves; // getPlayingNodes lists them last first
        std::initializer_list<TransitionSpec> transitions;
        std::initializer_list<const char*> before, middle, after;
        u32 blendFrames; // after the last update
        u32 flags;
    };
    const Case cases[] = {
        {"from a to b", {"r", "a", "b"}, {{{"a"}, {"b"}, 8, 4, false}}, {"r", "a"}, {"r", "a"}, {"r", "b"}, 8, 108},
        {"no frames, nothing running",
         {"r", "a", "b"},
         {{{"a"}, {"b"}, 0, 4, false}},
         {"r", "a"},
         {"r", "a"},
         {"r", "b"},
         0,
         100},
        {"no frames, interrupting a running one",
         {"r", "a", "b", "c"},
         {{{"a"}, {"b"}, 3, 4, true}, {{"b"}, {"c"}, 0, 4, false}},
         {"r", "a"},
         {"r", "b"},
         {"r", "c"},
         4,
         100},
        {"into b from anywhere",
         {"r", "a", "b"},
         {{{}, {"b"}, 6, 4, false}},
         {"r", "a"},
         {"r", "a"},
         {"r", "b"},
         6,
         106},
        {"a kept playing and listed first: no search",
         {"r", "b", "a"},
         {{{}, {"b"}, 6, 4, false}},
         {"r", "a"},
         {"r", "a"},
         {"r", "a", "b"},
         none,
         0},
        {"b new and listed first",
         {"r", "a", "b"},
         {{{}, {"b"}, 6, 4, false}},
         {"r", "a"},
         {"r", "a"},
         {"r", "a", "b"},
         6,
         106},
        {"a previous node enters by the same transition",
         {"r", "a", "b"},
         {{{}, {"a", "b"}, 6, 4, false}},
         {"r", "a"},
         {"r", "a"},
         {"r", "b"},
         0,
         0},
        {"no change", {"r", "a", "b"}, {{{"a"}, {"b"}, 8, 4, false}}, {"r", "a"}, {"r", "a"}, {"r", "a"}, none, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WeightedTree tree(c.leaves, c.transitions);
        tree.play(c.before);
        tree.play(c.middle);
        tree.play(c.after);
        EXPECT_EQ(tree.blendFrames(), c.blendFrames);
        EXPECT_EQ(tree.rig->tree.m_transitionFlags, c.flags);
    }
}

TEST(BlendTree, TransitionNodePlaysAndTheTreeIsToldAboutChanges)
{
    WeightedTree tree({"r", "a", "b"}, {{{"a"}, {"b"}, 8, 4, true}});
    tree.play({"r", "a"});
    TestLeaf* a = tree.rig->node("a");
    EXPECT_EQ(a->transitionPlays, 0u);
    tree.play({"r", "b"});
    // The root passed the start on to its contributing children; the
    // transition's node plays instead of the tree; a left the playing set.
    EXPECT_EQ(tree.rig->node("r")->transitionPlays, 1u);
    EXPECT_EQ(a->deactivations, 1u);
    ASSERT_EQ(tree.rig->tree.m_result.m_leaves.size(), 1u);
    EXPECT_EQ(tree.rig->tree.m_result.m_leaves[0].id, 99u);
    TestLeaf* transitionNode = static_cast<TestLeaf*>(tree.rig->tree.m_transitions[0].m_node);
    EXPECT_EQ(transitionNode->activations, 1u);

    // Skipping transitions drops the running one: the tree plays again, its
    // root activated once more, and the transition's node is told next time.
    const u32 rootActivations = tree.rig->node("r")->activations;
    tree.rig->tree.m_skipTransitionsOnce = true;
    tree.play({"r", "b"});
    EXPECT_EQ(tree.rig->tree.m_currentTransition, nullptr);
    EXPECT_EQ(tree.rig->tree.m_result.weightOf(2), 1.0f);
    EXPECT_FALSE(tree.rig->tree.m_skipTransitionsOnce);
    EXPECT_EQ(transitionNode->deactivations, 0u);
    tree.play({"r", "b"});
    EXPECT_EQ(tree.rig->node("r")->activations, rootActivations);

    // Requests: an unknown name or the active node restart it only when asked.
    TestLeaf* r = tree.rig->node("r");
    const u32 before = r->activations;
    tree.rig->request("nowhere");
    tree.play({"r"});
    EXPECT_EQ(r->activations, before);
    tree.rig->request("nowhere");
    tree.rig->tree.m_restartActiveNode = true;
    tree.play({"r"});
    EXPECT_EQ(r->activations, before + 1);
    tree.rig->request("root");
    tree.rig->tree.m_restartActiveNode = true;
    tree.play({"r"});
    EXPECT_EQ(r->activations, before + 2);
    EXPECT_FALSE(tree.rig->tree.m_restartActiveNode);
}

TEST(BlendTree, TheLastTransitionWithoutNamesIsTheDefault)
{
    WeightedTree tree({"a"}, {{{}, {}, 2, 4, false}, {{"a"}, {}, 3, 4, false}, {{}, {}, 5, 4, false}});
    EXPECT_EQ(tree.rig->tree.m_defaultTransition, &tree.rig->tree.m_transitions[2]);
}

TEST(BlendTree, NamesKeepTheLastNodeAndNullChildrenAreInvalid)
{
    // A branch enters itself before its children, siblings in index order.
    TestTreeTemplate treeTemplate;
    treeTemplate.m_nodeTemplates.push_back(branch<AddTemplate>("dup", {leaf("x", 1), leaf("dup", 2), leaf("x", 3)}));
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    EXPECT_EQ(static_cast<const Leaf*>(*treeTemplate.m_nodeMap.getValue(StringID("dup")))->m_id, 2u);
    TreeRig rig(treeTemplate);
    EXPECT_EQ(rig.node("dup")->leafTemplate()->m_id, 2u);
    EXPECT_EQ(rig.node("x")->leafTemplate()->m_id, 3u);
    EXPECT_TRUE(rig.tree.validate());

    TestTreeTemplate withHole;
    withHole.m_nodeTemplates.push_back(branch<AddTemplate>("root", {leaf("a", 1), nullptr}));
    withHole.m_nodeTemplates.push_back(branch<AddTemplate>("empty", {}));
    ASSERT_TRUE(withHole.onTemplateLoaded(Path()));
    TreeRig holed(withHole);
    EXPECT_FALSE(holed.tree.validate());
    EXPECT_TRUE(holed.tree.getNode(StringID("empty"))->validate());
    holed.request("root");
    holed.update();
    EXPECT_FLOAT_EQ(holed.tree.m_result.weightOf(1), 1.0f);
}

TEST(BlendTree, WithoutActiveNodeNothingChanges)
{
    WeightedTree tree({"a"}, {});
    tree.rig->request("nowhere");
    tree.play({"a"});
    EXPECT_EQ(tree.rig->tree.m_activeNode, nullptr);
    EXPECT_TRUE(tree.rig->tree.m_result.m_leaves.empty());
    EXPECT_EQ(tree.blendFrames(), TestTree::NoBlendDecision);
}

TEST(BlendTree, LayersAddTheirResultUnscaledAndEmptyLayersAreSkipped)
{
    TestTreeTemplate treeTemplate;
    AddTemplate* root = branch<AddTemplate>("root", {leaf("main", 1)});
    root->m_branchWeights.resize(1);
    root->m_branchWeights[0].m_weight = 0.5f;
    treeTemplate.m_nodeTemplates.push_back(root);
    treeTemplate.m_additiveLayers.resize(2);
    treeTemplate.m_additiveLayers[0].m_nodeTemplates.push_back(leaf("layer", 2)); // same names are fine per layer
    treeTemplate.m_additiveLayers[1].m_nodeTemplates.push_back(leaf("layer", 3));
    treeTemplate.m_additiveLayers.emplace_back(); // no node at all
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    TreeRig rig(treeTemplate);
    rig.request("root");
    for (int i = 0; i < 3; ++i)
        rig.update();
    const TestResult& result = rig.tree.m_result;
    EXPECT_FLOAT_EQ(result.weightOf(1), 0.5f);
    EXPECT_FLOAT_EQ(result.weightOf(2), 1.0f);
    EXPECT_FLOAT_EQ(result.weightOf(3), 1.0f);
    // A layer's root is activated once, on the layer's first update.
    auto* layerRoot = static_cast<TestLeaf*>(rig.tree.m_additiveLayers[0].getRoot());
    EXPECT_EQ(layerRoot->activations, 1u);
    EXPECT_EQ(layerRoot->updates, 3u);
    EXPECT_EQ(rig.tree.getNode(StringID("layer")), nullptr);
}

TEST(BlendTreeInstanceImage, EachInstanceReadsTheImageIntoOneBlock)
{
    TestTreeTemplate treeTemplate;
    ASSERT_TRUE(readTree(cookedTree(), treeTemplate));
    ASSERT_TRUE(treeTemplate.onTemplateLoaded(Path()));
    BlendTreeInstanceImage<TestTree> image;
    ASSERT_TRUE(image.build(treeTemplate));
    EXPECT_GT(image.getBlockSize(), sizeof(TestTree));

    TestTree* first = nullptr;
    {
        AllocationCount count;
        first = image.createInstance();
        EXPECT_EQ(AllocationCount::s_count, 1u);
    }
    ASSERT_NE(first, nullptr);
    TestTree* second = image.createInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // Every node, list and transition node of the tree lies in its block.
    const u32 size = image.getBlockSize();
    ASSERT_EQ(first->m_nodes.size(), 2u);
    EXPECT_TRUE(within(first->m_nodes.data(), first, size));
    for (BlendTreeNode<TestResult>* node : first->m_nodes)
        EXPECT_TRUE(within(node, first, size));
    auto* branches = static_cast<BlendTreeNodeBlend<TestResult>*>(first->m_nodes[1]);
    ASSERT_EQ(branches->m_children.size(), 2u);
    EXPECT_TRUE(within(branches->m_children[1], first, size));
    ASSERT_EQ(first->m_transitions.size(), 2u);
    EXPECT_TRUE(within(first->m_transitions[0].m_node, first, size));
    EXPECT_EQ(first->m_transitions[1].m_node, nullptr);
    ASSERT_EQ(first->m_additiveLayers.size(), 1u);
    EXPECT_TRUE(within(first->m_additiveLayers[0].getRoot(), first, size));
    EXPECT_FALSE(within(second->m_nodes[0], first, size));

    // Bound like any tree, both play exactly as a tree built on the heap.
    TestTreeTemplate reference;
    ASSERT_TRUE(readTree(cookedTree(), reference));
    ASSERT_TRUE(reference.onTemplateLoaded(Path()));
    InputList inputs;
    inputs.push_back(Input(StringID("speed"), 0.0f));
    TreeRig rig(reference, inputs);
    const std::vector<std::string> expected = script(rig.tree, rig.inputs);
    for (TestTree* tree : {first, second})
    {
        BlendTreeInitData<TestResult> data;
        data.m_inputs = &inputs;
        tree->init(&data, &treeTemplate);
        EXPECT_TRUE(tree->m_loadedInPlace);
        EXPECT_TRUE(tree->validate());
        EXPECT_EQ(script(*tree, inputs), expected);
    }
    BlendTreeInstanceImage<TestTree>::destroyInstance(first);
    BlendTreeInstanceImage<TestTree>::destroyInstance(second);

    // Without an image there is nothing to read.
    ZOR::Test::LogLineCapture errors;
    BlendTreeInstanceImage<TestTree> empty;
    EXPECT_EQ(empty.createInstance(), nullptr);
    EXPECT_EQ(errors.errors, 1);
}
} // namespace
} // namespace ZOR
