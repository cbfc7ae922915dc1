#pragma once

// Shared by the benchmark programs: wall-clock timing of one call and an
// allocation counter installed in the engine's memory hooks.

#include "core/memory/Memory.h"

#include <chrono>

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

// Counts the engine's allocations (every malloc form) while installed.
struct AllocationCounter
{
    static inline u64 count = 0;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++count;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        ++count;
        return Memory::defaultMalloc(size);
    }
    static void* realloc(void* block, u64 size)
    {
        ++count;
        return Memory::defaultRealloc(block, size);
    }
    static void install()
    {
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
        Memory::m_reallocFunction = &realloc;
    }
    static void restore()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_reallocFunction = &Memory::defaultRealloc;
    }
};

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
} // namespace ZOR::Bench
