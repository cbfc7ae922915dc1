// AI benchmark: one frame of 500 actors' behaviour trees.
//
// Every actor has its own instance of one 3-level decider tree (read in
// place from the tree's instance blob, as the behaviour-tree component makes
// them): a root decider over two deciders, each over a timer (whose leaf is
// a delay) and a delay. The timers make the higher-priority leaves willing
// once per interval, so each frame has pre-emptions, finished leaves and
// choices of the next one besides the plain updates. Each frame also writes
// a perception fact (a float: the distance to a target) into every
// actor's blackboard, as sensing nodes do.
//
// Baseline: the same number of plain virtual calls, one per node of each
// tree (7), on objects as many as the trees hold.
//
// Counters: "ratio" (tree frame / plain calls), "frame_us" (500 trees),
// "tree_ns" (one tree update), "allocs_per_frame" (once the facts exist:
// must be 0), "allocs_per_instance" (one buffer each, plus the heap child
// of each timer).

#include "BenchSupport.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "core/string/String8.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/AI/BTs/BTTimer.h"
#include "gameplay/AI/BTs/BehaviorTree.h"

#include "core/archive/ArchiveMemory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace AIBench
{
constexpr u32 ActorCount = 500;
constexpr u32 NodesPerTree = 7;
constexpr u32 FramesPerIteration = 30;
constexpr f32 FrameStep = 1.0f / 30.0f;
const StringID DistanceFact("distance");

BTDelay_Template* delay(f32 minTime, f32 maxTime)
{
    auto* node = new BTDelay_Template();
    node->m_minTime = minTime;
    node->m_maxTime = maxTime;
    return node;
}

BTTimer_Template* timer(f32 minTime, f32 maxTime, BTNode_Template* child)
{
    auto* node = new BTTimer_Template();
    node->m_minTime = minTime;
    node->m_maxTime = maxTime;
    node->m_child.m_template = child;
    return node;
}

BTDecider_Template* decider(std::vector<BTNode_Template*> children)
{
    auto* node = new BTDecider_Template();
    node->m_children.resize(static_cast<u32>(children.size()));
    for (u32 i = 0; i < children.size(); ++i)
        node->m_children[i].m_template = children[i];
    return node;
}

// The tree: root decider over two deciders of a timed leaf and a delay.
void buildTree(BehaviorTree_Template& tree)
{
    tree.m_root.m_template = decider({
        decider({timer(0.5f, 1.0f, delay(0.2f, 0.4f)), delay(0.3f, 0.6f)}),
        decider({timer(1.0f, 2.0f, delay(0.3f, 0.5f)), delay(0.5f, 1.0f)}),
    });
}

// What the baseline calls: one plain virtual update per node.
struct PlainNode
{
    virtual ~PlainNode() = default;
    virtual bool update(f32 dt) = 0;
};

struct PlainLeaf : PlainNode
{
    bool update(f32 dt) override
    {
        m_time += dt;
        return m_time < 1.0f;
    }
    f32 m_time = 0.0f;
};

struct Trees
{
    Trees() : nodeTemplates("btNodes"), nodes("btNodesInstance")
    {
        registerBTNodes(nodeTemplates, nodes);
        setBTNodeFactories(&nodeTemplates, &nodes);
        buildTree(treeTemplate);
        // The tests check the blob; here only its cost counts.
        static_cast<void>(BehaviorTree::writeInstanceBlob(treeTemplate, blob));
        instances.reserve(ActorCount);
    }
    ~Trees()
    {
        for (BehaviorTree* tree : instances)
            BehaviorTree::destroyInstance(tree);
        setBTNodeFactories(nullptr, nullptr);
    }
    void instantiate()
    {
        for (u32 i = 0; i < ActorCount; ++i)
        {
            BehaviorTree* tree = BehaviorTree::createInstanceFromBlob(blob);
            tree->init(&treeTemplate, nullptr);
            instances.push_back(tree);
        }
    }

    ObjectFactory nodeTemplates;
    ObjectFactory nodes;
    BehaviorTree_Template treeTemplate;
    ArchiveMemory blob;
    std::vector<BehaviorTree*> instances;
};

void BM_DeciderTreesVsPlainCalls(benchmark::State& state)
{
    String8::createThreadsData();
    Seeder::getSharedSeeder().setSeed(75);
    {
        Trees trees;
        Bench::AllocationCounter::count = 0;
        Bench::AllocationCounter::install();
        trees.instantiate();
        Bench::AllocationCounter::restore();
        const u64 instanceAllocations = Bench::AllocationCounter::count;

        std::vector<std::unique_ptr<PlainNode>> plain;
        for (u32 i = 0; i < ActorCount * NodesPerTree; ++i)
            plain.push_back(std::make_unique<PlainLeaf>());

        u32 frame = 0;
        auto treeFrame = [&]
        {
            for (u32 f = 0; f < FramesPerIteration; ++f, ++frame)
            {
                for (u32 a = 0; a < ActorCount; ++a)
                {
                    BehaviorTree* tree = trees.instances[a];
                    tree->getBlackboard().setInternalFact(DistanceFact, static_cast<f32>((a + frame) % 17));
                    tree->update(FrameStep);
                }
            }
        };
        u32 alive = 0;
        auto plainFrame = [&]
        {
            for (u32 f = 0; f < FramesPerIteration; ++f)
                for (const std::unique_ptr<PlainNode>& node : plain)
                    alive += node->update(FrameStep) ? 1u : 0u;
        };
        // Warm-up: the facts come into being.
        treeFrame();

        const Bench::Interleaved totals = Bench::runInterleaved(state, treeFrame, plainFrame);
        const double frames = static_cast<double>(state.iterations()) * FramesPerIteration;
        state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
        state.counters["frame_us"] = totals.ours * 1e6 / frames;
        state.counters["plain_us"] = totals.baseline * 1e6 / frames;
        state.counters["tree_ns"] = totals.ours * 1e9 / (frames * ActorCount);
        state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
        state.counters["allocs_per_instance"] = static_cast<double>(instanceAllocations) / ActorCount;
        benchmark::DoNotOptimize(alive);
    }
    String8::deleteThreadsData();
}
BENCHMARK(BM_DeciderTreesVsPlainCalls)->UseRealTime();
} // namespace AIBench

ZOR_BENCH_MAIN({})
