#include "core/archive/ArchiveMemory.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/GlobalFat.h"

#include "BundleTestSupport.h"
#include "LogLineCapture.h"
#include "PackageResources.h"
#include "TestData.h"

#include <filesystem>
#include <fstream>
#include <thread>

using namespace ZOR;
using namespace BundleTest;

namespace
{
bool loadFat(GlobalFat& fat, const std::vector<u8>& bytes)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    return fat.serialize(archive);
}

std::string contentOf(Filepack* file)
{
    if (!file)
        return "<none>";
    std::string text(static_cast<size_t>(file->getLength()), '\0');
    // A short read shows in the text the cases compare.
    static_cast<void>(file->read(text.data(), static_cast<u32>(text.size())));
    delete file;
    return text;
}

Cook::BundleWriter oneFile(const char* path, const char* content)
{
    Cook::BundleWriter writer;
    addFile(writer, path, bytesOf(content));
    return writer;
}

struct ManagerFixture : ::testing::Test
{
    TempFolder folder;

    void write(const char* name, const char* path, const char* content)
    {
        Cook::BundleWriter writer = oneFile(path, content);
        folder.writeBundle(name, writer);
    }
    static void TearDownTestSuite() { String8::deleteThreadsData(); }
};
} // namespace

TEST(GlobalFat, UnusedIdsAndAppendedBundles)
{
    struct Case
    {
        std::vector<u8> named;
        u8 expected;
    };
    std::vector<u8> all(255);
    for (u32 i = 0; i < 255; ++i)
        all[i] = static_cast<u8>(i);
    for (const Case& c : {Case{{0, 1, 3}, 4}, Case{{0, 1, 5}, 3}, Case{all, 255}})
    {
        Cook::GlobalFatWriter writer;
        std::vector<u8> bytes;
        // Names under chosen ids: written by hand.
        bytes = {0, 0, 0, static_cast<u8>(c.named.size())};
        for (u8 id : c.named)
        {
            bytes.push_back(id);
            bytes.insert(bytes.end(), {0, 0, 0, 1, static_cast<u8>('a' + id % 26)});
        }
        bytes.insert(bytes.end(), {0, 0, 0, 0});
        GlobalFat fat;
        ASSERT_TRUE(loadFat(fat, bytes));
        EXPECT_EQ(fat.getUnusedBundleId(), c.expected) << c.named.size();
        if (c.expected == 255)
        {
            EXPECT_EQ(fat.registerBundle(Path("newone")), 255);
        }
    }

    // An appended bundle goes in front of the lists of the files it holds;
    // appending it again changes nothing.
    Cook::GlobalFatWriter writer;
    const u8 base = writer.addBundle("bundle");
    writer.addFile(Path("a.txt"), base);
    std::vector<u8> bytes;
    writer.write(bytes);
    GlobalFat fat;
    ASSERT_TRUE(loadFat(fat, bytes));
    EXPECT_TRUE(fat.findBundleContaining(Path("a.txt")) == Path("bundle"));
    EXPECT_TRUE(fat.findBundleContaining(Path("b.txt")).isEmpty());

    Cook::BundleWriter episode;
    addFile(episode, "a.txt", bytesOf("new a"));
    addFile(episode, "b.txt", bytesOf("b"));
    std::vector<u8> bundleBytes;
    ASSERT_TRUE(episode.write(bundleBytes));
    SharableBundleHeader header;
    BundleFile* handle = new BundleFile();
    u32 build = 0;
    ASSERT_TRUE(handle->openBundle(Path("maps_ep2_ios.ipk"), 0, &header, true, build, new CountingFile(bundleBytes)));
    for (int time = 0; time < 2; ++time)
    {
        ASSERT_TRUE(fat.appendBundle(Path("maps_ep2"), handle));
        const GlobalFat::BundleIds& ids = fat.getFileBundles().find(Path("a.txt").getStringID())->second;
        ASSERT_EQ(ids.size(), 2u);
        EXPECT_EQ(ids[1], base);
        EXPECT_TRUE(fat.findBundleContaining(Path("a.txt")) == Path("maps_ep2"));
        EXPECT_TRUE(fat.findBundleContaining(Path("b.txt")) == Path("maps_ep2"));
    }
    EXPECT_FALSE(fat.appendBundle(Path("x"), nullptr));
    delete handle;
}

TEST(GlobalFat, LoadsAppendsAndRejectsMalformedTables)
{
    GlobalFat empty;
    EXPECT_TRUE(loadFat(empty, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(empty.findBundleContaining(Path("a")).isEmpty());

    // The independent fixture.
    std::ifstream in(ZOR::Test::testDataFolder() + "/bundles/fixture_secure_fat.gf", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<u8> fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GlobalFat fat;
    ASSERT_TRUE(loadFat(fat, fixture));
    ASSERT_EQ(fat.getBundleNames().size(), 2u);
    EXPECT_TRUE(fat.getBundleNames().find(1)->second == "patch");
    const GlobalFat::BundleIds& ids = fat.getFileBundles().find(StringID(0x6E1C3F5Au))->second;
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(fat.getBundleId(Path("patch")), 1);
    EXPECT_EQ(fat.getBundleId(Path("nope")), 255);
    // The other file is listed under the id of its path, as the script
    // computed it: found by its path.
    EXPECT_TRUE(fat.findBundleContaining(Path("cache/zor_cooked/ios/data/packed.bin.ckd")) == Path("bundle"));

    // Appending the same table again enters its names after the two present.
    ASSERT_TRUE(loadFat(fat, fixture));
    EXPECT_EQ(fat.getBundleNames().size(), 4u);
    EXPECT_TRUE(fat.getBundleNames().find(3)->second == "patch");
    // A malformed table appended later (a download) changes nothing.
    EXPECT_FALSE(loadFat(fat, {0, 0, 0, 1, 0, 0, 0, 0, 1, 'x', 0x10, 0, 0, 0}));
    EXPECT_EQ(fat.getBundleNames().size(), 4u);
    EXPECT_EQ(fat.getFileBundles().find(StringID(0x6E1C3F5Au))->second.size(), 2u);

    struct Case
    {
        const char* name;
        std::vector<u8> bytes;
    };
    const std::vector<Case> bad = {
        {"empty", {}},
        {"bundle count past the end", {0, 0, 1, 0, 0}},
        {"name past the end", {0, 0, 0, 1, 0, 0, 0, 0, 9, 'a'}},
        {"file count past the end", {0, 0, 0, 0, 0x10, 0, 0, 0}},
        {"id list past the end", {0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4, 0, 0, 0, 5, 0}},
        {"no file count", {0, 0, 0, 0}},
    };
    for (const Case& c : bad)
    {
        GlobalFat table;
        EXPECT_FALSE(loadFat(table, c.bytes)) << c.name;
    }
}

TEST_F(ManagerFixture, RegistrationsCountAndMissingFilesAreRefused)
{
    write("bundle", "a.txt", "base a");
    BundleManager manager;
    EXPECT_FALSE(manager.registerBundle(Path("nothing"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    EXPECT_EQ(manager.getBundleCount(), 0u);
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 3, "t", HddCachingPriority_None));
    EXPECT_EQ(manager.getBundleInfo(0).refCount, 2u);
    EXPECT_EQ(manager.getBundleInfo(0).priority, 1u); // the first registration's stays
    EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "base a");
    EXPECT_TRUE(manager.fileExists(Path("a.txt")));
    EXPECT_EQ(manager.fileGetSize(Path("a.txt")), 6u);
    EXPECT_EQ(manager.fileGetSize(Path("b.txt")), 0u);

    EXPECT_TRUE(manager.unregisterBundle(Path("bundle")));
    EXPECT_TRUE(manager.isRegistered(Path("bundle")));
    EXPECT_TRUE(manager.unregisterBundle(Path("bundle")));
    EXPECT_FALSE(manager.isRegistered(Path("bundle")));
    EXPECT_FALSE(manager.unregisterBundle(Path("bundle")));
    EXPECT_EQ(manager.fileOpen(Path("a.txt"), 0), nullptr);
    EXPECT_EQ(manager.getRegistry().getHeaderCount(), 0u);
}

// A bundle cut short is not registered; the fault is logged once, however
// often the global table leads to the bundle, and kept for the run to tell,
// naming the bundle and the entry at fault. Written again whole, it
// registers.
TEST_F(ManagerFixture, ADamagedBundleIsRefusedAndItsFaultToldOnce)
{
    Cook::BundleWriter writer;
    writer.setCompression(false);
    addFile(writer, "a.txt", bytesOf("aaaaaaaa"));
    addFile(writer, "b.txt", bytesOf("bbbbbbbb"));
    folder.writeBundle("bundle", writer);
    Path file("bundle");
    BundleManager::FmtBundleFilename(file);
    const std::string bundlePath = folder.path() + file.getBasename();
    std::filesystem::resize_file(bundlePath, std::filesystem::file_size(bundlePath) - 2);
    Cook::GlobalFatWriter fat;
    const u8 id = fat.addBundle("bundle");
    fat.addFile(Path("a.txt"), id);
    fat.addFile(Path("b.txt"), id);
    ASSERT_TRUE(fat.writeToFile(folder.path() + "secure_fat.gf"));

    BundleManager manager;
    ASSERT_TRUE(manager.loadSecureFat());
    EXPECT_TRUE(manager.getOpenProblem().isEmpty());
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
        EXPECT_FALSE(manager.isRegistered(Path("bundle")));
        for (const char* path : {"a.txt", "b.txt", "a.txt"})
        {
            EXPECT_EQ(manager.fileOpen(Path(path), 0), nullptr) << path;
            EXPECT_EQ(manager.getBundle(Path(path)), nullptr) << path;
        }
        EXPECT_EQ(log.errors, 1) << log.lines;
        EXPECT_NE(log.lines.find("entry b.txt at 8 (8 bytes) runs past the data area of 14 bytes"), std::string::npos)
            << log.lines;
    }
    EXPECT_STREQ(manager.getOpenProblem().cStr(),
                 (std::string("the bundle ") + file.getBasename() + " is damaged at its entry b.txt").c_str());

    folder.writeBundle("bundle", writer);
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    EXPECT_EQ(contentOf(manager.fileOpen(Path("b.txt"), 0)), "bbbbbbbb");

    // A compressed entry whose stream is damaged shows when it is read.
    Cook::BundleWriter packed;
    addFile(packed, "c.txt", repetitive(4000));
    folder.writeBundle("maps_ep1", packed);
    Path packedFile("maps_ep1");
    BundleManager::FmtBundleFilename(packedFile);
    {
        std::fstream io(folder.path() + packedFile.getBasename(), std::ios::binary | std::ios::in | std::ios::out);
        u8 boot[16] = {};
        io.read(reinterpret_cast<char*>(boot), sizeof(boot));
        const u32 base = (u32(boot[12]) << 24) | (u32(boot[13]) << 16) | (u32(boot[14]) << 8) | boot[15];
        io.seekp(base);
        io.put(static_cast<char>(0x87)); // the stream's first byte, a method zlib does not know
    }
    BundleManager other;
    ASSERT_TRUE(other.registerBundle(Path("maps_ep1"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    EXPECT_TRUE(other.getOpenProblem().isEmpty());
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(other.fileOpen(Path("c.txt"), 0), nullptr);
    }
    EXPECT_STREQ(other.getOpenProblem().cStr(),
                 (std::string("the bundle ") + packedFile.getBasename() + " is damaged at its entry c.txt").c_str());

    // The same damage in an episode downloaded into the device folders is
    // warned of and fails nothing.
    Path episodeFile("maps_ep4");
    BundleManager::FmtBundleFilename(episodeFile);
    std::filesystem::copy_file(folder.path() + packedFile.getBasename(), folder.path() + episodeFile.getBasename());
    BundleManager third;
    ASSERT_TRUE(third.registerBundle(Path("maps_ep4"), BundleType_Default, 2, nullptr, HddCachingPriority_Normal));
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(third.fileOpen(Path("c.txt"), 0), nullptr);
        EXPECT_EQ(log.warnings, 1) << log.lines;
        EXPECT_NE(log.lines.find(std::string("downloaded episode: the bundle ") + episodeFile.getBasename() +
                                 " is damaged at its entry c.txt, in the folder " +
                                 folder.path().substr(0, folder.path().size() - 1) +
                                 ": the entry is not read, the game goes on without it"),
                  std::string::npos)
            << log.lines;
    }
    EXPECT_TRUE(third.getOpenProblem().isEmpty()) << third.getOpenProblem().cStr();
}

namespace
{
// The application package of a test: the files of this folder are its
// resources (every other file lies in the device folders).
std::string s_packageFolder;

bool findInPackage(const char* name, const char* extension, const char* subdirectory, String8& fullPath)
{
    return ZOR::Test::findPackageResource(s_packageFolder, name, extension, subdirectory, fullPath);
}

struct PackageLookup
{
    explicit PackageLookup(const std::string& folder)
    {
        s_packageFolder = folder;
        std::filesystem::create_directories(folder);
        m_previous = DeviceFolders::setResourceLookup(&findInPackage);
    }
    ~PackageLookup() { DeviceFolders::setResourceLookup(m_previous); }
    PackageLookup(const PackageLookup&) = delete;
    PackageLookup& operator=(const PackageLookup&) = delete;

    DeviceFolders::ResourceLookup m_previous = nullptr;
};

std::string withoutSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
} // namespace

// A damaged episode bundle downloaded into the device folders is not
// registered, with the reason as one error line and a warning naming it, and
// fails nothing: the other bundles serve on. A damaged bundle of the
// application's own data (an episode in the package, the base data wherever
// it lies) is kept for the run to tell, with the folder it really lies in.
TEST_F(ManagerFixture, ADamagedDownloadedEpisodeIsLeftOutWhileDamagedGameDataIsKept)
{
    const std::string package = folder.path() + "package/";
    PackageLookup lookup(package);
    struct Case
    {
        const char* name;
        const char* bundle;
        u32 priority;
        bool inPackage;
        bool kept;
    };
    const Case cases[] = {
        {"a downloaded episode", "maps_ep2", 2, false, false},
        {"an episode of the package", "maps_ep2", 2, true, true},
        {"the base data in Documents", "maps_ep1", 1, false, true},
    };
    Cook::BundleWriter whole;
    whole.setCompression(false);
    addFile(whole, "ep.txt", bytesOf("episode text"));
    addFile(whole, "more.txt", bytesOf("more episode text"));
    write("bundle", "a.txt", "base a");
    for (const Case& c : cases)
    {
        Path file(c.bundle);
        BundleManager::FmtBundleFilename(file);
        const std::string where = c.inPackage ? package : folder.path();
        std::filesystem::remove(folder.path() + file.getBasename());
        std::filesystem::remove(package + file.getBasename());
        ASSERT_TRUE(whole.writeToFile(where + file.getBasename())) << c.name;
        std::filesystem::resize_file(where + file.getBasename(),
                                     std::filesystem::file_size(where + file.getBasename()) - 3);

        BundleManager manager;
        ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(
            manager.registerBundle(Path(c.bundle), BundleType_Default, c.priority, nullptr, HddCachingPriority_Normal))
            << c.name;
        EXPECT_FALSE(manager.isRegistered(Path(c.bundle))) << c.name;
        EXPECT_EQ(manager.getBundleCount(), 1u) << c.name;
        EXPECT_EQ(manager.fileOpen(Path("ep.txt"), 0), nullptr) << c.name;
        EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "base a") << c.name;
        EXPECT_EQ(log.errors, 1) << c.name << ": " << log.lines;
        EXPECT_NE(log.lines.find(std::string("bundle ") + file.getBasename() + ": entry more.txt"), std::string::npos)
            << c.name << ": " << log.lines;
        const std::string problem =
            std::string("the bundle ") + file.getBasename() + " is damaged at its entry more.txt";
        if (c.kept)
        {
            EXPECT_EQ(log.warnings, 0) << c.name << ": " << log.lines;
            EXPECT_STREQ(manager.getOpenProblem().cStr(), problem.c_str()) << c.name;
            EXPECT_STREQ(manager.getOpenProblemFolder().cStr(), withoutSlash(where).c_str()) << c.name;
            continue;
        }
        EXPECT_TRUE(manager.getOpenProblem().isEmpty()) << c.name << ": " << manager.getOpenProblem().cStr();
        EXPECT_EQ(log.warnings, 1) << c.name << ": " << log.lines;
        EXPECT_NE(log.lines.find("downloaded episode: " + problem + ", in the folder " + withoutSlash(where) +
                                 ": not registered, the game goes on without it"),
                  std::string::npos)
            << c.name << ": " << log.lines;
        // Downloaded again whole, it registers and serves.
        ASSERT_TRUE(whole.writeToFile(where + file.getBasename()));
        ASSERT_TRUE(
            manager.registerBundle(Path(c.bundle), BundleType_Default, c.priority, nullptr, HddCachingPriority_Normal));
        EXPECT_EQ(contentOf(manager.fileOpen(Path("ep.txt"), 0)), "episode text");
        EXPECT_TRUE(manager.getOpenProblem().isEmpty());
    }
}

// The global file table is an index over the bundles: without one the
// registered bundles serve every file, after one warning and no error. A
// table that is there but does not load is damage, kept for the run to tell.
TEST_F(ManagerFixture, AMissingGlobalTableWarnsWhileADamagedOneIsKept)
{
    write("bundle", "a.txt", "base a");
    {
        BundleManager manager;
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(manager.loadSecureFat());
        EXPECT_EQ(manager.getGlobalFat(), nullptr);
        EXPECT_EQ(log.errors, 0) << log.lines;
        EXPECT_EQ(log.warnings, 1) << log.lines;
        EXPECT_NE(log.lines.find("no global file table secure_fat.gf: files are found in the registered bundles only"),
                  std::string::npos)
            << log.lines;
        EXPECT_TRUE(manager.getOpenProblem().isEmpty());
        ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
        EXPECT_TRUE(manager.fileExists(Path("a.txt")));
        EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "base a");
    }

    Cook::GlobalFatWriter fat;
    const u8 id = fat.addBundle("bundle");
    for (u32 i = 0; i < 20; ++i)
        fat.addFile(0x1000u + i, id);
    ASSERT_TRUE(fat.writeToFile(folder.path() + "secure_fat.gf"));
    std::filesystem::resize_file(folder.path() + "secure_fat.gf", 50);
    BundleManager manager;
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(manager.loadSecureFat());
        EXPECT_GE(log.errors, 1) << log.lines;
        EXPECT_NE(log.lines.find("20 files do not fit in the"), std::string::npos) << log.lines;
    }
    EXPECT_EQ(manager.getGlobalFat(), nullptr);
    EXPECT_STREQ(manager.getOpenProblem().cStr(), "the global file table secure_fat.gf is damaged");
    EXPECT_STREQ(manager.getOpenProblemFolder().cStr(), withoutSlash(folder.path()).c_str());
    // The bundles still serve without it.
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "base a");
}

TEST_F(ManagerFixture, PatchAndHigherPrioritiesServeFirst)
{
    write("patch", "a.txt", "patched a");
    write("bundle", "a.txt", "base a");
    write("maps_ep1", "a.txt", "map a");
    write("later", "a.txt", "later a");
    BundleManager manager;
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    ASSERT_TRUE(manager.registerBundle(Path("maps_ep1"), BundleType_Default, 3, nullptr, HddCachingPriority_None));
    EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "map a"); // priority 3 over 1
    ASSERT_TRUE(manager.registerBundle(Path("later"), BundleType_Default, 3, nullptr, HddCachingPriority_None));
    EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "later a"); // same priority: opened later
    ASSERT_TRUE(manager.registerBundle(Path("patch"), BundleType_Default, 4, nullptr, HddCachingPriority_None));
    EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "patched a");
    ASSERT_TRUE(manager.unregisterBundle(Path("patch")));
    EXPECT_EQ(contentOf(manager.fileOpen(Path("a.txt"), 0)), "later a");
}

TEST_F(ManagerFixture, ThreadsGetTheirOwnHandlesOnOneSharedTable)
{
    write("bundle", "a.txt", "base a");
    BundleManager manager;
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    BundleFile* mine = manager.getBundle(Path("a.txt"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(manager.getBundle(Path("a.txt")), mine); // found again, not reopened
    BundleFile* theirs = nullptr;
    std::string read;
    std::thread other(
        [&]
        {
            theirs = manager.getBundle(Path("a.txt"));
            read = contentOf(manager.fileOpen(Path("a.txt"), 0));
        });
    other.join();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirs->getHeader(), mine->getHeader());
    EXPECT_EQ(read, "base a");
    EXPECT_EQ(manager.getTrackedHandleCount(), 2u);
}

TEST_F(ManagerFixture, TableHandlesServeUnregisteredBundlesUntilFlushed)
{
    write("maps_ep3", "cache/zor_cooked/ios/m.isc.ckd", "map three");
    Cook::GlobalFatWriter fat;
    fat.addFile(Path("cache/zor_cooked/ios/m.isc.ckd"), fat.addBundle("maps_ep3"));
    ASSERT_TRUE(fat.writeToFile(folder.path() + "secure_fat.gf"));

    BundleManager manager;
    ASSERT_TRUE(manager.loadSecureFat());
    const Path map("cache/zor_cooked/ios/m.isc.ckd");
    EXPECT_TRUE(manager.fileExists(map));
    EXPECT_FALSE(manager.fileExists(Path("other.txt")));
    Path name;
    ASSERT_TRUE(manager.getBundleContaining(map, name));
    EXPECT_TRUE(name == Path("maps_ep3"));

    Filepack* file = manager.fileOpen(map, 0);
    ASSERT_NE(file, nullptr);
    BundleFile* handle = file->getBundle();
    EXPECT_EQ(manager.getBundle(map), handle); // reused by the same thread
    EXPECT_EQ(manager.getTableHandleCount(), 1u);
    manager.flushSecureBundles();
    EXPECT_EQ(manager.getTableHandleCount(), 0u);
    EXPECT_EQ(contentOf(file), "map three"); // still readable; the handle goes with it
    EXPECT_EQ(manager.getRegistry().getHeaderCount(), 1u);
}

TEST_F(ManagerFixture, UnregisteringKeepsAHandleWhileItsFileIsOpen)
{
    write("bundle", "a.txt", "base a");
    BundleManager manager;
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    Filepack* file = manager.fileOpen(Path("a.txt"), 0);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(manager.unregisterBundle(Path("bundle")));
    EXPECT_EQ(manager.getTrackedHandleCount(), 0u);
    EXPECT_EQ(manager.getRegistry().getHeaderCount(), 1u); // held by the open file's handle
    EXPECT_EQ(contentOf(file), "base a");
    EXPECT_EQ(manager.getRegistry().getHeaderCount(), 0u);
}

TEST_F(ManagerFixture, TagsUnregisterEveryTaggedRegistration)
{
    for (const char* name : {"one", "two", "three", "four"})
        write(name, "a.txt", name);
    BundleManager manager;
    ASSERT_TRUE(manager.registerBundle(Path("one"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    for (const char* name : {"two", "three", "four"})
        ASSERT_TRUE(manager.registerBundle(Path(name), BundleType_Default, 1, "dlc", HddCachingPriority_None));
    manager.unregisterBundleTag("dlc");
    EXPECT_EQ(manager.getBundleCount(), 1u);
    EXPECT_TRUE(manager.isRegistered(Path("one")));
}

TEST_F(ManagerFixture, LoadOrderFollowsBundlesAndOffsets)
{
    Cook::BundleWriter first;
    first.setCompression(false);
    addFile(first, "x.txt", bytesOf("xxxxxxxx"));
    addFile(first, "y.txt", bytesOf("yyyyyyyy"));
    addFile(first, "snd.bnk.ckd", bytesOf("bank"));
    folder.writeBundle("bundle", first);
    write("maps_ep1", "z.txt", "zz");
    BundleManager manager;
    ASSERT_TRUE(manager.registerBundle(Path("maps_ep1"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    ASSERT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    Path ep1("maps_ep1"), base("bundle");
    BundleManager::FmtBundleFilename(ep1);
    BundleManager::FmtBundleFilename(base);
    EXPECT_EQ(manager.getGlobalPositionForBundle(ep1), BundleManager::GlobalPositionStep);
    EXPECT_EQ(manager.getGlobalPositionForBundle(base), 2 * BundleManager::GlobalPositionStep);
    EXPECT_EQ(manager.registerGlobalPositionBundle(ep1), BundleManager::GlobalPositionStep);
    EXPECT_EQ(manager.getGlobalPositionForBundle(Path("unknown.ipk")), 0u);

    FilesPosition bank;
    EXPECT_FALSE(manager.getPositionInBundle(Path("snd.bnk.ckd"), &bank));
    EXPECT_EQ(bank.offset, FilesPosition::UnknownOffset);

    FilesPosition positions[4];
    const char* paths[4] = {"z.txt", "y.txt", "missing.txt", "x.txt"};
    vector<FilesPosition*, MemoryId::mId_Vector> order;
    for (u32 i = 0; i < 4; ++i)
    {
        positions[i].cookedPath = Path(paths[i]);
        order.push_back(&positions[i]);
    }
    manager.orderLoad(order);
    // Bundle by bundle in load order, offsets ascending; the unplaced entry
    // (offset 0xFFFFFFFF on global position 0) sorts after them.
    const BundleFile* x = manager.getBundle(Path("x.txt"));
    const bool xFirst = x->getHeader()->fileGetPosition(Path("x.txt")) < x->getHeader()->fileGetPosition(Path("y.txt"));
    EXPECT_EQ(order[0], &positions[0]);
    EXPECT_EQ(order[1], xFirst ? &positions[3] : &positions[1]);
    EXPECT_EQ(order[2], xFirst ? &positions[1] : &positions[3]);
    EXPECT_EQ(order[3], &positions[2]);
    EXPECT_EQ(positions[2].offset, FilesPosition::UnknownOffset);
    EXPECT_EQ(positions[0].globalPosition, BundleManager::GlobalPositionStep);
}

// Many threads registering one new bundle file get one position, and the
// counter moves once.
TEST(BundleManagerPositions, ConcurrentRegistrationGivesOnePosition)
{
    BundleManager manager;
    std::vector<u64> seen(8);
    std::vector<std::thread> threads;
    for (u32 t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (u32 i = 0; i < 200; ++i)
                {
                    char name[32];
                    std::snprintf(name, sizeof(name), "b%u_ios.ipk", i);
                    const u64 value = manager.registerGlobalPositionBundle(Path(name));
                    if (i == 199)
                        seen[t] = value;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (u32 t = 0; t < 8; ++t)
        EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(manager.registerGlobalPositionBundle(Path("new_ios.ipk")), 201 * BundleManager::GlobalPositionStep);
    String8::deleteThreadsData();
}
