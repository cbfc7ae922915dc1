#pragma once

// Shared by the benchmark programs: the program's main (the command line
// rules, each program gives its own defaults), wall-clock and thread CPU
// timing of one call, an allocation counter installed in the engine's memory
// hooks, a counter of the names hashed at run time, and the interleaved
// measuring loop of ours against a baseline.

#include "../tests/support/AllocationCounter.h"
#include "core/memory/Memory.h"
#include "core/string/StringID.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZOR::Bench
{
using Clock = std::chrono::steady_clock;

// Seconds taken by one call of f.
template <typename F>
double timed(F&& f)
{
    const Clock::time_point start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds of CPU time the calling thread has used.
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds of CPU time of the calling thread taken by one call of f.
template <typename F>
double cpuTimed(F&& f)
{
    const double start = threadCpuSeconds();
    f();
    return threadCpuSeconds() - start;
}

// ---- The command line. -------------------------------------------------------

// The settings a program runs with when the command line does not give them:
// the standard flags --benchmark_repetitions and
// --benchmark_report_aggregates_only, and for benchmarks registered with
// withIterations a fixed iteration count per repetition, which a
// --benchmark_min_time on the command line replaces.
struct Defaults
{
    int repetitions = 5;
    bool aggregatesOnly = true;
};

inline std::vector<std::pair<benchmark::internal::Benchmark*, benchmark::IterationCount>>& fixedIterations()
{
    static std::vector<std::pair<benchmark::internal::Benchmark*, benchmark::IterationCount>> list;
    return list;
}

// Registers `iterations` as the benchmark's default iteration count.
inline benchmark::internal::Benchmark* withIterations(benchmark::internal::Benchmark* benchmark,
                                                      benchmark::IterationCount iterations)
{
    fixedIterations().emplace_back(benchmark, iterations);
    return benchmark;
}

// The defaults go before the program's own arguments, so that a flag given on
// the command line (read later) wins. False, after a message, on an argument
// the library does not know.
inline bool initialize(int& argc, char**& argv, const Defaults& defaults)
{
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    bool minTimeGiven = false;
    for (int i = 1; i < argc; ++i)
        minTimeGiven = minTimeGiven || std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
    texts.clear();
    texts.push_back("--benchmark_repetitions=" + std::to_string(defaults.repetitions));
    texts.push_back(std::string("--benchmark_report_aggregates_only=") + (defaults.aggregatesOnly ? "true" : "false"));
    args.clear();
    args.push_back(argv[0]);
    for (std::string& text : texts)
        args.push_back(text.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (!minTimeGiven)
    {
        for (const auto& [registered, iterations] : fixedIterations())
            registered->Iterations(iterations);
    }
    return true;
}

inline int runMain(int argc, char** argv, const Defaults& defaults)
{
    if (!initialize(argc, argv, defaults))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// ---- Counters. ---------------------------------------------------------------

// Counts the engine's allocations (every malloc form) while installed.
using AllocationCounter = Test::AllocationCounter;

// Counts the names hashed at run time (StringID from text) while installed,
// and keeps the first few of them so that a benchmark can say which.
struct HashCounter
{
    static constexpr u32 KeptNames = 8;
    static inline u64 count = 0;
    static inline std::vector<std::string> names;
    static void observe(const char* text, unsigned length)
    {
        ++count;
        if (names.size() < KeptNames &&
            std::find(names.begin(), names.end(), std::string_view(text, length)) == names.end())
            names.emplace_back(text, length);
    }
    static void install() { StringIDDetail::g_hashObserver = &observe; }
    static void restore() { StringIDDetail::g_hashObserver = nullptr; }
};

// ---- The interleaved loop. -------------------------------------------------

// Totals of an interleaved comparison: seconds spent in ours and in the
// baseline, and the allocations ours made.
struct Interleaved
{
    double ours = 0;
    double baseline = 0;
    u64 allocations = 0;
};

// Runs the benchmark loop timing ours and the baseline once per iteration,
// alternating which goes first so neither always finds the caches warm from
// the other; counts the engine allocations ours makes.
template <typename State, typename Ours, typename Baseline>
Interleaved runInterleaved(State& state, Ours&& ours, Baseline&& baseline)
{
    Interleaved totals;
    auto measureOurs = [&]
    {
        AllocationCounter::count = 0;
        AllocationCounter::install();
        totals.ours += timed(ours);
        AllocationCounter::restore();
        totals.allocations += AllocationCounter::count;
    };
    bool oursFirst = true;
    for (auto _ : state)
    {
        if (oursFirst)
        {
            measureOurs();
            totals.baseline += timed(baseline);
        }
        else
        {
            totals.baseline += timed(baseline);
            measureOurs();
        }
        oursFirst = !oursFirst;
    }
    return totals;
}

// Writes an interleaved comparison's figures per frame: ours over the
// baseline, the time of each in microseconds (ours under `oursName`) and the
// allocations ours made.
template <typename State>
void setFrameCounters(State& state, const Interleaved& totals, double frames, const char* oursName = "frame_us")
{
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters[oursName] = totals.ours * 1e6 / frames;
    state.counters["flat_frame_us"] = totals.baseline * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / frames;
}

// Writes the figures per frame of a frame timed against the same frame
// without one controller: ours over the baseline, the whole frame in
// microseconds, the controller's share (under `controllerName`) and the
// allocations of the whole frame.
template <typename State>
void setControllerCounters(State& state, const Interleaved& totals, const char* controllerName)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0.0;
    state.counters["frame_us"] = totals.ours / iterations * 1e6;
    state.counters[controllerName] = (totals.ours - totals.baseline) / iterations * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / iterations;
}

// Runs a scene's frame() against its flatFrame() (see runInterleaved) and
// writes the figures per frame (see setFrameCounters).
template <typename State, typename Scene>
Interleaved runSceneVsFlat(State& state, Scene& scene)
{
    const Interleaved totals = runInterleaved(
        state, [&] { scene.frame(); }, [&] { scene.flatFrame(); });
    setFrameCounters(state, totals, static_cast<double>(state.iterations()));
    return totals;
}
} // namespace ZOR::Bench

// Declares a benchmark program's main. The test build compiles every
// benchmark's code into one object library, several files to a translation
// unit, and links no program (ZOR_BENCH_CODE_ONLY): there each main is a
// file-private function of its own name, still compiled.
#define ZOR_BENCH_CONCAT_INNER(a, b) a##b
#define ZOR_BENCH_CONCAT(a, b) ZOR_BENCH_CONCAT_INNER(a, b)
#ifdef ZOR_BENCH_CODE_ONLY
#define ZOR_BENCH_MAIN_FUNCTION [[maybe_unused]] static int ZOR_BENCH_CONCAT(benchProgramMain, __COUNTER__)
#else
#define ZOR_BENCH_MAIN_FUNCTION int main
#endif

// The main of a benchmark program, with its defaults (a Bench::Defaults).
#define ZOR_BENCH_MAIN(...)                                                                                            \
    ZOR_BENCH_MAIN_FUNCTION(int argc, char** argv)                                                                     \
    {                                                                                                                  \
        return ZOR::Bench::runMain(argc, argv, ZOR::Bench::Defaults __VA_ARGS__);                                      \
    }
