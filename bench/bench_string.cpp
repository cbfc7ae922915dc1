// String benchmarks. Every figure is a ratio against a baseline measured in
// the same run, interleaved with it:
// - StringID hashing of names of 8-64 bytes (short:0) and of 3-11 bytes
//   (short:1) against std::hash<std::string_view> on the same names (goal:
//   ratio <= 1.5);
// - String8 create / append / format / destroy on stack slots against the
//   same work with std::string (goal: ratio < 1), with the allocations of
//   each counted through the engine's memory hooks (goal: none for String8
//   while slots are free).
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/thread/Thread.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace ZOR;

namespace
{
using Bench::AllocationCounter;
using Bench::timed;
// The benchmark thread is the engine's main thread, with the pools created,
// as the application framework sets it up.
struct EngineThread
{
    EngineThread()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
    }
    ~EngineThread()
    {
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }
};

// 1024 names of 8 to 64 characters, or of 3 to 11 (short names such as
// class and event names, which never reach the 12-byte block loop).
std::vector<std::string> makeNames(int shortest, int longest)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> length(shortest, longest);
    std::uniform_int_distribution<int> letter(0, 62);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    std::vector<std::string> out;
    for (int i = 0; i < 1024; ++i)
    {
        std::string name;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            name += alphabet[letter(random)];
        out.push_back(name);
    }
    return out;
}

const std::vector<std::string>& names()
{
    static const std::vector<std::string> list = makeNames(8, 64);
    return list;
}

const std::vector<std::string>& shortNames()
{
    static const std::vector<std::string> list = makeNames(3, 11);
    return list;
}

u32 hashAllStringID(const std::vector<std::string>& list)
{
    u32 sum = 0;
    for (const std::string& name : list)
        sum += StringID::StrToCRC(name.data(), static_cast<unsigned>(name.size()));
    return sum;
}

std::size_t hashAllStd(const std::vector<std::string>& list)
{
    std::size_t sum = 0;
    const std::hash<std::string_view> hasher;
    for (const std::string& name : list)
        sum += hasher(std::string_view(name));
    return sum;
}

void BM_StringIDHashVsStdHash(benchmark::State& state)
{
    const std::vector<std::string>& list = state.range(0) == 0 ? names() : shortNames();
    double ours = 0;
    double baseline = 0;
    bool oursFirst = true;
    for (auto _ : state)
    {
        // Interleaved, alternating which one runs first.
        if (oursFirst)
        {
            ours += timed([&] { benchmark::DoNotOptimize(hashAllStringID(list)); });
            baseline += timed([&] { benchmark::DoNotOptimize(hashAllStd(list)); });
        }
        else
        {
            baseline += timed([&] { benchmark::DoNotOptimize(hashAllStd(list)); });
            ours += timed([&] { benchmark::DoNotOptimize(hashAllStringID(list)); });
        }
        oursFirst = !oursFirst;
    }
    const double hashes = static_cast<double>(state.iterations()) * static_cast<double>(list.size());
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["StringID_ns"] = ours * 1e9 / hashes;
    state.counters["std_hash_ns"] = baseline * 1e9 / hashes;
}
BENCHMARK(BM_StringIDHashVsStdHash)->ArgName("short")->Arg(0)->Arg(1);

// One round of typical temporary-string work: copy a name, append to it,
// format a path-like text from it, and destroy both.
__attribute__((noinline)) std::size_t string8Round(const std::string& name, u32 i)
{
    String8 copy(name.c_str());
    copy += "_suffix";
    String8 formatted;
    formatted.setTextFormat("%s/%u.ckd", copy.cStr(), i);
    return formatted.getLen();
}

__attribute__((noinline)) std::size_t stdStringRound(const std::string& name, u32 i)
{
    std::string copy(name.c_str());
    copy += "_suffix";
    std::string formatted;
    formatted.resize(copy.size() + 16);
    const int n = std::snprintf(formatted.data(), formatted.size() + 1, "%s/%u.ckd", copy.c_str(), i);
    formatted.resize(static_cast<std::size_t>(n));
    return formatted.size();
}

void BM_String8VsStdString(benchmark::State& state)
{
    EngineThread engineThread;
    const std::vector<std::string>& list = names();
    double ours = 0;
    double baseline = 0;
    u64 ourAllocations = 0;
    u64 baselineAllocations = 0;
    bool oursFirst = true;
    u32 counter = 0;

    auto runOurs = [&]
    {
        AllocationCounter::count = 0;
        AllocationCounter::install();
        ours += timed(
            [&]
            {
                for (const std::string& name : list)
                    benchmark::DoNotOptimize(string8Round(name, counter++));
            });
        AllocationCounter::restore();
        ourAllocations += AllocationCounter::count;
    };
    auto runBaseline = [&]
    {
        AllocationCounter::count = 0;
        AllocationCounter::install();
        baseline += timed(
            [&]
            {
                for (const std::string& name : list)
                    benchmark::DoNotOptimize(stdStringRound(name, counter++));
            });
        AllocationCounter::restore();
        baselineAllocations += AllocationCounter::count;
    };

    for (auto _ : state)
    {
        if (oursFirst)
        {
            runOurs();
            runBaseline();
        }
        else
        {
            runBaseline();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    const double rounds = static_cast<double>(state.iterations()) * static_cast<double>(list.size());
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["String8_ns"] = ours * 1e9 / rounds;
    state.counters["std_string_ns"] = baseline * 1e9 / rounds;
    state.counters["String8_allocs_per_round"] = static_cast<double>(ourAllocations) / rounds;
    state.counters["std_string_allocs_per_round"] = static_cast<double>(baselineAllocations) / rounds;
}
BENCHMARK(BM_String8VsStdString);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
