// Sequence player benchmark, as a ratio against a baseline measured in the
// same run, interleaved with it: 1,000 events across 20 tracks on a
// 1,200-frame timeline, each a light event that counts the frames it is
// forced. Measured: one player update of 1/60 s (one processed frame, the
// active table rebuilt), and one refresh after a jump to another frame (as a
// skip or a goto does), each against a plain loop over the same events that
// tests their windows and forces the ones holding the frame.
#include "core/string/String8.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZOR;

namespace SequenceBench
{
using Bench::Interleaved;
using Bench::runInterleaved;

constexpr u32 kEvents = 1000;
constexpr u32 kTracks = 20;
constexpr i32 kTimeline = 1200;

class BenchEvent_Template : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BenchEvent_Template, SequenceEvent_Template)

public:
    i32 getType() const override { return SequenceEventType_ExecuteLUA; }
};

class BenchEvent : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BenchEvent, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
    {
        return new BenchEvent(player, eventTemplate);
    }
    void forceCurrentFrame(int frame) override { m_sum += static_cast<u32>(frame); }
    u32 m_sum = 0;
};

// The bench kind in the table of kinds for as long as it lives.
struct SequenceWorld
{
    SequenceWorld()
    {
        String8::createThreadsData();
        for (SqEvtMapping& row : SqEvtMapping::s_rows)
        {
            if (row.m_type == SequenceEventType_ExecuteLUA)
            {
                m_saved = row.m_create;
                row.m_create = &BenchEvent::create;
            }
        }
        u32 seed = 12345;
        for (u32 i = 0; i < kEvents; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            auto* event = new BenchEvent_Template();
            event->m_startFrame = static_cast<i32>((seed >> 8) % static_cast<u32>(kTimeline - 60));
            event->m_duration = 1 + static_cast<i32>((seed >> 20) % 60u);
            event->m_trackIndex = i % kTracks;
            m_template.m_events.push_back(event);
        }
        m_template.onTemplateLoaded(false);
        m_player.init(&m_template);
        m_player.refreshLimitFrameSequence();
        m_player.m_prefetchEnabled = false;
        m_player.start();
    }
    ~SequenceWorld()
    {
        m_player.stop();
        for (SqEvtMapping& row : SqEvtMapping::s_rows)
        {
            if (row.m_type == SequenceEventType_ExecuteLUA)
                row.m_create = m_saved;
        }
        String8::deleteThreadsData();
    }

    SequencePlayerComponent_Template m_template;
    SequencePlayerComponent m_player;
    SqEvtMapping::CreateFunction m_saved = nullptr;
};

__attribute__((noinline)) u32 forceFlat(const std::vector<const SequenceEvent_Template*>& events,
                                        std::vector<u32>& sums, i32 frame)
{
    u32 active = 0;
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (events[i]->holdsFrame(frame))
        {
            sums[i] += static_cast<u32>(frame);
            ++active;
        }
    }
    return active;
}

struct Flat
{
    explicit Flat(const SequencePlayerComponent_Template& sequence)
    {
        for (const SequenceEvent_Template* event : sequence.getEvents())
            events.push_back(event);
        sums.resize(events.size());
    }
    std::vector<const SequenceEvent_Template*> events;
    std::vector<u32> sums;
};

void BM_SequenceUpdateVsFlatLoop(benchmark::State& state)
{
    SequenceWorld world;
    Flat flat(world.m_template);
    i32 flatFrame = 0;
    auto update = [&]
    {
        if (world.m_player.getCurrentFrame() >= world.m_player.getLastFrame() - 2)
            world.m_player.setCurrentFrame(0, false, false, false, false);
        world.m_player.Update(1.0f / 60.0f);
    };
    auto baseline = [&]
    {
        flatFrame = (flatFrame + 1) % kTimeline;
        benchmark::DoNotOptimize(forceFlat(flat.events, flat.sums, flatFrame));
    };
    const Interleaved totals = runInterleaved(state, update, baseline);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["update_us"] = totals.ours * 1e6 / frames;
    state.counters["flat_us"] = totals.baseline * 1e6 / frames;
    state.counters["allocs_per_update"] = static_cast<double>(totals.allocations) / frames;
}
BENCHMARK(BM_SequenceUpdateVsFlatLoop)->Unit(benchmark::kMicrosecond);

void BM_SequenceRefreshAfterJumpVsFlatLoop(benchmark::State& state)
{
    SequenceWorld world;
    Flat flat(world.m_template);
    u32 seed = 99;
    auto jump = [&]
    {
        seed = seed * 1664525u + 1013904223u;
        world.m_player.setCurrentFrame(static_cast<i32>((seed >> 8) % static_cast<u32>(kTimeline)), false, true, true,
                                       false);
    };
    u32 flatSeed = 99;
    auto baseline = [&]
    {
        flatSeed = flatSeed * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(
            forceFlat(flat.events, flat.sums, static_cast<i32>((flatSeed >> 8) % static_cast<u32>(kTimeline))));
    };
    const Interleaved totals = runInterleaved(state, jump, baseline);
    const double jumps = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["refresh_us"] = totals.ours * 1e6 / jumps;
    state.counters["flat_us"] = totals.baseline * 1e6 / jumps;
    state.counters["allocs_per_refresh"] = static_cast<double>(totals.allocations) / jumps;
}
BENCHMARK(BM_SequenceRefreshAfterJumpVsFlatLoop)->Unit(benchmark::kMicrosecond);
} // namespace SequenceBench

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
