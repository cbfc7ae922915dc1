#include "ArchiveBytes.h"
#include "LogLineCapture.h"
#include "core/archive/ArchiveLinker.h"
#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{

// Makes archive buffer allocations fail while it is alive and records the
// sizes asked for.
class ArchiveAllocationFailure
{
public:
    ArchiveAllocationFailure() : m_saved(Memory::m_mallocCategoryFunction)
    {
        s_active = this;
        Memory::m_mallocCategoryFunction = &ArchiveAllocationFailure::allocate;
    }
    ~ArchiveAllocationFailure()
    {
        Memory::m_mallocCategoryFunction = m_saved;
        s_active = nullptr;
    }
    bool failArchives = true;
    std::vector<u64> archiveRequests;

private:
    static void* allocate(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        if (category == MemoryId::mId_Archive)
        {
            s_active->archiveRequests.push_back(size);
            if (s_active->failArchives)
                return nullptr;
        }
        return s_active->m_saved(size, category);
    }
    static ArchiveAllocationFailure* s_active;
    Memory::MallocCategoryFunction m_saved;
};
ArchiveAllocationFailure* ArchiveAllocationFailure::s_active = nullptr;

} // namespace

TEST(ArchiveMemory, NewArchiveIsEmptyAndWriting)
{
    ArchiveMemory archive;
    EXPECT_EQ(archive.getData(), nullptr);
    EXPECT_FALSE(archive.isReading());
    EXPECT_EQ(archive.getLinker(), nullptr);
    EXPECT_EQ(archive.getPosition(), 0);
    EXPECT_EQ(archive.getLength(), 0);
    EXPECT_EQ(archive.getCapacity(), 0);
    EXPECT_FALSE(archive.hasFailed());
}

TEST(ArchiveMemory, PrimitivesAreBigEndianAndReadBack)
{
    u8 vU8 = 0xAB;
    i8 vI8 = -2;
    char vChar = 'A';
    u16 vU16 = 0x1234;
    i16 vI16 = -2;
    u32 vU32 = 0x12345678;
    i32 vI32 = -2;
    u64 vU64 = 0x0102030405060708ull;
    i64 vI64 = -2;
    f32 vF32 = -2.5f;
    f64 vF64 = 1.0;
    bool vTrue = true;
    bool vFalse = false;

    ArchiveMemory archive;
    archive.serialize(vU8);
    archive.serialize(vI8);
    archive.serialize(vChar);
    archive.serialize(vU16);
    archive.serialize(vI16);
    archive.serialize(vU32);
    archive.serialize(vI32);
    archive.serialize(vU64);
    archive.serialize(vI64);
    archive.serialize(vF32);
    archive.serialize(vF64);
    archive.serialize(vTrue);
    archive.serialize(vFalse);

    const std::vector<u8> expected = {
        0xAB,                                           // u8
        0xFE,                                           // i8
        0x41,                                           // char
        0x12, 0x34,                                     // u16
        0xFF, 0xFE,                                     // i16
        0x12, 0x34, 0x56, 0x78,                         // u32
        0xFF, 0xFF, 0xFF, 0xFE,                         // i32
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // u64
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, // i64
        0xC0, 0x20, 0x00, 0x00,                         // f32 -2.5
        0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // f64 1.0
        0x01,                                           // bool true: one byte
        0x00,                                           // bool false
    };
    EXPECT_EQ(bytesOf(archive), expected);
    EXPECT_EQ(archive.getPosition(), static_cast<i32>(expected.size()));

    archive.rewindForReading();
    u8 rU8 = 0;
    i8 rI8 = 0;
    char rChar = 0;
    u16 rU16 = 0;
    i16 rI16 = 0;
    u32 rU32 = 0;
    i32 rI32 = 0;
    u64 rU64 = 0;
    i64 rI64 = 0;
    f32 rF32 = 0;
    f64 rF64 = 0;
    bool rTrue = false;
    bool rFalse = true;
    archive.serialize(rU8);
    archive.serialize(rI8);
    archive.serialize(rChar);
    archive.serialize(rU16);
    archive.serialize(rI16);
    archive.serialize(rU32);
    archive.serialize(rI32);
    archive.serialize(rU64);
    archive.serialize(rI64);
    archive.serialize(rF32);
    archive.serialize(rF64);
    archive.serialize(rTrue);
    archive.serialize(rFalse);
    EXPECT_EQ(rU8, vU8);
    EXPECT_EQ(rI8, vI8);
    EXPECT_EQ(rChar, vChar);
    EXPECT_EQ(rU16, vU16);
    EXPECT_EQ(rI16, vI16);
    EXPECT_EQ(rU32, vU32);
    EXPECT_EQ(rI32, vI32);
    EXPECT_EQ(rU64, vU64);
    EXPECT_EQ(rI64, vI64);
    EXPECT_EQ(rF32, vF32);
    EXPECT_EQ(rF64, vF64);
    EXPECT_TRUE(rTrue);
    EXPECT_FALSE(rFalse);
    EXPECT_EQ(archive.getBytesLeft(), 0);
    EXPECT_FALSE(archive.hasFailed());
}

TEST(ArchiveMemory, BoolReadsAnyNonZeroByteAsTrue)
{
    const u8 bytes[] = {0x02, 0x00, 0xFF};
    ArchiveMemory archive(bytes, 3);
    bool values[3] = {false, true, false};
    for (bool& value : values)
        archive.serialize(value);
    EXPECT_TRUE(values[0]);
    EXPECT_FALSE(values[1]);
    EXPECT_TRUE(values[2]);
}

TEST(ArchiveMemory, GrowthReservesTwiceTheNeededLength)
{
    ArchiveMemory archive;
    const u8 bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Step
    {
        i32 write;
        i32 length;
        i32 capacity;
    };
    const Step steps[] = {
        {4, 4, 8},   // 2 * (0 + 4)
        {5, 9, 18},  // 2 * (4 + 5)
        {9, 18, 18}, // fits exactly: no growth
        {1, 19, 38}, // 2 * (18 + 1)
    };
    for (const Step& step : steps)
    {
        archive.serializeInternalWrite(bytes, step.write);
        EXPECT_EQ(archive.getLength(), step.length);
        EXPECT_EQ(archive.getPosition(), step.length);
        EXPECT_EQ(archive.getCapacity(), step.capacity);
    }
    const std::vector<u8> expected = {1, 2, 3, 4, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1};
    EXPECT_EQ(bytesOf(archive), expected);
}

TEST(ArchiveMemory, WritingBeforeTheEndOverwritesAndKeepsTheLength)
{
    ArchiveMemory archive;
    u32 a = 0x11111111, b = 0x22222222, c = 0x33333333;
    archive.serialize(a);
    archive.serialize(b);
    archive.setPosition(2);
    archive.serialize(c);
    EXPECT_EQ(archive.getLength(), 8);
    EXPECT_EQ(archive.getPosition(), 6);
    EXPECT_EQ(bytesOf(archive), (std::vector<u8>{0x11, 0x11, 0x33, 0x33, 0x33, 0x33, 0x22, 0x22}));
}

TEST(ArchiveMemory, ReserveKeepsDataAndRefusesLessThanTheLength)
{
    ArchiveMemory archive;
    u32 value = 0xCAFEBABE;
    archive.serialize(value);
    ASSERT_TRUE(archive.reserve(100));
    EXPECT_EQ(archive.getCapacity(), 100);
    EXPECT_EQ(archive.getLength(), 4);
    EXPECT_EQ(archive.getPosition(), 4);
    EXPECT_EQ(bytesOf(archive), (std::vector<u8>{0xCA, 0xFE, 0xBA, 0xBE}));

    {
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(archive.reserve(2));
        EXPECT_EQ(log.errors, 1);
    }
    EXPECT_TRUE(archive.hasFailed());
    EXPECT_EQ(archive.getCapacity(), 100);
    EXPECT_EQ(bytesOf(archive), (std::vector<u8>{0xCA, 0xFE, 0xBA, 0xBE}));

    archive.clear();
    EXPECT_FALSE(archive.hasFailed());
    EXPECT_TRUE(archive.reserve(0));
    EXPECT_EQ(archive.getData(), nullptr);
    EXPECT_EQ(archive.getCapacity(), 0);
}

TEST(ArchiveMemory, NestedArchiveRoundTrip)
{
    ArchiveMemory inner;
    const u8 text[] = {'h', 'e', 'l', 'l', 'o'};
    inner.serializeInternalWrite(text, 5);
    inner.createLinker();

    ArchiveMemory outer;
    u32 before = 0xAABBCCDD, after = 0x01020304;
    outer.serialize(before);
    inner.serialize(outer);
    outer.serialize(after);
    EXPECT_EQ(bytesOf(outer),
              (std::vector<u8>{0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o', 1, 2, 3, 4}));

    outer.rewindForReading();
    // The target held data, a linker and a position: all are replaced.
    ArchiveMemory target;
    u64 filler = 42;
    target.serialize(filler);
    target.createLinker();
    u32 readBefore = 0, readAfter = 0;
    outer.serialize(readBefore);
    target.serialize(outer);
    outer.serialize(readAfter);
    EXPECT_EQ(readBefore, before);
    EXPECT_EQ(readAfter, after);
    EXPECT_TRUE(target.isReading());
    EXPECT_EQ(target.getLength(), 5);
    EXPECT_EQ(target.getCapacity(), 5);
    EXPECT_EQ(target.getPosition(), 0);
    EXPECT_EQ(target.getLinker(), nullptr);
    EXPECT_EQ(bytesOf(target), (std::vector<u8>(text, text + 5)));
    EXPECT_FALSE(outer.hasFailed());
    EXPECT_FALSE(target.hasFailed());
}

TEST(ArchiveMemory, EmptyNestedArchiveHasNoBuffer)
{
    ArchiveMemory empty;
    ArchiveMemory outer;
    empty.serialize(outer);
    EXPECT_EQ(bytesOf(outer), (std::vector<u8>{0, 0, 0, 0}));
    outer.rewindForReading();
    ArchiveMemory target;
    target.serialize(outer);
    EXPECT_EQ(target.getData(), nullptr);
    EXPECT_EQ(target.getCapacity(), 0);
    EXPECT_EQ(target.getLength(), 0);
    EXPECT_FALSE(outer.hasFailed());
}

TEST(ArchiveMemory, AssignmentCopiesStateAndBufferButNotTheLinker)
{
    ArchiveMemory source;
    u32 value = 0x01020304;
    source.serialize(value);
    source.serialize(value);
    source.setPosition(2);
    source.setReading(true);
    source.createLinker();

    ArchiveMemory target;
    u16 old = 7;
    target.serialize(old); // a buffer the assignment must give back, not lose
    target.createLinker();
    target = source;
    EXPECT_TRUE(target.isReading());
    EXPECT_EQ(target.getPosition(), 2);
    EXPECT_EQ(target.getLength(), 8);
    EXPECT_EQ(target.getCapacity(), source.getCapacity());
    EXPECT_EQ(target.getLinker(), nullptr);
    ASSERT_NE(target.getData(), nullptr);
    EXPECT_NE(target.getData(), source.getData());
    EXPECT_EQ(std::memcmp(target.getData(), source.getData(), static_cast<size_t>(source.getCapacity())), 0);

    source.getData()[0] = 0xFF;
    EXPECT_EQ(target.getData()[0], 0x01);

    ArchiveMemory copy(target);
    EXPECT_EQ(bytesOf(copy), bytesOf(target));

    ArchiveMemory empty;
    copy = empty;
    EXPECT_EQ(copy.getData(), nullptr);
    EXPECT_EQ(copy.getCapacity(), 0);
    EXPECT_EQ(copy.getLength(), 0);

    copy = copy; // self-assignment keeps the content
    EXPECT_EQ(copy.getLength(), 0);
}

TEST(ArchiveMemory, ConstructedFromBytesIsReading)
{
    const u8 bytes[] = {0, 0, 1, 0};
    ArchiveMemory archive(bytes, 4);
    EXPECT_TRUE(archive.isReading());
    EXPECT_EQ(archive.getLength(), 4);
    EXPECT_EQ(archive.getBytesLeft(), 4);
    u32 value = 0;
    archive.serialize(value);
    EXPECT_EQ(value, 256u);
    EXPECT_EQ(archive.getBytesLeft(), 0);
}

// Reads that pass the end of the data: zeros, a visible failure, one log line,
// no access outside the buffer (ASan checks the last part).
TEST(ArchiveMemory, TruncatedReadsFailWithZeros)
{
    struct Case
    {
        const char* name;
        std::vector<u8> data;
        void (*read)(ArchiveMemory&);
    };
    const Case cases[] = {
        {"u32 from 3 bytes",
         {1, 2, 3},
         [](ArchiveMemory& a)
         {
             u32 v = 99;
             a.serialize(v);
             EXPECT_EQ(v, 0u);
         }},
        {"u64 from 7 bytes",
         {1, 2, 3, 4, 5, 6, 7},
         [](ArchiveMemory& a)
         {
             u64 v = 99;
             a.serialize(v);
             EXPECT_EQ(v, 0u);
         }},
        {"f64 from empty",
         {},
         [](ArchiveMemory& a)
         {
             f64 v = 99;
             a.serialize(v);
             EXPECT_EQ(v, 0.0);
         }},
        {"bool from empty",
         {},
         [](ArchiveMemory& a)
         {
             bool v = true;
             a.serialize(v);
             EXPECT_FALSE(v);
         }},
        {"block of 8 from 5",
         {1, 2, 3, 4, 5},
         [](ArchiveMemory& a)
         {
             u8 block[8];
             std::memset(block, 0xEE, sizeof(block));
             a.serializeBlock8(block, 8);
             for (u8 b : block)
                 EXPECT_EQ(b, 0);
         }},
        {"second u16 of 3 bytes",
         {0xAB, 0xCD, 0xEF},
         [](ArchiveMemory& a)
         {
             u16 first = 0, second = 99;
             a.serialize(first);
             EXPECT_EQ(first, 0xABCD);
             EXPECT_FALSE(a.hasFailed());
             a.serialize(second);
             EXPECT_EQ(second, 0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The data sits in its own exact-size block so ASan sees any over-read.
        ArchiveMemory archive(c.data.empty() ? nullptr : c.data.data(), static_cast<i32>(c.data.size()));
        ZOR::Test::LogLineCapture log;
        c.read(archive);
        EXPECT_TRUE(archive.hasFailed());
        EXPECT_FALSE(archive.isValid());
        EXPECT_EQ(archive.getBytesLeft(), 0);
        // Later reads also give zeros and do not log again.
        u8 more = 5;
        archive.serialize(more);
        EXPECT_EQ(more, 0);
        EXPECT_EQ(log.errors, 1);
    }
}

TEST(ArchiveMemory, FailureIsStickyUntilCleared)
{
    const u8 bytes[] = {0x00, 0x00, 0x00};
    ArchiveMemory archive(bytes, 3);
    u32 value = 1;
    archive.serialize(value);
    ASSERT_TRUE(archive.hasFailed());
    archive.setPosition(0);
    u8 small = 7;
    archive.serialize(small);
    EXPECT_EQ(small, 0); // a failed archive yields nothing more

    archive.clear();
    EXPECT_FALSE(archive.hasFailed());
    EXPECT_FALSE(archive.isReading());
    EXPECT_EQ(archive.getLength(), 0);
    u16 next = 0x0102;
    archive.serialize(next);
    EXPECT_EQ(bytesOf(archive), (std::vector<u8>{1, 2}));
}

TEST(ArchiveMemory, PositionOutsideTheDataIsRefused)
{
    const u8 bytes[] = {1, 2, 3, 4};
    ArchiveMemory archive(bytes, 4);
    ZOR::Test::LogLineCapture log;
    archive.setPosition(9);
    EXPECT_EQ(archive.getPosition(), 4);
    EXPECT_TRUE(archive.hasFailed());
    EXPECT_EQ(log.errors, 1);
}

TEST(ArchiveMemory, NestedArchiveLongerThanWhatIsLeftIsRefused)
{
    // Claims 0x7FFFFFF0 bytes but holds 3: nothing of that size is allocated.
    const u8 bytes[] = {0x7F, 0xFF, 0xFF, 0xF0, 'a', 'b', 'c'};
    ArchiveMemory outer(bytes, sizeof(bytes));
    ArchiveMemory inner;
    u32 stale = 5;
    inner.serialize(stale);

    ArchiveAllocationFailure watch;
    watch.failArchives = false;
    ZOR::Test::LogLineCapture log;
    inner.serialize(outer);
    EXPECT_TRUE(outer.hasFailed());
    EXPECT_TRUE(inner.hasFailed());
    EXPECT_EQ(inner.getLength(), 0);
    EXPECT_EQ(inner.getData(), nullptr);
    EXPECT_TRUE(watch.archiveRequests.empty());
    EXPECT_EQ(log.errors, 2); // one per failing archive
}

TEST(ArchiveMemory, NestedArchiveFromAFailedOuterIsEmpty)
{
    const u8 bytes[] = {0x00, 0x00};
    ArchiveMemory outer(bytes, sizeof(bytes));
    ArchiveMemory inner;
    inner.serialize(outer);
    EXPECT_TRUE(outer.hasFailed());
    EXPECT_TRUE(inner.hasFailed());
    EXPECT_EQ(inner.getLength(), 0);
}

TEST(ArchiveMemory, AllocationFailureIsReportedWithoutCrashing)
{
    ArchiveMemory archive;
    {
        ArchiveAllocationFailure failure;
        ZOR::Test::LogLineCapture log;
        u32 value = 0x01020304;
        archive.serialize(value);
        archive.serialize(value);
        EXPECT_TRUE(archive.hasFailed());
        EXPECT_EQ(archive.getData(), nullptr);
        EXPECT_EQ(archive.getLength(), 0);
        EXPECT_EQ(archive.getCapacity(), 0);
        EXPECT_EQ(log.errors, 1);
    }

    // Growth failing keeps what was written and stops further writes.
    ArchiveMemory grown;
    u32 first = 0xA1A2A3A4;
    grown.serialize(first);
    const i32 capacity = grown.getCapacity();
    {
        ArchiveAllocationFailure failure;
        u8 big[16] = {};
        grown.serializeInternalWrite(big, 16);
        EXPECT_TRUE(grown.hasFailed());
        EXPECT_EQ(grown.getCapacity(), capacity);
        EXPECT_EQ(bytesOf(grown), (std::vector<u8>{0xA1, 0xA2, 0xA3, 0xA4}));
    }

    // A copy that cannot get its buffer is empty and failed.
    ArchiveMemory copy;
    {
        ArchiveAllocationFailure failure;
        copy = grown;
    }
    EXPECT_TRUE(copy.hasFailed());
    EXPECT_EQ(copy.getData(), nullptr);
    EXPECT_EQ(copy.getLength(), 0);

    // A nested archive that cannot be stored is skipped in the outer stream.
    const u8 bytes[] = {0, 0, 0, 2, 'x', 'y', 0, 0, 0, 9};
    ArchiveMemory outer(bytes, sizeof(bytes));
    ArchiveMemory inner;
    {
        ArchiveAllocationFailure failure;
        inner.serialize(outer);
    }
    EXPECT_TRUE(inner.hasFailed());
    EXPECT_TRUE(outer.hasFailed());
    EXPECT_EQ(outer.getPosition(), 6);

    // A linker that cannot be allocated leaves the archive failed, not crashed.
    ArchiveMemory linked;
    {
        ArchiveAllocationFailure failure;
        linked.createLinker();
        int object = 0;
        linked.registerLink(&object);
    }
    EXPECT_EQ(linked.getLinker(), nullptr);
    EXPECT_TRUE(linked.hasFailed());
}
