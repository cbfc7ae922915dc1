#include "AllocHooks.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/Hash.h"
#include "core/container/KeyArray.h"
#include "core/container/hashmap.h"
#include "core/string/StringID.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

using namespace ZOR;

namespace
{
using U32Hash = Hash<u32, u32, 4>;
constexpr u32 Empty = 0xFFFFFFFFu;

// Keys whose first slot in a table of the given mask is slot.
std::vector<u32> keysForSlot(u32 slot, u32 mask, u32 count, u32 start = 1)
{
    std::vector<u32> keys;
    for (u32 k = start; keys.size() < count; ++k)
        if ((U32Hash::hashKey(k) & mask) == slot)
            keys.push_back(k);
    return keys;
}
} // namespace

TEST(Hash, WangHashValues)
{
    // Worked out independently with 32-bit wrapping arithmetic.
    EXPECT_EQ(U32Hash::hashKey(0), 0xCAA3CAA3u);
    EXPECT_EQ(U32Hash::hashKey(0x12345678u), 0xC7E424BAu);
}

TEST(Hash, CreateAndGrowthThreshold)
{
    U32Hash h;
    ASSERT_TRUE(h.create(2, Empty));
    EXPECT_EQ(h.slotCount(), 8u);
    EXPECT_EQ(h.getLog2Size(), 3u);
    EXPECT_EQ(h.getMask(), 7u);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(h.getSlot(i).key, Empty);
    for (u32 k = 1; k <= 7; ++k)
        EXPECT_TRUE(h.bAddValue(k * 100, k));
    EXPECT_EQ(h.slotCount(), 8u); // 4 x 6 is not above 3 x 8
    EXPECT_EQ(h.getCount(), 7u);
    EXPECT_TRUE(h.bAddValue(800, 8)); // 4 x 7 > 3 x 8: doubles first
    EXPECT_EQ(h.slotCount(), 16u);
    EXPECT_EQ(h.getCount(), 8u);
    for (u32 k = 1; k <= 8; ++k)
    {
        const U32Hash::Element* e = h.pGetElement(k * 100);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value, k);
    }
    EXPECT_FALSE(h.bAddValue(300, 33)); // replaced
    EXPECT_EQ(h.getCount(), 8u);
    EXPECT_EQ(h.pGetElement(300)->value, 33u);
    EXPECT_EQ(h.pGetElement(301), nullptr);
    EXPECT_FALSE(h.bRemoveValue(Empty));
    EXPECT_FALSE(h.bAddValue(Empty, 1));
}

TEST(Hash, RemovingFromTheMiddleOfARunKeepsTheRunReachable)
{
    U32Hash h;
    ASSERT_TRUE(h.create(4, Empty)); // 16 slots
    // A run that wraps around the end: three keys starting at slot 14 and
    // two starting at slot 15, then one at slot 0.
    std::vector<u32> at14 = keysForSlot(14, 15, 3);
    std::vector<u32> at15 = keysForSlot(15, 15, 2);
    std::vector<u32> at0 = keysForSlot(0, 15, 1);
    for (u32 k : at14)
        h.bAddValue(k, k);
    for (u32 k : at15)
        h.bAddValue(k, k);
    for (u32 k : at0)
        h.bAddValue(k, k);
    // Slots 14, 15, 0, 1, 2, 3 now hold the run.
    EXPECT_EQ(h.getSlot(14).key, at14[0]);
    EXPECT_EQ(h.getSlot(3).key, at0[0]);

    std::vector<u32> all = at14;
    all.insert(all.end(), at15.begin(), at15.end());
    all.insert(all.end(), at0.begin(), at0.end());
    for (u32 removed : {at14[1], at14[0], at15[0]})
    {
        ASSERT_TRUE(h.bRemoveValue(removed));
        EXPECT_FALSE(h.bRemoveValue(removed));
        std::erase(all, removed);
        for (u32 k : all)
        {
            const U32Hash::Element* e = h.pGetElement(k);
            ASSERT_NE(e, nullptr) << "key " << k << " lost after removing " << removed;
            EXPECT_EQ(e->value, k);
        }
        EXPECT_EQ(h.getCount(), all.size());
    }
    // Every remaining key sits at or after its first slot with no gap.
    for (u32 i = 0; i < h.slotCount(); ++i)
    {
        const u32 k = h.getSlot(i).key;
        if (k == Empty)
            continue;
        for (u32 j = h.firstSlot(k); j != i; j = (j + 1) & h.getMask())
            EXPECT_NE(h.getSlot(j).key, Empty);
    }
}

TEST(Hash, RandomizedAgainstReference)
{
    std::mt19937 rng(77);
    U32Hash h;
    ASSERT_TRUE(h.create(0, Empty));
    std::unordered_map<u32, u32> reference;
    for (int step = 0; step < 20000; ++step)
    {
        const u32 key = rng() % 700;
        if (rng() % 3 == 0)
        {
            ASSERT_EQ(h.bRemoveValue(key), reference.erase(key) == 1);
        }
        else
        {
            const bool added = reference.find(key) == reference.end();
            reference[key] = step;
            ASSERT_EQ(h.bAddValue(key, step), added);
        }
    }
    ASSERT_EQ(h.getCount(), reference.size());
    for (u32 k = 0; k < 700; ++k)
    {
        const U32Hash::Element* e = h.pGetElement(k);
        auto it = reference.find(k);
        ASSERT_EQ(e != nullptr, it != reference.end());
        if (e)
        {
            EXPECT_EQ(e->value, it->second);
        }
    }
}

TEST(Hash, UncreatedTableAndFailedGrowth)
{
    AllocHooks hooks;
    U32Hash none;
    EXPECT_EQ(none.pGetElement(1), nullptr);
    EXPECT_FALSE(none.bRemoveValue(1));
    EXPECT_FALSE(none.bAddValue(1, 1));

    // 16 slots hold 13 keys before the growth test triggers.
    U32Hash h;
    ASSERT_TRUE(h.create(4, Empty));
    for (u32 k = 1; k <= 13; ++k)
        ASSERT_TRUE(h.bAddValue(k, k));
    ASSERT_EQ(h.slotCount(), 16u);
    hooks.failAfter(0);
    // Growth fails: keys still go in while a free slot remains after them.
    const bool added14 = h.bAddValue(14, 14);
    const bool added15 = h.bAddValue(15, 15);
    const bool added16 = h.bAddValue(16, 16); // would fill the last free slot
    const bool recreated = h.create(5, Empty);
    hooks.failAfter(-1);
    EXPECT_TRUE(added14);
    EXPECT_TRUE(added15);
    EXPECT_FALSE(added16);
    EXPECT_FALSE(recreated);
    EXPECT_EQ(h.slotCount(), 16u);
    EXPECT_EQ(h.pGetElement(16), nullptr);
    EXPECT_EQ(h.getCount(), 15u);
    for (u32 k = 1; k <= 15; ++k)
        EXPECT_NE(h.pGetElement(k), nullptr);
    EXPECT_TRUE(h.bAddValue(16, 16));
    EXPECT_EQ(h.slotCount(), 32u);
    EXPECT_GT(hooks.log.errors, 0);
}

// Read from an archive the two lists may differ in length: a key without a
// value is not found, and setting it or erasing around it stays inside both.
TEST(KeyArray, ArchiveListsOfDifferentLengths)
{
    ArchiveMemory archive;
    u32 count = 3;
    archive.serialize(count);
    for (u64 key : {10ull, 20ull, 30ull})
        archive.serialize(key);
    count = 1;
    archive.serialize(count);
    i32 value = 7;
    archive.serialize(value);
    archive.rewindForReading();

    KeyArray<i32> table;
    ASSERT_TRUE(table.serialize(archive));
    EXPECT_EQ(table.size(), 3u);
    ASSERT_NE(table.get(10), nullptr);
    EXPECT_EQ(*table.get(10), 7);
    EXPECT_EQ(table.get(20), nullptr);
    EXPECT_EQ(table.get(30), nullptr);
    table.eraseAtNoOrder(1);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(*table.get(10), 7);
    EXPECT_EQ(table.get(30), nullptr);
    ASSERT_NE(table.set(30, 9), nullptr);
    EXPECT_EQ(*table.get(30), 9);
    EXPECT_EQ(*table.get(10), 7);

    // A count that the bytes left cannot hold fails the archive.
    ArchiveMemory huge;
    count = 1000;
    huge.serialize(count);
    huge.rewindForReading();
    EXPECT_FALSE(table.serialize(huge));
    EXPECT_TRUE(huge.hasFailed());
}

TEST(KeyArray, SetEraseAndUnorderedErase)
{
    Tracked::live = 0;
    {
        KeyArray<Tracked> a;
        a.set(0x100000000ull, Tracked(1));
        a.set(2, Tracked(2));
        a.set(3, Tracked(3));
        Tracked* first = a.get(0x100000000ull);
        Tracked* again = a.set(0x100000000ull, Tracked(10));
        EXPECT_EQ(again, first); // the same value slot
        EXPECT_EQ(first->value, 10);
        EXPECT_EQ(a.size(), 3u);
        EXPECT_EQ(a.get(3)->value, 3);
        EXPECT_EQ(a.get(4), nullptr);

        a.eraseAtNoOrder(0); // [a, b, c] -> [c, b]
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a.getKeyAt(0), 3u);
        EXPECT_EQ(a.getAt(0).value, 3);
        EXPECT_EQ(a.getKeyAt(1), 2u);

        a.set(7, Tracked(7));
        a.set(8, Tracked(8));
        a.erase(2); // order kept: [3, 7, 8]
        ASSERT_EQ(a.size(), 3u);
        EXPECT_EQ(a.getKeyAt(1), 7u);
        EXPECT_EQ(a.getAt(1).value, 7);
        EXPECT_EQ(a.getAt(2).value, 8);
        a.erase(99);
        EXPECT_EQ(a.size(), 3u);
        EXPECT_EQ(Tracked::live, 3);

        ASSERT_TRUE(a.reserve(20));
        EXPECT_GE(a.getKeys().capacity(), 20u);
        EXPECT_GE(a.getValues().capacity(), 20u);
        a.free();
        EXPECT_EQ(a.size(), 0u);
        EXPECT_EQ(a.getKeys().capacity(), 0u);
        EXPECT_EQ(a.getValues().capacity(), 0u);
        EXPECT_EQ(Tracked::live, 0);

        AllocHooks hooks;
        hooks.failAfter(0);
        EXPECT_EQ(a.set(5, Tracked(5)), nullptr);
        hooks.failAfter(1); // the values grow, the keys do not
        EXPECT_EQ(a.set(5, Tracked(5)), nullptr);
        hooks.failAfter(-1);
        EXPECT_EQ(a.size(), 0u);
        EXPECT_EQ(a.getValues().size(), 0u);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(HashMap, ChainsHeadFirstInThirtySevenBuckets)
{
    AllocHooks hooks;
    {
        hashmap<StringID, int> m;
        EXPECT_EQ(m.getBucketCount(), 37u);
        EXPECT_EQ(m.find(StringID(5u)), nullptr);
        EXPECT_EQ(m.get(StringID(5u), -1), -1);
        EXPECT_EQ(hooks.allocations, 0); // no buckets before the first insertion
        *m.insert(StringID(5u), 50) += 0;
        m.insert(StringID(42u), 420);
        EXPECT_EQ(m.bucketOf(StringID(5u)), m.bucketOf(StringID(42u)));
        const auto* head = m.getBucketHead(5);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->m_key, StringID(42u));
        EXPECT_EQ(head->m_next->m_key, StringID(5u));
        EXPECT_EQ(*m.find(StringID(5u)), 50);
        EXPECT_EQ(m.get(StringID(42u), -1), 420);

        int* replaced = m.insert(StringID(5u), 51);
        EXPECT_EQ(*replaced, 51);
        EXPECT_EQ(m.size(), 2u);
        EXPECT_EQ(hooks.byCategory[MemoryId::mId_RBTree], 3); // buckets + two nodes

        hashmap<StringID, int> copy(m);
        EXPECT_EQ(copy.getBucketHead(5)->m_key, StringID(42u)); // same chain order
        EXPECT_EQ(copy.get(StringID(5u), 0), 51);

        EXPECT_TRUE(m.erase(StringID(42u)));
        EXPECT_FALSE(m.erase(StringID(42u)));
        EXPECT_EQ(m.getBucketHead(5)->m_key, StringID(5u));
        int visited = 0;
        copy.forEach([&](const StringID&, int&) { ++visited; });
        EXPECT_EQ(visited, 2);

        hooks.failAfter(0);
        EXPECT_EQ(m.insert(StringID(6u), 1), nullptr);
        hooks.failAfter(-1);
        EXPECT_EQ(m.size(), 1u);
    }
    EXPECT_EQ(hooks.allocations, hooks.frees);
}
