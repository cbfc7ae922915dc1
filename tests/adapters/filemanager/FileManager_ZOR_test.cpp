#include "adapters/FileManager_ZOR/FileManager_ZOR_iOS.h"
#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/file/BundleManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace ZOR;

namespace
{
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
        FILE* file = std::fopen((m_folder + "greeting.txt").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("hello", file);
        std::fclose(file);
    }
    void TearDown() override
    {
        std::remove((m_folder + "greeting.txt").c_str());
        rmdir(m_folder.c_str());
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }
    std::string m_folder;
};

TEST_F(FileManagerTest, FilesComeFromThePlatformWhileBundlesCannotBeRead)
{
    BundleManager bundles;
    Singletons::get().m_bundleManager = &bundles;
    {
        FileManager_ZOR_iOS manager;
        EXPECT_EQ(FileManager::getptr(), &manager);
        EXPECT_TRUE(manager.fileExists(Path("greeting.txt")));
        EXPECT_FALSE(manager.fileExists(Path("missing.txt")));
        EXPECT_EQ(manager.openFile(Path("missing.txt"), FileManager::OpenMode_Read), nullptr);

        // Registered bundles give nothing yet: the platform file is opened.
        EXPECT_TRUE(manager.registerBundle(Path("bundle"), BundleType_Default, 1, nullptr, HddCachingPriority_Normal));
        EXPECT_TRUE(manager.areBundlesRegistered());
        EXPECT_TRUE(bundles.isRegistered(Path("bundle")));
        File* file = manager.openFile(Path("greeting.txt"), FileManager::OpenMode_Read);
        ASSERT_NE(file, nullptr);
        char text[6] = {};
        EXPECT_EQ(file->getLength(), 5u);
        EXPECT_TRUE(file->read(text, 5));
        EXPECT_STREQ(text, "hello");
        manager.closeFile(file);
        manager.closeFile(nullptr);

        EXPECT_TRUE(manager.unregisterBundle(Path("bundle")));
        EXPECT_FALSE(manager.unregisterBundle(Path("fullLogic")));
        EXPECT_FALSE(manager.loadSecureFat());
        String8 location;
        EXPECT_FALSE(manager.prepareDownloadContentFile(Path("greeting.txt"), location));
    }
    EXPECT_EQ(FileManager::getptr(), nullptr);
    Singletons::get().m_bundleManager = nullptr;
}
} // namespace
