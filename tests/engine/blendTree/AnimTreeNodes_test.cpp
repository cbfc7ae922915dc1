#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeBranchTransition.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeMarchBlend.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeRandomBranch.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeSequence.h"
#include "engine/blendTree/BlendTreeRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using Result = AnimTreeResult;
using NodeTemplate = BlendTreeNodeTemplate<Result>;
using Node = BlendTreeNode<Result>;

// A scripted leaf: finishes finishedAfter timed updates after its activation (never
// when 0 or looping), with the cursor at the share of that run played. Its
// result entry points at its own time cursor, which identifies it.
class ScriptLeaf;
class ScriptLeaf_Template : public NodeTemplate
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ScriptLeaf_Template, NodeTemplate)

public:
    Node* createNode() const override;
    u32 m_finishedAfter = 0;
    bool m_loop = false;
};

class ScriptLeaf : public Node
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ScriptLeaf, Node)

public:
    void updateResult(f32 dt, const InputList&, BlendTreeResultBase* result) override
    {
        Result* out = static_cast<Result*>(result);
        out->m_playingNodes.push_back(this);
        const auto* t = static_cast<const ScriptLeaf_Template*>(m_nodeTemplate);
        // A step of 0 reads the state without playing on.
        if (dt != 0.0f)
            ++sinceActive;
        AnimTreeResultLeaf entry;
        entry.m_frameInfo = &identity;
        out->m_resultLeaves.push_back(entry);
        out->m_isLooped = t->m_loop;
        out->m_isFinished = !t->m_loop && t->m_finishedAfter != 0 && sinceActive >= t->m_finishedAfter;
        out->m_cursor = t->m_finishedAfter != 0 ? static_cast<f32>(sinceActive) / t->m_finishedAfter : 0.0f;
    }
    void onBecomeActive(const InputList&) override
    {
        ++activations;
        sinceActive = 0;
    }
    SubAnimFrameInfo identity;
    u32 activations = 0;
    u32 sinceActive = 0;
};

Node* ScriptLeaf_Template::createNode() const
{
    return ScriptLeaf::CreateNewObjectStatic();
}

ScriptLeaf_Template* script(u32 finishedAfter, bool loop = false)
{
    auto* t = new ScriptLeaf_Template();
    t->m_finishedAfter = finishedAfter;
    t->m_loop = loop;
    return t;
}

// A node made, bound and activated from a template the rig owns.
template <class TemplateClass>
struct NodeRig
{
    explicit NodeRig(TemplateClass* t, InputList inputList = InputList()) : nodeTemplate(t), inputs(inputList)
    {
        node.reset(nodeTemplate->createNode());
        node->createFromTemplate(nodeTemplate.get());
        BlendTreeInitData<Result> data;
        data.m_inputs = &inputs;
        data.m_loadedInPlace = false;
        node->init(&data, nodeTemplate.get());
    }
    ~NodeRig()
    {
        node->free();
        result.clearMemory();
    }
    void activate() { node->onBecomeActive(inputs); }
    const Result& update(f32 dt = 0.1f)
    {
        result.clear();
        node->updateResult(dt, inputs, &result);
        return result;
    }
    // The child whose entry the result carries (-1: none; -2: several).
    int playing() const
    {
        if (result.m_resultLeaves.empty())
            return -1;
        if (result.m_resultLeaves.size() > 1)
            return -2;
        auto* blend = static_cast<BlendTreeNodeBlend<Result>*>(node.get());
        for (u32 i = 0; i < blend->m_children.size(); ++i)
            if (&static_cast<ScriptLeaf*>(blend->m_children[i])->identity == result.m_resultLeaves[0].m_frameInfo)
                return static_cast<int>(i);
        return -3;
    }
    ScriptLeaf* child(u32 i) const
    {
        return static_cast<ScriptLeaf*>(static_cast<BlendTreeNodeBlend<Result>*>(node.get())->m_children[i]);
    }

    std::unique_ptr<TemplateClass> nodeTemplate;
    InputList inputs;
    std::unique_ptr<Node> node;
    Result result;
};

template <class B>
B* withChildren(std::initializer_list<NodeTemplate*> children)
{
    B* t = new B();
    for (NodeTemplate* child : children)
        t->m_children.push_back(child);
    return t;
}

// How many updates a sequence plays until it reports finished (cap when it
// never does).
u32 updatesUntilFinished(NodeRig<AnimTreeNodeSequence_Template>& rig, u32 cap)
{
    for (u32 n = 1; n <= cap; ++n)
        if (rig.update().m_isFinished)
            return n;
    return cap + 1;
}

TEST(AnimTreeNodeSequence, PlaysItsChildrenInOrderForTheLoopCount)
{
    struct Case
    {
        i32 loopCount;
        u32 expectedUpdates; // two children finishing after 2 and 3 updates
    };
    const Case cases[] = {{0, 5}, {1, 10}, {3, 20}, {-1, 101}};
    for (const Case& c : cases)
    {
        auto* t = withChildren<AnimTreeNodeSequence_Template>({script(2), script(3)});
        t->m_loopCount = c.loopCount;
        NodeRig<AnimTreeNodeSequence_Template> rig(t);
        rig.activate();
        EXPECT_EQ(updatesUntilFinished(rig, 100), c.expectedUpdates) << c.loopCount;
    }

    // The order, and the finished sequence keeps its last child.
    auto* t = withChildren<AnimTreeNodeSequence_Template>({script(1), script(2)});
    NodeRig<AnimTreeNodeSequence_Template> rig(t);
    rig.activate();
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
    {
        const Result& r = rig.update();
        order.push_back(rig.playing());
        EXPECT_EQ(r.m_playingNodes[0], rig.node.get()); // before its child
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_TRUE(rig.result.m_isFinished);

    // A looping child never finishes, so the sequence stays on it.
    NodeRig<AnimTreeNodeSequence_Template> looping(
        withChildren<AnimTreeNodeSequence_Template>({script(1, true), script(1)}));
    looping.activate();
    EXPECT_EQ(updatesUntilFinished(looping, 20), 21u);
    EXPECT_EQ(looping.playing(), 0);

    // Without children it only lists itself.
    NodeRig<AnimTreeNodeSequence_Template> empty(new AnimTreeNodeSequence_Template());
    empty.activate();
    EXPECT_TRUE(empty.update().m_resultLeaves.empty());
    EXPECT_EQ(empty.result.m_playingNodes.size(), 1u);
}

TEST(AnimTreeNodeSequence, AnswersToItsOwnClassAndTheBranchChainOnly)
{
    // The 2D and 3D sequence nodes share their play, not a class: no class
    // test accepts a name between theirs and the branch node's.
    AnimTreeNodeSequence flat;
    Animation3DTreeNodeSequence solid;
    const IRTTIObject* nodes[] = {&flat, &solid};
    for (const IRTTIObject* node : nodes)
    {
        SCOPED_TRACE(node->GetObjectClassName());
        EXPECT_TRUE(node->IsClassCRC(node->GetObjectClassCRC()));
        for (const char* base : {"BlendTreeNodeBlend", "BlendTreeNode"})
            EXPECT_TRUE(node->IsClassCRC(StringID::StrToCRC(base)) && node->IsClassCmp(base)) << base;
        EXPECT_FALSE(node->IsClassCRC(StringID::StrToCRC("BlendTreeNodeSequence")));
        EXPECT_FALSE(node->IsClassCmp("BlendTreeNodeSequence"));
    }
    EXPECT_STREQ(flat.GetObjectClassName(), "AnimTreeNodeSequence");
    EXPECT_STREQ(solid.GetObjectClassName(), "Animation3DTreeNodeSequence");
}

TEST(AnimTreeNodeSequence, RandomLoopCountsStayWithinTheBoundsInEitherOrder)
{
    // min 2, max 4: the list plays 3 to 5 times; bounds given the wrong way
    // round draw from the same range instead of an empty one.
    for (const bool swapped : {false, true})
    {
        seedBlendTreeRandom(7);
        std::vector<bool> seen(6, false);
        for (int draw = 0; draw < 60; ++draw)
        {
            auto* t = withChildren<AnimTreeNodeSequence_Template>({script(1)});
            t->m_randomLoopCount = true;
            t->m_loopCount = 50; // not used when drawing
            t->m_minLoopCount = swapped ? 4 : 2;
            t->m_maxLoopCount = swapped ? 2 : 4;
            NodeRig<AnimTreeNodeSequence_Template> rig(t);
            rig.activate();
            const u32 passes = updatesUntilFinished(rig, 100);
            ASSERT_GE(passes, 3u) << swapped;
            ASSERT_LE(passes, 5u) << swapped;
            seen[passes] = true;
        }
        EXPECT_TRUE(seen[3] && seen[4] && seen[5]) << swapped;
    }
    // The same seed gives the same draws.
    seedBlendTreeRandom(3);
    const i32 first = drawSequenceLoopCount(0, 1000);
    seedBlendTreeRandom(3);
    EXPECT_EQ(drawSequenceLoopCount(0, 1000), first);
    // The widest range never reads as "without end".
    EXPECT_GE(drawSequenceLoopCount(0xFFFFFFF0u, 0xFFFFFFFFu), 0);
}

TEST(AnimTreeNodeRandomBranch, DrawsAChildAndDrawsAgainWhenItFinishes)
{
    // Three children: a seeded series of draws picks children by
    // floor(3 * fraction); the node follows it.
    seedBlendTreeRandom(11);
    std::vector<int> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(static_cast<int>(3.0f * blendTreeRandomFraction()));
    seedBlendTreeRandom(11);
    auto* t = withChildren<AnimTreeNodeRandomBranch_Template>({script(1), script(1), script(1)});
    t->m_initialLeaf = 2; // the draw comes last and wins
    NodeRig<AnimTreeNodeRandomBranch_Template> rig(t);
    rig.activate();
    std::vector<int> played;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FALSE(rig.update().m_isFinished);
        played.push_back(rig.playing());
    }
    EXPECT_EQ(played, expected);

    // One child restarts each time it finishes.
    NodeRig<AnimTreeNodeRandomBranch_Template> one(withChildren<AnimTreeNodeRandomBranch_Template>({script(2)}));
    one.activate();
    for (int i = 0; i < 6; ++i)
        one.update();
    EXPECT_EQ(one.child(0)->activations, 4u);

    // Without repicking, the drawn child plays to its end and the node
    // reports finished.
    auto* once = withChildren<AnimTreeNodeRandomBranch_Template>({script(2)});
    once->m_repickOnFinish = false;
    NodeRig<AnimTreeNodeRandomBranch_Template> keep(once);
    keep.activate();
    EXPECT_FALSE(keep.update().m_isFinished);
    EXPECT_TRUE(keep.update().m_isFinished);

    // Without children it plays nothing.
    NodeRig<AnimTreeNodeRandomBranch_Template> empty(new AnimTreeNodeRandomBranch_Template());
    empty.activate();
    EXPECT_EQ(static_cast<AnimTreeNodeRandomBranch*>(empty.node.get())->getActiveLeaf(),
              AnimTreeNodeRandomBranch::NoLeaf);
    EXPECT_TRUE(empty.update().m_resultLeaves.empty());
    EXPECT_FALSE(empty.result.m_isFinished);
}

TEST(AnimTreeNodeBranchTransition, ChainsItsChildrenWithCrossFades)
{
    auto* t = withChildren<AnimTreeNodeBranchTransition_Template>({script(2), script(2), script(2)});
    t->m_initialLeaf = 0;
    t->m_blendTime = 0.2f;
    NodeRig<AnimTreeNodeBranchTransition_Template> rig(t);
    rig.activate();
    auto* node = static_cast<AnimTreeNodeBranchTransition*>(rig.node.get());
    EXPECT_EQ(rig.update().m_resultLeaves.size(), 1u);
    EXPECT_FALSE(rig.update().m_isFinished); // child 0 finished: child 1 fades in
    EXPECT_EQ(node->getActiveLeaf(), 1u);
    const Result& fading = rig.update();
    ASSERT_EQ(fading.m_resultLeaves.size(), 2u);
    EXPECT_NEAR(fading.m_resultLeaves[0].m_weight, 0.5f, 1e-5f);
    EXPECT_NEAR(fading.m_resultLeaves[1].m_weight, 0.5f, 1e-5f);
    bool finished = false;
    for (int i = 0; i < 10 && !finished; ++i)
        finished = rig.update().m_isFinished;
    EXPECT_TRUE(finished);
    EXPECT_EQ(node->getActiveLeaf(), 2u);
    EXPECT_EQ(rig.playing(), 2);

    // Without an initial leaf, child 0 plays and the chain never moves on.
    NodeRig<AnimTreeNodeBranchTransition_Template> still(
        withChildren<AnimTreeNodeBranchTransition_Template>({script(1), script(1)}));
    still.activate();
    for (int i = 0; i < 4; ++i)
    {
        still.update();
        EXPECT_EQ(still.playing(), 0);
    }
}

// March-blend over states 0/1 (wanted through input "state") and
// transitions 2/3.
struct MarchRig : NodeRig<AnimTreeNodeMarchBlend_Template>
{
    static AnimTreeNodeMarchBlend_Template* make(bool loopingTransitions, u32 extraLeaves = 0)
    {
        auto* t = withChildren<AnimTreeNodeMarchBlend_Template>(
            {script(0, true), script(0, true), script(10, loopingTransitions), script(10, loopingTransitions)});
        t->m_blendTime = 0.2f;
        t->m_leaves.resize(4 + extraLeaves);
        CriteriaDesc desc;
        desc.m_inputName = StringID("state");
        desc.m_op = CriteriaOperator_Equals;
        desc.m_referenceValue = 0.0f;
        t->m_leaves[0].m_criteria.push_back(desc);
        desc.m_referenceValue = 1.0f;
        t->m_leaves[1].m_criteria.push_back(desc);
        // transitions only when never wanted
        desc.m_referenceValue = 9.0f;
        t->m_leaves[2].m_criteria.push_back(desc);
        t->m_leaves[3].m_criteria.push_back(desc);
        return t;
    }
    explicit MarchRig(bool loopingTransitions = false) : NodeRig(make(loopingTransitions), inputsWith(0.0f)) {}
    static InputList inputsWith(f32 state)
    {
        InputList list;
        list.push_back(Input(StringID("state"), state));
        return list;
    }
    void want(f32 state) { inputs[0].setValue(state); }
    AnimTreeNodeMarchBlend* march() const { return static_cast<AnimTreeNodeMarchBlend*>(node.get()); }
};

TEST(AnimTreeNodeMarchBlend, CutsThroughTransitionsAndFadesBackBeforeTheThreshold)
{
    MarchRig rig;
    rig.update();
    EXPECT_EQ(rig.playing(), 0);
    EXPECT_EQ(rig.march()->m_transitionLeaf, AnimTreeNodeMarchBlend::NoLeaf);

    // 0 -> 1: the transition out of state 0 cuts in, and its end cuts to 1.
    rig.want(1.0f);
    rig.update();
    EXPECT_EQ(rig.playing(), 2);
    for (int i = 0; i < 10; ++i)
        rig.update();
    EXPECT_EQ(rig.march()->getActiveLeaf(), 1u);
    rig.update();
    EXPECT_EQ(rig.playing(), 1);

    // 1 -> 0 and back at cursor 0.3: fade straight to state 1.
    rig.want(0.0f);
    rig.update(); // leaf 3 cut in (1 update played)
    rig.update();
    rig.update(); // 3 updates: cursor 0.3 read at the next change
    rig.want(1.0f);
    rig.update();
    EXPECT_EQ(rig.march()->getActiveLeaf(), 1u);
    EXPECT_EQ(rig.march()->m_transitionLeaf, AnimTreeNodeMarchBlend::NoLeaf);
    EXPECT_EQ(rig.playing(), -2); // cross-fading from 3 to 1

    // Past the threshold the fade goes into the opposite transition.
    MarchRig late;
    late.update();
    late.want(1.0f);
    for (int i = 0; i < 6; ++i)
        late.update(); // leaf 2 at cursor 0.6
    late.want(0.0f);
    late.update();
    EXPECT_EQ(late.march()->getActiveLeaf(), 3u); // out of state 1
    EXPECT_EQ(late.march()->m_transitionLeaf, 3u);
    EXPECT_EQ(late.playing(), -2); // fading from 2 into 3

    // A higher threshold: the same cursor 0.6 still fades straight back.
    MarchRig high;
    high.nodeTemplate->m_transitionThreshold = 0.7f;
    high.update();
    high.want(1.0f);
    for (int i = 0; i < 6; ++i)
        high.update();
    high.want(0.0f);
    high.update();
    EXPECT_EQ(high.march()->getActiveLeaf(), 0u);
    EXPECT_EQ(high.march()->m_transitionLeaf, AnimTreeNodeMarchBlend::NoLeaf);

    // A tree transition makes the next update choose at once.
    late.node->onTransitionPlay();
    late.update();
    EXPECT_EQ(late.march()->getActiveLeaf(), 0u);
    EXPECT_EQ(late.march()->m_transitionLeaf, AnimTreeNodeMarchBlend::NoLeaf);

    // A looping transition never ends: the node stays in it.
    MarchRig looping(true);
    looping.update();
    looping.want(1.0f);
    for (int i = 0; i < 30; ++i)
        looping.update();
    EXPECT_EQ(looping.playing(), 2);
}

TEST(AnimTreeNodeMarchBlend, IndicesOutsideTheChildrenKeepTheActiveLeaf)
{
    // No leaf holds: the transition out of state 0 plays, and at its end
    // there is no state to go to, so it stays active.
    MarchRig none;
    none.update();
    none.want(5.0f);
    none.update();
    EXPECT_EQ(none.playing(), 2);
    for (int i = 0; i < 12; ++i)
        none.update();
    EXPECT_EQ(none.march()->getActiveLeaf(), 2u);
    EXPECT_EQ(none.playing(), 2);

    // A transition leaf wanted (state 9 holds only for leaves 2 and 3):
    // leaving it past the threshold would play child 4.
    MarchRig rig;
    rig.update();
    rig.want(9.0f);
    for (int i = 0; i < 7; ++i)
        rig.update(); // wanted leaf 2; transition 2 at cursor 0.6
    rig.want(0.0f);
    rig.update();
    EXPECT_EQ(rig.march()->getActiveLeaf(), 2u);
    EXPECT_EQ(rig.playing(), 2);
}
} // namespace
} // namespace ZOR
