#include "core/memory/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ZOR
{
Memory::ReallocFunction Memory::m_reallocFunction = &Memory::defaultRealloc;
Memory::MallocFunction Memory::m_mallocFunction = &Memory::defaultMalloc;
Memory::MallocCategoryFunction Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
Memory::FreeFunction Memory::m_freeFunction = &Memory::defaultFree;
Memory::AlignedMallocFunction Memory::m_alignedMallocFunction = &Memory::defaultAlignedMalloc;
Memory::AlignedMallocCategoryFunction Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;
Memory::AlignedFreeFunction Memory::m_alignedFreeFunction = &Memory::defaultAlignedFree;

void* Memory::defaultRealloc(void* block, u64 size)
{
    return std::realloc(block, size);
}

void* Memory::defaultMalloc(u64 size)
{
    return std::malloc(size);
}

void* Memory::defaultMallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS)
{
    return std::malloc(size);
}

void Memory::defaultFree(void* block)
{
    std::free(block);
}

namespace
{
// The raw block holds size + alignment + 15 bytes; the result is the address
// raw + alignment + 15 rounded down to the alignment, which leaves at least
// 16 bytes in front of it for the requested size and the raw address.
void* alignedFromRaw(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    constexpr u64 header = 15;
    if (size > UINT64_MAX - alignment - header)
        return nullptr;
    u8* raw = static_cast<u8*>(Memory::m_mallocCategoryFunction(size + alignment + header, category));
    if (!raw)
        return nullptr;
    const uPtr result = (reinterpret_cast<uPtr>(raw) + alignment + header) & ~static_cast<uPtr>(alignment - 1);
    u8* block = reinterpret_cast<u8*>(result);
    std::memcpy(block - 16, &size, sizeof(u64));
    const u64 rawAddress = reinterpret_cast<uPtr>(raw);
    std::memcpy(block - 8, &rawAddress, sizeof(u64));
    return block;
}
} // namespace

void* Memory::defaultAlignedMalloc(u64 size, u64 alignment)
{
    return alignedFromRaw(size, alignment, MemoryId::mId_Default);
}

void* Memory::defaultAlignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32)
{
    return alignedFromRaw(size, alignment, category);
}

void Memory::defaultAlignedFree(void* block)
{
    if (!block)
        return;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    u64 rawAddress;
    std::memcpy(&rawAddress, static_cast<u8*>(block) - 8, sizeof(u64));
    if (rawAddress)
        m_freeFunction(reinterpret_cast<void*>(static_cast<uPtr>(rawAddress)));
}
} // namespace ZOR

using ZOR::Memory;
using ZOR::MemoryId::ZOR_ALLOCATOR_IDS;

// Global allocation operators. Failure gives null, never an exception: every
// caller is compiled to test the result.
void* operator new(std::size_t size)
{
    return Memory::m_mallocCategoryFunction(size, ZOR::MemoryId::mId_Default);
}
void* operator new[](std::size_t size)
{
    return Memory::m_mallocCategoryFunction(size, ZOR::MemoryId::mId_Default);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Memory::m_mallocCategoryFunction(size, ZOR::MemoryId::mId_Default);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Memory::m_mallocCategoryFunction(size, ZOR::MemoryId::mId_Default);
}
void operator delete(void* block) noexcept
{
    Memory::free(block);
}
void operator delete[](void* block) noexcept
{
    Memory::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Memory::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Memory::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Memory::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Memory::free(block);
}

// Over-aligned types (alignas above 16) take the aligned family.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return Memory::m_alignedMallocCategoryFunction(size, static_cast<std::size_t>(alignment),
                                                   ZOR::MemoryId::mId_Default, 0);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return Memory::m_alignedMallocCategoryFunction(size, static_cast<std::size_t>(alignment),
                                                   ZOR::MemoryId::mId_Default, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Memory::m_alignedMallocCategoryFunction(size, static_cast<std::size_t>(alignment),
                                                   ZOR::MemoryId::mId_Default, 0);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Memory::m_alignedMallocCategoryFunction(size, static_cast<std::size_t>(alignment),
                                                   ZOR::MemoryId::mId_Default, 0);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Memory::alignedFree(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Memory::alignedFree(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Memory::alignedFree(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Memory::alignedFree(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Memory::alignedFree(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Memory::alignedFree(block);
}

void* operator new(std::size_t size, ZOR_ALLOCATOR_IDS category) noexcept
{
    return Memory::m_mallocCategoryFunction(size, category);
}
void* operator new[](std::size_t size, ZOR_ALLOCATOR_IDS category) noexcept
{
    return Memory::m_mallocCategoryFunction(size, category);
}
void* operator new(std::size_t size, ZOR_ALLOCATOR_IDS category, std::size_t alignment) noexcept
{
    return Memory::m_alignedMallocCategoryFunction(size, alignment, category, 0);
}
void operator delete(void* block, ZOR_ALLOCATOR_IDS) noexcept
{
    Memory::free(block);
}
void operator delete[](void* block, ZOR_ALLOCATOR_IDS) noexcept
{
    Memory::free(block);
}
void operator delete(void* block, ZOR_ALLOCATOR_IDS, std::size_t) noexcept
{
    Memory::alignedFree(block);
}
