// The adapters' tables are installed while a mobile file manager exists: the
// first one made installs them whole and the last one to go removes them.

#include "EngineHookEntry.h"
#include "adapters/AdapterEngineHooks.h"
#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "core/string/String8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Test::installedEntries;
using Test::unsetEntries;

FileDownloader* noDownloader(FileManager_ZOR_iOS&)
{
    return nullptr;
}

class AdapterEngineHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_saved = hooks::saveHookTables<AdapterHookTables>();
        hooks::removeHookTables<AdapterHookTables>();
        FileDownloader::s_creator = &noDownloader;
    }
    void TearDown() override
    {
        FileDownloader::s_creator = nullptr;
        hooks::restoreHookTables(m_saved);
        String8::deleteThreadsData();
    }

    AdapterHookTables m_saved;
};

TEST_F(AdapterEngineHooks, InstalledWhileAMobileFileManagerExists)
{
    auto first = std::make_unique<FileManager_ZOR_iOS>();
    EXPECT_EQ(unsetEntries<AdapterHookTables>(), std::vector<std::string>{});
    auto second = std::make_unique<FileManager_ZOR_iOS>();
    first.reset();
    EXPECT_EQ(unsetEntries<AdapterHookTables>(), std::vector<std::string>{}) << "one file manager is left";
    second.reset();
    EXPECT_EQ(installedEntries<AdapterHookTables>(), std::vector<std::string>{});
}

TEST_F(AdapterEngineHooks, RemoveEmptiesWhatInstallFills)
{
    installAdapterEngineHooks();
    EXPECT_EQ(unsetEntries<AdapterHookTables>(), std::vector<std::string>{});
    removeAdapterEngineHooks();
    EXPECT_EQ(installedEntries<AdapterHookTables>(), std::vector<std::string>{});
}
} // namespace
} // namespace ZOR
