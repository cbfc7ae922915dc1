#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZOR;

namespace
{
u8* blockOf(const char* text, u32 size)
{
    u8* block = static_cast<u8*>(Memory::mallocCategory(size, MemoryId::mId_File));
    std::memcpy(block, text, size);
    return block;
}

// An adopted block replaces the buffer without a copy, reads back, grows like
// any buffer when written past its end, and is released by the archive.
TEST(ArchiveMemoryAdopt, TakesTheBlockOverAndGrowsFromIt)
{
    ArchiveMemory archive;
    u32 previous = 0x01020304;
    archive.serialize(previous);
    u8* block = blockOf("\x00\x00\x00\x2A", 4);
    archive.adoptBuffer(block, 4);
    EXPECT_EQ(archive.getData(), block);
    EXPECT_EQ(archive.getLength(), 4);
    EXPECT_EQ(archive.getCapacity(), 4);
    EXPECT_EQ(archive.getPosition(), 0);
    archive.rewindForReading();
    u32 value = 0;
    archive.serialize(value);
    EXPECT_EQ(value, 42u);
    EXPECT_TRUE(archive.isValid());

    archive.setReading(false);
    u32 more = 7;
    archive.serialize(more);
    EXPECT_EQ(archive.getLength(), 8);
    archive.rewindForReading();
    archive.serialize(value);
    archive.serialize(value);
    EXPECT_EQ(value, 7u);
}

TEST(ArchiveMemoryAdopt, InvalidBlocksFailTheArchive)
{
    struct Case
    {
        bool withBlock;
        i32 size;
    };
    for (const Case& c : {Case{false, 4}, Case{true, -1}})
    {
        ArchiveMemory archive;
        archive.adoptBuffer(c.withBlock ? blockOf("abcd", 4) : nullptr, c.size);
        EXPECT_TRUE(archive.hasFailed()) << c.size;
        EXPECT_EQ(archive.getLength(), 0);
    }
    // An empty block is a valid, empty archive.
    ArchiveMemory empty;
    empty.adoptBuffer(nullptr, 0);
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.getLength(), 0);
}
} // namespace
