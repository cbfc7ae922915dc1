// The download manager over the network transport, against a server on the
// loopback started by the test: a manifest through the foreground connection
// (disk mode) and a bundle through a background task.

#include "LoopbackHttpServer.h" // tests/support
#include "LoopbackTransport.h"  // tests/support
#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"
#include "adapters/DownloadManager_iOS/DownloadManager_iOS.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "platform/files/HomeFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace ZOR;

namespace
{
struct Owner : DownloadCompletionListener
{
    std::vector<std::pair<i32, std::string>> completions;
    void completeDownload(i32 size, const u8* data) override
    {
        completions.emplace_back(size, data ? std::string(reinterpret_cast<const char*>(data), size) : "");
    }
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DownloadLoopback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/zor_loopback_XXXXXX";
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

    // Updates the manager until 'done' holds (bounded wait).
    bool updateUntil(DownloadManager_iOS& manager, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            manager.update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static std::string s_home;
    LoopbackHttpServer server;
    Owner owner;
};

std::string DownloadLoopback::s_home;
} // namespace

TEST_F(DownloadLoopback, ManifestThroughTheConnectionAndBundleThroughTheSession)
{
    const std::string manifest = "{\"files\":[{\"name\":\"maps_ep3.ipk\"}]}";
    const std::string bundle(300000, 'b');
    server.route("/ep3/dlc_manifest.json", 200, manifest);
    server.route("/ep3/maps_ep3.ipk", 200, bundle);
    const std::string support = gDeviceInfo.applicationSupportDirectory.cStr();

    DownloadManager_iOS manager(&owner);
    ASSERT_NE(manager.getBackgroundController(), nullptr);
    manager.setDestFilename("ep3_manifest.json");
    EXPECT_EQ(manager.downloadFileAsynchronously(server.url("/ep3/dlc_manifest.json").c_str()), 0);
    ASSERT_TRUE(updateUntil(manager, [&] { return !owner.completions.empty(); }));
    EXPECT_EQ(owner.completions[0].first, static_cast<i32>(manifest.size()));
    EXPECT_EQ(owner.completions[0].second, manifest);
    EXPECT_EQ(readFile(support + "ep3_manifest.json"), manifest);

    manager.setDestFilename("");
    const i32 index = manager.downloadFileAsynchronously(server.url("/ep3/maps_ep3.ipk").c_str());
    EXPECT_EQ(index, 100000);
    BackgroundTransfertSessionController* controller = manager.getBackgroundController();
    ASSERT_TRUE(updateUntil(manager, [&] { return controller->getCopyResultForLink("maps_ep3.ipk") != nullptr; }));
    EXPECT_STREQ(controller->getCopyResultForLink("maps_ep3.ipk"), "OK");
    EXPECT_EQ(manager.getDownLoadCompletionwithIdx(index), 100);
    EXPECT_EQ(readFile(support + "maps_ep3.ipk.landing"), bundle);

    // A file the server does not have is a transfer error.
    const i32 missing = manager.downloadFileAsynchronously(server.url("/ep3/sound_ep3.ipk").c_str());
    ASSERT_TRUE(updateUntil(manager, [&] { return manager.checkErrorForIdx(missing) != nullptr; }));
    EXPECT_STREQ(manager.checkErrorForIdx(missing), "Transfer Error");
    EXPECT_EQ(controller->getCopyResultForLink("sound_ep3.ipk"), nullptr);
}
