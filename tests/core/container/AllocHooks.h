#pragma once

#include "core/log/Log.h"
#include "core/memory/Memory.h"

// Test helper: wraps the allocation hooks to count blocks per category and to
// make chosen allocations fail; restores the defaults when it goes out of
// scope. Also counts error lines written to the log.
class AllocHooks
{
public:
    AllocHooks()
    {
        s_current = this;
        ZOR::Memory::m_mallocCategoryFunction = &mallocCategory;
        ZOR::Memory::m_mallocFunction = &malloc;
        ZOR::Memory::m_freeFunction = &free;
        ZOR::Log::setSink(&sink, nullptr);
    }
    ~AllocHooks()
    {
        ZOR::Memory::m_mallocCategoryFunction = &ZOR::Memory::defaultMallocCategory;
        ZOR::Memory::m_mallocFunction = &ZOR::Memory::defaultMalloc;
        ZOR::Memory::m_freeFunction = &ZOR::Memory::defaultFree;
        ZOR::Log::setSink(nullptr, nullptr);
        s_current = nullptr;
    }
    AllocHooks(const AllocHooks&) = delete;
    AllocHooks& operator=(const AllocHooks&) = delete;

    // Every allocation after the next n ones fails (n < 0: none fails).
    void failAfter(int n) { m_failAfter = n; }

    int allocations = 0;
    int frees = 0;
    int errors = 0;
    // Allocations per category; plain Memory::malloc counts under NoCategory.
    // (A plain array: the hooks also serve the global operator new.)
    static constexpr unsigned NoCategory = 255;
    int byCategory[256] = {};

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
    static void sink(ZOR::LogLevel level, const char*, void*)
    {
        if (level == ZOR::LogLevel::Error && s_current)
            ++s_current->errors;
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
