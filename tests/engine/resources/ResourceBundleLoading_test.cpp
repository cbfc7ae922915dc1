#include "ResourceTestSupport.h"

#include "core/file/DeviceFolders.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/compression/unCompressManager.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"

#include "CachingFileManager.h"
#include "TestBundleWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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
// then the bundles, and logs what the loaders open.
class BundleFileManager : public CachingFileManager
{
public:
    File* openFile(const Path& path, u32 mode) override
    {
        m_opens.push_back(ResourceTest::text(path));
        if (Filepack* cached = openCachedFile(path))
        {
            ++m_cachedOpens;
            return cached;
        }
        return CachingFileManager::openFile(path, mode);
    }

    std::vector<std::string> m_opens;
    int m_cachedOpens = 0;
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
        Path bundleFile("bundle");
        BundleManager::FmtBundleFilename(bundleFile);
        char name[Path::TextBufferSize];
        bundleFile.toBuffer(name);
        m_bundleFile = m_folder + name;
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

TEST_F(ResourceBundleLoadingTest, LoadsInBundleOrderAndInflatesOnTheDecompressionThread)
{
    constexpr Resource::ResourceType Track = Resource::ResourceType_AnimTrack;
    const ResourceID raw1 = request(Track, "data/raw1.anm");
    const ResourceID raw2 = request(Track, "data/raw2.anm");
    const ResourceID raw3 = request(Track, "data/raw3.anm");
    // Two compressed resources of one cooked file: both must complete.
    const ResourceID shared = request(Track, "data/shared.anm");
    const ResourceID sharedToo = request(Resource::ResourceType_AnimSkeleton, "data/shared.anm");
    const ResourceID bad = request(Track, "data/bad.anm");
    m_manager->synchronize();
    ASSERT_EQ(m_manager->getQueuedCount(), 6u);
    m_manager->processPendingLoading();
    m_manager->synchronize();

    // Raw files are read front to back through the bundle.
    std::vector<std::string> rawOpens;
    for (const std::string& open : m_files->m_opens)
        if (open.find("raw") != std::string::npos)
            rawOpens.push_back(open);
    EXPECT_EQ(rawOpens, (std::vector<std::string>{"data/raw3.anm", "data/raw1.anm", "data/raw2.anm"}));
    EXPECT_GE(m_files->m_cachedOpens, 1) << "the inflated file waits in the cache";

    for (const ResourceID& id : {raw1, raw2, raw3, shared, sharedToo})
    {
        EXPECT_EQ(id.getResource()->getState(), Resource::ResourceState_Ready);
        EXPECT_TRUE(id.getResource()->isPhysicallyLoaded());
    }
    EXPECT_EQ(static_cast<AnimTrackResource*>(shared.getResource())->getData().getSize(), kBig.size());
    EXPECT_EQ(static_cast<AnimSkeletonResource*>(sharedToo.getResource())->getData().getSize(), kBig.size());
    EXPECT_EQ(
        std::string(
            reinterpret_cast<const char*>(static_cast<AnimTrackResource*>(raw1.getResource())->getData().getData()), 5),
        "first");
    // A stream that does not inflate to its size fails the resource.
    EXPECT_EQ(bad.getResource()->getState(), Resource::ResourceState_Failed);

    for (const ResourceID& id : {raw1, raw2, raw3, shared, sharedToo, bad})
    {
        m_manager->unloadResource(id);
        m_manager->releaseResource(id);
    }
}
} // namespace
} // namespace ZOR
