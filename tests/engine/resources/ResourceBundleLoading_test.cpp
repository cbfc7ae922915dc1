#include "ResourceTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "engine/compression/unCompressManager.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/resources/ResourceFileData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/video/VideoResource.h"

#include "CachingFileManager.h"
#include "TestBundleWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

namespace ZOR
{
namespace
{
std::string textOfSize(size_t size, char seed)
{
    std::string text;
    while (text.size() < size)
        text += std::string("resource text ") + seed + std::to_string(text.size()) + "\n";
    text.resize(size);
    return text;
}

// A file manager that serves inflated files from its unlimited cache first,
// then the bundles, and logs what the loaders open and take from the caches.
// It can hold the decompression thread: that thread asks for the cache once it
// has inflated a file, and while inflations are held it waits there until the
// loading thread lets go of the exclusive access, that is until the batch has
// handed out every entry, and then for m_holdAfterHandOut more unless the
// test's own thread (the loading thread) inflates a file meanwhile. The
// test's own thread passes.
class BundleFileManager : public CachingFileManager
{
public:
    Cache* getCache(u32 index) override
    {
        if (std::this_thread::get_id() != m_testThread)
        {
            ++m_inflations;
            while (m_holdInflations && !heldLongEnough())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        else
        {
            ++m_loaderInflations;
        }
        return CachingFileManager::getCache(index);
    }
    void releaseExclusiveAccess() override
    {
        m_handedOutAt = std::chrono::steady_clock::now().time_since_epoch().count();
        m_batchHandedOut = true;
    }
    File* openFile(const Path& path, u32 mode) override
    {
        m_opens.push_back(ResourceTest::text(path));
        return CachingFileManager::openFile(path, mode);
    }
    Filepack* openCachedFile(const Path& path) override
    {
        Filepack* file = CachingFileManager::openCachedFile(path);
        if (file != nullptr)
            ++m_cachedOpens;
        return file;
    }

    std::vector<std::string> m_opens;
    int m_cachedOpens = 0;
    std::atomic<int> m_inflations{0};
    std::atomic<int> m_loaderInflations{0};
    std::atomic<bool> m_holdInflations{false};
    std::atomic<bool> m_batchHandedOut{false};
    std::chrono::milliseconds m_holdAfterHandOut{0};
    const std::thread::id m_testThread = std::this_thread::get_id();

private:
    bool heldLongEnough() const
    {
        if (!m_batchHandedOut)
            return false;
        const std::chrono::steady_clock::duration since =
            std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(m_handedOutAt);
        return m_loaderInflations != 0 || since >= m_holdAfterHandOut;
    }

    std::atomic<std::chrono::steady_clock::rep> m_handedOutAt{0};
};

const std::string kBig = textOfSize(50000, 'b');

// A bundle whose data lies in the order raw3, raw1, shared (compressed),
// raw2, bad (a stream that does not inflate).
class ResourceBundleLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_resources_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_folder += "/";
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());

        TestBundle::Entry bad{"data/bad.anm", kBig, true, 5};
        bad.storedOverride = std::string(200, '\x7F');
        const std::vector<TestBundle::Entry> entries = {
            {"data/raw3.anm", "third", false, 1},
            {"data/raw1.anm", "first", false, 2},
            {"data/shared.anm", kBig, true, 3},
            {"data/raw2.anm", "second", false, 4},
            bad,
        };
        m_bundleFile = TestBundle::bundleFileIn(m_folder, "bundle");
        ASSERT_TRUE(TestBundle::writeFile(m_bundleFile, TestBundle::build(entries)));

        m_bundles = new BundleManager();
        Singletons::get().m_bundleManager = m_bundles;
        m_files = new BundleFileManager();
        ASSERT_TRUE(m_bundles->registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
        m_inflater = new unCompressManager();
        unCompressManager::_instance = m_inflater;
        ASSERT_TRUE(m_inflater->init());
        m_manager = new ResourceManager();
    }
    void TearDown() override
    {
        delete m_manager;
        delete m_inflater;
        delete m_files;
        delete m_bundles;
        Singletons::get().m_bundleManager = nullptr;
        std::remove(m_bundleFile.c_str());
        rmdir(m_folder.c_str());
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    ResourceID request(Resource::ResourceType type, const char* path)
    {
        const ResourceID id = m_manager->newResourceFromFile(type, Path(path));
        m_manager->loadResource(id);
        return id;
    }

    std::string m_folder;
    std::string m_bundleFile;
    BundleManager* m_bundles = nullptr;
    BundleFileManager* m_files = nullptr;
    unCompressManager* m_inflater = nullptr;
    ResourceManager* m_manager = nullptr;
};

TEST_F(ResourceBundleLoadingTest, LoadsInBundleOrderAndHandsOverWhatIsInflated)
{
    // Held, nothing inflated comes back before the batch has handed out every
    // entry: the second resource of the shared file comes while the file's
    // first inflation is still running. Let through, the decompression
    // thread's speed decides when each file comes back, and so whether the
    // copy inflated for the sound bank, which nobody reads, is still cached.
    for (const bool held : {true, false})
    {
        SCOPED_TRACE(held ? "inflations held" : "inflations let through");
        m_files->m_holdInflations = held;
        m_files->m_batchHandedOut = false;
        m_files->m_inflations = 0;
        m_files->m_opens.clear();
        m_files->m_cachedOpens = 0;
        // Movies kept in memory hold their file whole.
        constexpr Resource::ResourceType Raw = Resource::ResourceType_Video;
        const ResourceID raw1 = request(Raw, "data/raw1.anm");
        const ResourceID raw2 = request(Raw, "data/raw2.anm");
        const ResourceID raw3 = request(Raw, "data/raw3.anm");
        // Two compressed resources of one cooked file: both must complete.
        // The sound bank reads nothing of its own (its bank goes to the audio
        // adapter), so the movie is the only reader of the inflated file.
        const ResourceID shared = request(Raw, "data/shared.anm");
        const ResourceID sharedToo = request(Resource::ResourceType_SoundBank, "data/shared.anm");
        const ResourceID bad = request(Raw, "data/bad.anm");
        m_manager->synchronize();
        ASSERT_EQ(m_manager->getQueuedCount(), 6u);
        m_manager->processPendingLoading();
        m_manager->synchronize();

        // Raw files are read front to back through the bundle.
        std::vector<std::string> rawOpens;
        for (const std::string& open : m_files->m_opens)
            if (open.find("raw") != std::string::npos && !ResourceTest::isSubtitleFile(open))
                rawOpens.push_back(open);
        EXPECT_EQ(rawOpens, (std::vector<std::string>{"data/raw3.anm", "data/raw1.anm", "data/raw2.anm"}));
        EXPECT_GE(m_files->m_cachedOpens, 1) << "the inflated file waits in the cache";

        for (const ResourceID& id : {raw1, raw2, raw3, shared, sharedToo})
        {
            EXPECT_EQ(id.getResource()->getState(), Resource::ResourceState_Ready);
            EXPECT_TRUE(id.getResource()->isPhysicallyLoaded());
        }
        // The movie holds the whole content.
        const VideoResource* first = static_cast<VideoResource*>(shared.getResource());
        ASSERT_EQ(first->getVideoSize(), kBig.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->getVideoData()), first->getVideoSize()), kBig);
        if (held)
        {
            // Each load of the shared file handed it to the inflater, the
            // second while the first inflation was running: it was inflated
            // twice (the bad stream never reaches the cache). The second copy
            // replaced the first in the cache and the movie took it out.
            EXPECT_EQ(m_files->m_inflations, 2);
            EXPECT_EQ(m_files->getCache(FileManager::Cache_Unlimited)->getFileCount(), 0u);
        }
        const VideoResource* rawFirst = static_cast<VideoResource*>(raw1.getResource());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rawFirst->getVideoData()), rawFirst->getVideoSize()),
                  "first");
        // A stream that does not inflate to its size fails the resource.
        EXPECT_EQ(bad.getResource()->getState(), Resource::ResourceState_Failed);

        for (const ResourceID& id : {raw1, raw2, raw3, shared, sharedToo, bad})
        {
            m_manager->unloadResource(id);
            m_manager->releaseResource(id);
        }
        // The next round starts from a manager that knows no resource.
        delete m_manager;
        m_manager = new ResourceManager();
    }
}
// Once the batch is handed out the loading thread only waits for it: the
// files it pushed are inflated by the decompression thread alone, also while
// that thread is still held on the first and the second has not been started.
// The hold lasts a while after the hand-out, which is when a loader that took
// queued files for itself would inflate them, before it blocks on anything.
TEST_F(ResourceBundleLoadingTest, TheLoadingThreadLeavesEveryInflationToTheDecompressionThread)
{
    m_files->m_holdInflations = true;
    m_files->m_holdAfterHandOut = std::chrono::milliseconds(50);
    // Two loads of one compressed file: two pushes, the second queued behind
    // the held first.
    const ResourceID movie = request(Resource::ResourceType_Video, "data/shared.anm");
    const ResourceID bank = request(Resource::ResourceType_SoundBank, "data/shared.anm");
    m_manager->synchronize();
    m_manager->processPendingLoading();
    m_manager->synchronize();

    EXPECT_EQ(m_files->m_loaderInflations, 0) << "the loading thread inflated a queued file itself";
    EXPECT_EQ(m_files->m_inflations, 2);
    for (const ResourceID& id : {movie, bank})
    {
        EXPECT_EQ(id.getResource()->getState(), Resource::ResourceState_Ready);
        m_manager->unloadResource(id);
        m_manager->releaseResource(id);
    }
}
// A file waiting in the cache is taken over when the whole content can be
// handed out as it is, copied when a terminator is asked for, and inflated
// first when the cache holds its stored bytes; the cache is left empty and
// the content is the file's in every case.
TEST_F(ResourceBundleLoadingTest, ACachedFileIsTakenOverCopiedOrInflated)
{
    struct Case
    {
        bool inflatedInCache;
        bool terminate;
    };
    const Path path("data/shared.anm");
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}})
    {
        Filepack* stored = m_bundles->fileOpen(path, FilepackMode_Stored);
        ASSERT_NE(stored, nullptr);
        if (c.inflatedInCache)
        {
            ASSERT_TRUE(stored->uncompress());
        }
        ASSERT_TRUE(m_files->getCache(FileManager::Cache_Unlimited)->addFile(path, stored));

        ResourceFileData data;
        ASSERT_TRUE(data.load(path, MemoryId::mId_Animation, c.terminate)) << c.inflatedInCache << c.terminate;
        ASSERT_EQ(data.getSize(), kBig.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getData()), data.getSize()), kBig);
        if (c.terminate)
        {
            EXPECT_EQ(data.getData()[data.getSize()], 0);
        }
        EXPECT_EQ(m_files->getCache(FileManager::Cache_Unlimited)->getFileCount(), 0u);
        EXPECT_EQ(m_files->m_opens.size(), 0u) << "served from the cache, not reopened";
        // A second reader of the file, once the cache has handed it out,
        // reads it afresh and gets the whole content too.
        ResourceFileData again;
        ASSERT_TRUE(again.load(path, MemoryId::mId_Animation));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.getData()), again.getSize()), kBig);
        EXPECT_EQ(m_files->m_opens, std::vector<std::string>{"data/shared.anm"});
        m_files->m_opens.clear();
    }
}
// Counts the engine's blocks of at least a size allocated while it lives.
struct LargeBlockCount
{
    explicit LargeBlockCount(u64 size)
    {
        threshold = size;
        count = 0;
        Memory::m_mallocCategoryFunction = &mallocCategory;
    }
    ~LargeBlockCount() { Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory; }
    LargeBlockCount(const LargeBlockCount&) = delete;
    LargeBlockCount& operator=(const LargeBlockCount&) = delete;
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        if (size >= threshold)
            ++count;
        return Memory::defaultMallocCategory(size, category);
    }
    static inline u64 threshold = 0;
    static inline u64 count = 0;
};

// A file no cache holds is opened for the load: a compressed one, inflated
// by its open, hands its block over (one block of the content's size) unless
// a terminator is asked for (copied into a second); a raw one is read.
TEST_F(ResourceBundleLoadingTest, AnOpenedFileIsTakenOverCopiedOrRead)
{
    struct Case
    {
        const char* path;
        bool terminate;
        std::string content;
        u64 contentBlocks;
    };
    const Case cases[] = {
        {"data/shared.anm", false, kBig, 1},
        {"data/shared.anm", true, kBig, 2},
        {"data/raw1.anm", false, "first", 0},
        {"data/raw1.anm", true, "first", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + (c.terminate ? " terminated" : ""));
        m_files->m_opens.clear();
        ResourceFileData data;
        u64 blocks = 0;
        {
            LargeBlockCount large(kBig.size());
            ASSERT_TRUE(data.load(Path(c.path), MemoryId::mId_Animation, c.terminate));
            blocks = LargeBlockCount::count;
        }
        EXPECT_EQ(blocks, c.contentBlocks);
        ASSERT_EQ(data.getSize(), c.content.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getData()), data.getSize()), c.content);
        if (c.terminate)
        {
            EXPECT_EQ(data.getData()[data.getSize()], 0);
        }
        EXPECT_EQ(m_files->m_opens, std::vector<std::string>{c.path});
        EXPECT_EQ(m_files->getCache(FileManager::Cache_Unlimited)->getFileCount(), 0u);
    }
}
// Once an inflated file has handed its content over, the bundle still holds
// its stored bytes: no read may serve them as content.
TEST_F(ResourceBundleLoadingTest, AFileWhoseContentWasTakenReadsNothingMore)
{
    Filepack* file = m_bundles->fileOpen(Path("data/shared.anm"), FilepackMode_Content);
    ASSERT_NE(file, nullptr);
    u32 size = 0;
    u8* content = file->takeContent(size);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(size, kBig.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content), size), kBig);
    Memory::free(content);

    EXPECT_EQ(file->takeContent(size), nullptr);
    file->seek(0, 0);
    char byte = 0;
    u32 got = 1;
    EXPECT_FALSE(file->read(&byte, 1, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(file->readFileToBuffer(FilepackMode_Content));
    ArchiveMemory archive;
    EXPECT_FALSE(file->fullReadInArchive(archive));
    delete file;
}
} // namespace
} // namespace ZOR
