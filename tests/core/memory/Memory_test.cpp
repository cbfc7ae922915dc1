#include "core/memory/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace ZOR;

namespace
{
struct CountingHooks
{
    static inline int mallocs = 0;
    static inline int frees = 0;
    static inline u32 lastCategory = 0;
    static inline bool exhausted = false;

    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        lastCategory = category;
        if (exhausted)
            return nullptr;
        ++mallocs;
        return Memory::defaultMallocCategory(size, category);
    }
    static void free(void* block)
    {
        ++frees;
        Memory::defaultFree(block);
    }
};

class MemoryHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CountingHooks::mallocs = CountingHooks::frees = 0;
        CountingHooks::exhausted = false;
        Memory::m_mallocCategoryFunction = &CountingHooks::mallocCategory;
        Memory::m_freeFunction = &CountingHooks::free;
    }
    void TearDown() override
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_freeFunction = &Memory::defaultFree;
    }
};
} // namespace

TEST(Memory, NullBlocksAreIgnoredByEveryRelease)
{
    Memory::free(nullptr);
    Memory::alignedFree(nullptr);
    operator delete(nullptr, MemoryId::mId_Vector);
    operator delete[](nullptr, MemoryId::mId_Vector);
    operator delete(nullptr, MemoryId::mId_System, 16);
    ::operator delete(nullptr);
}

TEST(Memory, AlignedLayoutKeepsSizeAndRawAddressInFront)
{
    for (u64 alignment : {4u, 8u, 16u, 64u, 4096u})
    {
        u8* block = static_cast<u8*>(Memory::alignedMalloc(100, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uPtr>(block) % alignment, 0u);
        u64 size, raw;
        std::memcpy(&size, block - 16, 8);
        std::memcpy(&raw, block - 8, 8);
        EXPECT_EQ(size, 100u);
        // The block lies inside the raw allocation, at least 16 bytes in.
        EXPECT_GE(reinterpret_cast<uPtr>(block), raw + 16);
        EXPECT_LE(reinterpret_cast<uPtr>(block) + 100, raw + 100 + alignment + 15);
        std::memset(block, 0xAB, 100);
        Memory::alignedFree(block);
    }
}

TEST(Memory, AlignmentMustBeAPowerOfTwo)
{
    EXPECT_EQ(Memory::alignedMalloc(16, 3), nullptr);
    EXPECT_EQ(Memory::alignedMallocCategory(16, 12, MemoryId::mId_System), nullptr);
}

TEST(Memory, AlignedSizeOverflowGivesNull)
{
    EXPECT_EQ(Memory::alignedMalloc(~u64(0) - 8, 16), nullptr);
}

TEST_F(MemoryHooks, CategoriesReachTheHook)
{
    void* p = Memory::mallocCategory(8, MemoryId::mId_Archive);
    EXPECT_EQ(CountingHooks::lastCategory, 59u);
    Memory::free(p);

    // A null block is a fresh allocation with the category.
    p = Memory::reallocCategory(nullptr, 32, MemoryId::mId_Vector);
    EXPECT_EQ(CountingHooks::lastCategory, 13u);
    Memory::free(p);

    int* object = new (MemoryId::mId_Factory) int(3);
    EXPECT_EQ(CountingHooks::lastCategory, 54u);
    operator delete(object, MemoryId::mId_Factory);

    void* aligned = operator new(24, MemoryId::mId_System, 16);
    EXPECT_EQ(CountingHooks::lastCategory, 10u);
    EXPECT_EQ(reinterpret_cast<uPtr>(aligned) % 16, 0u);
    operator delete(aligned, MemoryId::mId_System, 16);

    EXPECT_EQ(CountingHooks::mallocs, CountingHooks::frees);
}

TEST_F(MemoryHooks, ExhaustedHeapGivesNullFromNew)
{
    CountingHooks::exhausted = true;
    void* p = ::operator new(64);
    EXPECT_EQ(p, nullptr);
    int* q = new (MemoryId::mId_Actor) int;
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(CountingHooks::lastCategory, 53u);
}
