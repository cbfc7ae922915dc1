// Collision polylines that follow animations: 50 animated actors, each whose
// frame shows 3 polylines of 4 points, refreshed once per frame by their
// polyline components (the points moved to the frame's, the derived data and
// the static bodies' boxes recomputed), against, in the same run, a plain
// copy of the same frame points into arrays. Both read the points through
// the animation's point buffer. The animations advance between the measured
// parts (not timed), so that every frame moves every point. Counters:
// "ratio" (ours / baseline), "refresh_us" and "copy_us" per frame,
// "allocs_per_frame" (the refresh, after warm-up frames: goal none).

#include "BenchActor.h"
#include "BenchSupport.h"

#include "../tests/support/SkeletalRig.h"

#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Environment/PolylineComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

// Named: the test build batches the benchmarks' files into shared units.
namespace PolylineBench
{
constexpr u32 kActors = 50;
constexpr u32 kPolylines = 3;
constexpr u32 kPoints = 4;
constexpr u32 kWarmUpFrames = 8;
constexpr f32 kStep = 1.0f / 60.0f;

const char* const kPolylineNames[kPolylines] = {"deck", "ramp", "ledge"};

std::string boneName(u32 i)
{
    return "bone" + std::to_string(i);
}

// A root and one bone per point; every bone slides between two keys.
std::unique_ptr<test::SkeletalRig> makeRig()
{
    std::vector<std::string> names{"root"};
    for (u32 i = 0; i < kPolylines * kPoints; ++i)
        names.push_back(boneName(i));
    static std::vector<std::string> kept;
    kept = names;
    std::vector<const char*> boneNames;
    for (const std::string& name : kept)
        boneNames.push_back(name.c_str());
    std::vector<test::RigPolyline> polylines;
    for (u32 p = 0; p < kPolylines; ++p)
    {
        test::RigPolyline line;
        line.name = kPolylineNames[p];
        for (u32 k = 0; k < kPoints; ++k)
            line.points.push_back({kept[1 + p * kPoints + k].c_str(), 0.0f});
        polylines.push_back(line);
    }
    auto rig = std::make_unique<test::SkeletalRig>(boneNames, false, polylines);
    test::RigTrackDesc track;
    track.name = "sway";
    track.lastFrame = 30;
    track.bones.push_back({{0, 0, 0, 0}});
    for (u32 i = 0; i < kPolylines * kPoints; ++i)
    {
        const i16 x = static_cast<i16>((i % kPoints) * 2);
        const i16 y = static_cast<i16>(i / kPoints * 3);
        track.bones.push_back({{0, x, y, 0}, {30, static_cast<i16>(x + 1), static_cast<i16>(y - 2), 0}});
    }
    track.polylines = {kPolylineNames[0], kPolylineNames[1], kPolylineNames[2]};
    rig->addTrack(track);
    return rig;
}

class PlatformActor : public Bench::TemplateActor
{
public:
    explicit PlatformActor(const Actor_Template* actorTemplate) : TemplateActor(actorTemplate, "bench/platform.tpl") {}
};

struct PlatformWorld
{
    PlatformWorld() : m_events("benchPolylineEvents")
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        m_physics = std::make_unique<PhysWorld>();
        registerEngineEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_rig = makeRig();
        m_template.m_componentTemplates.push_back(new AnimLightComponent_Template());
        m_template.m_componentTemplates.push_back(new PolylineComponent_Template());
        m_template.onTemplateLoaded(false);
        for (u32 i = 0; i < kActors; ++i)
            addActor(i);
    }
    ~PlatformWorld()
    {
        for (std::unique_ptr<PlatformActor>& actor : m_actors)
        {
            actor->onBecomeInactive();
            actor->onStartDestroy(false);
            actor->onDestroy(false);
        }
        m_actors.clear();
        setEventFactory(m_previousEvents);
        m_physics.reset();
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    void addActor(u32 index)
    {
        m_actors.push_back(std::make_unique<PlatformActor>(&m_template));
        PlatformActor& actor = *m_actors.back();
        actor.onLoaded(Pickable::HotReloadType_None);
        actor.setPos(Vec3d(static_cast<f32>(index) * 20.0f, 0.0f, 0.0f));
        AnimLightComponent* anim = actor.GetComponent<AnimLightComponent>();
        PolylineComponent* polylines = actor.GetComponent<PolylineComponent>();
        m_rig->attach(*anim);
        anim->setFlag(AnimLightComponent::Flag_ForceSync, true);
        // Each actor at its own time in the track.
        anim->Update(static_cast<f32>(index) * 0.013f);
        actor.onBecomeActive();
        polylines->onResourceReady();
        polylines->Update(kStep);
        m_anims.push_back(anim);
        m_polylines.push_back(polylines);
    }

    // Every animation builds its next frame.
    void advance()
    {
        for (AnimLightComponent* anim : m_anims)
            anim->Update(kStep);
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<PhysWorld> m_physics;
    std::unique_ptr<test::SkeletalRig> m_rig;
    Actor_Template m_template;
    std::vector<std::unique_ptr<PlatformActor>> m_actors;
    std::vector<AnimLightComponent*> m_anims;
    std::vector<PolylineComponent*> m_polylines;
};

void BM_RefreshVsCopy(benchmark::State& state)
{
    PlatformWorld world;
    for (PolylineComponent* component : world.m_polylines)
    {
        if (component->getProcPolylines().size() != kPolylines)
        {
            state.SkipWithError("a platform does not show its three polylines");
            return;
        }
    }
    std::vector<Vec2d> copies(kActors * kPolylines * kPoints);
    const StringID ids[kPolylines] = {StringID(kPolylineNames[0]), StringID(kPolylineNames[1]),
                                      StringID(kPolylineNames[2])};
    auto refresh = [&]
    {
        for (PolylineComponent* component : world.m_polylines)
            component->Update(kStep);
    };
    auto copy = [&]
    {
        Vec2d* out = copies.data();
        for (AnimLightComponent* anim : world.m_anims)
        {
            for (const StringID& id : ids)
            {
                u32 count = 0;
                const Vec2d* points = anim->getCurrentPolylinePointBuffer(id, &count, nullptr);
                for (u32 i = 0; points != nullptr && i < count && i < kPoints; ++i)
                    out[i] = points[i];
                out += kPoints;
            }
        }
        benchmark::DoNotOptimize(copies.data());
    };
    for (u32 i = 0; i < kWarmUpFrames; ++i)
    {
        world.advance();
        refresh();
        copy();
    }
    // The measured frames must move the points.
    const PolyLine* first = world.m_polylines[0]->getPolylineFromAnimRef(ids[0]);
    const Vec2d before = first->getPosAt(1);
    world.advance();
    refresh();
    if (first->getPosAt(1) == before)
    {
        state.SkipWithError("the animation does not move the points");
        return;
    }
    Bench::Interleaved totals;
    bool refreshFirst = true;
    for (auto _ : state)
    {
        world.advance();
        auto measureRefresh = [&]
        {
            Bench::AllocationCounter::count = 0;
            Bench::AllocationCounter::install();
            totals.ours += Bench::timed(refresh);
            Bench::AllocationCounter::restore();
            totals.allocations += Bench::AllocationCounter::count;
        };
        if (refreshFirst)
        {
            measureRefresh();
            totals.baseline += Bench::timed(copy);
        }
        else
        {
            totals.baseline += Bench::timed(copy);
            measureRefresh();
        }
        refreshFirst = !refreshFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["refresh_us"] = totals.ours * 1e6 / frames;
    state.counters["copy_us"] = totals.baseline * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
}
BENCHMARK(BM_RefreshVsCopy)->Unit(benchmark::kMicrosecond);
} // namespace PolylineBench

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
