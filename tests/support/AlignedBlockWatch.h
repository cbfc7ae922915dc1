#pragma once

// Watches the blocks of the aligned allocation family while an object of it
// lives: their alignment and category, and through which family each went
// back. A block of that family handed to the plain release is noted and then
// given back the right way, so a test can say so instead of the heap
// breaking. The hooks go back to the defaults when it goes.

#include "core/memory/Memory.h"
#include "core/types.h"

namespace ZOR::Test
{
class AlignedBlockWatch
{
public:
    enum class State
    {
        Live,
        AlignedRelease,
        PlainRelease,
    };
    struct Block
    {
        const void* block;
        u64 alignment;
        u32 category;
        State state;
    };

    AlignedBlockWatch()
    {
        s_count = 0;
        Memory::m_alignedMallocCategoryFunction = &alignedMallocCategory;
        Memory::m_alignedFreeFunction = &alignedFree;
        Memory::m_freeFunction = &free;
    }
    ~AlignedBlockWatch()
    {
        Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;
        Memory::m_alignedFreeFunction = &Memory::defaultAlignedFree;
        Memory::m_freeFunction = &Memory::defaultFree;
    }
    AlignedBlockWatch(const AlignedBlockWatch&) = delete;
    AlignedBlockWatch& operator=(const AlignedBlockWatch&) = delete;

    // The latest aligned block at that address, or null when none was made
    // there while watching.
    static const Block* find(const void* block)
    {
        for (u32 i = s_count; i-- > 0;)
            if (s_blocks[i].block == block)
                return &s_blocks[i];
        return nullptr;
    }

private:
    static constexpr u32 Capacity = 256;
    static inline Block s_blocks[Capacity];
    static inline u32 s_count = 0;

    static Block* live(const void* block)
    {
        for (u32 i = s_count; i-- > 0;)
            if (s_blocks[i].block == block && s_blocks[i].state == State::Live)
                return &s_blocks[i];
        return nullptr;
    }
    static void* alignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
    {
        void* block = Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
        if (block && s_count < Capacity)
            s_blocks[s_count++] = Block{block, alignment, category, State::Live};
        return block;
    }
    static void alignedFree(void* block)
    {
        if (Block* watched = live(block))
            watched->state = State::AlignedRelease;
        Memory::defaultAlignedFree(block);
    }
    static void free(void* block)
    {
        if (Block* watched = live(block))
        {
            watched->state = State::PlainRelease;
            Memory::defaultAlignedFree(block);
            return;
        }
        Memory::defaultFree(block);
    }
};
} // namespace ZOR::Test
