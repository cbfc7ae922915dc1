// Tween benchmark, as a ratio against a baseline measured in the same run,
// interleaved with it: 1,000 actors, each playing an endless tween set (a
// line, a sine or a circle in turn), updated for one frame, against a flat
// loop that evaluates the same line, sine and circle positions into an
// array. Allocations made by the tweened frame are counted (goal: none).
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Tweening/TweenComponent.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

#include "BenchActor.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::Interleaved;
using Bench::runInterleaved;
using Bench::setFrameCounters;

class TweenActor : public Bench::TemplateActor
{
public:
    explicit TweenActor(const Actor_Template* actorTemplate) : TemplateActor(actorTemplate, "bench/tween.tpl") {}
};

TweenTranslation_Template* makeShape(u32 kind)
{
    if (kind == 0)
    {
        auto* line = new TweenLine_Template();
        line->m_offset = Vec3d(3.0f, 4.0f, 0.0f);
        return line;
    }
    if (kind == 1)
    {
        auto* sine = new TweenSine_Template();
        sine->m_offset = Vec3d(4.0f, 0.0f, 0.0f);
        return sine;
    }
    auto* circle = new TweenCircle_Template();
    circle->m_center = Vec3d(1.0f, 0.0f, 0.0f);
    return circle;
}

struct TweenWorld
{
    TweenWorld() : m_events("benchTweenEvents")
    {
        String8::createThreadsData();
        registerEngineEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        for (u32 kind = 0; kind < 3; ++kind)
        {
            auto* tween = new TweenComponent_Template();
            TweenComponent_Template::InstructionSet set;
            set.m_instructions.push_back(makeShape(kind));
            tween->m_instructionSets.push_back(set);
            m_templates[kind].m_componentTemplates.push_back(tween);
            m_templates[kind].onTemplateLoaded(false);
            m_shapes[kind] =
                static_cast<const TweenTranslation_Template*>(tween->m_instructionSets[0].m_instructions[0]);
        }
    }
    ~TweenWorld()
    {
        Bench::destroySceneActors(m_actors);
        setEventFactory(m_previousEvents);
        String8::deleteThreadsData();
    }
    void addActor(u32 kind)
    {
        m_actors.push_back(std::make_unique<TweenActor>(&m_templates[kind]));
        TweenActor& actor = *m_actors.back();
        actor.onLoaded(Pickable::HotReloadType_None);
        actor.onResourceLoaded();
        actor.onFinalizeLoad(false);
        actor.onSceneActive();
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    Actor_Template m_templates[3];
    const TweenTranslation_Template* m_shapes[3] = {};
    std::vector<std::unique_ptr<TweenActor>> m_actors;
};

__attribute__((noinline)) void evaluateFlat(const TweenTranslation_Template* const* shapes, f32 u, Vec3d* out,
                                            size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        TweenCoordinates k;
        shapes[i % 3]->execute(u, k);
        out[i] = k.m_pos;
    }
}

constexpr u32 kActors = 1000;
constexpr f32 kStep = 1.0f / 60.0f;

void BM_TweenedActorsVsFlatLoop(benchmark::State& state)
{
    TweenWorld world;
    for (u32 i = 0; i < kActors; ++i)
        world.addActor(i % 3);
    std::vector<Vec3d> positions(kActors);
    f32 time = 0.0f;
    auto frame = [&]
    {
        for (std::unique_ptr<TweenActor>& actor : world.m_actors)
            actor->update(kStep);
    };
    auto flatFrame = [&]
    {
        time = std::fmod(time + kStep, 1.0f);
        evaluateFlat(world.m_shapes, time, positions.data(), positions.size());
        benchmark::DoNotOptimize(positions.data());
    };
    const Interleaved totals = runInterleaved(state, frame, flatFrame);
    setFrameCounters(state, totals, static_cast<double>(state.iterations()), "tween_frame_us");
}
BENCHMARK(BM_TweenedActorsVsFlatLoop)->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
