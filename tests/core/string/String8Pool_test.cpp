#include "StringTestSupport.h"

#include "core/string/String8.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <thread>

using namespace ZOR;
using ZOR::test::StringPools;

namespace
{
constexpr u32 kMainSlots = 16;

u32 slotOwner(const String8& s)
{
    return s.getSlotInfo() >> 24;
}

TEST_F(StringPools, StackStringUpTo255CharactersUsesASlot)
{
    char text[300];
    std::memset(text, 'a', sizeof(text));
    String8 s;
    s.setText(text, 255);
    EXPECT_TRUE(s.holdsSlot());
    EXPECT_EQ(s.getCapacity(), 255u);
    EXPECT_EQ(slotOwner(s), 0u);
    EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots - 1);

    // One more character moves it to an exact heap buffer and frees the slot at once.
    s.setText(text, 256);
    EXPECT_FALSE(s.holdsSlot());
    EXPECT_EQ(s.getCapacity(), 256u);
    EXPECT_EQ(s.getLen(), 256u);
    EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots);
    EXPECT_EQ(std::string(s.cStr()), std::string(256, 'a'));

    // A heap string never returns to a slot and keeps its storage when it shrinks.
    s.setText("ab");
    EXPECT_FALSE(s.holdsSlot());
    EXPECT_EQ(s.getCapacity(), 256u);
    EXPECT_STREQ(s.cStr(), "ab");
}

struct Holder
{
    String8 member;
};

TEST_F(StringPools, OnlyStackLocalsTakeSlots)
{
    std::unique_ptr<String8> onHeap(new String8("heap"));
    std::unique_ptr<Holder> holder(new Holder);
    holder->member = "member";
    static String8 global;
    global = "global";
    String8 local("local");

    EXPECT_FALSE(onHeap->holdsSlot());
    EXPECT_FALSE(holder->member.holdsSlot());
    EXPECT_FALSE(global.holdsSlot());
    EXPECT_TRUE(local.holdsSlot());
    EXPECT_EQ(onHeap->getCapacity(), 4u); // heap buffers are exact
    EXPECT_STREQ(holder->member.cStr(), "member");
    global = String8();
}

// Counts how many of a batch of stack strings made on the calling thread get a slot.
struct SlotCount
{
    u32 withSlot = 0;
    u32 wrongOwner = 0;
    u32 freeAfter = 0;
};

SlotCount fillSlots(u32 engineIndex)
{
    SlotCount result;
    String8 strings[20];
    for (String8& s : strings)
    {
        s = "text";
        if (s.holdsSlot())
        {
            ++result.withSlot;
            if (slotOwner(s) != engineIndex)
                ++result.wrongOwner;
        }
    }
    result.freeAfter = String8::getFreeSlotCount(engineIndex);
    return result;
}

TEST_F(StringPools, EachThreadDrawsFromItsOwnTableRow)
{
    struct Row
    {
        u32 engineIndex;
        u32 slots;
    };
    const Row rows[] = {{0, 16}, {1, 4}, {6, 8}, {12, 0}, {35, 16}, {42, 0}};
    for (const Row& row : rows)
    {
        SlotCount count;
        std::thread worker(
            [&]
            {
                ThreadInfo::registerThreadEngineIndex(row.engineIndex);
                count = fillSlots(row.engineIndex);
                ThreadInfo::unregisterThreadEngineIndex();
            });
        worker.join();
        EXPECT_EQ(count.withSlot, row.slots) << "row " << row.engineIndex;
        EXPECT_EQ(count.wrongOwner, 0u) << "row " << row.engineIndex;
        EXPECT_EQ(count.freeAfter, 0u) << "row " << row.engineIndex;
        EXPECT_EQ(String8::getFreeSlotCount(row.engineIndex), row.slots) << "row " << row.engineIndex;
    }
}

TEST_F(StringPools, WithAllSlotsHeldTheNextStringGoesToTheHeap)
{
    const SlotCount count = fillSlots(0);
    EXPECT_EQ(count.withSlot, kMainSlots);
    EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots);
}

TEST_F(StringPools, NoEngineIndexOrNoPoolsMeansHeap)
{
    bool slotWithoutIndex = true;
    std::thread worker(
        [&]
        {
            String8 s("abc");
            slotWithoutIndex = s.holdsSlot();
        });
    worker.join();
    EXPECT_FALSE(slotWithoutIndex);

    String8::deleteThreadsData();
    String8 s("abc");
    EXPECT_FALSE(s.holdsSlot());
    EXPECT_STREQ(s.cStr(), "abc");
}

TEST_F(StringPools, SlotReleasedOnItsOwnerIsReusedAtOnce)
{
    u32 first = 0;
    {
        String8 a("first");
        ASSERT_TRUE(a.holdsSlot());
        first = a.getSlotInfo();
    }
    String8 b("second");
    EXPECT_EQ(b.getSlotInfo(), first);
    EXPECT_EQ(first & String8::NoSlot, kMainSlots - 1); // the last index is taken first
}

TEST_F(StringPools, SlotReleasedByAnotherThreadWaitsForTheOwnersFrameStart)
{
    const u32 otherIndexes[] = {ThreadInfo::InvalidEngineIndex, 6};
    for (u32 otherIndex : otherIndexes)
    {
        std::optional<String8> local;
        local.emplace("handed to a worker");
        ASSERT_TRUE(local->holdsSlot());
        const u32 slotInfo = local->getSlotInfo();

        std::thread worker(
            [&]
            {
                ThreadInfo::registerThreadEngineIndex(otherIndex);
                local.reset();
                ThreadInfo::unregisterThreadEngineIndex();
            });
        worker.join();
        EXPECT_EQ(String8::getReservedSlotCount(0), 1u);
        EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots - 1);
        EXPECT_EQ(String8::getFreeSlotCount(6), 8u);

        {
            String8 probe("probe");
            EXPECT_TRUE(probe.holdsSlot());
            EXPECT_NE(probe.getSlotInfo(), slotInfo);
        }

        String8::updateThreadsData();
        EXPECT_EQ(String8::getReservedSlotCount(0), 0u);
        EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots);
        String8 again("again");
        EXPECT_EQ(again.getSlotInfo(), slotInfo);
    }
}

TEST_F(StringPools, FrameStartOfAnotherThreadDoesNotReleaseTheOwnersReserve)
{
    std::optional<String8> local;
    local.emplace("abc");
    std::thread worker(
        [&]
        {
            ThreadInfo::registerThreadEngineIndex(6);
            local.reset();
            String8::updateThreadsData(); // thread 6's own frame start
            ThreadInfo::unregisterThreadEngineIndex();
        });
    worker.join();
    EXPECT_EQ(String8::getReservedSlotCount(0), 1u);
    String8::updateThreadsData();
    EXPECT_EQ(String8::getReservedSlotCount(0), 0u);
}

TEST_F(StringPools, AppendingPastTheSlotMovesToTheHeapWithTheText)
{
    String8 s(std::string(250, 'a').c_str());
    ASSERT_TRUE(s.holdsSlot());
    s += std::string(10, 'b').c_str();
    EXPECT_FALSE(s.holdsSlot());
    EXPECT_EQ(s.getLen(), 260u);
    EXPECT_EQ(std::string(s.cStr()), std::string(250, 'a') + std::string(10, 'b'));
    EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots);

    String8 c(std::string(255, 'c').c_str());
    ASSERT_TRUE(c.holdsSlot());
    c += 'd';
    EXPECT_FALSE(c.holdsSlot());
    EXPECT_EQ(std::string(c.cStr()), std::string(255, 'c') + "d");
}

TEST_F(StringPools, SlotStringGrownOnAnotherThreadReturnsItsSlotToTheOwner)
{
    std::optional<String8> local;
    local.emplace("abc");
    ASSERT_TRUE(local->holdsSlot());
    std::thread worker(
        [&]
        {
            ThreadInfo::registerThreadEngineIndex(6);
            *local += std::string(300, 'g').c_str();
            ThreadInfo::unregisterThreadEngineIndex();
        });
    worker.join();
    EXPECT_FALSE(local->holdsSlot());
    EXPECT_EQ(std::string(local->cStr()), "abc" + std::string(300, 'g'));
    EXPECT_EQ(String8::getReservedSlotCount(0), 1u);
    EXPECT_EQ(String8::getFreeSlotCount(6), 8u);
    String8::updateThreadsData();
    EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots);
}

TEST_F(StringPools, CopiesNeverShareStorage)
{
    String8 source("abc");
    String8 copy(source);
    EXPECT_TRUE(copy.holdsSlot());
    EXPECT_NE(copy.getSlotInfo(), source.getSlotInfo());
    copy += "d";
    EXPECT_STREQ(source.cStr(), "abc");
    EXPECT_STREQ(copy.cStr(), "abcd");

    char block[] = "in place";
    String8 inPlace;
    inPlace.setLoadInPlace(block, 8);
    String8 copyOfInPlace(inPlace);
    EXPECT_FALSE(copyOfInPlace.isLoadInPlace());
    copyOfInPlace.toLower();
    copyOfInPlace.replace('i', 'I');
    EXPECT_STREQ(block, "in place");
}

TEST_F(StringPools, StringsThatOutliveThePoolsReleaseNothing)
{
    std::optional<String8> early;
    early.emplace("made with the first pools");
    ASSERT_TRUE(early->holdsSlot());
    const u32 earlySlot = early->getSlotInfo();
    String8::deleteThreadsData();
    String8::createThreadsData();

    // A string of the new pools may get the same slot (even the same
    // address); releasing the old string must not free it.
    String8 current("made with the second pools");
    ASSERT_EQ(current.getSlotInfo(), earlySlot);
    early.reset();
    EXPECT_EQ(String8::getFreeSlotCount(0), kMainSlots - 1);
    EXPECT_EQ(String8::getReservedSlotCount(0), 0u);
    String8 next("next");
    EXPECT_NE(next.getSlotInfo(), current.getSlotInfo());

    std::optional<String8> late;
    late.emplace("abc");
    String8::deleteThreadsData();
    late.reset();
    EXPECT_FALSE(String8::threadsDataExist());
}
} // namespace
