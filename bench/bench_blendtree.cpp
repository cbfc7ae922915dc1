// Blend-tree benchmarks:
//  - update, generic tree: 100 instances of a 51-node tree over a small
//    weighted result (an add-branch root over ten choose-branch nodes of four
//    leaves each, transitions between the choose nodes, one additive layer),
//    inputs changing every frame, against the same number of plain weight
//    blends over the same leaf count;
//  - update, 2D animation tree: the same against 100 instances of a 50-node
//    AnimTree whose leaves are play-anim nodes playing sub-animations (an
//    add-branch root over nine choose-branch nodes of four play-anim leaves,
//    transitions playing a leaf of their own, an additive layer playing a
//    looping sequence of three leaves).
//    Counters of both: "ratio" (tree update / plain blend), "tree_us" and
//    "plain_us" per frame of 100 instances, "update_us" per tree update,
//    "allocs_per_frame" (after a warm-up cycle of every input value: must
//    be 0), "transitions_per_frame" (transitions started: not 0, so the
//    transition path is measured);
//  - instantiation: 100 trees read in place from one instance image against
//    100 trees made node by node on the heap, which one goes first
//    alternating. Counters: "ratio" and "allocs_per_tree" of the in-place
//    reads (one block each).

#include "BenchSupport.h"
#include "core/object/ObjectFactory.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"
#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"
#include "engine/blendTree/BlendTree.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 InstanceCount = 100;
constexpr u32 ChooserCount = 10;
constexpr u32 LeavesPerChooser = 4;

struct BenchLeafEntry
{
    u32 id = 0;
    f32 weight = 1.0f;
};

struct BenchResult : BlendTreeResult<BenchResult>
{
    void updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight) override
    {
        BlendTreeResult<BenchResult>::updateBlend(other, isMain, isDominant, weight);
        for (BenchLeafEntry& leaf : static_cast<BenchResult*>(other)->m_leaves)
        {
            leaf.weight *= weight;
            m_leaves.push_back(leaf);
        }
    }
    void addLayer(BlendTreeResultBase* layer) override
    {
        BlendTreeResult<BenchResult>::addLayer(layer);
        for (const BenchLeafEntry& leaf : static_cast<BenchResult*>(layer)->m_leaves)
            m_leaves.push_back(leaf);
    }
    void clearMemory() override
    {
        BlendTreeResult<BenchResult>::clearMemory();
        m_leaves = vector<BenchLeafEntry>();
    }
    void clear() override
    {
        BlendTreeResult<BenchResult>::clear();
        m_leaves.clear();
    }
    vector<BenchLeafEntry> m_leaves;
};

class BenchLeaf_Template : public BlendTreeNodeTemplate<BenchResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BenchLeaf_Template, BlendTreeNodeTemplate<BenchResult>)

public:
    BlendTreeNode<BenchResult>* createNode() const override;
    u32 m_id = 0;
};

class BenchLeaf : public BlendTreeNode<BenchResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BenchLeaf, BlendTreeNode<BenchResult>)

public:
    void updateResult(f32, const InputList&, BlendTreeResultBase* result) override
    {
        BenchResult* out = static_cast<BenchResult*>(result);
        out->m_playingNodes.push_back(this);
        BenchLeafEntry entry;
        entry.id = static_cast<const BenchLeaf_Template*>(m_nodeTemplate)->m_id;
        out->m_leaves.push_back(entry);
    }
};

BlendTreeNode<BenchResult>* BenchLeaf_Template::createNode() const
{
    return BenchLeaf::CreateNewObjectStatic();
}

using BenchTree = BlendTree<BenchResult>;
using BenchTemplate = BlendTreeTemplate<BenchResult>;

struct Registries
{
    ObjectFactory templates{"BenchTreeNode"};
    ObjectFactory nodes{"BenchTreeNodeInstance"};
    Registries()
    {
        registerGenericBlendTreeNodes<BenchResult>(templates, nodes);
        templates.RegisterObject<BenchLeaf_Template>(BenchLeaf_Template::GetClassCRCStatic());
        nodes.RegisterObject<BenchLeaf>(BenchLeaf::GetClassCRCStatic());
    }
};

StringID name(const char* prefix, u32 index)
{
    return StringID((std::string(prefix) + std::to_string(index)).c_str());
}

// Adds chooser c to the root: it picks its leaf l (made by `makeLeaf(l)`) by
// input "c<c>" (== l, else the last) and fades over 0.1 s; the root weights it
// by input "w<c>".
template <typename Result, typename MakeLeaf>
void addChooser(BlendTreeNodeAddBranch_Template<Result>* root, u32 c, MakeLeaf makeLeaf)
{
    auto* chooser = new BlendTreeNodeChooseBranch_Template<Result>();
    chooser->m_nodeName = name("chooser", c);
    chooser->m_blendTime = 0.1f;
    for (u32 l = 0; l < LeavesPerChooser; ++l)
    {
        chooser->m_children.push_back(makeLeaf(l));
        typename BlendTreeNodeChooseBranch_Template<Result>::BlendLeaf blendLeaf;
        if (l + 1 < LeavesPerChooser)
        {
            CriteriaDesc desc;
            desc.m_inputName = name("c", c);
            desc.m_op = CriteriaOperator_Equals;
            desc.m_referenceValue = static_cast<f32>(l);
            blendLeaf.m_criteria.push_back(desc);
        }
        chooser->m_leaves.push_back(blendLeaf);
    }
    root->m_children.push_back(chooser);
    BlendTreeBranchWeight weight;
    weight.m_weightInput.setInputName(name("w", c));
    root->m_branchWeights.push_back(weight);
}

// Adds the transitions of 4 frames from chooser c to chooser c + 1, each with
// the node `makeNode(c)` of its own.
template <typename Result, typename TreeTemplate, typename MakeNode>
void addTransitions(TreeTemplate& treeTemplate, u32 chooserCount, MakeNode makeNode)
{
    for (u32 c = 0; c + 1 < chooserCount; ++c)
    {
        BlendTreeTransition_Template<Result>* transition = treeTemplate.m_transitions.emplace_back();
        transition->m_fromNodes.push_back(name("chooser", c));
        transition->m_toNodes.push_back(name("chooser", c + 1));
        transition->m_blendFrames = 4;
        transition->m_node = makeNode(c);
    }
}

// Chooser c picks its leaf by input "c<c>" (== 0, 1, 2, else the last) and
// fades over 0.1 s; the root weights chooser c by input "w<c>"; a transition
// of 4 frames with a leaf of its own leads from chooser c to chooser c + 1.
void buildTemplate(BenchTemplate& treeTemplate, Registries& registries)
{
    treeTemplate.m_nodeFactory = &registries.templates;
    treeTemplate.m_nodeInstanceFactory = &registries.nodes;
    auto* root = new BlendTreeNodeAddBranch_Template<BenchResult>();
    root->m_nodeName = StringID("root");
    u32 leafId = 0;
    for (u32 c = 0; c < ChooserCount; ++c)
        addChooser(root, c,
                   [&](u32)
                   {
                       auto* leaf = new BenchLeaf_Template();
                       leaf->m_id = leafId++;
                       return leaf;
                   });
    treeTemplate.m_nodeTemplates.push_back(root);
    addTransitions<BenchResult>(treeTemplate, ChooserCount,
                                [](u32 c)
                                {
                                    auto* leaf = new BenchLeaf_Template();
                                    leaf->m_id = 1000 + c;
                                    return leaf;
                                });
    AdditiveLayer_Template<BenchResult>* layer = treeTemplate.m_additiveLayers.emplace_back();
    auto* layerLeaf = new BenchLeaf_Template();
    layerLeaf->m_id = 2000;
    layer->m_nodeTemplates.push_back(layerLeaf);
    treeTemplate.onTemplateLoaded(Path());
}

InputList makeInputs()
{
    InputList inputs;
    for (u32 c = 0; c < ChooserCount; ++c)
    {
        inputs.push_back(Input(name("c", c), 0.0f));
        inputs.push_back(Input(name("w", c), 0.0f));
    }
    return inputs;
}

// The inputs of frame f for instance i: a cycle of 8 frames.
void setInputs(InputList& inputs, u32 frame, u32 instance)
{
    for (u32 c = 0; c < ChooserCount; ++c)
    {
        const u32 phase = (frame + instance + c) % 8;
        inputs[2 * c].setValue(static_cast<f32>(phase % LeavesPerChooser));
        inputs[2 * c + 1].setValue(phase < 2 ? 0.0f : 0.25f * static_cast<f32>(phase % 4));
    }
}

// 1 when the update just made started a transition (a cross-fade of some
// frames), else 0.
template <class Tree>
u32 startedTransition(const Tree& tree)
{
    return tree.m_blendFrames != 0 && tree.m_blendFrames != Tree::NoBlendDecision ? 1u : 0u;
}

// The baseline: per instance, the leaf weights of every chooser eased to the
// leaf its input picks and scaled by the chooser's weight, by hand.
void plainBlendFrame(u32 frame, std::vector<f32>& weightList, std::vector<f32>& outList, u32 chooserCount)
{
    const u32 leafCount = chooserCount * LeavesPerChooser;
    for (u32 i = 0; i < InstanceCount; ++i)
    {
        f32* weights = &weightList[i * leafCount];
        f32* out = &outList[i * leafCount];
        for (u32 c = 0; c < chooserCount; ++c)
        {
            const u32 phase = (frame + i + c) % 8;
            const f32 branch = phase < 2 ? 0.0f : 0.25f * static_cast<f32>(phase % 4);
            for (u32 l = 0; l < LeavesPerChooser; ++l)
            {
                f32& w = weights[c * LeavesPerChooser + l];
                const f32 target = l == phase % LeavesPerChooser ? 1.0f : 0.0f;
                w += (target - w) * 0.5f;
                out[c * LeavesPerChooser + l] = w * branch;
            }
        }
        benchmark::DoNotOptimize(out[0]);
    }
}

// Times the trees' update (after `warmFrames` frames of it) against the same
// leaf weights blended by hand, reports both and destroys the trees.
// `leavesOf` names a tree's result leaves, kept from being optimised away.
template <typename Tree, typename LeavesOf>
void runTreesVsPlainBlend(benchmark::State& state, std::vector<Tree*>& trees, std::vector<InputList>& inputs,
                          u32 chooserCount, u32 warmFrames, LeavesOf leavesOf)
{
    std::vector<f32> plainWeights(InstanceCount * chooserCount * LeavesPerChooser, 0.0f);
    std::vector<f32> plainOut(plainWeights.size(), 0.0f);

    u32 frame = 0;
    u64 transitions = 0;
    const auto treeFrame = [&]
    {
        for (u32 i = 0; i < InstanceCount; ++i)
        {
            setInputs(inputs[i], frame, i);
            trees[i]->update(1.0f / 30.0f, inputs[i]);
            transitions += startedTransition(*trees[i]);
            benchmark::DoNotOptimize(leavesOf(*trees[i]).size());
        }
        ++frame;
    };
    const auto plainFrame = [&] { plainBlendFrame(frame, plainWeights, plainOut, chooserCount); };
    for (u32 warm = 0; warm < warmFrames; ++warm)
        treeFrame();
    plainFrame();

    transitions = 0;
    const Bench::Interleaved totals = Bench::runInterleaved(state, treeFrame, plainFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
    state.counters["tree_us"] = totals.ours * 1e6 / frames;
    state.counters["plain_us"] = totals.baseline * 1e6 / frames;
    state.counters["update_us"] = totals.ours * 1e6 / (frames * InstanceCount);
    state.counters["transitions_per_frame"] = static_cast<double>(transitions) / frames;
    if (totals.allocations != 0)
        state.SkipWithError("a warmed-up frame allocated");
    for (Tree* tree : trees)
        BlendTreeInstanceImage<Tree>::destroyInstance(tree);
}

void BM_TreeUpdateVsPlainBlend(benchmark::State& state)
{
    Registries registries;
    BenchTemplate treeTemplate;
    buildTemplate(treeTemplate, registries);
    BlendTreeInstanceImage<BenchTree> image;
    image.build(treeTemplate);
    std::vector<BenchTree*> trees;
    std::vector<InputList> inputs(InstanceCount, makeInputs());
    for (u32 i = 0; i < InstanceCount; ++i)
    {
        BenchTree* tree = image.createInstance();
        BlendTreeInitData<BenchResult> data;
        data.m_inputs = &inputs[i];
        tree->init(&data, &treeTemplate);
        tree->m_requestedNode = StringID("root");
        trees.push_back(tree);
    }

    runTreesVsPlainBlend(
        state, trees, inputs, ChooserCount, 16,
        [](const BenchTree& tree) -> const auto& { return tree.m_result.m_leaves; });
}
BENCHMARK(BM_TreeUpdateVsPlainBlend);

// ---- The 2D animation tree.

constexpr u32 AnimChooserCount = 9;
const char* const AnimNames[] = {"a0", "a1", "a2", "a3", "t"};

// Sub-animations of 0.25 s to 1 s, some looping, and the transitions' one.
struct BenchSubAnims
{
    SubAnimSet_Template setTemplate;
    SubAnimSet set;
    AnimTreeLoadResource load;

    BenchSubAnims()
    {
        const f32 stops[] = {0.5f, 1.0f, 0.25f, 0.75f, 0.1f};
        const bool loops[] = {true, true, false, true, false};
        for (u32 i = 0; i < 5; ++i)
        {
            SubAnim_Template t;
            t.m_name = StringID(AnimNames[i]);
            t.m_loop = loops[i];
            setTemplate.m_subAnims.push_back(t);
        }
        setTemplate.postSerialize(nullptr);
        for (u32 i = 0; i < 5; ++i)
        {
            setTemplate.m_subAnims[i].m_startTime = 0.0f;
            setTemplate.m_subAnims[i].m_stopTime = stops[i];
        }
        set.setTemplate(&setTemplate);
        load.m_subAnimSet = &set;
    }
};

AnimTreeNodePlayAnim_Template* benchPlayAnim(const char* anim)
{
    auto* leaf = new AnimTreeNodePlayAnim_Template();
    leaf->m_animName = StringID(anim);
    return leaf;
}

// The generic shape with play-anim leaves: chooser c picks leaf l playing
// "a<(c + l) % 4>"; the layer loops a sequence of three leaves.
void buildAnimTemplate(AnimTree_Template& treeTemplate, ObjectFactory& templates, ObjectFactory& nodes)
{
    treeTemplate.m_nodeFactory = &templates;
    treeTemplate.m_nodeInstanceFactory = &nodes;
    auto* root = new BlendTreeNodeAddBranch_Template<AnimTreeResult>();
    root->m_nodeName = StringID("root");
    for (u32 c = 0; c < AnimChooserCount; ++c)
        addChooser(root, c, [c](u32 l) { return benchPlayAnim(AnimNames[(c + l) % 4]); });
    treeTemplate.m_nodeTemplates.push_back(root);
    addTransitions<AnimTreeResult>(treeTemplate, AnimChooserCount, [](u32) { return benchPlayAnim("t"); });
    AdditiveLayer_Template<AnimTreeResult>* layer = treeTemplate.m_additiveLayers.emplace_back();
    auto* sequence = new AnimTreeNodeSequence_Template();
    sequence->m_loopCount = -1;
    for (const char* anim : {"a0", "a2", "a1"})
        sequence->m_children.push_back(benchPlayAnim(anim));
    layer->m_nodeTemplates.push_back(sequence);
    treeTemplate.onTemplateLoaded(Path());
}

void BM_AnimTreeUpdateVsPlainBlend(benchmark::State& state)
{
    ObjectFactory templates{"BenchAnimTreeNode"};
    ObjectFactory nodes{"BenchAnimTreeNodeInstance"};
    registerAnimTreeNodes(templates, nodes);
    AnimTree_Template treeTemplate;
    buildAnimTemplate(treeTemplate, templates, nodes);
    BenchSubAnims subAnims;
    BlendTreeInstanceImage<AnimTree> image;
    image.build(treeTemplate);
    std::vector<AnimTree*> trees;
    std::vector<InputList> inputs(InstanceCount, makeInputs());
    for (u32 i = 0; i < InstanceCount; ++i)
    {
        AnimTree* tree = image.createInstance();
        BlendTreeInitData<AnimTreeResult> data;
        data.m_inputs = &inputs[i];
        tree->init(&data, &treeTemplate);
        tree->onLoadResource(&subAnims.load);
        tree->m_requestedNode = StringID("root");
        trees.push_back(tree);
    }
    // Warmed long enough for every leaf to have played to its end and looped.
    runTreesVsPlainBlend(
        state, trees, inputs, AnimChooserCount, 64,
        [](const AnimTree& tree) -> const auto& { return tree.m_result.m_resultLeaves; });
}
BENCHMARK(BM_AnimTreeUpdateVsPlainBlend);

void BM_InstantiateInPlaceVsHeap(benchmark::State& state)
{
    Registries registries;
    BenchTemplate treeTemplate;
    buildTemplate(treeTemplate, registries);
    BlendTreeInstanceImage<BenchTree> image;
    image.build(treeTemplate);
    std::vector<BenchTree*> inPlace(InstanceCount, nullptr);
    std::vector<BenchTree*> heap(InstanceCount, nullptr);

    const auto readInPlace = [&]
    {
        for (BenchTree*& tree : inPlace)
            tree = image.createInstance();
    };
    const auto buildOnHeap = [&]
    {
        for (BenchTree*& tree : heap)
        {
            tree = new BenchTree();
            tree->createFromTemplate(&treeTemplate);
        }
    };
    u64 allocations = 0;
    double inPlaceSeconds = 0;
    double heapSeconds = 0;
    const auto measureInPlace = [&]
    {
        Bench::AllocationCounter::count = 0;
        Bench::AllocationCounter::install();
        inPlaceSeconds += Bench::timed(readInPlace);
        Bench::AllocationCounter::restore();
        allocations += Bench::AllocationCounter::count;
    };
    // Which one goes first alternates, so that neither always finds the
    // heap as the other's releases left it.
    bool inPlaceFirst = true;
    for (auto _ : state)
    {
        if (inPlaceFirst)
            measureInPlace();
        heapSeconds += Bench::timed(buildOnHeap);
        if (!inPlaceFirst)
            measureInPlace();
        inPlaceFirst = !inPlaceFirst;
        state.PauseTiming();
        for (BenchTree*& tree : inPlace)
            BlendTreeInstanceImage<BenchTree>::destroyInstance(tree);
        for (BenchTree*& tree : heap)
            delete tree;
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ratio"] = heapSeconds > 0 ? inPlaceSeconds / heapSeconds : 0;
    state.counters["allocs_per_tree"] = static_cast<double>(allocations) / (rounds * InstanceCount);
    state.counters["in_place_us"] = inPlaceSeconds * 1e6 / rounds;
    state.counters["heap_us"] = heapSeconds * 1e6 / rounds;
    state.counters["block_bytes"] = image.getBlockSize();
}
BENCHMARK(BM_InstantiateInPlaceVsHeap);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
