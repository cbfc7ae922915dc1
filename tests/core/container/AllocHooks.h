#pragma once

#include "LogLineCapture.h"

#include "core/memory/Memory.h"

// Test helper: wraps the allocation hooks to count blocks per category and to
// make chosen allocations fail; restores the defaults when it goes out of
// scope. Also counts the lines written to the log meanwhile.
class AllocHooks
{
public:
    AllocHooks()
    {
        s_current = this;
        ZOR::Memory::m_mallocCategoryFunction = &mallocCategory;
        ZOR::Memory::m_mallocFunction = &malloc;
        ZOR::Memory::m_freeFunction = &free;
    }
    ~AllocHooks()
    {
        ZOR::Memory::m_mallocCategoryFunction = &ZOR::Memory::defaultMallocCategory;
        ZOR::Memory::m_mallocFunction = &ZOR::Memory::defaultMalloc;
        ZOR::Memory::m_freeFunction = &ZOR::Memory::defaultFree;
        s_current = nullptr;
    }
    AllocHooks(const AllocHooks&) = delete;
    AllocHooks& operator=(const AllocHooks&) = delete;

    // Every allocation after the next n ones fails (n < 0: none fails).
    void failAfter(int n) { m_failAfter = n; }

    int allocations = 0;
    int frees = 0;
    // Allocations per category; plain Memory::malloc counts under NoCategory.
    // (A plain array: the hooks also serve the global operator new.)
    static constexpr unsigned NoCategory = 255;
    int byCategory[256] = {};
    // The counts alone: keeping the lines would add allocations of its own.
    ZOR::Test::LogLineCapture log{ZOR::Test::LogLineCapture::Keep::CountsOnly};

private:
    static bool shouldFail()
    {
        if (s_current->m_failAfter < 0)
            return false;
        if (s_current->m_failAfter == 0)
            return true;
        --s_current->m_failAfter;
        return false;
    }
    static void* mallocCategory(ZOR::u64 size, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        if (shouldFail())
            return nullptr;
        ++s_current->allocations;
        ++s_current
              ->byCategory[static_cast<unsigned>(category) < NoCategory ? static_cast<unsigned>(category) : NoCategory];
        return ZOR::Memory::defaultMallocCategory(size, category);
    }
    static void* malloc(ZOR::u64 size)
    {
        if (shouldFail())
            return nullptr;
        ++s_current->allocations;
        ++s_current->byCategory[NoCategory];
        return ZOR::Memory::defaultMalloc(size);
    }
    static void free(void* block)
    {
        ++s_current->frees;
        ZOR::Memory::defaultFree(block);
    }
    int m_failAfter = -1;
    static inline AllocHooks* s_current = nullptr;
};

// Element type that counts live instances, to check that containers
// construct and destroy in balance.
struct Tracked
{
    static inline int live = 0;
    Tracked() : value(0) { ++live; }
    Tracked(int v) : value(v) { ++live; }
    Tracked(const Tracked& o) : value(o.value) { ++live; }
    Tracked& operator=(const Tracked& o)
    {
        value = o.value;
        return *this;
    }
    ~Tracked() { --live; }
    bool operator==(const Tracked& o) const { return value == o.value; }
    int value;
};
