#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/FileManager.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
class FileCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { String8::createThreadsData(); }
    void TearDown() override { String8::deleteThreadsData(); }

    // A packed file of that content size (and stored compressed size), held
    // by no bundle.
    static Filepack* makeFile(const char* path, u32 size, u32 compressedSize = 0)
    {
        return new Filepack(nullptr, 0, size, compressedSize, Path(path));
    }
};

TEST_F(FileCacheTest, AdditionsBeyondTheCapacityAreRefusedNotEvicted)
{
    FileManager::Cache cache;
    cache.init(1000);
    Filepack* first = makeFile("a.bin", 600);
    Filepack* second = makeFile("b.bin", 600);
    ASSERT_TRUE(cache.addFile(Path("a.bin"), first));
    EXPECT_TRUE(first->isCached());
    EXPECT_FALSE(cache.addFile(Path("b.bin"), second)); // the caller keeps it
    EXPECT_FALSE(second->isCached());
    EXPECT_EQ(cache.getUsed(), 600u);
    EXPECT_EQ(cache.findFile(Path("a.bin").getStringID()), first);
    EXPECT_EQ(cache.findFile(Path("b.bin").getStringID()), nullptr);

    // Once the first is taken out, the second fits.
    EXPECT_EQ(cache.openFile(Path("a.bin")), first);
    EXPECT_FALSE(first->isCached());
    EXPECT_EQ(cache.getUsed(), 0u);
    EXPECT_TRUE(cache.addFile(Path("b.bin"), second));
    delete first;
    cache.destroy();
}

TEST_F(FileCacheTest, ChargeIsTheStoredSizeWhileCompressed)
{
    FileManager::Cache cache;
    cache.init(0); // unlimited
    ASSERT_TRUE(cache.addFile(Path("packed.bin"), makeFile("packed.bin", 5000, 300)));
    ASSERT_TRUE(cache.addFile(Path("raw.bin"), makeFile("raw.bin", 5000)));
    EXPECT_EQ(cache.getUsed(), 5300u);
    EXPECT_TRUE(cache.removeFile(Path("packed.bin").getStringID()));
    EXPECT_FALSE(cache.removeFile(Path("packed.bin").getStringID()));
    EXPECT_EQ(cache.getUsed(), 5000u);
    cache.clean();
    EXPECT_EQ(cache.getUsed(), 0u);
    EXPECT_EQ(cache.getFileCount(), 0u);
    EXPECT_EQ(cache.openFile(Path("raw.bin")), nullptr);
}

// Adding a path already cached replaces the entry: the old file is deleted
// (a leak otherwise) and its charge given back (counted twice otherwise).
TEST_F(FileCacheTest, AddingACachedPathReplacesTheFileAndItsCharge)
{
    FileManager::Cache cache;
    cache.init(1000);
    ASSERT_TRUE(cache.addFile(Path("map.bin"), makeFile("map.bin", 700)));
    Filepack* replacement = makeFile("map.bin", 800);
    // 700 + 800 would not fit; the replacement alone does.
    ASSERT_TRUE(cache.addFile(Path("map.bin"), replacement));
    EXPECT_EQ(cache.getUsed(), 800u);
    EXPECT_EQ(cache.getFileCount(), 1u);
    EXPECT_EQ(cache.findFile(Path("map.bin").getStringID()), replacement);

    // The same file again changes nothing.
    ASSERT_TRUE(cache.addFile(Path("map.bin"), replacement));
    EXPECT_EQ(cache.getUsed(), 800u);

    // A replacement that does not fit leaves the cached file in place.
    Filepack* tooLarge = makeFile("map.bin", 1001);
    EXPECT_FALSE(cache.addFile(Path("map.bin"), tooLarge));
    EXPECT_EQ(cache.findFile(Path("map.bin").getStringID()), replacement);
    EXPECT_EQ(cache.getUsed(), 800u);
    delete tooLarge;

    Filepack* taken = cache.openFile(Path("map.bin"));
    EXPECT_EQ(taken, replacement);
    EXPECT_EQ(cache.getUsed(), 0u);
    delete taken;
}

TEST_F(FileCacheTest, CachedFilesAreRewoundAndDeletedWithTheCache)
{
    FileManager::Cache cache;
    cache.init(0);
    Filepack* file = makeFile("x.bin", 10);
    file->seek(7, 0);
    ASSERT_TRUE(cache.addFile(Path("x.bin"), file));
    EXPECT_EQ(file->getPosition(), 0u);
    EXPECT_FALSE(cache.addFile(Path("y.bin"), nullptr));
    // Not taken out: the cache's destruction deletes it (the leak checker
    // would report it otherwise).
}
} // namespace
