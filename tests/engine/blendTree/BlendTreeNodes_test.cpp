#include "BlendTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
using namespace BlendTreeTest;

// A tree whose only root node is root; the rig requests it by name.
struct OneNodeTree
{
    OneNodeTree(BlendTreeNodeTemplate<TestResult>* root, InputList inputs)
    {
        treeTemplate.m_nodeTemplates.push_back(root);
        EXPECT_TRUE(treeTemplate.onTemplateLoaded(Path()));
        rig = new TreeRig(treeTemplate, inputs);
        rig->request("root");
    }
    ~OneNodeTree() { delete rig; }

    void set(const char* name, f32 value)
    {
        for (Input& input : rig->inputs)
            if (input.getId() == StringID(name))
                input.setValue(value);
    }
    const TestResult& update(f32 dt = 0.1f)
    {
        rig->update(dt);
        return rig->tree.m_result;
    }
    template <class N>
    N* root() const
    {
        return static_cast<N*>(rig->tree.getNode(StringID("root")));
    }
    TestLeaf* node(const char* name) const { return rig->node(name); }
    // Ids of the test leaves getPlayingNodes lists, in order.
    std::vector<u32> playing() const
    {
        BlendTreeResult<TestResult>::NodeList list;
        rig->tree.getNode(StringID("root"))->getPlayingNodes(rig->inputs, list);
        std::vector<u32> ids;
        for (BlendTreeNode<TestResult>* node : list)
            if (node->IsClassCRC(TestLeaf::GetClassCRCStatic()))
                ids.push_back(static_cast<TestLeaf*>(node)->leafTemplate()->m_id);
        return ids;
    }

    TestTreeTemplate treeTemplate;
    TreeRig* rig = nullptr;
};

InputList floatInputs(std::initializer_list<const char*> names)
{
    InputList inputs;
    for (const char* name : names)
        inputs.push_back(Input(StringID(name), 0.0f));
    return inputs;
}

TEST(AddBranch, WeightsAreFixedDrivenOrOneAndNeverNormalised)
{
    AddTemplate* add = branch<AddTemplate>("root", {leaf("a", 0), leaf("b", 1), leaf("c", 2)});
    add->m_branchWeights.resize(2);
    add->m_branchWeights[0].m_weight = 0.5f;
    add->m_branchWeights[1].m_weightInput.setInputName(StringID("w"));
    add->m_branchWeights[1].m_weightInput.setOutputRange(0.0f, 2.0f);
    OneNodeTree tree(add, floatInputs({"w"}));

    // b at weight 0 is neither listed nor evaluated; c, past the weights, is 1.
    const TestResult& first = tree.update();
    EXPECT_FLOAT_EQ(first.weightOf(0), 0.5f);
    EXPECT_EQ(first.find(1), nullptr);
    EXPECT_FLOAT_EQ(first.weightOf(2), 1.0f);
    EXPECT_EQ(tree.playing(), (std::vector<u32>{2, 0}));
    // The node's activation and its first update both tell a leaf.
    EXPECT_EQ(tree.node("a")->activations, 2u);
    EXPECT_EQ(tree.node("b")->activations, 0u);

    // b comes in at 0.75 * 2: activated before its first update; the
    // result lists the children in increasing order, getPlayingNodes in
    // decreasing order.
    tree.set("w", 0.75f);
    const TestResult& second = tree.update();
    EXPECT_FLOAT_EQ(second.weightOf(1), 1.5f);
    EXPECT_EQ(tree.node("b")->activations, 1u);
    EXPECT_EQ(tree.node("a")->activations, 2u);
    ASSERT_EQ(second.m_leaves.size(), 3u);
    EXPECT_EQ(second.m_leaves[0].id, 0u);
    EXPECT_EQ(second.m_leaves[2].id, 2u);
    EXPECT_EQ(tree.playing(), (std::vector<u32>{2, 1, 0}));

    // Dropping to 0 and back activates again.
    tree.set("w", 0.0f);
    tree.update();
    tree.set("w", 0.5f);
    tree.update();
    EXPECT_EQ(tree.node("b")->activations, 2u);
}

TEST(AddBranch, RateWeightsScaleWithTheStepAndEveryChildIsMainAndDominant)
{
    // a: a fixed negative weight, used as it is; b: a rate input mapped to 2
    // per second on top of its base 0.25; c: past the weights, 1.
    AddTemplate* add = branch<AddTemplate>("root", {leaf("a", 0), leaf("b", 1), leaf("c", 2)});
    add->m_branchWeights.resize(2);
    add->m_branchWeights[0].m_weight = -0.5f;
    add->m_branchWeights[1].m_weight = 0.25f;
    add->m_branchWeights[1].m_weightInput.setInputName(StringID("w"));
    add->m_branchWeights[1].m_weightInput.setOutputRange(0.0f, 2.0f);
    add->m_branchWeights[1].m_weightInput.setFlags(ProceduralInputData::Flag_IsRate);
    OneNodeTree tree(add, floatInputs({"w"}));
    tree.set("w", 1.0f);
    for (f32 dt : {0.1f, 0.25f})
    {
        SCOPED_TRACE(::testing::Message() << "step " << dt);
        const TestResult& result = tree.update(dt);
        EXPECT_FLOAT_EQ(result.weightOf(0), -0.5f);
        EXPECT_FLOAT_EQ(result.weightOf(1), 0.25f + 2.0f * dt);
        EXPECT_FLOAT_EQ(result.weightOf(2), 1.0f);
        ASSERT_EQ(result.m_leaves.size(), 3u);
        for (const TestLeafEntry& entry : result.m_leaves)
        {
            EXPECT_TRUE(entry.main) << entry.id;
            EXPECT_TRUE(entry.dominant) << entry.id;
        }
    }
}

TEST(BlendBranches, LeafWeightsAlongTheInput)
{
    struct Case
    {
        std::vector<f32> positions;
        u32 children;
        f32 input;
        std::vector<f32> weights; // per child
        u32 listed;               // the child getPlayingNodes lists
        u32 dominant;             // the main and dominant child
    };
    const Case cases[] = {
        {{0, 1, 2}, 3, -1.0f, {1, 0, 0}, 0, 0},
        {{0, 1, 2}, 3, 0.5f, {0.5f, 0.5f, 0}, 1, 0}, // a tie: the lower leaf dominates, the upper is listed
        {{0, 1, 2}, 3, 1.0f, {0, 1, 0}, 1, 1},       // on an inner position
        {{0, 1, 2}, 3, 1.5f, {0, 0.5f, 0.5f}, 2, 1},
        {{0, 1, 2}, 3, 1.75f, {0, 0.25f, 0.75f}, 2, 2},
        {{0, 1, 2}, 3, 2.0f, {0, 0, 1}, 2, 2},
        {{0, 1, 2}, 3, 9.0f, {0, 0, 1}, 2, 2},
        // Equal neighbouring positions give the upper leaf the whole weight.
        {{1, 1, 2}, 3, 0.5f, {0, 1, 0}, 1, 1},
        {{1, 1}, 2, 0.0f, {0, 1}, 1, 1},
        // More leaves than children: only the leaves that have a child count.
        {{0, 1, 2}, 2, 1.5f, {0, 1}, 1, 1},
        {{0, 1, 2}, 2, 0.25f, {0.75f, 0.25f}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "input " << c.input << ", " << c.positions.size() << " leaves, " << c.children << " children");
        BranchesTemplate* branches = branch<BranchesTemplate>("root", {});
        for (u32 i = 0; i < c.children; ++i)
            branches->m_children.push_back(leaf(nullptr, i));
        for (f32 position : c.positions)
        {
            typename BranchesTemplate::BlendLeaf blendLeaf;
            blendLeaf.m_position = position;
            branches->m_leaves.push_back(blendLeaf);
        }
        branches->m_inputName = StringID("x");
        OneNodeTree tree(branches, floatInputs({"other", "x"}));
        tree.set("x", c.input);
        const TestResult& result = tree.update();
        for (u32 i = 0; i < c.children; ++i)
        {
            const f32 weight = result.weightOf(i);
            EXPECT_FALSE(std::isnan(weight)) << "child " << i;
            EXPECT_FLOAT_EQ(weight, c.weights[i]) << "child " << i;
            if (const TestLeafEntry* entry = result.find(i))
            {
                EXPECT_EQ(entry->main, i == c.dominant) << "child " << i;
                EXPECT_EQ(entry->dominant, i == c.dominant) << "child " << i;
            }
        }
        EXPECT_EQ(tree.playing(), std::vector<u32>{c.listed});
    }
}

TEST(BlendBranches, LeavesGainingWeightAreActivatedAndWithoutInputNothingPlays)
{
    auto make = [](const char* input)
    {
        BranchesTemplate* branches = branch<BranchesTemplate>("root", {leaf("l0", 0), leaf("l1", 1), leaf("l2", 2)});
        for (f32 position : {0.0f, 1.0f, 2.0f})
        {
            typename BranchesTemplate::BlendLeaf blendLeaf;
            blendLeaf.m_position = position;
            branches->m_leaves.push_back(blendLeaf);
        }
        branches->m_inputName = StringID(input);
        return branches;
    };
    {
        OneNodeTree tree(make("x"), floatInputs({"x"}));
        // At 0 leaf 0 alone; the node's activation already gave it its
        // weight, so its update does not activate it again.
        tree.update();
        EXPECT_EQ(tree.node("l0")->activations, 1u);
        EXPECT_EQ(tree.node("l1")->activations, 0u);
        tree.set("x", 0.5f);
        tree.update();
        EXPECT_EQ(tree.node("l1")->activations, 1u);
        EXPECT_EQ(tree.node("l0")->activations, 1u);
        // A restart activates every leaf with a weight, weighted before or not.
        tree.rig->tree.m_restartActiveNode = true;
        tree.update();
        EXPECT_EQ(tree.node("l0")->activations, 2u);
        EXPECT_EQ(tree.node("l1")->activations, 2u);
        EXPECT_EQ(tree.node("l2")->activations, 0u);
    }
    {
        OneNodeTree tree(make("absent"), floatInputs({"x"}));
        const TestResult& result = tree.update();
        EXPECT_TRUE(result.m_leaves.empty());
        EXPECT_TRUE(tree.playing().empty());
    }
}

ChooseTemplate* chooser(f32 blendTime, u32 initialLeaf, u32 leaves)
{
    ChooseTemplate* choose = branch<ChooseTemplate>("root", {});
    choose->m_blendTime = blendTime;
    choose->m_initialLeaf = initialLeaf;
    for (u32 i = 0; i < leaves; ++i)
    {
        const char* names[] = {"c0", "c1", "c2"};
        choose->m_children.push_back(leaf(names[i], i));
        // Leaf i is chosen while x == i.
        typename ChooseTemplate::BlendLeaf blendLeaf;
        CriteriaDesc desc;
        desc.m_inputName = StringID("x");
        desc.m_op = CriteriaOperator_Equals;
        desc.m_referenceValue = static_cast<f32>(i);
        blendLeaf.m_criteria.push_back(desc);
        choose->m_leaves.push_back(blendLeaf);
    }
    return choose;
}

TEST(ChooseBranch, ChangeOfChoiceFadesOverTheBlendTime)
{
    OneNodeTree tree(chooser(0.5f, ChooseTemplate::NoLeaf, 2), floatInputs({"x"}));
    const TestResult& settled = tree.update();
    EXPECT_FLOAT_EQ(settled.weightOf(0), 1.0f);
    EXPECT_EQ(settled.find(1), nullptr);

    tree.set("x", 1.0f);
    struct Step
    {
        f32 w0, w1;
        bool dominant0;
    };
    // The old leaf starts from 1, the new one from 0; the new, active leaf
    // is the main contribution from the start, the heavier one dominant.
    const Step steps[] = {{0.8f, 0.2f, true}, {0.6f, 0.4f, true}, {0.4f, 0.6f, false}, {0.2f, 0.8f, false}};
    for (const Step& step : steps)
    {
        const TestResult& result = tree.update();
        EXPECT_NEAR(result.weightOf(0), step.w0, 1e-5f);
        EXPECT_NEAR(result.weightOf(1), step.w1, 1e-5f);
        ASSERT_NE(result.find(0), nullptr);
        ASSERT_NE(result.find(1), nullptr);
        EXPECT_FALSE(result.find(0)->main);
        EXPECT_TRUE(result.find(1)->main);
        EXPECT_EQ(result.find(0)->dominant, step.dominant0);
        EXPECT_EQ(result.find(1)->dominant, !step.dominant0);
        // getPlayingNodes lists only the leaf that matches now.
        EXPECT_EQ(tree.playing(), std::vector<u32>{1});
    }
    // The fade ends within a rounding residue; then the new leaf plays alone.
    tree.update();
    const TestResult& done = tree.update();
    EXPECT_FLOAT_EQ(done.weightOf(1), 1.0f);
    EXPECT_EQ(done.find(0), nullptr);
}

TEST(ChooseBranch, ActivationChoosesTheInitialLeafOrByCriteria)
{
    struct Case
    {
        u32 initialLeaf;
        f32 x;
        u32 chosen;
    };
    const Case cases[] = {
        {ChooseTemplate::NoLeaf, 1.0f, 1},
        {0, 1.0f, 0},
        {2, 1.0f, 2},
        // No such leaf: it is chosen all the same, and nothing plays.
        {7, 1.0f, 7},
        {ChooseTemplate::NoLeaf, 5.0f, ChooseTemplate::NoLeaf},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "initial leaf " << c.initialLeaf);
        ChooseTemplate* choose = chooser(0.0f, c.initialLeaf, 3);
        choose->m_keepChosenBranch = true;
        OneNodeTree tree(choose, floatInputs({"x"}));
        tree.set("x", c.x);
        const TestResult& result = tree.update();
        auto* node = tree.root<BlendTreeNodeChooseBranch<TestResult>>();
        EXPECT_EQ(node->getActiveLeaf(), c.chosen);
        if (c.chosen >= 3)
        {
            EXPECT_TRUE(result.m_leaves.empty());
            EXPECT_TRUE(tree.playing().empty());
            continue;
        }
        ASSERT_EQ(result.m_leaves.size(), 1u);
        EXPECT_EQ(result.m_leaves[0].id, c.chosen);
        // A kept choice stays listed whatever the inputs say.
        tree.set("x", 0.0f);
        EXPECT_EQ(tree.playing(), std::vector<u32>{c.chosen});
    }
}

TEST(ChooseBranch, PausedLeavesFadeOutWithoutAdvancing)
{
    ChooseTemplate* choose = chooser(0.5f, ChooseTemplate::NoLeaf, 2);
    choose->m_pauseInactiveLeaves = true;
    OneNodeTree tree(choose, floatInputs({"x"}));
    tree.update();
    tree.set("x", 1.0f);
    const TestResult& result = tree.update(0.1f);
    ASSERT_NE(result.find(0), nullptr);
    ASSERT_NE(result.find(1), nullptr);
    EXPECT_EQ(result.find(0)->dt, 0.0f);
    EXPECT_EQ(result.find(1)->dt, 0.1f);
}

TEST(BranchTransition, PlaysTheFirstChildThenFadesIntoTheSecond)
{
    struct Case
    {
        u32 children;
        f32 duration;
        // Per update: the weights of child 0 and child 1 (-1: not evaluated).
        std::vector<std::pair<f32, f32>> weights;
    };
    const Case cases[] = {
        {2, 0.2f, {{1, -1}, {0.5f, 0.5f}, {-1, 1}, {-1, 1}}},
        {2, 0.0f, {{1, -1}, {1, -1}, {1, -1}}},
        {2, 0.05f, {{1, -1}, {-1, 1}}},
        {3, 0.2f, {{1, -1}, {0.5f, 0.5f}, {-1, 1}}},
        // With fewer than two children only the ones there are evaluated.
        {1, 0.2f, {{1, -1}, {0.5f, -1}, {-1, -1}}},
        {0, 0.2f, {{-1, -1}, {-1, -1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.children << " children, duration " << c.duration);
        TransitionNodeTemplate* node = branch<TransitionNodeTemplate>("root", {});
        for (u32 i = 0; i < c.children; ++i)
            node->m_children.push_back(leaf(nullptr, i));
        node->m_duration = c.duration;
        OneNodeTree tree(node, InputList());
        for (size_t step = 0; step < c.weights.size(); ++step)
        {
            const TestResult& result = tree.update(0.1f);
            const f32 expected[2] = {c.weights[step].first, c.weights[step].second};
            for (u32 i = 0; i < 2; ++i)
            {
                const TestLeafEntry* entry = result.find(i);
                if (expected[i] < 0.0f)
                {
                    EXPECT_EQ(entry, nullptr) << "update " << step << ", child " << i;
                    continue;
                }
                ASSERT_NE(entry, nullptr) << "update " << step << ", child " << i;
                EXPECT_FLOAT_EQ(entry->weight, expected[i]) << "update " << step;
            }
            // During the fade the entering child is main, and dominant at half-way.
            if (const TestLeafEntry* entering = result.find(1); entering && expected[0] >= 0.0f)
            {
                EXPECT_TRUE(entering->main);
                EXPECT_TRUE(entering->dominant);
                EXPECT_FALSE(result.find(0)->main);
                EXPECT_FALSE(result.find(0)->dominant);
            }
        }
    }
}

TEST(BranchTransition, ListsTheEnteringChildOnceTheFadeStarted)
{
    TransitionNodeTemplate* node = branch<TransitionNodeTemplate>("root", {leaf("from", 0), leaf("to", 1)});
    OneNodeTree tree(node, InputList());
    tree.update(0.0f); // a zero step keeps the start
    EXPECT_EQ(tree.playing(), std::vector<u32>{0});
    tree.update(0.01f);
    EXPECT_EQ(tree.playing(), std::vector<u32>{1});
    // Activation returns to the start and activates both children.
    tree.rig->tree.m_restartActiveNode = true;
    tree.update(0.0f);
    EXPECT_EQ(tree.playing(), std::vector<u32>{0});
    EXPECT_EQ(tree.node("from")->activations, 2u);
    EXPECT_EQ(tree.node("to")->activations, 2u);
}

TEST(BranchKinds, TransitionPlayReachesOnlyTheContributingChildren)
{
    struct Case
    {
        const char* kind;
        BlendTreeNodeTemplate<TestResult>* root;
        std::vector<f32> x; // the input for each update before the call
        std::vector<const char*> children;
        std::vector<u32> told;
    };
    AddTemplate* add = branch<AddTemplate>("root", {leaf("l0", 0), leaf("l1", 1), leaf("l2", 2)});
    add->m_branchWeights.resize(2);
    add->m_branchWeights[0].m_weight = 0.5f;
    add->m_branchWeights[1].m_weight = 0.0f;
    BranchesTemplate* branches = branch<BranchesTemplate>("root", {leaf("l0", 0), leaf("l1", 1), leaf("l2", 2)});
    for (f32 position : {0.0f, 1.0f, 2.0f})
    {
        typename BranchesTemplate::BlendLeaf blendLeaf;
        blendLeaf.m_position = position;
        branches->m_leaves.push_back(blendLeaf);
    }
    branches->m_inputName = StringID("x");
    // Mid-fade from c0 to c1 both weigh, but only the chosen leaf is told.
    ChooseTemplate* choose = chooser(0.5f, ChooseTemplate::NoLeaf, 3);
    const Case cases[] = {
        {"add", add, {0.0f}, {"l0", "l1", "l2"}, {1, 0, 1}},
        {"blend-branches", branches, {1.5f}, {"l0", "l1", "l2"}, {0, 1, 1}},
        {"choose", choose, {0.0f, 1.0f}, {"c0", "c1", "c2"}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        OneNodeTree tree(c.root, floatInputs({"x"}));
        for (f32 x : c.x)
        {
            tree.set("x", x);
            tree.update();
        }
        tree.root<BlendTreeNode<TestResult>>()->onTransitionPlay();
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(tree.node(c.children[i])->transitionPlays, c.told[i]) << "child " << i;
    }
}
} // namespace
} // namespace ZOR
