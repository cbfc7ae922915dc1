// Actor benchmarks. Every figure is a ratio against a baseline measured in the
// same run, interleaved with it:
// - the update of 10,000 actors of 5 components each against a flat loop that
//   makes the same 50,000 component Update calls through a plain array; the
//   allocations made by the actor updates are counted through the engine's
//   memory hooks (goal: none per frame);
// - Actor::onEvent on an actor with 10 registrations (10 event classes, the
//   actor's 10 components listening to each) against the 10 direct virtual
//   onEvent calls the dispatch ends in.
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"

#include "BenchActor.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::AllocationCounter;
using Bench::Interleaved;
using Bench::runInterleaved;
using Bench::setFrameCounters;
using Bench::timed;

// A component with a little per-frame work, as most real components have.
class CountingComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CountingComponent, ActorComponent)

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override { m_time += dt; }
    void onEvent(Event* event) override
    {
        benchmark::DoNotOptimize(event);
        ++m_events;
    }
    f32 m_time = 0.0f;
    u32 m_events = 0;
};

class CountingComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CountingComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CountingComponent)
};

class BenchActor : public Bench::TemplateActor
{
public:
    explicit BenchActor(const Actor_Template* actorTemplate) : TemplateActor(actorTemplate, "bench/actor.tpl") {}
};

// The engine state the actors need: string pools, an event factory, and a
// template of n counting components.
struct ActorWorld
{
    explicit ActorWorld(u32 components) : m_events("benchActorEvents")
    {
        String8::createThreadsData();
        registerEngineEventClasses(m_events);
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        for (u32 i = 0; i < components; ++i)
            m_template.m_componentTemplates.push_back(new CountingComponent_Template());
        m_template.onTemplateLoaded(false);
    }
    ~ActorWorld()
    {
        Bench::destroySceneActors(m_actors);
        setEventFactory(m_previousEvents);
        String8::deleteThreadsData();
    }
    BenchActor& addActor()
    {
        m_actors.push_back(std::make_unique<BenchActor>(&m_template));
        BenchActor& actor = *m_actors.back();
        actor.onLoaded(Pickable::HotReloadType_None);
        actor.onResourceLoaded();
        actor.onFinalizeLoad(false);
        actor.onSceneActive();
        return actor;
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    Actor_Template m_template;
    std::vector<std::unique_ptr<BenchActor>> m_actors;
};

__attribute__((noinline)) void updateFlat(ActorComponent* const* components, size_t count, f32 dt)
{
    for (size_t i = 0; i < count; ++i)
        components[i]->Update(dt);
}

__attribute__((noinline)) void callDirect(IEventListener* const* listeners, size_t count, Event* event)
{
    for (size_t i = 0; i < count; ++i)
        listeners[i]->onEvent(event);
}

constexpr u32 kActors = 10000;
constexpr u32 kComponentsPerActor = 5;
constexpr f32 kStep = 1.0f / 60.0f;

void BM_ActorUpdateVsFlatLoop(benchmark::State& state)
{
    ActorWorld world(kComponentsPerActor);
    std::vector<ActorComponent*> flat;
    flat.reserve(kActors * kComponentsPerActor);
    for (u32 i = 0; i < kActors; ++i)
    {
        BenchActor& actor = world.addActor();
        for (ActorComponent* component : actor.getUpdateComponents())
            flat.push_back(component);
    }
    if (flat.size() != kActors * kComponentsPerActor)
    {
        state.SkipWithError("actors did not get their components");
        return;
    }

    auto frame = [&]
    {
        for (std::unique_ptr<BenchActor>& actor : world.m_actors)
            actor->update(kStep);
    };
    auto flatFrame = [&] { updateFlat(flat.data(), flat.size(), kStep); };
    const Interleaved totals = runInterleaved(state, frame, flatFrame);
    setFrameCounters(state, totals, static_cast<double>(state.iterations()), "actors_frame_us");
}
BENCHMARK(BM_ActorUpdateVsFlatLoop)->Unit(benchmark::kMillisecond);

void BM_ActorOnEventVsDirectCalls(benchmark::State& state)
{
    constexpr u32 kRegistrations = 10;
    constexpr int kRounds = 1000;
    ActorWorld world(kRegistrations);
    BenchActor& actor = world.addActor();
    // Ten leaf classes that no engine step of the actor's dispatch handles
    // itself; the event sent is of the last one registered.
    const u32 classes[kRegistrations] = {
        EventGeneric::GetClassCRCStatic(),      EventTriggerTag::GetClassCRCStatic(),
        EventFlip::GetClassCRCStatic(),         EventReset::GetClassCRCStatic(),
        EventDie::GetClassCRCStatic(),          EventSetFloatInput::GetClassCRCStatic(),
        EventSetUintInput::GetClassCRCStatic(), EventUndelaySpawn::GetClassCRCStatic(),
        EventGroupAction::GetClassCRCStatic(),  EventTrigger::GetClassCRCStatic(),
    };
    std::vector<IEventListener*> direct;
    for (ActorComponent* component : actor.getComponents())
    {
        direct.push_back(component);
        for (u32 classId : classes)
            actor.registerEvent(classId, component);
    }
    if (actor.getRegisteredEvents().size() != kRegistrations)
    {
        state.SkipWithError("registrations were not made");
        return;
    }

    EventTrigger event;
    auto dispatch = [&]
    {
        for (int r = 0; r < kRounds; ++r)
            actor.onEvent(&event);
    };
    auto calls = [&]
    {
        for (int r = 0; r < kRounds; ++r)
            callDirect(direct.data(), direct.size(), &event);
    };
    const Interleaved totals = runInterleaved(state, dispatch, calls);
    const double ours = totals.ours;
    const double baseline = totals.baseline;
    const u64 allocations = totals.allocations;
    const double events = static_cast<double>(state.iterations()) * kRounds;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["onEvent_ns"] = ours * 1e9 / events;
    state.counters["direct_ns"] = baseline * 1e9 / events;
    state.counters["allocs_per_event"] = static_cast<double>(allocations) / events;
}
BENCHMARK(BM_ActorOnEventVsDirectCalls);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
