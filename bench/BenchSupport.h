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
} // namespace ZOR::Bench
