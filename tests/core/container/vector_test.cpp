#include "AllocHooks.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/container/FastArray.h"
#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
template <typename V>
std::vector<int> vectorAsInts(const V& v)
{
    std::vector<int> out;
    for (const auto& x : v)
        out.push_back(static_cast<int>(x));
    return out;
}
} // namespace

TEST(Vector, PushBackGrowsByHalfTheCapacity)
{
    vector<u32> v;
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.data(), nullptr);
    const u32 expected[] = {1, 2, 3, 4, 6, 6, 9, 9, 9, 13, 13, 13, 13, 19};
    for (u32 i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
    {
        ASSERT_TRUE(v.push_back(i));
        EXPECT_EQ(v.capacity(), expected[i]) << "after push " << i + 1;
        EXPECT_EQ(v.size(), i + 1);
    }
    for (u32 i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i], i);
}

TEST(Vector, ResizeIsExactAndShrinkingKeepsStorage)
{
    AllocHooks hooks;
    vector<u32> v;
    ASSERT_TRUE(v.resize(5));
    EXPECT_EQ(v.capacity(), 5u);
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(hooks.byCategory[MemoryId::mId_Vector], 1);
    ASSERT_TRUE(v.resize(2));
    EXPECT_EQ(v.capacity(), 5u);
    ASSERT_TRUE(v.resize(0));
    EXPECT_EQ(v.capacity(), 5u);
    EXPECT_TRUE(v.empty());
    ASSERT_TRUE(v.resize(3, 7));
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{7, 7, 7}));
    ASSERT_TRUE(v.resize(7, 9));
    EXPECT_EQ(v.capacity(), 7u);
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{7, 7, 7, 9, 9, 9, 9}));
}

TEST(Vector, InsertOpensAGapAndReturnsTheLastInserted)
{
    struct Case
    {
        std::vector<int> start;
        u32 index;
        u32 count;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, 2, {1, 9, 9, 2, 3}},
        {{1, 2, 3}, 0, 1, {9, 1, 2, 3}},
        {{1, 2, 3}, 3, 3, {1, 2, 3, 9, 9, 9}},
        {{}, 0, 2, {9, 9}},
    };
    for (const Case& c : cases)
    {
        vector<u32> v;
        for (int x : c.start)
            v.push_back(static_cast<u32>(x));
        u32* last = v.insert(v.begin() + c.index, c.count, 9u);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last, v.begin() + c.index + c.count - 1);
        EXPECT_EQ(vectorAsInts(v), c.expected);
    }

    vector<u32> v;
    v.push_back(1);
    EXPECT_EQ(v.insert(v.begin(), 0, 5u), v.end());
    const u32 range[] = {4, 5, 6};
    EXPECT_EQ(v.insert(v.begin(), range + 2, range), v.end()); // reversed range
    u32* last = v.insert(v.begin(), range, range + 3);
    EXPECT_EQ(*last, 6u);
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{4, 5, 6, 1}));
}

TEST(Vector, InsertOfOwnElementSurvivesReallocation)
{
    vector<Tracked> v;
    v.push_back(Tracked(1));
    v.push_back(Tracked(2)); // capacity 2, full
    ASSERT_NE(v.insert(v.begin(), 3, v[1]), nullptr);
    ASSERT_TRUE(v.push_back(v[0]));
    std::vector<int> values;
    for (const Tracked& t : v)
        values.push_back(t.value);
    EXPECT_EQ(values, (std::vector<int>{2, 2, 2, 1, 2, 2}));
}

TEST(Vector, EraseAndUnorderedRemoval)
{
    vector<u32> v;
    for (u32 x : {10u, 11u, 12u, 13u, 14u})
        v.push_back(x);
    u32* next = v.erase(v.begin() + 1, 2);
    EXPECT_EQ(*next, 13u);
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{10, 13, 14}));
    v.erase(v.begin() + 2, 10); // past the end: cut to what exists
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{10, 13}));

    vector<u32> w;
    for (u32 x : {1u, 2u, 3u})
        w.push_back(x);
    w.removeAtUnordered(0);
    EXPECT_EQ(vectorAsInts(w), (std::vector<int>{3, 2}));
    w.unordered_erase(w.begin() + 1);
    EXPECT_EQ(vectorAsInts(w), (std::vector<int>{3}));
    w.removeAtUnordered(5); // out of range: nothing
    EXPECT_EQ(w.size(), 1u);
    EXPECT_TRUE(w.pop_back());
    EXPECT_FALSE(w.pop_back());
    EXPECT_EQ(w.find(3), vector<u32>::InvalidIndex);
    v.push_back(13);
    EXPECT_EQ(v.find(13), 1u);
}

TEST(Vector, ElementsWithDestructorsStayBalanced)
{
    Tracked::live = 0;
    {
        vector<Tracked> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(Tracked(i));
        v.insert(v.begin() + 3, 4, Tracked(-1));
        v.erase(v.begin(), 5);
        v.removeAtUnordered(2);
        v.resize(30);
        v.resize(4);
        EXPECT_EQ(Tracked::live, 4);
        vector<Tracked> copy(v);
        EXPECT_TRUE(copy == v);
        EXPECT_EQ(Tracked::live, 8);
        v.clear();
        EXPECT_EQ(Tracked::live, 4);
        EXPECT_NE(*v.emplace_back(5), Tracked(4));
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(Vector, AssignmentTakesTheOthersCapacityOnlyWhenNeeded)
{
    vector<u32> big;
    for (u32 i = 0; i < 5; ++i)
        big.push_back(i); // capacity 6
    vector<u32> small;
    small.push_back(42);
    small = big;
    EXPECT_EQ(small.capacity(), 6u);
    EXPECT_EQ(vectorAsInts(small), vectorAsInts(big));

    vector<u32> roomy;
    roomy.resize(10);
    roomy = big;
    EXPECT_EQ(roomy.capacity(), 10u);
    EXPECT_EQ(roomy.size(), 5u);
    roomy = roomy;
    EXPECT_EQ(roomy.size(), 5u);
    EXPECT_TRUE(roomy == big);
}

TEST(Vector, FailedAllocationLeavesTheVectorUnchanged)
{
    AllocHooks hooks;
    vector<u32> v;
    v.push_back(1);
    v.push_back(2);
    hooks.failAfter(0);
    EXPECT_FALSE(v.push_back(3));
    EXPECT_FALSE(v.resize(100));
    EXPECT_EQ(v.insert(v.begin(), 5, 7u), nullptr);
    EXPECT_EQ(v.emplace_back(), nullptr);
    EXPECT_FALSE(v.reserve(50));
    vector<u32> other;
    other.Init(0);
    hooks.failAfter(-1);
    vector<u32> source;
    source.resize(10);
    hooks.failAfter(0);
    EXPECT_FALSE(v.assign(source));
    EXPECT_FALSE(other.Init(4));
    hooks.failAfter(-1);
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{1, 2}));
    EXPECT_EQ(v.capacity(), 2u);
    EXPECT_GT(hooks.log.errors, 0);
    EXPECT_TRUE(v.push_back(3));
    EXPECT_EQ(vectorAsInts(v), (std::vector<int>{1, 2, 3}));
}

TEST(Vector, LoadInPlaceUsesTheBlockAndNeverFreesIt)
{
    alignas(8) u32 block[4] = {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA};
    AllocHooks hooks;
    {
        vector<u32> v;
        v.push_back(5); // own storage, released by setLoadInPlace
        v.setLoadInPlace(block, 3);
        EXPECT_EQ(hooks.frees, 1);
        EXPECT_TRUE(v.isLoadInPlace());
        EXPECT_EQ(v.data(), block);
        EXPECT_EQ(v.size(), 3u);
        EXPECT_EQ(v.capacity(), 3u);
        EXPECT_EQ(block[0], 0u); // plain types zero-filled
        EXPECT_EQ(block[3], 0xAAAAAAAAu);
        v[1] = 7;
        v.setLoadInPlace(block, 2); // again in place: nothing of its own to free
        v[1] = 8;
    }
    EXPECT_EQ(hooks.frees, 1); // destruction freed nothing
    EXPECT_EQ(block[1], 8u);

    // Growing out of a block moves to own storage and leaves the block alone.
    {
        vector<u32> v;
        v.setLoadInPlace(block, 2);
        v[0] = 1;
        v[1] = 2;
        ASSERT_TRUE(v.push_back(3));
        EXPECT_FALSE(v.isLoadInPlace());
        EXPECT_NE(v.data(), block);
        EXPECT_EQ(vectorAsInts(v), (std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(hooks.allocations, hooks.frees);

    vector<u32> empty;
    empty.setLoadInPlace(nullptr, 0);
    EXPECT_TRUE(empty.isLoadInPlace());
    EXPECT_TRUE(empty.empty());
}

TEST(Vector, ArchiveFormRoundTripsAndRejectsImpossibleCounts)
{
    vector<u32> v;
    for (u32 x : {1u, 0x01020304u, 7u})
        v.push_back(x);
    ArchiveMemory out;
    ASSERT_TRUE(v.serialize(out));
    const u8 expected[] = {0, 0, 0, 3, 0, 0, 0, 1, 1, 2, 3, 4, 0, 0, 0, 7};
    ASSERT_EQ(out.getLength(), 16);
    EXPECT_EQ(0, memcmp(out.getData(), expected, sizeof(expected)));

    out.rewindForReading();
    vector<u32> back;
    back.push_back(99);
    ASSERT_TRUE(back.serialize(out));
    EXPECT_TRUE(back == v);

    // A count larger than the bytes left is refused before any allocation.
    const u8 corrupt[] = {0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 1};
    ArchiveMemory in(corrupt, sizeof(corrupt));
    AllocHooks hooks;
    vector<u32> bad;
    EXPECT_FALSE(bad.serialize(in));
    EXPECT_TRUE(bad.empty());
    EXPECT_EQ(hooks.allocations, 0);
    EXPECT_GT(hooks.log.errors, 0);

    const u8 chars[] = {0, 0, 0, 2, 'h', 'i'};
    ArchiveMemory charIn(chars, sizeof(chars));
    vector<char> text;
    ASSERT_TRUE(text.serialize(charIn));
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[1], 'i');
}

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS
// Callers index what they stored: reaching past the size (even into spare
// capacity) or taking an end of an empty vector is a fault.
TEST(Vector, IndexingPastTheSizeStopsTheProgram)
{
    vector<u32> v;
    ASSERT_TRUE(v.reserve(4));
    ASSERT_TRUE(v.push_back(3u));
    EXPECT_EQ(v[0], 3u);
    EXPECT_DEATH((void)v[1], "assertion failed: i < m_size");
    const vector<u32> empty;
    EXPECT_DEATH((void)empty.front(), "assertion failed: m_size > 0");
    EXPECT_DEATH((void)empty.back(), "assertion failed: m_size > 0");
}
#endif

namespace
{
// Reads a count of 3 and then of 4 elements, followed by the bytes of 3, into
// a container of type C: the first is taken, the second refused and logged.
template <typename C>
void expectCountBoundary(const char* container, u32 elementBytes)
{
    SCOPED_TRACE(container);
    const u32 payload = 3 * elementBytes;
    for (u32 count : {3u, 4u})
    {
        SCOPED_TRACE(count);
        std::vector<u8> bytes = {0, 0, 0, static_cast<u8>(count)};
        bytes.resize(bytes.size() + payload, 0);
        for (u32 i = 4; i < bytes.size(); i += elementBytes)
            bytes[i + 1] = static_cast<u8>(1 + i / elementBytes); // distinct map keys
        ZOR::Test::LogLineCapture log;
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        C values;
        const bool fits = count == 3;
        EXPECT_EQ(values.serialize(archive), fits);
        EXPECT_EQ(values.size(), fits ? 3u : 0u);
        if (!fits)
        {
            const std::string line =
                std::string(container) + ": 4 elements do not fit in the " + std::to_string(payload) + " bytes left";
            EXPECT_NE(log.lines.find(line), std::string::npos) << log.lines;
            EXPECT_EQ(log.errors, 1) << log.lines;
        }
    }
}
} // namespace

// Every container holds its count against the bytes after it, elements of
// their smallest archive size: as many as fill the bytes are read, one more
// is refused before anything is allocated.
TEST(ContainerArchive, CountOnePastTheBytesLeftIsRefused)
{
    expectCountBoundary<vector<u32>>("vector", 4);
    expectCountBoundary<SafeArray<u16>>("SafeArray", 2);
    expectCountBoundary<FastArray<u64>>("FastArray", 8);
    // A map entry takes its key and its value.
    expectCountBoundary<map<u16, u32>>("map", 6);
}
