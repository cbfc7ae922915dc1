#include "adapters/FileManager_ZOR/FileManager_ZOR_iOS.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/singleton/Singletons.h"

#include "TestBundleWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ZOR;

namespace
{
std::string bundleFileName(const char* name)
{
    Path path(name);
    BundleManager::FmtBundleFilename(path);
    char text[Path::TextBufferSize];
    path.toBuffer(text);
    return text;
}

std::string readAll(File& file)
{
    std::string out(static_cast<size_t>(file.getLength()), '\0');
    u32 got = 0;
    if (!out.empty())
        // What was read is in got.
        static_cast<void>(file.read(&out[0], static_cast<u32>(out.size()), &got));
    out.resize(got);
    return out;
}

const std::string kLargeText = []
{
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + std::to_string(i) + " of a compressed file\n";
    return text;
}();

class FileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_filemanager_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_folder += "/";
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());
        writeLoose("greeting.txt", "hello");
        m_bundles = new BundleManager();
        Singletons::get().m_bundleManager = m_bundles;
    }
    void TearDown() override
    {
        delete m_manager;
        delete m_bundles;
        Singletons::get().m_bundleManager = nullptr;
        for (const std::string& file : m_files)
            std::remove((m_folder + file).c_str());
        for (const std::string& folder : m_folders)
            rmdir((m_folder + folder).c_str());
        rmdir(m_folder.c_str());
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    void writeLoose(const std::string& name, const std::string& text)
    {
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos && mkdir((m_folder + name.substr(0, slash)).c_str(), 0700) == 0)
            m_folders.push_back(name.substr(0, slash));
        ASSERT_TRUE(TestBundle::writeFile(m_folder + name, text));
        m_files.push_back(name);
    }
    void writeBundle(const char* name, const std::vector<TestBundle::Entry>& entries)
    {
        const std::string file = bundleFileName(name);
        ASSERT_TRUE(TestBundle::writeFile(m_folder + file, TestBundle::build(entries, 77)));
        m_files.push_back(file);
    }
    void writeFat(const std::vector<std::pair<uint8_t, std::string>>& bundles,
                  const std::vector<TestBundle::FatFile>& files)
    {
        ASSERT_TRUE(TestBundle::writeFile(m_folder + "secure_fat.gf", TestBundle::buildFat(bundles, files)));
        m_files.push_back("secure_fat.gf");
    }
    // The usual data set: "bundle" holds a raw and a compressed file.
    void writeDataSet()
    {
        writeBundle("bundle",
                    {{"world/raw.txt", "raw content", false, 1234}, {"world/packed.txt", kLargeText, true, 5678}});
    }
    FileManager_ZOR& manager()
    {
        if (!m_manager)
            m_manager = new FileManager_ZOR();
        return *m_manager;
    }

    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<std::string> m_folders;
    BundleManager* m_bundles = nullptr;
    FileManager_ZOR* m_manager = nullptr;
};

TEST_F(FileManagerTest, BeforeRegistrationOnlyPlatformFilesAreSeen)
{
    writeDataSet();
    FileManager_ZOR& files = manager();
    EXPECT_EQ(FileManager::getptr(), &files);
    EXPECT_FALSE(files.areBundlesRegistered());
    EXPECT_TRUE(files.fileExists(Path("greeting.txt")));
    EXPECT_FALSE(files.fileExists(Path("world/raw.txt")));
    EXPECT_FALSE(files.fileExistsOnFat(Path("world/raw.txt")));
    EXPECT_TRUE(files.fileExistsOnFat(Path("greeting.txt")));
    EXPECT_EQ(files.openFile(Path("world/raw.txt"), FileManager::OpenMode_Read), nullptr);
    EXPECT_EQ(files.getFileSize(Path("greeting.txt")), 5u);

    File* file = files.openFile(Path("greeting.txt"), FileManager::OpenMode_Read);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readAll(*file), "hello");
    files.closeFile(file);
    files.closeFile(nullptr);
}

TEST_F(FileManagerTest, RegisteredBundlesServeRawAndCompressedFilesBeforePlatformFiles)
{
    writeDataSet();
    writeLoose("world/raw.txt", "loose copy"); // shadowed by the bundle
    FileManager_ZOR& files = manager();
    EXPECT_FALSE(files.registerBundle(Path("absent"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    EXPECT_TRUE(files.areBundlesRegistered());
    ASSERT_TRUE(files.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_Normal));
    EXPECT_TRUE(files.isBundleRegistered(Path("bundle")));
    EXPECT_FALSE(files.isBundleRegistered(Path("absent")));

    struct Case
    {
        const char* path;
        std::string content;
        u64 time;
        bool compressed;
    };
    const Case cases[] = {
        {"world/raw.txt", "raw content", 1234, false},
        {"world/packed.txt", kLargeText, 5678, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const Path path(c.path);
        EXPECT_TRUE(files.fileExists(path));
        EXPECT_TRUE(files.fileExistsOnFat(path));
        EXPECT_EQ(files.getFileSize(path), c.content.size());
        EXPECT_EQ(files.getLastTimeWriteAccess(path), c.time);
        EXPECT_EQ(files.isFileCompressed(path), c.compressed);

        File* file = files.openFile(path, FileManager::OpenMode_Read);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readAll(*file), c.content);
        files.closeFile(file);

        ArchiveMemory archive;
        ASSERT_TRUE(files.readFileInArchive(path, archive));
        EXPECT_TRUE(archive.isReading());
        EXPECT_EQ(archive.getPosition(), 0);
        ASSERT_EQ(archive.getLength(), static_cast<i32>(c.content.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.getData()), c.content.size()), c.content);
    }

    // Files the bundles do not hold still come from the platform, but the
    // table alone answers fileExistsOnFat.
    EXPECT_TRUE(files.fileExists(Path("greeting.txt")));
    EXPECT_FALSE(files.fileExistsOnFat(Path("greeting.txt")));
    EXPECT_EQ(files.getFileSize(Path("greeting.txt")), 0u);
    ArchiveMemory archive;
    ASSERT_TRUE(files.readFileInArchive(Path("greeting.txt"), archive));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.getData()), 5), "hello");
    EXPECT_FALSE(files.readFileInArchive(Path("missing.txt"), archive));
    EXPECT_EQ(files.openFile(Path("missing.txt"), FileManager::OpenMode_Read), nullptr);

    EXPECT_TRUE(files.unregisterBundle(Path("bundle")));
    EXPECT_FALSE(files.unregisterBundle(Path("bundle")));
    EXPECT_FALSE(files.fileExists(Path("world/packed.txt")));
}

TEST_F(FileManagerTest, TaggedRegistrationsGoTogether)
{
    writeDataSet();
    FileManager_ZOR& files = manager();
    ASSERT_TRUE(files.registerBundle(Path("bundle"), BundleType_Default, 3, "episode", HddCachingPriority_None));
    ASSERT_TRUE(files.registerBundle(Path("bundle"), BundleType_Default, 3, "episode", HddCachingPriority_None));
    files.unregisterBundleTag("other");
    EXPECT_TRUE(files.isBundleRegistered(Path("bundle")));
    // One registration counted twice: each unregistration by tag takes one.
    files.unregisterBundleTag("episode");
    EXPECT_TRUE(files.isBundleRegistered(Path("bundle")));
    files.unregisterBundleTag("episode");
    EXPECT_FALSE(files.isBundleRegistered(Path("bundle")));
}

TEST_F(FileManagerTest, MapBundleComesFromTheTableThenDownloadsThenTheMapName)
{
    writeBundle("maps_ep1", {{"cache/zor_cooked/ios/maps/forest/forest.isc.ckd", "scene", false, 0}});
    writeFat({{0, "bundle"}, {1, "maps_ep1"}}, {{"cache/zor_cooked/ios/maps/forest/forest.isc.ckd", {1}}});
    FileServer server;
    server.rebuildCookDepot(Platform::current());
    FileManager_ZOR& files = manager();
    ASSERT_TRUE(files.loadSecureFat());

    char text[Path::TextBufferSize];
    files.getMapBundle(Path("maps/forest/forest.isc")).toBuffer(text);
    EXPECT_STREQ(text, "maps_ep1");
    files.getMapBundle(Path("maps/desert/desert.isc")).toBuffer(text);
    EXPECT_STREQ(text, "desert");
    files.getMapBundle(Path("dlc/ep5/maps/cave.isc")).toBuffer(text);
    EXPECT_STREQ(text, "dlc/ep5/maps/cave");

    EXPECT_TRUE(files.isDownloadContentFile(Path("dlc/ep5/maps/cave.isc")));
    EXPECT_TRUE(files.isDownloadContentFile(Path("cache/zor_cooked/ios/dlc/a.isc.ckd")));
    EXPECT_FALSE(files.isDownloadContentFile(Path("maps/dlc/a.isc")));
    EXPECT_FALSE(files.isDownloadContentFile(Path("dlcs/a.isc")));
}

TEST_F(FileManagerTest, CachedFilesAreHandedOutOnceAndPreferredToTheBundle)
{
    writeDataSet();
    FileManager_ZOR& files = manager();
    ASSERT_TRUE(files.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    FileManager::Cache* unlimited = files.getCache(FileManager::Cache_Unlimited);
    FileManager::Cache* bounded = files.getCache(FileManager::Cache_Bounded);
    ASSERT_NE(unlimited, nullptr);
    ASSERT_NE(bounded, nullptr);
    EXPECT_EQ(files.getCache(2), nullptr);
    EXPECT_EQ(unlimited->getCapacity(), 0u);
    EXPECT_EQ(bounded->getCapacity(), 100000000u);

    // Mode 1 keeps the compressed bytes: charged at their stored size.
    const Path packed("world/packed.txt");
    ASSERT_TRUE(bounded->readFile(packed, kLargeText.size(), FilepackMode_Stored));
    EXPECT_TRUE(bounded->readFile(packed, kLargeText.size(), FilepackMode_Stored)); // already there
    EXPECT_EQ(bounded->getUsed(), m_bundles->fileGetCompressedSize(packed));
    EXPECT_FALSE(bounded->readFile(Path("world/absent.txt"), 10, FilepackMode_Stored));

    // Opening goes through the cache and inflates the cached copy.
    File* file = files.openFile(packed, FileManager::OpenMode_Read);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(bounded->getFileCount(), 0u);
    EXPECT_EQ(bounded->getUsed(), 0u);
    EXPECT_FALSE(static_cast<Filepack*>(file)->isCached());
    EXPECT_EQ(readAll(*file), kLargeText);
    files.closeFile(file);

    ASSERT_TRUE(unlimited->readFile(Path("world/raw.txt"), 11, FilepackMode_Content));
    Filepack* cached = files.openCachedFile(Path("world/raw.txt"));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(readAll(*cached), "raw content");
    EXPECT_EQ(files.openCachedFile(Path("world/raw.txt")), nullptr);
    files.closeFile(cached);
}

TEST_F(FileManagerTest, PrefetchSignalsWithoutChangingReads)
{
    writeDataSet();
    FileManager_ZOR& files = manager();
    ASSERT_TRUE(files.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
    files.prefetchFile(Path("world/packed.txt"));
    files.prefetchFile(Path("world/absent.txt"));
    EXPECT_EQ(files.getPrefetchSignalCount(), 2u);
    ArchiveMemory archive;
    ASSERT_TRUE(files.readFileInArchive(Path("world/packed.txt"), archive));
    EXPECT_EQ(archive.getLength(), static_cast<i32>(kLargeText.size()));
    EXPECT_EQ(files.getCache(0)->getFileCount() + files.getCache(1)->getFileCount(), 0u);
}

TEST_F(FileManagerTest, ExclusiveAccessKeepsASecondThreadOutUntilReleased)
{
    FileManager_ZOR& files = manager();
    files.takeExclusiveAccess();
    files.takeExclusiveAccess(); // recursive
    std::atomic<bool> entered{false};
    std::thread other(
        [&]
        {
            files.takeExclusiveAccess();
            entered = true;
            files.releaseExclusiveAccess();
        });
    usleep(20000);
    EXPECT_FALSE(entered.load());
    files.releaseExclusiveAccess();
    EXPECT_FALSE(entered.load());
    files.releaseExclusiveAccess();
    other.join();
    EXPECT_TRUE(entered.load());

    // The file-access lock is the one the bundle readers take.
    Mutex* lock = files.getCSLockFileAccess();
    ASSERT_NE(lock, nullptr);
    files.lockFileAccess();
    bool taken = true;
    std::thread probe([&] { taken = lock->tryLock(); });
    probe.join();
    EXPECT_FALSE(taken);
    files.unlockFileAccess();
}

TEST_F(FileManagerTest, DownloadedFilesAreReadWholeFromDocuments)
{
    writeLoose("episode.bin", std::string("\x01\x00\x02", 3));
    FileManager_ZOR& files = manager();
    u32 size = 99;
    void* bytes = files.readDownloadedFile("episode.bin", size);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), 3), std::string("\x01\x00\x02", 3));
    Memory::free(bytes);

    size = 99;
    EXPECT_EQ(files.readDownloadedFile("absent.bin", size), nullptr);
    EXPECT_EQ(size, 0u);

    // The download operations of the generic manager do nothing.
    i32 downloaded = 7;
    EXPECT_EQ(files.completeAndRetrieveAsyncDownload(0, downloaded), nullptr);
    EXPECT_EQ(downloaded, 0);
    EXPECT_EQ(files.getCurrentAsyncDownloadId(), -1);
    EXPECT_TRUE(files.isFreeSpaceIncreased());
    String8 location;
    EXPECT_FALSE(files.prepareDownloadContentFile(Path("greeting.txt"), location));
}

TEST_F(FileManagerTest, TheInstanceGoesWithTheManager)
{
    {
        FileManager_ZOR_iOS files;
        EXPECT_EQ(FileManager::getptr(), &files);
    }
    EXPECT_EQ(FileManager::getptr(), nullptr);
}
} // namespace
