#include "AllocHooks.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/map.h"
#include "core/string/StringID.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace ZOR;

namespace
{
template <typename M>
std::vector<std::pair<u32, u32>> entries(const M& m)
{
    std::vector<std::pair<u32, u32>> out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out.emplace_back(it->first, it->second);
    return out;
}

std::vector<std::pair<u32, u32>> entries(const std::map<u32, u32>& m)
{
    return std::vector<std::pair<u32, u32>>(m.begin(), m.end());
}
} // namespace

TEST(Map, IteratesInAscendingUnsignedOrder)
{
    map<u32, u32> m;
    const u32 keys[] = {5, 0xFFFFFFF0u, 1, 0x80000000u, 3, 2};
    for (u32 k : keys)
        m[k] = k + 1;
    std::vector<u32> order;
    for (auto& e : m)
        order.push_back(e.first);
    EXPECT_EQ(order, (std::vector<u32>{1, 2, 3, 5, 0x80000000u, 0xFFFFFFF0u}));
    EXPECT_EQ(m.checkStructure(), 6);

    std::vector<u32> backwards;
    for (auto it = m.end(); it != m.begin();)
        backwards.push_back((--it)->first);
    EXPECT_EQ(backwards, (std::vector<u32>{0xFFFFFFF0u, 0x80000000u, 5, 3, 2, 1}));
}

TEST(Map, InsertUniqueOfAnExistingKeyReturnsTheExistingNode)
{
    map<u32, u32> m;
    auto first = m.insert(7, 70);
    EXPECT_TRUE(first.second);
    auto again = m.insert(7, 71);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.first->second, 70u);
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m[7], 70u);
    EXPECT_EQ(m.Reference(8), 0u); // default inserted
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(*m.getValue(7), 70u);
    EXPECT_EQ(m.getValue(9), nullptr);
    EXPECT_EQ(m.count(8), 1u);
}

TEST(Map, BoundsAndRanges)
{
    map<u32, u32> m;
    for (u32 k = 10; k <= 50; k += 10)
        m[k] = k;
    EXPECT_EQ(m.lower_bound(20)->first, 20u);
    EXPECT_EQ(m.upper_bound(20)->first, 30u);
    EXPECT_EQ(m.lower_bound(25)->first, 30u);
    EXPECT_EQ(m.lower_bound(51), m.end());
    auto range = m.equalrange(30);
    EXPECT_EQ(range.first->first, 30u);
    EXPECT_EQ(range.second->first, 40u);
    range = m.equalrange(35);
    EXPECT_EQ(range.first, range.second);
    EXPECT_EQ(m.find(35), m.end());

    m.erase(m.find(20), m.find(40));
    EXPECT_EQ(entries(m), (std::vector<std::pair<u32, u32>>{{10, 10}, {40, 40}, {50, 50}}));
    EXPECT_EQ(m.erase(40u), 1u);
    EXPECT_EQ(m.erase(40u), 0u);
    m.erase(m.end()); // the header: nothing
    EXPECT_EQ(m.size(), 2u);
    m.erase(m.begin(), m.end());
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.checkStructure(), 0);
    EXPECT_EQ(m.begin(), m.end());
    auto end = m.end();
    --end; // the predecessor of an empty tree's header is the header
    EXPECT_EQ(end, m.end());
}

// Random inserts and removals against a sorted reference; the red-black
// rules, the header links and the in-order walk are checked throughout.
TEST(Map, RandomizedAgainstSortedReference)
{
    Tracked::live = 0;
    AllocHooks hooks;
    {
        std::mt19937 rng(20240601);
        map<u32, u32> m;
        std::map<u32, u32> reference;
        for (int step = 0; step < 6000; ++step)
        {
            const u32 key = rng() % 500;
            const u32 op = rng() % 10;
            if (op < 5)
            {
                m[key] = step;
                reference[key] = step;
            }
            else if (op < 6)
            {
                auto r = m.insert(key, 1);
                EXPECT_EQ(r.second, reference.emplace(key, 1).second);
            }
            else if (op < 9)
            {
                EXPECT_EQ(m.erase(key), static_cast<u32>(reference.erase(key)));
            }
            else
            {
                auto it = m.lower_bound(key);
                auto rit = reference.lower_bound(key);
                if (rit == reference.end())
                    EXPECT_EQ(it, m.end());
                else
                    EXPECT_EQ(it->first, rit->first);
            }
            if (step % 97 == 0)
            {
                ASSERT_EQ(m.checkStructure(), static_cast<i64>(reference.size())) << "step " << step;
                ASSERT_EQ(entries(m), entries(reference));
            }
        }
        ASSERT_EQ(m.checkStructure(), static_cast<i64>(reference.size()));
        ASSERT_EQ(entries(m), entries(reference));

        map<u32, u32> copy;
        copy[1000] = 1;
        copy = m;
        EXPECT_EQ(copy.checkStructure(), static_cast<i64>(reference.size()));
        EXPECT_EQ(entries(copy), entries(reference));
        map<u32, u32> moved(static_cast<map<u32, u32>&&>(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(moved.checkStructure(), static_cast<i64>(reference.size()));
        moved[100000] = 5;
        EXPECT_EQ((--moved.end())->first, 100000u);
    }
    EXPECT_EQ(hooks.allocations, hooks.frees);
    EXPECT_GT(hooks.byCategory[MemoryId::mId_RBTree], 0);
}

TEST(Map, FailedAllocationLeavesTheMapUnchanged)
{
    AllocHooks hooks;
    map<u32, u32> m;
    for (u32 k = 0; k < 10; ++k)
        m[k] = k;
    map<u32, u32> target;
    target[99] = 99;

    hooks.failAfter(0);
    auto r = m.insert(50, 1);
    EXPECT_FALSE(r.second);
    EXPECT_EQ(r.first.m_node, nullptr);
    m[60] = 5; // written to a scratch value, not stored
    EXPECT_EQ(m.size(), 10u);
    EXPECT_EQ(m.find(60), m.end());

    hooks.failAfter(4); // the copy fails half way
    EXPECT_FALSE(target.assign(m));
    hooks.failAfter(-1);
    EXPECT_EQ(entries(target), (std::vector<std::pair<u32, u32>>{{99, 99}}));
    EXPECT_EQ(m.checkStructure(), 10);
    EXPECT_GT(hooks.log.errors, 0);
}

TEST(Map, LoadInPlaceTakesPoolNodesAndFreesNothing)
{
    using M = map<u32, u32>;
    alignas(8) unsigned char block[4 * sizeof(M::NodeType)];
    AllocHooks hooks;
    {
        M m;
        m[1] = 1; // a heap node, released when the map goes in place
        m.setLoadInPlace(block, 3);
        EXPECT_EQ(hooks.frees, 1);
        EXPECT_TRUE(m.isLoadInPlace());
        EXPECT_TRUE(m.empty());
        EXPECT_EQ(m.getNodePoolSize(), 3u);
        m[30] = 3;
        m[10] = 1;
        m[20] = 2;
        EXPECT_EQ(entries(m), (std::vector<std::pair<u32, u32>>{{10, 1}, {20, 2}, {30, 3}}));
        for (auto it = m.begin(); it != m.end(); ++it)
        {
            const unsigned char* node = reinterpret_cast<const unsigned char*>(it.m_node);
            EXPECT_TRUE(node >= block && node < block + sizeof(block));
        }
        // The pool is used up: a fourth entry is refused and reported.
        EXPECT_FALSE(m.insert(40, 4).second);
        EXPECT_EQ(m.size(), 3u);
        EXPECT_GT(hooks.log.errors, 0);
        // Removing unlinks the pool node without freeing it.
        EXPECT_EQ(m.erase(20u), 1u);
        EXPECT_EQ(m.checkStructure(), 2);
        M copy(m); // a copy owns heap nodes
        EXPECT_FALSE(copy.isLoadInPlace());
        EXPECT_EQ(entries(copy), entries(m));
    }
    EXPECT_EQ(hooks.allocations, hooks.frees);
    EXPECT_EQ(hooks.byCategory[MemoryId::mId_RBTree], 3);
}

TEST(Map, ArchiveFormIsAscendingKeyThenValue)
{
    map<u32, u32> m;
    m[3] = 0x30;
    m[1] = 0x10;
    ArchiveMemory out;
    ASSERT_TRUE(m.serialize(out));
    const u8 expected[] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 3, 0, 0, 0, 0x30};
    ASSERT_EQ(out.getLength(), 20);
    EXPECT_EQ(0, memcmp(out.getData(), expected, sizeof(expected)));

    out.rewindForReading();
    map<u32, u32> back;
    back[7] = 7;
    ASSERT_TRUE(back.serialize(out));
    EXPECT_EQ(entries(back), entries(m));

    // Repeated keys: the later value wins.
    const u8 repeated[] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 6};
    ArchiveMemory in(repeated, sizeof(repeated));
    map<u32, u32> dup;
    ASSERT_TRUE(dup.serialize(in));
    EXPECT_EQ(entries(dup), (std::vector<std::pair<u32, u32>>{{1, 6}}));

    const u8 corrupt[] = {0x10, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5};
    ArchiveMemory bad(corrupt, sizeof(corrupt));
    map<StringID, u32> byId;
    EXPECT_FALSE(byId.serialize(bad));
    EXPECT_TRUE(byId.empty());
}

TEST(Set, InsertsUniqueValuesInOrder)
{
    set<u32> s;
    for (u32 v : {4u, 1u, 4u, 3u})
        s.insert(v);
    std::vector<u32> values;
    for (u32 v : s)
        values.push_back(v);
    EXPECT_EQ(values, (std::vector<u32>{1, 3, 4}));
    EXPECT_EQ(s.count(4), 1u);
}
