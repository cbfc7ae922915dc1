// Audio benchmarks. Every figure is a ratio against a baseline measured in
// the same run, interleaved with it:
// - Adapter_WWISE::update over one second of frames (60) with 1,000 posts
//   and 1,000 event ends per second, against the same frames with none.
// - The end-of-event callback (lock, ring store, unlock) against taking and
//   releasing an uncontended lock.
// - Lookups by id in a package's 10,000-entry streamed-file table against
//   std::lower_bound over the same sorted (id, language) pairs.
#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLUT.h"
#include "cook/SoundPackageWriter.h"
#include "core/thread/Mutex.h"
#include "platform/soundengine/SoundEngine.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::runInterleaved;

constexpr int kFrames = 60;
constexpr int kPostsPerSecond = 1000;

void BM_UpdateWithTrafficVsIdle(benchmark::State& state)
{
    SoundEngine::Stage::reset();
    Adapter_WWISE audio;
    audio.init(false);
    std::vector<SoundPlayingID> previous;
    std::vector<SoundPlayingID> current;
    u32 posted = 0;
    auto traffic = [&]
    {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The frame's share of a second's posts; last frame's sounds end.
            const int target = (frame + 1) * kPostsPerSecond / kFrames;
            current.clear();
            for (; int(posted % kPostsPerSecond) < target && current.size() < 32; ++posted)
                current.push_back(audio.play(AudioPlayRequest(100 + posted % 7)));
            for (SoundPlayingID id : previous)
                SoundEngine::Stage::endEvent(id);
            std::swap(previous, current);
            audio.update(1.0f / kFrames);
        }
        posted = 0;
    };
    auto idle = [&]
    {
        for (int frame = 0; frame < kFrames; ++frame)
            audio.update(1.0f / kFrames);
    };
    const Bench::Interleaved totals = runInterleaved(state, traffic, idle);
    for (SoundPlayingID id : previous)
        SoundEngine::Stage::endEvent(id);
    audio.update(0.0f);
    audio.update(0.0f);
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["frame_us"] = totals.ours * 1e6 / (double(state.iterations()) * kFrames);
    state.counters["idle_frame_us"] = totals.baseline * 1e6 / (double(state.iterations()) * kFrames);
    state.counters["still_playing"] = audio.getPlayRequestCount();
    audio.fastDestroy();
    SoundEngine::Stage::reset();
}
BENCHMARK(BM_UpdateWithTrafficVsIdle);

constexpr int kCallbacks = 200;

void BM_EndCallbackVsUncontendedLock(benchmark::State& state)
{
    SoundEngine::Stage::reset();
    Adapter_WWISE audio;
    audio.init(false);
    Mutex plain;
    u32 sink = 0;
    auto callbacks = [&]
    {
        for (int i = 0; i < kCallbacks; ++i)
            audio.onEndOfEvent(SoundPlayingID(i + 1));
    };
    auto locks = [&]
    {
        for (int i = 0; i < kCallbacks; ++i)
        {
            plain.lock();
            sink += u32(i);
            plain.unlock();
        }
    };
    Bench::Interleaved totals;
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (oursFirst)
        {
            totals.ours += Bench::timed(callbacks);
            totals.baseline += Bench::timed(locks);
        }
        else
        {
            totals.baseline += Bench::timed(locks);
            totals.ours += Bench::timed(callbacks);
        }
        oursFirst = !oursFirst;
        // Drained outside the timing, as the frame would.
        audio.update(0.0f);
    }
    benchmark::DoNotOptimize(sink);
    const double calls = double(state.iterations()) * kCallbacks;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["callback_ns"] = totals.ours * 1e9 / calls;
    state.counters["lock_ns"] = totals.baseline * 1e9 / calls;
    audio.fastDestroy();
    SoundEngine::Stage::reset();
}
BENCHMARK(BM_EndCallbackVsUncontendedLock);

constexpr u32 kEntries = 10000;
constexpr int kLookups = 1000;

void BM_PackageLookupVsLowerBound(benchmark::State& state)
{
    std::mt19937 random(1234);
    Cook::SoundPackage package;
    std::vector<std::pair<u32, u32>> sorted;
    for (u32 i = 0; i < kEntries; ++i)
    {
        const u32 id = u32(random());
        const u32 language = i % 3 == 0 ? 1u : 0u;
        if (std::find(sorted.begin(), sorted.end(), std::make_pair(id, language)) != sorted.end())
            continue;
        package.streams.push_back({id, language, {}});
        sorted.emplace_back(id, language);
    }
    std::sort(sorted.begin(), sorted.end());
    std::string error;
    const std::vector<u8> bytes = Cook::writeSoundPackage(package, error);
    CAkFilePackageLUT lut;
    if (bytes.empty() || lut.Setup(bytes.data(), bytes.size()) != SoundEngine::Result_Success)
    {
        state.SkipWithError("package not built");
        return;
    }
    lut.SetCurLanguage(nullptr);
    std::vector<std::pair<u32, u32>> queries;
    for (int i = 0; i < kLookups; ++i)
        queries.push_back(sorted[random() % sorted.size()]);
    u32 found = 0;
    auto lookups = [&]
    {
        CAkFilePackageLUT::FileEntry entry;
        const SoundEngine::StreamMgr::FileSystemFlags plain{0, 2, false};
        for (const auto& query : queries)
            found += lut.LookupFile(query.first, &plain, entry) && entry.languageID == 0 ? 1u : 0u;
    };
    auto bounds = [&]
    {
        for (const auto& query : queries)
        {
            const auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(query.first, 0u));
            found += it != sorted.end() && *it == std::make_pair(query.first, 0u) ? 1u : 0u;
        }
    };
    const Bench::Interleaved totals = runInterleaved(state, lookups, bounds);
    benchmark::DoNotOptimize(found);
    const double count = double(state.iterations()) * kLookups;
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["lookup_ns"] = totals.ours * 1e9 / count;
    state.counters["lower_bound_ns"] = totals.baseline * 1e9 / count;
    state.counters["allocs_per_lookup"] = double(totals.allocations) / count;
}
BENCHMARK(BM_PackageLookupVsLowerBound);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
