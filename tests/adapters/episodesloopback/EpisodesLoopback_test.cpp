// Episode downloads end to end: the mobile file manager with the platform
// download manager over the network transport, against a server on the
// loopback started by the test; the landed files are checked on the
// verifier's own thread.

#include "EngineHooksScope.h"
#include "LoopbackHttpServer.h" // tests/support
#include "LoopbackTransport.h"  // tests/support
#include "adapters/AdapterEngineHooks.h"
#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "adapters/ZOR_ThreadManager/ZOR_ThreadManager.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/file/DlcManager.h"
#include "platform/files/HomeFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
const char* const Path2 = "/0006/dlc/prod/171/iOS/1.182450.3488a/";
const char* const Path3 = "/0006/dlc/prod/171/iOS/1.182450.3488b/";

class LoopbackTestSystem : public SystemAdapter
{
public:
    String8 userName() const override { return "tester"; }
    String8 dateTime() const override { return "now"; }
    int getCurrentNetworkConnectionType() override { return 1; }
    f64 getTime() override { return now; }
    f64 now = 0.0;
};

// Records the registrations and makes none with the bundle manager, which
// therefore never has the episode: every file entry of an episode asks.
class LoopbackRecordingFiles : public FileManager_ZOR_iOS
{
public:
    bool registerBundle(const Path& name, BundleType, BundlePriority, const char*, HddCachingPriority) override
    {
        String8 text;
        name.toString8(text);
        registered.push_back(text.cStr());
        return true;
    }
    std::vector<std::string> registered;
};

class EpisodesLoopback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        String8::createThreadsData();
        char pattern[] = "/tmp/zor_episodes_loop_XXXXXX";
        const char* home = mkdtemp(pattern);
        ASSERT_NE(home, nullptr);
        s_home = home;
        ASSERT_TRUE(HomeFolders::create(home));
        gDeviceInfo.setAppHomeDirectory(home);
        // The program's one loopback transport, installed before any
        // controller: the background session is made from it.
        ZOR::Test::LoopbackTransport::install();
    }
    static void TearDownTestSuite()
    {
        ZOR::Test::LoopbackTransport::remove();
        gDeviceInfo.setAppHomeDirectory("");
        const std::string command = "rm -rf '" + s_home + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Each test starts with an empty downloaded-data folder.
    void SetUp() override
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_support))
            std::filesystem::remove_all(entry.path());
        files.setDownloadFolder(String8(m_support.c_str()));
    }
    // The adapters' tables a case installs go with it.
    ZOR::Test::EngineHooksScope m_engineHooks;

    // Held by the test body: a failed assertion still deletes the manager,
    // whose thread must end before the thread manager goes.
    std::unique_ptr<DlcManagerMobile> makeManager()
    {
        auto dlc = std::make_unique<DlcManagerMobile>();
        dlc->setDownloadFolder(m_support.c_str());
        dlc->setContentHost(server.url("").c_str());
        dlc->setGameInfo("1.0.0", "171");
        return dlc;
    }

    // Runs frames (a second of game time each) until 'done' holds.
    bool runUntil(DlcManagerMobile& dlc, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            files.updateDownloads();
            dlc.update();
            system.now += 1.0;
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static std::string s_home;
    // Outlives every manager a test makes: their threads end first.
    ZOR_ThreadManager threads;
    LoopbackHttpServer server;
    LoopbackTestSystem system;
    LoopbackRecordingFiles files;
    std::string m_support = gDeviceInfo.applicationSupportDirectory.cStr();
};

std::string EpisodesLoopback::s_home;
} // namespace

TEST_F(EpisodesLoopback, EpisodeThreeBringsEpisodeTwoAndResumesAfterARestart)
{
    files.setDownloadFolder(String8(m_support.c_str()));
    const std::string two(200000, '2');
    const std::string three(150000, '3');
    const std::string sound(5000, 's');
    server.route((std::string(Path2) + "dlc_manifest.json").c_str(), 200,
                 "[{\"file_name\":\"maps_ep2_ios.ipk\",\"filesize\":200000}]");
    server.route((std::string(Path3) + "dlc_manifest.json").c_str(), 200,
                 "[{\"file_name\":\"maps_ep3_ios.ipk\",\"filesize\":150000},"
                 "{\"file_name\":\"sound_ep3.ipk\",\"filesize\":5000}]");
    server.route((std::string(Path2) + "maps_ep2_ios.ipk").c_str(), 200, two);
    server.route((std::string(Path3) + "maps_ep3_ios.ipk").c_str(), 200, three);
    server.route((std::string(Path3) + "sound_ep3.ipk").c_str(), 200, sound);

    std::unique_ptr<DlcManagerMobile> dlc = makeManager();
    EXPECT_EQ(dlc->downloadContent(3), 1u);
    EXPECT_EQ(dlc->getCurrentState(), 4u);
    ASSERT_TRUE(runUntil(*dlc, [&] { return dlc->getCurrentState() == 9; }));
    EXPECT_EQ(dlc->getContentState(3), 4u);
    EXPECT_EQ(dlc->getContentState(2), 4u);
    ASSERT_TRUE(runUntil(*dlc, [&] { return dlc->getCurrentState() == 1; }));
    EXPECT_EQ(files.registered, (std::vector<std::string>{"maps_ep3", "maps_ep3", "maps_ep2"}));
    EXPECT_EQ(std::filesystem::file_size(m_support + "maps_ep2_ios.ipk"), two.size());
    EXPECT_TRUE(std::filesystem::exists(m_support + "ep3_manifest.json"));
    dlc.reset();

    // A later run finds episode 3 incomplete and fetches only what is missing.
    std::filesystem::remove(m_support + "sound_ep3.ipk");
    files.forgetExistingFiles();
    files.registered.clear();
    dlc = makeManager();
    EXPECT_EQ(dlc->getContentState(3), 0u);
    dlc->startEnumeration();
    EXPECT_EQ(dlc->getCurrentState(), 6u);
    EXPECT_EQ(dlc->getRequestedContent(), 3u);
    ASSERT_TRUE(runUntil(*dlc, [&] { return dlc->getCurrentState() == 1; }));
    EXPECT_EQ(std::filesystem::file_size(m_support + "sound_ep3.ipk"), sound.size());
    EXPECT_EQ(dlc->getContentState(3), 4u);
    EXPECT_EQ(files.registered, (std::vector<std::string>{"maps_ep3", "maps_ep3"}));
}

TEST_F(EpisodesLoopback, AFileFailingItsDigestIsFetchedAgain)
{
    installAdapterEngineHooks();
    files.setDownloadFolder(String8(m_support.c_str()));
    // "abc" and its MD5; the server first answers "abd".
    server.route((std::string(Path2) + "dlc_manifest.json").c_str(), 200,
                 "[{\"file_name\":\"check_ep2.ipk\",\"filesize\":3,"
                 "\"md5\":\"900150983cd24fb0d6963f7d28e17f72\"}]");
    server.route((std::string(Path2) + "check_ep2.ipk").c_str(), 200, "abd");

    std::unique_ptr<DlcManagerMobile> dlc = makeManager();
    EXPECT_EQ(dlc->downloadContent(2), 1u);
    bool watched = false;
    ASSERT_TRUE(runUntil(*dlc,
                         [&]
                         {
                             watched = watched || dlc->getCurrentState() == 6;
                             return watched && dlc->getCurrentState() == 5;
                         }));
    EXPECT_FALSE(std::filesystem::exists(m_support + "check_ep2.ipk"));
    server.route((std::string(Path2) + "check_ep2.ipk").c_str(), 200, "abc");
    ASSERT_TRUE(runUntil(*dlc, [&] { return dlc->getCurrentState() == 1; }));
    std::ifstream in(m_support + "check_ep2.ipk");
    std::stringstream landed;
    landed << in.rdbuf();
    EXPECT_EQ(landed.str(), "abc");
}
