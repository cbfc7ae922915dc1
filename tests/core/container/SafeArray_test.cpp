#include "AllocHooks.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/SafeArray.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
using U32Array = SafeArray<u32, 8, MemoryId::mId_SafeArray>;

template <typename A>
std::vector<u32> safeArrayContents(const A& a)
{
    return std::vector<u32>(a.begin(), a.end());
}
} // namespace

TEST(SafeArray, NewArrayHoldsItsCategoryAndNothingElse)
{
    U32Array a;
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.getCapacityAndFlags(), 5u << 26);
    SafeArray<u32, 4, MemoryId::mId_Animation3D> b;
    EXPECT_EQ(b.getCategory(), 39u);
}

TEST(SafeArray, GrowthDoublesWithAFloorOfN)
{
    AllocHooks hooks;
    U32Array a;
    std::vector<u32> capacities;
    for (u32 i = 0; i < 33; ++i)
    {
        ASSERT_TRUE(a.push_back(i));
        capacities.push_back(a.capacity());
    }
    EXPECT_EQ(capacities[0], 8u);
    EXPECT_EQ(capacities[7], 8u);
    EXPECT_EQ(capacities[8], 16u);
    EXPECT_EQ(capacities[16], 32u);
    EXPECT_EQ(capacities[32], 64u);
    EXPECT_EQ(hooks.byCategory[MemoryId::mId_SafeArray], 4);
    for (u32 i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], i);

    // Growth from the inline element: max(2 x 1, N).
    U32Array b;
    b.setCapacity(1);
    b.push_back(1);
    b.push_back(2);
    EXPECT_EQ(b.capacity(), 8u);
    SafeArray<u32, 1> c; // N = 1: 0 -> 1 (inline) -> 2 -> 4
    c.push_back(1);
    EXPECT_EQ(c.capacity(), 1u);
    EXPECT_TRUE(c.isStorageNotOwned());
    c.push_back(2);
    EXPECT_EQ(c.capacity(), 2u);
    c.push_back(3);
    EXPECT_EQ(c.capacity(), 4u);
    EXPECT_EQ(safeArrayContents(c), (std::vector<u32>{1, 2, 3}));
}

TEST(SafeArray, SetCapacityIsExactAndUsesTheInlineElement)
{
    AllocHooks hooks;
    {
        U32Array a;
        ASSERT_TRUE(a.setCapacity(1));
        EXPECT_EQ(hooks.allocations, 0);
        EXPECT_TRUE(a.isStorageNotOwned());
        a.push_back(11);
        EXPECT_EQ(a.capacity(), 1u);

        ASSERT_TRUE(a.setCapacity(3));
        EXPECT_EQ(a.capacity(), 3u);
        EXPECT_FALSE(a.isStorageNotOwned());
        EXPECT_EQ(a.getCategory(), 5u);
        a.push_back(12);
        a.push_back(13);
        EXPECT_EQ(safeArrayContents(a), (std::vector<u32>{11, 12, 13}));

        ASSERT_TRUE(a.setCapacity(2)); // below the size: size follows
        EXPECT_EQ(safeArrayContents(a), (std::vector<u32>{11, 12}));
        ASSERT_TRUE(a.setCapacity(1)); // back to the inline element, heap freed
        EXPECT_EQ(safeArrayContents(a), (std::vector<u32>{11}));
        EXPECT_EQ(hooks.allocations, hooks.frees);
        ASSERT_TRUE(a.setCapacity(0));
        EXPECT_EQ(a.data(), nullptr);
        EXPECT_EQ(a.size(), 0u);
        EXPECT_EQ(a.getCategory(), 5u);
    }
    EXPECT_EQ(hooks.allocations, hooks.frees);
}

TEST(SafeArray, InsertResizeAndIncrSize)
{
    U32Array a;
    a.push_back(1);
    a.push_back(3);
    ASSERT_TRUE(a.insert(2, 1));
    ASSERT_TRUE(a.insert(0, 0));
    ASSERT_TRUE(a.insert(4, 4));
    EXPECT_FALSE(a.insert(9, 7)); // past the end
    EXPECT_EQ(safeArrayContents(a), (std::vector<u32>{0, 1, 2, 3, 4}));

    U32Array r;
    ASSERT_TRUE(r.resize(3));
    EXPECT_EQ(r.capacity(), 3u); // exact
    ASSERT_TRUE(r.resize(1));
    EXPECT_EQ(r.capacity(), 3u); // shrinking only lowers the size

    U32Array s;
    s.resize(3);                // capacity 3
    u32* first = s.incrSize(2); // 5 > 3: setCapacity(2 x 3 + 2)
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, s.data() + 3);
    EXPECT_EQ(s.capacity(), 8u);
    EXPECT_EQ(s.size(), 5u);
    first = s.incrSize(3); // fits exactly
    EXPECT_EQ(s.capacity(), 8u);
    EXPECT_EQ(first, s.data() + 5);

    U32Array p;
    p.setCapacity(4);
    p.push_back(9);
    ASSERT_TRUE(p.PrivateIncreaseSize(3));
    EXPECT_EQ(safeArrayContents(p), (std::vector<u32>{9, 0, 0}));
    EXPECT_FALSE(p.PrivateIncreaseSize(5)); // beyond the reserved room
    EXPECT_EQ(p.size(), 3u);

    p.removeAt(0);
    EXPECT_EQ(safeArrayContents(p), (std::vector<u32>{0, 0}));
    EXPECT_EQ(a.find(3), 3u);
    EXPECT_EQ(a.find(30), U32Array::InvalidIndex);
    a.removeAtUnordered(0);
    EXPECT_EQ(safeArrayContents(a), (std::vector<u32>{4, 1, 2, 3}));
}

TEST(SafeArray, CopyAndAssignment)
{
    SafeArray<u32, 4, MemoryId::mId_Animation3D> src;
    for (u32 i = 0; i < 5; ++i)
        src.push_back(i);
    SafeArray<u32, 4, MemoryId::mId_Animation3D> copy(src);
    EXPECT_EQ(copy.capacity(), 5u); // the source's size
    EXPECT_TRUE(copy == src);
    EXPECT_EQ(copy.getCategory(), 39u);

    SafeArray<u32, 4, MemoryId::mId_Animation3D> one;
    one.push_back(7);
    SafeArray<u32, 4, MemoryId::mId_Animation3D> oneCopy(one);
    EXPECT_EQ(oneCopy.capacity(), 1u);
    EXPECT_TRUE(oneCopy.isStorageNotOwned()); // inline
    EXPECT_EQ(oneCopy[0], 7u);

    U32Array target;
    for (u32 i = 0; i < 20; ++i)
        target.push_back(100 + i);
    U32Array small;
    small.push_back(1);
    small.push_back(2);
    target = small;
    EXPECT_EQ(target.capacity(), 2u); // setCapacity(other size)
    EXPECT_TRUE(target == small);
    target = target;
    EXPECT_EQ(safeArrayContents(target), (std::vector<u32>{1, 2}));

    U32Array moved(static_cast<U32Array&&>(small));
    EXPECT_EQ(safeArrayContents(moved), (std::vector<u32>{1, 2}));
    EXPECT_EQ(small.size(), 0u);
    U32Array inlineSource;
    inlineSource.setCapacity(1);
    inlineSource.push_back(5);
    U32Array inlineMoved(static_cast<U32Array&&>(inlineSource));
    EXPECT_EQ(inlineMoved.data()[0], 5u);
    EXPECT_TRUE(inlineMoved.isStorageNotOwned());
}

TEST(SafeArray, FailedAllocationLeavesTheArrayUnchanged)
{
    AllocHooks hooks;
    U32Array a;
    a.push_back(1);
    U32Array other;
    other.resize(3);
    hooks.failAfter(0);
    for (u32 i = 2; i <= 8; ++i)
        EXPECT_TRUE(a.push_back(i)); // within capacity 8: no allocation
    EXPECT_FALSE(a.push_back(9));
    EXPECT_FALSE(a.insert(0, 0));
    EXPECT_FALSE(a.resize(20));
    EXPECT_EQ(a.incrSize(5), nullptr);
    EXPECT_FALSE(a.setCapacity(10));
    EXPECT_FALSE(other.assign(a));
    hooks.failAfter(-1);
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a.capacity(), 8u);
    EXPECT_EQ(a[7], 8u);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_GT(hooks.log.errors, 0);

    // A capacity that does not fit in the 25-bit field is refused.
    EXPECT_FALSE(a.setCapacity(U32Array::MaxCapacity + 1));
    EXPECT_EQ(a.getCategory(), 5u);
    EXPECT_EQ(a.capacity(), 8u);
}

TEST(SafeArray, ArchiveForm)
{
    U32Array a;
    a.push_back(0x0A0B0C0D);
    a.push_back(2);
    ArchiveMemory out;
    ASSERT_TRUE(a.serialize(out));
    const u8 expected[] = {0, 0, 0, 2, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 2};
    ASSERT_EQ(out.getLength(), 12);
    EXPECT_EQ(0, memcmp(out.getData(), expected, sizeof(expected)));
    out.rewindForReading();
    U32Array back;
    back.push_back(5);
    ASSERT_TRUE(back.serialize(out));
    EXPECT_TRUE(back == a);

    const u8 truncated[] = {0, 0, 0, 3, 0, 0, 0, 1};
    ArchiveMemory in(truncated, sizeof(truncated));
    U32Array bad;
    AllocHooks hooks;
    EXPECT_FALSE(bad.serialize(in));
    EXPECT_EQ(bad.size(), 0u);
    EXPECT_EQ(hooks.allocations, 0);
}

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS
// Callers index what they stored: reaching past the size (even into spare
// capacity) or taking the last element of an empty array is a fault.
TEST(SafeArray, IndexingPastTheSizeStopsTheProgram)
{
    U32Array a;
    ASSERT_TRUE(a.push_back(1u));
    ASSERT_GT(a.capacity(), a.size());
    EXPECT_EQ(a[0], 1u);
    EXPECT_DEATH((void)a[1], "assertion failed: i < m_size");
    U32Array empty;
    EXPECT_DEATH((void)empty.back(), "assertion failed: m_size > 0");
}
#endif
