// A bezier tree of 50 branches (a root of 6 nodes, 7 sub-branches along it,
// 6 sub-branches along each of those), 6 nodes a branch, updated one frame
// at a time through its tree component, against, in the same run and
// interleaved with it, a plain pass over the same 300 nodes: each branch's
// chain of nodes placed by adding their offsets, and its 5 cubic edges
// measured with the tree's sample count, into plain arrays. The cases:
// "static" (nothing moves: the tree finds nothing to rebuild), "tweened"
// (every node sways on a tween: every branch re-places its nodes and
// rebuilds its curve every frame) and "weighted" (a collision polyline and a
// weight on every branch, an actor standing on each tip: every branch bends,
// rebuilds its curve and its polyline every frame).
// Counters: "ratio" (tree / pass), "tree_update_us" and "flat_frame_us" per
// frame, "allocs_per_frame" (the tree's update after warm-up frames: goal
// none).

#include "../tests/support/BezierTreeScene.h"
#include "../tests/support/EngineObjects.h"
#include "BenchSupport.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "gameplay/GameplayEvents.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

// Named: the test build batches the benchmarks' files into shared units.
namespace BezierTreeBench
{
constexpr u32 kNodesPerBranch = BezierTreeScene::NodesPerBranch;
constexpr u32 kWarmUpFrames = 8;
constexpr f32 kStep = 1.0f / 60.0f;

enum Case : int
{
    Case_Static = 0,
    Case_Tweened = 1,
    Case_Weighted = 2,
};

// The tree's nodes as the plain pass reads them.
struct FlatBranch
{
    Vec3d pos[kNodesPerBranch];
    Vec2d tangent[kNodesPerBranch];
    Vec3d origin;
};

class TreeScene
{
public:
    explicit TreeScene(Case kind) : m_events("bezierTreeBenchEvents")
    {
        String8::createThreadsData();
        registerEngineEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        if (kind == Case_Tweened)
            BezierTreeScene::addSwayTween(m_template.m_tree);
        if (kind == Case_Weighted)
            BezierTreeScene::addWeightTemplates(m_template.m_tree);
        m_template.m_tree.onTemplateLoaded(false);

        m_actor = std::make_unique<Actor>();
        m_tree = new QD2_BezierTreeComponent();
        m_tree->setActor(m_actor.get());
        m_tree->setTemplate(&m_template);
        m_actor->addComponent(m_tree);
        QD2_BezierBranch& root = m_tree->getRoot();
        BezierTreeScene::shapeTree(root, kind == Case_Tweened);
        m_tree->onActorLoaded(Pickable::HotReloadType_None);
        m_tree->onSceneActive();
        collect(root);
        if (kind == Case_Weighted)
            standOnEveryTip();
    }
    ~TreeScene()
    {
        m_standing.clear();
        m_tree->onActorClearComponents();
        m_actor.reset();
        setEventFactory(m_previousEvents);
        String8::deleteThreadsData();
    }
    TreeScene(const TreeScene&) = delete;
    TreeScene& operator=(const TreeScene&) = delete;

    void frame() { m_tree->Update(kStep); }

    // The plain pass: per branch, the nodes placed by their offsets and the
    // edges measured by chords.
    void flatFrame()
    {
        const u32 samples = m_template.m_tree.m_sampleCount;
        const f32 step = 1.0f / static_cast<f32>(samples);
        for (u32 b = 0; b < m_flat.size(); ++b)
        {
            const FlatBranch& branch = m_flat[b];
            Vec3d world[kNodesPerBranch];
            Vec3d at = branch.origin;
            for (u32 n = 0; n < kNodesPerBranch; ++n)
            {
                at = at + branch.pos[n];
                world[n] = at;
            }
            f32 length = 0.0f;
            for (u32 e = 0; e + 1 < kNodesPerBranch; ++e)
            {
                const Vec3d p0 = world[e];
                const Vec3d p1 = p0 + Vec3d(branch.tangent[e].x, branch.tangent[e].y, 0.0f);
                const Vec3d p3 = world[e + 1];
                const Vec3d p2 = p3 - Vec3d(branch.tangent[e + 1].x, branch.tangent[e + 1].y, 0.0f);
                Vec3d previous = p0;
                f32 t = step;
                for (u32 s = 0; s < samples; ++s)
                {
                    const f32 u = 1.0f - t;
                    const Vec3d p =
                        p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
                    length += (p - previous).norm();
                    previous = p;
                    t += step;
                }
            }
            m_lengths[b] = length;
        }
        benchmark::DoNotOptimize(m_lengths.data());
    }

    u32 branchCount() const { return static_cast<u32>(m_flat.size()); }
    u32 standingCount() const { return m_standingOnTips; }
    const QD2_BezierBranch& root() const { return m_tree->getRoot(); }

private:
    // An actor of weight 0.25 stuck on the last polyline segment of every
    // branch, once the tree has placed its polylines.
    void standOnEveryTip()
    {
        m_standingTemplate.m_weight = 0.25f;
        m_tree->Update(kStep);
        BezierTreeScene::forEachBranch(m_tree->getRoot(),
                                       [this](QD2_BezierBranch& branch)
                                       {
                                           m_standing.push_back(std::make_unique<Actor>());
                                           Actor* actor = m_standing.back().get();
                                           auto* stick = new StickToPolylinePhysComponent();
                                           stick->setActor(actor);
                                           stick->setTemplate(&m_standingTemplate);
                                           actor->addComponent(stick);
                                           m_standingOnTips += BezierTreeScene::standOnTip(branch, *stick) ? 1 : 0;
                                       });
    }

    void collect(const QD2_BezierBranch& branch)
    {
        FlatBranch flat;
        flat.origin = branch.getTransform().m_pos;
        for (u32 n = 0; n < kNodesPerBranch && n < branch.getNodes().size(); ++n)
        {
            flat.pos[n] = branch.getNodes()[n].m_pos;
            flat.tangent[n] = branch.getNodes()[n].m_tangent;
        }
        m_flat.push_back(flat);
        m_lengths.push_back(0.0f);
        for (const QD2_BezierSubBranch* sub : branch.getSubBranches())
            collect(*sub->m_branch);
    }

    EngineObjects m_objects{false};
    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    QD2_BezierTreeComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    QD2_BezierTreeComponent* m_tree = nullptr;
    StickToPolylinePhysComponent_Template m_standingTemplate;
    std::vector<std::unique_ptr<Actor>> m_standing;
    u32 m_standingOnTips = 0;
    std::vector<FlatBranch> m_flat;
    std::vector<f32> m_lengths;
};

void runTree(benchmark::State& state, Case kind)
{
    TreeScene scene(kind);
    if (scene.branchCount() != BezierTreeScene::Branches ||
        BezierTreeScene::countLoaded(scene.root()) != BezierTreeScene::Branches)
    {
        state.SkipWithError("the tree did not load whole");
        return;
    }
    if (kind == Case_Weighted && scene.standingCount() != BezierTreeScene::Branches)
    {
        state.SkipWithError("an actor could not stand on every tip");
        return;
    }
    for (u32 i = 0; i < kWarmUpFrames; ++i)
        scene.frame();
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { scene.frame(); }, [&] { scene.flatFrame(); });
    Bench::setFrameCounters(state, totals, static_cast<double>(state.iterations()), "tree_update_us");
    state.counters["branches"] = static_cast<double>(scene.branchCount());
}

void BM_BezierTreeStatic(benchmark::State& state)
{
    runTree(state, Case_Static);
}
BENCHMARK(BM_BezierTreeStatic)->Unit(benchmark::kMicrosecond);

void BM_BezierTreeTweened(benchmark::State& state)
{
    runTree(state, Case_Tweened);
}
BENCHMARK(BM_BezierTreeTweened)->Unit(benchmark::kMicrosecond);

// The weighted case: a polyline and a weight on every branch, an actor
// standing on each tip.
void BM_BezierTreeWeighted(benchmark::State& state)
{
    runTree(state, Case_Weighted);
}
BENCHMARK(BM_BezierTreeWeighted)->Unit(benchmark::kMicrosecond);
} // namespace BezierTreeBench

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
