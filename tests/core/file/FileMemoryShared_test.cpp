#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ZOR;

namespace
{
// Global new goes through the same hook: the record allocates nothing.
u32 g_categories[8];
u32 g_categoryCount = 0;
Memory::MallocCategoryFunction g_previousMalloc = nullptr;

void* recordingMalloc(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
{
    if (g_categoryCount < 8)
        g_categories[g_categoryCount++] = static_cast<u32>(category);
    return g_previousMalloc(size, category);
}

TEST(FileMemoryShared, ReadsStopAtTheEndOfTheBlock)
{
    g_categoryCount = 0;
    g_previousMalloc = Memory::m_mallocCategoryFunction;
    Memory::m_mallocCategoryFunction = &recordingMalloc;
    FileMemoryShared file(10);
    Memory::m_mallocCategoryFunction = g_previousMalloc;
    ASSERT_EQ(g_categoryCount, 1u);
    EXPECT_EQ(g_categories[0], 26u);

    ASSERT_NE(file.getData(), nullptr);
    std::memcpy(file.getData(), "0123456789", 10);
    EXPECT_EQ(file.getLength(), 10u);
    EXPECT_FALSE(file.open(Path("any.bin"), File::Mode_Read, 0));
    EXPECT_EQ(file.getLastTimeWriteAccess(), 0u);

    char out[8] = {};
    u32 got = 99;
    EXPECT_EQ(file.seek(8, 0), 8u);
    EXPECT_TRUE(file.read(out, 4, &got));
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(out, 2), "89");
    EXPECT_FALSE(file.read(out, 4, &got));
    EXPECT_EQ(got, 0u);
    // Origin 2 leaves the position where it is.
    EXPECT_EQ(file.seek(0, 2), 10u);

    // The exact-size read refuses a read past the end and keeps the position.
    EXPECT_EQ(file.seek(-4, 1), 6u);
    EXPECT_FALSE(file.read(out, 5));
    EXPECT_EQ(file.getPosition(), 6u);
    EXPECT_TRUE(file.read(out, 4));
    EXPECT_EQ(std::string(out, 4), "6789");
    EXPECT_TRUE(file.close());
}

TEST(FileMemoryShared, PositionBeyondTheEndReadsNothing)
{
    u8 block[4] = {1, 2, 3, 4};
    FileMemoryShared file(block, sizeof(block), false);
    u8 out[4] = {};
    u32 got = 5;
    for (const i64 offset : {i64(4), i64(1000), i64(-1)})
    {
        file.seek(offset, 0);
        EXPECT_FALSE(file.read(out, 1, &got)) << offset;
        EXPECT_EQ(got, 0u) << offset;
        EXPECT_FALSE(file.read(out, 1)) << offset;
    }
    file.seek(0, 0);
    EXPECT_TRUE(file.read(out, 0));
    EXPECT_FALSE(file.read(out, 0, &got));
    u32 put = 9;
    EXPECT_TRUE(file.write(out, 4, &put));
    EXPECT_EQ(put, 0u);
    EXPECT_EQ(block[0], 1);
}

TEST(FileMemoryShared, OwnedBlockIsReleasedAndEmptyFileReadsNothing)
{
    void* block = Memory::malloc(3);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 3);
    {
        FileMemoryShared owned(block, 3, true);
        char out[3] = {};
        EXPECT_TRUE(owned.read(out, 3));
    } // the block is freed here (AddressSanitizer reports a leak otherwise)

    FileMemoryShared empty(0u);
    char out[1] = {};
    EXPECT_EQ(empty.getLength(), 0u);
    EXPECT_FALSE(empty.read(out, 1));
}
} // namespace
