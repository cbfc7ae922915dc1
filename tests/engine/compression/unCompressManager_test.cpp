#include "core/file/DeviceFolders.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/compression/Compress.h"
#include "engine/compression/unCompressManager.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/singleton/Singletons.h"

#include "CachingFileManager.h"
#include "TestBundleWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

using namespace ZOR;

namespace
{
std::string textOfSize(size_t size, char seed)
{
    std::string text;
    while (text.size() < size)
        text += std::string("compressible text ") + seed + std::to_string(text.size()) + "\n";
    text.resize(size);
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

TEST(CompressTest, InflatesOnlyIntoADestinationLargeEnough)
{
    const std::string content = textOfSize(5000, 'c');
    const std::string stream = TestBundle::deflate(content);
    std::string corrupt = stream;
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5A);
    corrupt[0] = 0x00; // no zlib header

    struct Case
    {
        const char* name;
        std::string source;
        u32 destinationSize;
        u32 expected;
    };
    const Case cases[] = {
        {"exact", stream, 5000, 5000},
        {"larger destination", stream, 6000, 5000},
        {"destination too small", stream, 4999, 0},
        {"truncated stream", stream.substr(0, stream.size() / 2), 5000, 0},
        {"corrupt stream", corrupt, 5000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string destination(6000, '\0');
        const u32 produced = Compress::uncompressBuffer(&destination[0], c.destinationSize, c.source.data(),
                                                        static_cast<u32>(c.source.size()));
        EXPECT_EQ(produced, c.expected);
        if (produced == content.size())
        {
            EXPECT_EQ(destination.substr(0, produced), content);
        }
    }
    char byte = 0;
    EXPECT_EQ(Compress::uncompressBuffer(nullptr, 10, stream.data(), static_cast<u32>(stream.size())), 0u);
    EXPECT_EQ(Compress::uncompressBuffer(&byte, 1, nullptr, 10), 0u);
}

// The test file manager, with a gate on the cache hand-over.
class GatedFileManager : public CachingFileManager
{
public:
    // The decompression thread asks for the cache once a file is inflated:
    // while the gate is closed it is held there, so that a test can act while
    // the thread is busy. The test's own thread passes.
    Cache* getCache(u32 index) override
    {
        if (std::this_thread::get_id() != m_testThread)
        {
            m_held = true;
            while (m_gateClosed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return index < CacheCount ? &m_caches[index] : nullptr;
    }
    std::atomic<bool> m_gateClosed{false};
    std::atomic<bool> m_held{false};
    const std::thread::id m_testThread = std::this_thread::get_id();
};

const std::string kFirst = textOfSize(40000, 'a');
const std::string kSecond = textOfSize(70000, 'b');

class DecompressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_uncompress_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_folder += "/";
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());

        std::vector<TestBundle::Entry> entries = {
            {"data/first.txt", kFirst, true, 1},
            {"data/second.txt", kSecond, true, 2},
            {"data/raw.txt", "stored raw", false, 3},
        };
        // A stream that inflates to fewer bytes than the record's size, and
        // one that does not inflate at all.
        TestBundle::Entry shortStream{"data/short.txt", kFirst, true, 4};
        shortStream.claimedSize = static_cast<uint32_t>(kFirst.size() + 100);
        entries.push_back(shortStream);
        TestBundle::Entry corrupt{"data/corrupt.txt", kFirst, true, 5};
        corrupt.storedOverride = std::string(300, '\x7F');
        entries.push_back(corrupt);
        for (int i = 0; i < 40; ++i)
            entries.push_back({"data/many" + std::to_string(i) + ".txt", textOfSize(60000, 'm'), true, 6});

        m_bundleFile = TestBundle::bundleFileIn(m_folder, "bundle");
        ASSERT_TRUE(TestBundle::writeFile(m_bundleFile, TestBundle::build(entries)));

        m_bundles = new BundleManager();
        Singletons::get().m_bundleManager = m_bundles;
        m_files = new GatedFileManager();
        ASSERT_TRUE(m_bundles->registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
        m_manager = new unCompressManager();
        unCompressManager::_instance = m_manager;
        ASSERT_TRUE(m_manager->init());
    }
    void TearDown() override
    {
        delete m_manager;
        delete m_files;
        delete m_bundles;
        Singletons::get().m_bundleManager = nullptr;
        std::remove(m_bundleFile.c_str());
        rmdir(m_folder.c_str());
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    FileManager::Cache& unlimited() { return m_files->m_caches[FileManager::Cache_Unlimited]; }

    std::string m_folder;
    std::string m_bundleFile;
    BundleManager* m_bundles = nullptr;
    GatedFileManager* m_files = nullptr;
    unCompressManager* m_manager = nullptr;
};

const unCompressManager::FileUnCompressRequest* findRequest(const unCompressManager::RequestList& list,
                                                            const char* path)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i].m_path == Path(path))
            return &list[i];
    }
    return nullptr;
}

TEST_F(DecompressionTest, ABatchInflatesCompressedFilesIntoTheCacheAndPassesOthersOn)
{
    m_manager->start();
    m_manager->pushFile(Path("data/first.txt"));
    m_manager->pushFile(Path("data/second.txt"));
    m_manager->pushFile(Path("data/raw.txt"));
    m_manager->pushFile(Path("data/absent.txt"));
    m_manager->waitToComplete();
    EXPECT_FALSE(m_manager->isStarted());

    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    ASSERT_EQ(done.size(), 4u);
    for (const char* path : {"data/first.txt", "data/second.txt"})
    {
        SCOPED_TRACE(path);
        const unCompressManager::FileUnCompressRequest* request = findRequest(done, path);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->m_file, nullptr); // now in the cache
        EXPECT_FALSE(request->m_failed);
        Filepack* cached = unlimited().findFile(Path(path).getStringID());
        ASSERT_NE(cached, nullptr);
        EXPECT_FALSE(cached->isCompressed());
        EXPECT_EQ(cached->getPosition(), 0u);
    }
    EXPECT_EQ(unlimited().getUsed(), kFirst.size() + kSecond.size());

    // The raw file is passed on and stays out of the cache; collecting the
    // request releases its packed file (the leak checker watches).
    const unCompressManager::FileUnCompressRequest* raw = findRequest(done, "data/raw.txt");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->m_file, nullptr);
    EXPECT_FALSE(raw->m_failed);
    EXPECT_EQ(unlimited().findFile(Path("data/raw.txt").getStringID()), nullptr);
    EXPECT_EQ(m_bundles->getBundle(Path("data/raw.txt"))->getOpenFileCount(), 2u); // the two cached files
    const unCompressManager::FileUnCompressRequest* absent = findRequest(done, "data/absent.txt");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->m_file, nullptr);

    // The loader's open finds the inflated copy and takes it out.
    Filepack* opened = m_bundles->fileOpen(Path("data/second.txt"), FilepackMode_Content);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(readAll(*opened), kSecond);
    EXPECT_EQ(unlimited().findFile(Path("data/second.txt").getStringID()), nullptr);
    delete opened;

    // Nothing is handed out twice.
    m_manager->checkRequestDone(done);
    EXPECT_EQ(done.size(), 0u);
}

// A stream that does not inflate to exactly the file's size fails the file:
// no partial content reaches the cache, the request says so, and opening the
// file for its content fails too.
TEST_F(DecompressionTest, AFileThatDoesNotInflateToItsSizeFails)
{
    m_manager->start();
    m_manager->pushFile(Path("data/short.txt"));
    m_manager->pushFile(Path("data/corrupt.txt"));
    m_manager->pushFile(Path("data/first.txt"));
    m_manager->waitToComplete();
    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    ASSERT_EQ(done.size(), 3u);
    for (const char* path : {"data/short.txt", "data/corrupt.txt"})
    {
        SCOPED_TRACE(path);
        const unCompressManager::FileUnCompressRequest* request = findRequest(done, path);
        ASSERT_NE(request, nullptr);
        EXPECT_TRUE(request->m_failed);
        EXPECT_EQ(request->m_file, nullptr);
        EXPECT_EQ(unlimited().findFile(Path(path).getStringID()), nullptr);
        EXPECT_EQ(m_bundles->fileOpen(Path(path), FilepackMode_Content), nullptr);
    }
    EXPECT_FALSE(findRequest(done, "data/first.txt")->m_failed);
    EXPECT_EQ(unlimited().getFileCount(), 1u);
    m_manager->checkRequestDone(done);
    EXPECT_EQ(done.size(), 0u);
}

// A file whose inflated copy already waits in a cache is taken out by the
// push and passed on as it is: only compressed bytes are inflated into cache
// 0, and the loader's open reads the file again from its bundle, still whole.
TEST_F(DecompressionTest, AnInflatedCopyTakenFromACacheIsPassedOnNotCached)
{
    FileManager::Cache& bounded = m_files->m_caches[FileManager::Cache_Bounded];
    ASSERT_TRUE(bounded.readFile(Path("data/second.txt"), kSecond.size(), FilepackMode_Content));
    m_manager->start();
    m_manager->pushFile(Path("data/second.txt"));
    m_manager->waitToComplete();
    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].m_failed);
    EXPECT_EQ(bounded.getFileCount(), 0u);
    EXPECT_EQ(unlimited().getFileCount(), 0u);
    EXPECT_EQ(m_files->openCachedFile(Path("data/second.txt")), nullptr);
    Filepack* reread = m_bundles->fileOpen(Path("data/second.txt"), FilepackMode_Content);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(readAll(*reread), kSecond);
    delete reread;
}

TEST_F(DecompressionTest, WaitingReturnsWithoutABatchOrWithoutFiles)
{
    m_manager->waitToComplete(); // no start
    m_manager->start();
    m_manager->waitToComplete(); // nothing pushed
    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    EXPECT_EQ(done.size(), 0u);

    // Batches follow each other: each wait covers its own files.
    for (int batch = 0; batch < 20; ++batch)
    {
        m_manager->start();
        m_manager->pushFile(Path("data/first.txt"));
        m_manager->pushFile(Path("data/raw.txt"));
        m_manager->waitToComplete();
        m_manager->checkRequestDone(done);
        ASSERT_EQ(done.size(), 2u) << "batch " << batch;
        Filepack* cached = m_files->openCachedFile(Path("data/first.txt"));
        ASSERT_NE(cached, nullptr);
        delete cached;
    }
}

// The batch's wait returns only once the thread holds no file of it: every
// pushed file is then in the done list, handed over once.
TEST_F(DecompressionTest, TheBatchWaitReturnsOnceEveryFileIsDoneAndEachIsHandedOverOnce)
{
    m_manager->start();
    m_files->m_gateClosed = true;
    m_manager->pushFile(Path("data/first.txt"));
    std::atomic<bool> returned{false};
    std::thread loader(
        [&]
        {
            m_manager->waitToComplete();
            returned = true;
        });
    while (!m_files->m_held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(returned.load()) << "the thread still holds the file";
    m_files->m_gateClosed = false;
    loader.join();
    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    ASSERT_EQ(done.size(), 1u);
    m_manager->checkRequestDone(done);
    EXPECT_EQ(done.size(), 0u) << "a second collection in a row finds nothing";

    m_manager->start();
    for (int i = 0; i < 40; ++i)
        m_manager->pushFile(Path(("data/many" + std::to_string(i) + ".txt").c_str()));
    m_manager->waitToComplete();
    m_manager->checkRequestDone(done);
    EXPECT_EQ(done.size(), 40u);
    EXPECT_EQ(unlimited().getFileCount(), 41u);
    m_manager->checkRequestDone(done);
    EXPECT_EQ(done.size(), 0u);
}

// The thread takes the whole queue and works through it in the order the
// files were pushed: each is inflated once and cached whole; a raw file is
// passed on as it is and a damaged one fails.
TEST_F(DecompressionTest, QueuedFilesAreInflatedInTheOrderTheyWerePushed)
{
    m_manager->start();
    m_files->m_gateClosed = true;
    m_manager->pushFile(Path("data/first.txt"));
    while (!m_files->m_held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The thread holds its file; the others wait in its queue.
    constexpr u32 Queued = 12;
    for (u32 i = 0; i < Queued; ++i)
        m_manager->pushFile(Path(("data/many" + std::to_string(i) + ".txt").c_str()));
    m_manager->pushFile(Path("data/raw.txt"));
    m_manager->pushFile(Path("data/corrupt.txt"));
    m_files->m_gateClosed = false;
    m_manager->waitToComplete();

    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    ASSERT_EQ(done.size(), Queued + 3);
    EXPECT_EQ(done[0].m_path, Path("data/first.txt"));
    for (u32 i = 0; i < Queued; ++i)
    {
        const std::string path = "data/many" + std::to_string(i) + ".txt";
        SCOPED_TRACE(path);
        EXPECT_EQ(done[i + 1].m_path, Path(path.c_str()));
        EXPECT_FALSE(done[i + 1].m_failed);
        EXPECT_EQ(done[i + 1].m_file, nullptr);
        Filepack* cached = m_files->openCachedFile(Path(path.c_str()));
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(readAll(*cached), textOfSize(60000, 'm'));
        delete cached;
    }
    EXPECT_EQ(done[Queued + 1].m_path, Path("data/raw.txt"));
    EXPECT_FALSE(done[Queued + 1].m_failed);
    EXPECT_EQ(unlimited().findFile(Path("data/raw.txt").getStringID()), nullptr);
    EXPECT_EQ(done[Queued + 2].m_path, Path("data/corrupt.txt"));
    EXPECT_TRUE(done[Queued + 2].m_failed);
    EXPECT_NE(unlimited().findFile(Path("data/first.txt").getStringID()), nullptr);
}

TEST_F(DecompressionTest, DestroyStopsTheThreadAndTheManagerFreesWhatIsLeft)
{
    m_manager->start();
    for (int i = 0; i < 40; ++i)
        m_manager->pushFile(Path(("data/many" + std::to_string(i) + ".txt").c_str()));
    m_manager->destroy(true); // returns at once
    EXPECT_FALSE(m_manager->isRunning());
    m_manager->pushFile(Path("data/first.txt")); // ignored once stopped
    m_manager->waitToComplete();                 // does not block on a stopped thread
    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    EXPECT_LE(done.size(), 40u);
    done.clear();
    // The destructor (TearDown) waits for the thread and deletes the packed
    // files of the requests never collected.
}

TEST_F(DecompressionTest, DestroyWithWaitReturnsOnceTheThreadEnded)
{
    m_manager->start();
    for (int i = 0; i < 40; ++i)
        m_manager->pushFile(Path(("data/many" + std::to_string(i) + ".txt").c_str()));
    m_manager->destroy(false);
    m_manager->destroy(false); // a second call does nothing
    unCompressManager::RequestList done;
    m_manager->checkRequestDone(done);
    EXPECT_LE(done.size(), 40u);
    // Every collected inflated file is whole.
    EXPECT_EQ(unlimited().getUsed(), unlimited().getFileCount() * 60000u);
}
// A stop that does not wait, issued while the loader waits for its batch and
// the thread is busy, still releases the loader once the thread ends.
TEST_F(DecompressionTest, AStopWithoutWaitingReleasesALoaderWaitingForItsBatch)
{
    m_files->m_gateClosed = true;
    m_manager->start();
    m_manager->pushFile(Path("data/first.txt"));
    m_manager->pushFile(Path("data/second.txt"));
    std::atomic<bool> returned{false};
    std::thread loader(
        [&]
        {
            m_manager->waitToComplete();
            returned = true;
        });
    while (!m_files->m_held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the loader is waiting by now
    EXPECT_FALSE(returned.load());
    m_manager->destroy(true);
    m_files->m_gateClosed = false;
    for (int i = 0; i < 5000 && !returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!returned)
    {
        // The loader never returns: leave it and the manager it waits on.
        loader.detach();
        unCompressManager::_instance = nullptr;
        m_manager = nullptr;
        FAIL() << "the loader stays blocked";
    }
    loader.join();
    EXPECT_FALSE(m_manager->isRunning());
}
} // namespace
