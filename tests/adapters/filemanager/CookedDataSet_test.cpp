#include "adapters/FileManager_ZOR/FileManager_ZOR.h"
#include "cook/CookFolder.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZOR;

namespace
{
// A data set cooked by the project's tool into the Documents folder: the
// start-up bundle, a map bundle and the global file table, beside loose files
// that were never cooked.
class CookedDataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_cooked_set_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_documents = m_root + "/documents/";
        ASSERT_EQ(mkdir(m_documents.c_str(), 0700), 0);
        DeviceFolders::setFolders(m_documents.c_str(), m_documents.c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform::current());

        std::string big;
        for (int i = 0; i < 20000; ++i)
            big += "texel row " + std::to_string(i % 97) + "\n";
        m_sources = {
            {"base", "world/hero.act", "actor template"},
            {"base", "textures/sky.tga", big},
            {"base", "sound/theme.bnk.ckd", std::string("\x00\x01\x02\x03", 4)},
            {"maps", "maps/forest/forest.isc", "forest scene"},
        };
        for (const Source& source : m_sources)
            writeSource(m_root + "/" + source.folder + "/" + source.path, source.content);
        std::string error;
        ASSERT_TRUE(Cook::cookBundles(m_documents, {{"bundle", m_root + "/base"}, {"maps_ep1", m_root + "/maps"}}, true,
                                      true, error))
            << error;
        writeSource(m_documents + "config/settings.xml", "<settings/>");

        m_bundles = new BundleManager();
        Singletons::get().m_bundleManager = m_bundles;
        m_files = new FileManager_ZOR();
        ASSERT_TRUE(m_files->loadSecureFat());
        ASSERT_TRUE(m_files->registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_Normal));
    }
    void TearDown() override
    {
        delete m_files;
        delete m_bundles;
        Singletons::get().m_bundleManager = nullptr;
        delete m_server;
        const std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    static void writeSource(const std::string& file, const std::string& content)
    {
        for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
            mkdir(file.substr(0, slash).c_str(), 0700);
        FILE* stream = std::fopen(file.c_str(), "wb");
        ASSERT_NE(stream, nullptr);
        std::fwrite(content.data(), 1, content.size(), stream);
        std::fclose(stream);
    }
    Path cooked(const std::string& path) const { return m_server->getCookedName(Path(path.c_str())); }
    static std::string readAll(File& file)
    {
        std::string out(static_cast<size_t>(file.getLength()), '\0');
        u32 got = 0;
        if (!out.empty())
            // What was read is in got.
            static_cast<void>(file.read(&out[0], static_cast<u32>(out.size()), &got));
        out.resize(got);
        return out;
    }

    struct Source
    {
        std::string folder;
        std::string path;
        std::string content;
    };
    std::vector<Source> m_sources;
    std::string m_root;
    std::string m_documents;
    FileServer* m_server = nullptr;
    BundleManager* m_bundles = nullptr;
    FileManager_ZOR* m_files = nullptr;
};

TEST_F(CookedDataSetTest, EveryCookedFileIsServedByItsCookedPath)
{
    // The map bundle is not registered: the global file table finds it.
    for (const Source& source : m_sources)
    {
        SCOPED_TRACE(source.path);
        const Path path = cooked(source.path);
        EXPECT_TRUE(m_files->fileExistsOnFat(path));
        EXPECT_EQ(m_files->getFileSize(path), source.content.size());
        File* file = m_files->openFile(path, FileManager::OpenMode_Read);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(readAll(*file), source.content);
        m_files->closeFile(file);

        ArchiveMemory archive;
        ASSERT_TRUE(m_files->readFileInArchive(path, archive));
        ASSERT_EQ(archive.getLength(), static_cast<i32>(source.content.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(archive.getData()), source.content.size()), source.content);
    }
    EXPECT_TRUE(m_files->isFileCompressed(cooked("textures/sky.tga")));
    EXPECT_FALSE(m_files->isFileCompressed(cooked("world/hero.act")));
    m_bundles->flushSecureBundles();

    char name[Path::TextBufferSize];
    m_files->getMapBundle(Path("maps/forest/forest.isc")).toBuffer(name);
    EXPECT_STREQ(name, "maps_ep1");
    m_files->getMapBundle(Path("maps/desert/desert.isc")).toBuffer(name);
    EXPECT_STREQ(name, "desert");

    // Loose files beside the bundles still come from the platform.
    EXPECT_FALSE(m_files->fileExistsOnFat(Path("config/settings.xml")));
    EXPECT_TRUE(m_files->fileExists(Path("config/settings.xml")));
    File* loose = m_files->openFile(Path("config/settings.xml"), FileManager::OpenMode_Read);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(readAll(*loose), "<settings/>");
    m_files->closeFile(loose);
    EXPECT_EQ(m_files->openFile(cooked("world/absent.act"), FileManager::OpenMode_Read), nullptr);
}

TEST_F(CookedDataSetTest, PreloadedFilesWaitInTheCachesAndAreReadOnce)
{
    const Path sky = cooked("textures/sky.tga");
    const Path hero = cooked("world/hero.act");
    FileManager::Cache* bounded = m_files->getCache(FileManager::Cache_Bounded);
    FileManager::Cache* unlimited = m_files->getCache(FileManager::Cache_Unlimited);
    ASSERT_TRUE(bounded->readFile(sky, m_files->getFileSize(sky), FilepackMode_Stored));
    ASSERT_TRUE(unlimited->readFile(hero, m_files->getFileSize(hero), FilepackMode_Content));
    EXPECT_LT(bounded->getUsed(), m_files->getFileSize(sky)); // still compressed

    for (const Path* path : {&sky, &hero})
    {
        File* file = m_files->openFile(*path, FileManager::OpenMode_Read);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->getLength(), m_files->getFileSize(*path));
        m_files->closeFile(file);
    }
    EXPECT_EQ(bounded->getFileCount() + unlimited->getFileCount(), 0u);
    EXPECT_EQ(bounded->getUsed(), 0u);
    EXPECT_EQ(m_files->openCachedFile(sky), nullptr);

    // A file read for a cache that then refuses it (its charge is more than
    // the size asked for and the room left) is not cached: the answer is
    // false and the file is deleted.
    FileManager::Cache tiny;
    tiny.init(1);
    EXPECT_FALSE(tiny.readFile(hero, 0, FilepackMode_Content));
    EXPECT_EQ(tiny.getFileCount(), 0u);
    EXPECT_EQ(tiny.getUsed(), 0u);
    tiny.destroy();
}
} // namespace
