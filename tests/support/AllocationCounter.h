#pragma once

#include "core/memory/Memory.h"
#include "core/types.h"

// Counts the engine's allocations (every malloc form) while installed; the
// tests and the benchmarks check steady states with it.

namespace ZOR::Test
{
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

// Counts from zero for its lifetime.
struct ScopedAllocationCount
{
    ScopedAllocationCount()
    {
        AllocationCounter::count = 0;
        AllocationCounter::install();
    }
    ~ScopedAllocationCount() { AllocationCounter::restore(); }
    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;
    u64 count() const { return AllocationCounter::count; }
};
} // namespace ZOR::Test
