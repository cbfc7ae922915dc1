#pragma once

// Watches the blocks allocated through the engine's memory hooks while an
// object of it lives: their size and category and whether they were freed.
// It may refuse the blocks of one category (of one size only, when a size is
// given), as a full memory would. The hooks go back to the defaults when it
// goes.

#include "core/memory/Memory.h"
#include "core/types.h"

namespace ZOR::Test
{
class BlockWatch
{
public:
    explicit BlockWatch(u32 refusedCategory = 0, u64 refusedSize = 0)
    {
        s_count = 0;
        s_refusedCategory = refusedCategory;
        s_refusedSize = refusedSize;
        Memory::m_mallocCategoryFunction = &mallocCategory;
        Memory::m_mallocFunction = &malloc;
        Memory::m_reallocFunction = &realloc;
        Memory::m_freeFunction = &free;
    }
    ~BlockWatch()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_reallocFunction = &Memory::defaultRealloc;
        Memory::m_freeFunction = &Memory::defaultFree;
    }
    BlockWatch(const BlockWatch&) = delete;
    BlockWatch& operator=(const BlockWatch&) = delete;

    // The category of the first block of that size asked for (granted or
    // refused); 0 when there was none.
    static u32 categoryOf(u64 size)
    {
        for (u32 i = 0; i < s_count; ++i)
            if (s_blocks[i].size == size)
                return s_blocks[i].category;
        return 0;
    }
    static bool asked(u64 size) { return categoryOf(size) != 0; }
    static bool isLive(const void* block)
    {
        for (u32 i = 0; i < s_count; ++i)
            if (s_blocks[i].block == block && s_blocks[i].live)
                return true;
        return false;
    }
    static u32 liveCount()
    {
        u32 live = 0;
        for (u32 i = 0; i < s_count; ++i)
            live += s_blocks[i].live ? 1u : 0u;
        return live;
    }

private:
    struct Block
    {
        const void* block;
        u64 size;
        u32 category;
        bool live;
    };
    static constexpr u32 Capacity = 1024;
    static inline Block s_blocks[Capacity];
    static inline u32 s_count = 0;
    static inline u32 s_refusedCategory = 0;
    static inline u64 s_refusedSize = 0;

    static void record(const void* block, u64 size, u32 category)
    {
        if (s_count < Capacity)
            s_blocks[s_count++] = Block{block, size, category, block != nullptr};
    }
    static void forget(const void* block)
    {
        for (u32 i = s_count; i-- > 0;)
            if (s_blocks[i].block == block && s_blocks[i].live)
            {
                s_blocks[i].live = false;
                return;
            }
    }
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        const bool refused = category == s_refusedCategory && (s_refusedSize == 0 || size == s_refusedSize);
        void* block = refused ? nullptr : Memory::defaultMallocCategory(size, category);
        record(block, size, category);
        return block;
    }
    static void* malloc(u64 size)
    {
        void* block = Memory::defaultMalloc(size);
        record(block, size, MemoryId::mId_Default);
        return block;
    }
    static void* realloc(void* old, u64 size)
    {
        void* block = Memory::defaultRealloc(old, size);
        if (block != nullptr)
        {
            forget(old);
            record(block, size, MemoryId::mId_Default);
        }
        return block;
    }
    static void free(void* block)
    {
        forget(block);
        Memory::defaultFree(block);
    }
};
} // namespace ZOR::Test
