#pragma once

#include "core/types.h"

#include <type_traits>

// Every allocation of the engine goes through the entry points of Memory and
// through the global allocation operators, which forward to the same hooks.
// Each hook is a replaceable function pointer; the defaults use the C heap and
// ignore the memory category.

namespace ZOR
{
namespace MemoryId
{
// What a block is for. The defaults only carry the value.
enum ZOR_ALLOCATOR_IDS : u32
{
    mId_Default = 1,
    mId_String8 = 2,
    mId_SafeArray = 5,
    mId_Scene = 6,
    mId_Animation = 7,
    mId_FileBuffer = 9,
    mId_System = 10,
    mId_RBTree = 12,
    mId_Vector = 13,
    mId_Physics = 14,
    mId_GraphicComponent = 15,
    mId_List = 16,
    mId_Blackboard = 18,
    mId_MenuManager = 22,
    mId_Resource = 23,
    mId_Mesh3D = 24,
    mId_Checkpoint = 25,
    mId_File = 26,
    mId_Particles = 27,
    mId_Frieze = 29,
    mId_GfxAdapter = 31,
    mId_AnimationContainer = 32,
    mId_ActorSerializeData = 33,
    mId_Texture = 35,
    mId_VertexBuffer = 36,
    mId_Animation3D = 39,
    mId_Component = 48,
    mId_StateMachine = 50,
    mId_Actor = 53,
    mId_Factory = 54,
    mId_Audio = 58,
    mId_Archive = 59,
    mId_Online = 62,
    mId_MetaFrieze = 65,
    mId_Diggable = 66,
    mId_Bundle = 70,
    mId_Scheduler = 72,
    mId_LoadInPlace = 73,
    mId_ShaderSet = 82,
    mId_Sequence = 86,
};
} // namespace MemoryId

class Memory
{
public:
    using ReallocFunction = void* (*)(void* block, u64 size);
    using MallocFunction = void* (*)(u64 size);
    using MallocCategoryFunction = void* (*)(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category);
    using FreeFunction = void (*)(void* block);
    using AlignedMallocFunction = void* (*)(u64 size, u64 alignment);
    using AlignedMallocCategoryFunction = void* (*)(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category,
                                                    u32 extra);
    using AlignedFreeFunction = void (*)(void* block);

    static void* malloc(u64 size) { return m_mallocFunction(size); }
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        return m_mallocCategoryFunction(size, category);
    }
    // A null block is allocated fresh with the category; otherwise the category is not passed on.
    static void* reallocCategory(void* block, u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        return block ? m_reallocFunction(block, size) : m_mallocCategoryFunction(size, category);
    }
    static void free(void* block)
    {
        if (block)
            m_freeFunction(block);
    }
    static void* alignedMalloc(u64 size, u64 alignment) { return m_alignedMallocFunction(size, alignment); }
    static void* alignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra = 0)
    {
        return m_alignedMallocCategoryFunction(size, alignment, category, extra);
    }
    static void alignedFree(void* block)
    {
        if (block)
            m_alignedFreeFunction(block);
    }

    // The default hooks.
    static void* defaultRealloc(void* block, u64 size);
    static void* defaultMalloc(u64 size);
    static void* defaultMallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category);
    static void defaultFree(void* block);
    static void* defaultAlignedMalloc(u64 size, u64 alignment);
    static void* defaultAlignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra);
    static void defaultAlignedFree(void* block);

    // Fixed before any thread starts; tests and benchmarks may install
    // counting hooks around a measured section and restore the defaults.
    static ReallocFunction m_reallocFunction;
    static MallocFunction m_mallocFunction;
    static MallocCategoryFunction m_mallocCategoryFunction;
    static FreeFunction m_freeFunction;
    static AlignedMallocFunction m_alignedMallocFunction;
    static AlignedMallocCategoryFunction m_alignedMallocCategoryFunction;
    static AlignedFreeFunction m_alignedFreeFunction;
};
} // namespace ZOR

// Categorised and aligned allocation forms. A null block is ignored on release.
void* operator new(std::size_t size, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category) noexcept;
void* operator new[](std::size_t size, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category) noexcept;
void* operator new(std::size_t size, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category, std::size_t alignment) noexcept;
void operator delete(void* block, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category) noexcept;
void operator delete[](void* block, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category) noexcept;
void operator delete(void* block, ZOR::MemoryId::ZOR_ALLOCATOR_IDS category, std::size_t alignment) noexcept;

namespace ZOR
{
// Destroys an object made with the aligned categorised new form and returns
// its block through the aligned release.
template <typename T>
void deleteAligned(T* object)
{
    if (!object)
        return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>)
        block = const_cast<void*>(dynamic_cast<const volatile void*>(object));
    else
        block = const_cast<void*>(static_cast<const volatile void*>(object));
    object->~T();
    Memory::alignedFree(block);
}
} // namespace ZOR
