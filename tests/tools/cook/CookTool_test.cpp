#include "cook/BundleWriter.h"
#include "cook/CookFolder.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/GlobalFat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

using namespace ZOR;

namespace
{
namespace fs = std::filesystem;

struct CookFixture : ::testing::Test
{
    fs::path root;
    void SetUp() override
    {
        char pattern[] = "/tmp/zor_cook_XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(root, error);
        String8::deleteThreadsData();
    }
    void put(const fs::path& relative, const std::string& content)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << content;
    }
};
} // namespace

// A folder cooked into a bundle and a table: every file is found under its
// cooked path, with its content, in the bundle the table names.
TEST_F(CookFixture, CookedFolderLoadsThroughTheRuntimeReaders)
{
    put("src/world/level.isc", std::string(10000, 'q'));
    put("src/readme.txt", "short");
    put("ep/world/level.isc", "episode level");
    std::string error;
    fs::create_directories(root / "out");
    ASSERT_TRUE(Cook::cookBundles((root / "out").string(),
                                  {{"bundle", (root / "src").string()}, {"maps_ep2", (root / "ep").string()}}, true,
                                  true, error))
        << error;

    std::vector<u8> bytes;
    ASSERT_TRUE(Cook::readBytes((root / "out" / "bundle_ios.ipk").string(), bytes));
    SharableBundleHeader header;
    BundleFile bundle;
    u32 build = 0;
    // A memory file the bundle takes over.
    struct Memory : File
    {
        std::vector<u8> data;
        u64 at = 0;
        bool read(void* dst, u32 n, u32* got) override
        {
            const u32 count = static_cast<u32>(std::min<u64>(n, data.size() - std::min<u64>(at, data.size())));
            std::memcpy(dst, data.data() + at, count);
            at += count;
            if (got)
                *got = count;
            return count > 0;
        }
        bool read(void* dst, u32 n) override
        {
            u32 got = 0;
            return read(dst, n, &got) && got == n;
        }
        bool close() override { return true; }
        u64 getLength() override { return data.size(); }
        u64 seek(i64 offset, u16 origin) override { return origin == 0 ? (at = offset) : at; }
    };
    Memory* file = new Memory();
    file->data = bytes;
    ASSERT_TRUE(bundle.openBundle(Path("bundle_ios.ipk"), 0, &header, true, build, file));
    const Path level = Cook::cookedPath("world/level.isc");
    EXPECT_TRUE(level == Path("cache/zor_cooked/ios/world/level.isc.ckd"));
    EXPECT_EQ(bundle.fileGetSize(level), 10000u);
    EXPECT_NE(bundle.fileGetCompressedSize(level), 0u);                          // smaller compressed
    EXPECT_EQ(bundle.fileGetCompressedSize(Cook::cookedPath("readme.txt")), 0u); // not smaller: raw
    Filepack* packed = bundle.fileOpen(level, 0);
    ASSERT_NE(packed, nullptr);
    std::string content(10000, '\0');
    EXPECT_TRUE(packed->read(content.data(), 10000));
    EXPECT_EQ(content, std::string(10000, 'q'));
    delete packed;

    GlobalFat fat;
    ASSERT_TRUE(Cook::readBytes((root / "out" / "secure_fat.gf").string(), bytes));
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    ASSERT_TRUE(fat.serialize(archive));
    EXPECT_TRUE(fat.findBundleContaining(level) == Path("bundle")); // given first, preferred
    EXPECT_TRUE(fat.findBundleContaining(Cook::cookedPath("readme.txt")) == Path("bundle"));
    EXPECT_EQ(fat.getFileBundles().find(level.getStringID())->second.size(), 2u);
}

TEST_F(CookFixture, WriterKeepsTheLastContentOfAPathAndRefusesMissingFolders)
{
    Cook::BundleWriter writer;
    writer.setCompression(false);
    const std::string first = "first", second = "second!";
    writer.addFile(Path("a.txt"), reinterpret_cast<const u8*>(first.data()), 5);
    writer.addFile(Path("A.TXT"), reinterpret_cast<const u8*>(second.data()), 7);
    EXPECT_EQ(writer.getFileCount(), 1u);
    std::vector<u8> bytes;
    ASSERT_TRUE(writer.write(bytes));
    EXPECT_EQ(bytes.size(), BundleBootHeader::Size + 4 + FileHeaderRuntime::FixedSize + 8 + 16 + 5 + 7);

    std::string error;
    EXPECT_FALSE(Cook::cookBundles((root / "out").string(), {{"b", (root / "absent").string()}}, true, true, error));
    EXPECT_FALSE(error.empty());
}

// The runtime finds a bundle's files by their path's id: two different paths
// with one id would have one served for the other, so the writer refuses them.
TEST(BundleWriter, RefusesTwoPathsWithOneId)
{
    std::unordered_map<u32, std::string> seen;
    std::string first, second;
    char name[32];
    for (u32 i = 0; i < 2000000 && second.empty(); ++i)
    {
        std::snprintf(name, sizeof(name), "c/f%07u.bin", i);
        const u32 id = Path(name).getStringID().getId();
        auto found = seen.emplace(id, name);
        if (!found.second)
        {
            first = found.first->second;
            second = name;
        }
    }
    ASSERT_FALSE(second.empty());

    Cook::BundleWriter writer;
    const u8 byte = 1;
    writer.addFile(Path(first.c_str()), &byte, 1);
    writer.addFile(Path(second.c_str()), &byte, 1);
    EXPECT_TRUE(writer.hasIdCollision());
    std::vector<u8> bytes;
    EXPECT_FALSE(writer.write(bytes));
    String8::deleteThreadsData();
}
