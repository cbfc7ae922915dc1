#pragma once

// Counts the allocations made through the engine's memory hooks while an
// object of it lives (the hooks go back to the defaults when it goes).

#include "core/memory/Memory.h"

namespace ZOR::Test
{
struct AllocationCount
{
    static inline u64 s_count = 0;

    AllocationCount()
    {
        s_count = 0;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
        Memory::m_reallocFunction = &realloc;
        Memory::m_alignedMallocCategoryFunction = &alignedMallocCategory;
        Memory::m_alignedMallocFunction = &alignedMalloc;
    }
    ~AllocationCount()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_reallocFunction = &Memory::defaultRealloc;
        Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;
        Memory::m_alignedMallocFunction = &Memory::defaultAlignedMalloc;
    }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++s_count;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(u64 size)
    {
        ++s_count;
        return Memory::defaultMalloc(size);
    }
    static void* realloc(void* block, u64 size)
    {
        ++s_count;
        return Memory::defaultRealloc(block, size);
    }
    static void* alignedMalloc(u64 size, u64 alignment)
    {
        ++s_count;
        return Memory::defaultAlignedMalloc(size, alignment);
    }
    static void* alignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
    {
        ++s_count;
        return Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
    }
};
} // namespace ZOR::Test
