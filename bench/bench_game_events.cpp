// The game's events sent from code: 1e6 sends of a stack-built LKF_EventHit
// to an actor with 20 registrations (20 of the game's event classes, the hit
// last, each with the same four listeners) against the same sends as four
// direct virtual onEvent calls. Both loops build and fill the event on the
// stack each time; the allocations of the sends are counted through the
// engine's memory hooks (goal: none).
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/object/ObjectFactory.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZOR;

namespace
{
using Bench::Interleaved;
using Bench::runInterleaved;

struct HitListener : IEventListener
{
    void onEvent(Event* event) override
    {
        benchmark::DoNotOptimize(event);
        ++calls;
    }
    u64 calls = 0;
};

constexpr int kSends = 1000000;
constexpr int kGameEventListeners = 4;

template <typename... C>
void registerClasses(ObjectFactory& factory, std::vector<u32>& ids)
{
    (factory.RegisterObject<C>(C::GetClassCRCStatic()), ...);
    (ids.push_back(C::GetClassCRCStatic()), ...);
}

__attribute__((noinline)) void sendHit(Actor& actor, ObjectRef hitter)
{
    LKF_EventHit hit;
    hit.setHitType(HitType::explosion);
    hit.setSender(hitter);
    hit.setActivator(hitter);
    actor.onEvent(&hit);
}

__attribute__((noinline)) void callHit(IEventListener* const* listeners, int count, ObjectRef hitter)
{
    LKF_EventHit hit;
    hit.setHitType(HitType::explosion);
    hit.setSender(hitter);
    hit.setActivator(hitter);
    for (int i = 0; i < count; ++i)
        listeners[i]->onEvent(&hit);
}

void BM_GameEventSendVsDirectCalls(benchmark::State& state)
{
    ObjectFactory events("benchGameEvents");
    registerEngineEventClasses(events);
    std::vector<u32> classes;
    registerClasses<LKF_EventViensIci, LKF_EventVaCherche, LKF_EventItemInHand, LKF_EventObey, LKF_EventObeyLD,
                    LKF_EventInteract, LKF_EventPLayWithMe, LKF_EventDisturbedMe, LKF_EventStateChange, LKF_EventSound,
                    LKF_EventLaunchExotic, LKF_EventMPCFlag, LKF_EventLockPlayers, LKF_EventGameOver, LKF_EventDropItem,
                    LKF_EventClue, LKF_EventWiki, LKF_EventPlaySignFeedback, LKF_EventGameAndWatchPattern,
                    LKF_EventHit>(events, classes);
    ObjectFactory* previous = getEventFactory();
    setEventFactory(&events);
    {
        Actor actor;
        HitListener listeners[kGameEventListeners];
        std::vector<IEventListener*> direct;
        for (HitListener& listener : listeners)
        {
            direct.push_back(&listener);
            for (u32 classId : classes)
                actor.registerEvent(classId, &listener);
        }
        if (actor.getRegisteredEvents().size() != classes.size())
        {
            state.SkipWithError("registrations were not made");
            setEventFactory(previous);
            return;
        }

        const ObjectRef hitter(0x00000110u);
        auto sends = [&]
        {
            for (int s = 0; s < kSends; ++s)
                sendHit(actor, hitter);
        };
        auto calls = [&]
        {
            for (int s = 0; s < kSends; ++s)
                callHit(direct.data(), kGameEventListeners, hitter);
        };
        const Interleaved totals = runInterleaved(state, sends, calls);
        const double count = static_cast<double>(state.iterations()) * kSends;
        state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
        state.counters["send_ns"] = totals.ours * 1e9 / count;
        state.counters["direct_ns"] = totals.baseline * 1e9 / count;
        state.counters["allocs_per_send"] = static_cast<double>(totals.allocations) / count;
        state.counters["listener_calls_per_send"] =
            static_cast<double>(listeners[0].calls) * kGameEventListeners / (2 * count);
    }
    setEventFactory(previous);
}

[[maybe_unused]] const auto* s_registered =
    Bench::withIterations(benchmark::RegisterBenchmark("BM_GameEventSendVsDirectCalls", BM_GameEventSendVsDirectCalls)
                              ->Unit(benchmark::kMillisecond),
                          4);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
