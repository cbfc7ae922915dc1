#include "AllocHooks.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/FastArray.h"
#include "core/container/FixedArray.h"
#include "core/container/list.h"
#include "core/container/queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

using namespace ZOR;

TEST(FixedArray, PushInsertFindAndBound)
{
    FixedArray<u32, 4> a;
    EXPECT_TRUE(a.push_back(1));
    EXPECT_TRUE(a.push_back(3));
    EXPECT_TRUE(a.insert(2, 1));
    EXPECT_TRUE(a.insert(0, 0));
    EXPECT_FALSE(a.push_back(9)); // full: refused, nothing written past the storage
    EXPECT_FALSE(a.insert(9, 0));
    EXPECT_EQ(std::vector<u32>(a.begin(), a.end()), (std::vector<u32>{0, 1, 2, 3}));
    EXPECT_EQ(a.find(2), 2u);
    EXPECT_EQ(a.find(7), 0xFFFFFFFFu);

    FixedArray<u32, 4> b;
    b.push_back(42);
    b = a;
    EXPECT_EQ(b.size(), 4u);
    EXPECT_EQ(b[3], 3u);
    a.removeAt(1);
    EXPECT_EQ(std::vector<u32>(a.begin(), a.end()), (std::vector<u32>{0, 2, 3}));
}

TEST(FixedArray, Find32)
{
    const u32 values[] = {4, 8, 15, 16, 23, 42, 16};
    EXPECT_EQ(____find32(16, values, 7, nullptr), 3);
    EXPECT_EQ(____find32(4, values, 7, nullptr), 0);
    EXPECT_EQ(____find32(99, values, 7, nullptr), -1);
    EXPECT_EQ(____find32(4, values, 0, nullptr), -1);
}

TEST(FastArray, ExactGrowthAndNoCategory)
{
    AllocHooks hooks;
    {
        FastArray<u32> a;
        ASSERT_TRUE(a.resize(3));
        EXPECT_EQ(a.capacity(), 3u);
        EXPECT_EQ(hooks.byCategory[AllocHooks::NoCategory], 1); // Memory::malloc, no category
        a[0] = 1;
        a[1] = 2;
        a[2] = 3;
        ASSERT_TRUE(a.resize(4));
        EXPECT_EQ(a.capacity(), 4u);
        EXPECT_EQ(a[2], 3u);
        ASSERT_TRUE(a.resize(2));
        EXPECT_EQ(a.capacity(), 4u);
        ASSERT_TRUE(a.reserve(1)); // below the size: size follows
        EXPECT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0], 1u);

        hooks.failAfter(0);
        EXPECT_FALSE(a.resize(100));
        EXPECT_FALSE(a.reserve(8));
        hooks.failAfter(-1);
        EXPECT_EQ(a.size(), 1u);
        EXPECT_EQ(a.capacity(), 1u);
        EXPECT_EQ(a[0], 1u);
    }
    EXPECT_EQ(hooks.allocations, hooks.frees);
}

TEST(FastArray, ArchiveForm)
{
    FastArray<u8> a;
    a.resize(3);
    a[0] = 'a';
    a[1] = 'b';
    a[2] = 'c';
    ArchiveMemory out;
    ASSERT_TRUE(a.serialize(out));
    EXPECT_EQ(out.getLength(), 7);
    out.rewindForReading();
    FastArray<u8> back;
    ASSERT_TRUE(back.serialize(out));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2], 'c');

    const u8 corrupt[] = {0x7F, 0, 0, 0, 1};
    ArchiveMemory in(corrupt, sizeof(corrupt));
    FastArray<u8> bad;
    EXPECT_FALSE(bad.serialize(in));
    EXPECT_EQ(bad.size(), 0u);
}

TEST(Queue, GrowthKeepsOneFreePosition)
{
    AllocHooks hooks;
    queue<u32> q;
    ASSERT_TRUE(q.push(1));
    EXPECT_EQ(q.capacity(), 3u);
    EXPECT_EQ(hooks.byCategory[MemoryId::mId_List], 1);
    ASSERT_TRUE(q.push(2));
    EXPECT_EQ(q.capacity(), 3u);
    ASSERT_TRUE(q.push(3));
    EXPECT_EQ(q.capacity(), 6u);
    EXPECT_EQ(q.size(), 3u);

    hooks.failAfter(0);
    ASSERT_TRUE(q.push(4));
    ASSERT_TRUE(q.push(5));
    EXPECT_FALSE(q.push(6)); // would need growth
    hooks.failAfter(-1);
    EXPECT_EQ(q.size(), 5u);
    u32 out = 0;
    for (u32 expected = 1; expected <= 5; ++expected)
    {
        ASSERT_TRUE(q.pop(out));
        EXPECT_EQ(out, expected);
    }
    EXPECT_FALSE(q.pop());
    EXPECT_TRUE(q.empty());
}

TEST(Queue, WrappedRingKeepsLogicalOrderThroughGrowthAndCopy)
{
    std::mt19937 rng(1234);
    queue<u32> q;
    std::deque<u32> reference;
    u32 next = 0;
    for (int step = 0; step < 4000; ++step)
    {
        if (rng() % 3 != 0 || reference.empty())
        {
            ASSERT_TRUE(q.push(next));
            reference.push_back(next++);
        }
        else
        {
            ASSERT_EQ(q.front(), reference.front());
            ASSERT_TRUE(q.pop());
            reference.pop_front();
        }
        ASSERT_EQ(q.size(), reference.size());
        ASSERT_LT(q.size(), q.capacity());
    }
    for (u64 i = 0; i < reference.size(); ++i)
        ASSERT_EQ(q[i], reference[i]);

    queue<u32> copy;
    copy.push(77);
    copy = q;
    EXPECT_EQ(copy.getHead(), q.getHead());
    EXPECT_EQ(copy.getTail(), q.getTail());
    EXPECT_EQ(copy.capacity(), q.capacity());
    for (u64 i = 0; i < reference.size(); ++i)
        ASSERT_EQ(copy[i], reference[i]);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.getHead(), 0u);
}

TEST(Queue, GrowFromWrappedState)
{
    queue<u32> q;
    q.push(1);
    q.push(2); // capacity 3, head 0, tail 2
    q.pop();
    q.pop(); // head 2, tail 2
    q.push(3);
    q.push(4); // head 2, tail 1 (wrapped)
    ASSERT_EQ(q.getTail(), 1u);
    q.push(5); // grows to 6: elements keep logical places modulo 6
    EXPECT_EQ(q.capacity(), 6u);
    EXPECT_EQ(q.getHead(), 2u);
    EXPECT_EQ(q.getTail(), 5u);
    EXPECT_EQ(q[0], 3u);
    EXPECT_EQ(q[1], 4u);
    EXPECT_EQ(q[2], 5u);
}

TEST(List, InsertRemoveAndAssign)
{
    Tracked::live = 0;
    AllocHooks hooks;
    {
        list<Tracked> l;
        EXPECT_FALSE(l.pop_back());
        EXPECT_FALSE(l.pop_front());
        l.push_back(Tracked(2));
        l.push_back(Tracked(3));
        l.push_front(Tracked(1));
        l.insert(++l.begin(), Tracked(9));
        l.push_back(Tracked(9));
        std::vector<int> values;
        for (const Tracked& t : l)
            values.push_back(t.value);
        EXPECT_EQ(values, (std::vector<int>{1, 9, 2, 3, 9}));
        EXPECT_EQ(hooks.byCategory[MemoryId::mId_List], 5);

        l.remove(l.back()); // every node equal to 9, even the argument's own
        values.clear();
        for (const Tracked& t : l)
            values.push_back(t.value);
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(l.size(), 3u);

        list<Tracked> other;
        other.resize(5, Tracked(7));
        other = l;
        values.clear();
        for (auto it = other.end(); it != other.begin();)
            values.push_back((--it)->value);
        EXPECT_EQ(values, (std::vector<int>{3, 2, 1}));

        EXPECT_TRUE(l.pop_front());
        EXPECT_TRUE(l.pop_back());
        EXPECT_EQ(l.front().value, 2);
        l.resize(3, Tracked(5));
        EXPECT_EQ(l.back().value, 5);
        EXPECT_EQ(l.size(), 3u);

        hooks.failAfter(0);
        EXPECT_FALSE(l.push_back(Tracked(6)));
        EXPECT_EQ(l.insert(l.begin(), Tracked(6)), l.end());
        hooks.failAfter(-1);
        EXPECT_EQ(l.size(), 3u);
        l.clear();
        EXPECT_TRUE(l.empty());
        EXPECT_EQ(l.begin(), l.end());
    }
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(hooks.allocations, hooks.frees);
}
