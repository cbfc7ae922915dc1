#include "LogLineCapture.h"
#include "TransferFixture.h"
#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"
#include "adapters/DownloadManager_iOS/DownloadManager_iOS.h"

#include <vector>

using namespace ZOR;
using transfertest::scripted;

namespace
{
struct Owner : DownloadCompletionListener
{
    struct Completion
    {
        i32 size;
        std::string bytes;
    };
    std::vector<Completion> completions;
    void completeDownload(i32 size, const u8* data) override
    {
        completions.push_back({size, data ? std::string(reinterpret_cast<const char*>(data), size > 0 ? size : 0)
                                          : std::string("<null>")});
    }
};

const char* const kManifestURL = "https://content.test/ep3/dlc_manifest.json";
const char* const kBundleURL = "https://content.test/ep3/maps_ep3.ipk";

class DownloadManager : public transfertest::TransferTest
{
protected:
    // Made per test so that the background-session setting is read at init.
    DownloadManager_iOS& make(bool backgroundSessions)
    {
        scripted().setBackgroundSessions(backgroundSessions);
        manager = std::make_unique<DownloadManager_iOS>(&owner);
        return *manager;
    }
    u64 lastConnection() const { return scripted().getConnections().back().id; }

    Owner owner;
    std::unique_ptr<DownloadManager_iOS> manager;
};
} // namespace

TEST_F(DownloadManager, RoutesManifestsToTheConnectionAndTheRestToTheSession)
{
    DownloadManager_iOS& dm = make(true);
    ASSERT_NE(dm.getBackgroundController(), nullptr);
    EXPECT_EQ(dm.downloadFileAsynchronously(kManifestURL), 0);
    EXPECT_EQ(dm.downloadFileAsynchronously(kBundleURL), 100000);
    // The background download consumed id 1.
    EXPECT_EQ(dm.downloadFileAsynchronously("https://content.test/ep2/dlc_manifest.json?v=2"), 2);
    ASSERT_EQ(scripted().getConnections().size(), 2u);
    EXPECT_EQ(scripted().getConnections()[0].timeoutSeconds, 240u);
    ASSERT_EQ(scripted().getTasks().size(), 1u);
    EXPECT_EQ(scripted().getTasks()[0].url, kBundleURL);
    // Starting a download cancelled the current connection.
    EXPECT_TRUE(scripted().getConnections()[0].cancelled);

    // Without background sessions everything is a connection.
    DownloadManager_iOS& plain = make(false);
    EXPECT_EQ(plain.getBackgroundController(), nullptr);
    EXPECT_EQ(plain.downloadFileAsynchronously(kBundleURL), 0);
    EXPECT_EQ(scripted().getTasks().size(), 1u);
    EXPECT_EQ(plain.getDownloadingIdxFromFileName("maps_ep3.ipk"), -1);
    EXPECT_EQ(plain.checkErrorFor("maps_ep3.ipk"), nullptr);
    EXPECT_EQ(plain.getDownLoadCompletionwithIdx(100000), 0);
    EXPECT_FALSE(plain.isFreeSpaceIncreased());
}

TEST_F(DownloadManager, MemoryModeHandsTheBytesWhenTheLengthMatches)
{
    DownloadManager_iOS& dm = make(false);
    const std::string body = "{\"episode\":3}";
    dm.setDestFilename("");
    EXPECT_EQ(dm.downloadFileAsynchronously(kManifestURL), 0);
    scripted().connectionServe(lastConnection(), reinterpret_cast<const u8*>(body.data()), body.size(), 4);
    dm.update();
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].size, static_cast<i32>(body.size()));
    EXPECT_EQ(owner.completions[0].bytes, body);
    // Records of the key are gone.
    EXPECT_EQ(dm.getDownLoadCompletion("filename0"), -1);
    EXPECT_FALSE(dm.isConnectionCurrent());
}

TEST_F(DownloadManager, MemoryModeWithoutOrWithWrongLengthFails)
{
    DownloadManager_iOS& dm = make(false);
    const u8 bytes[] = {1, 2, 3, 4, 5};
    for (const i64 announced : {i64(-1), i64(9)})
    {
        owner.completions.clear();
        dm.downloadFileAsynchronously(kManifestURL);
        scripted().connectionResponse(lastConnection(), announced);
        scripted().connectionData(lastConnection(), bytes, 5);
        scripted().connectionFinish(lastConnection());
        dm.update();
        ASSERT_EQ(owner.completions.size(), 1u) << announced;
        EXPECT_EQ(owner.completions[0].size, -1) << announced;
        EXPECT_EQ(owner.completions[0].bytes, "<null>") << announced;
    }

    // Without any response the buffer still holds the 10,000,000 zero bytes
    // it started with.
    owner.completions.clear();
    {
        const ZOR::Test::LogLineCapture log;
        dm.downloadFileAsynchronously(kManifestURL);
        scripted().connectionFinish(lastConnection());
        dm.update();
        EXPECT_NE(log.lines.find("Succeeded! Received 10000000 bytes of data"), std::string::npos) << log.lines;
    }
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].size, -1);
}

TEST_F(DownloadManager, CompletionPercentWithoutBackgroundSessions)
{
    DownloadManager_iOS& dm = make(false);
    EXPECT_EQ(dm.getDownLoadCompletion("filename0"), -1);
    dm.downloadFileAsynchronously(kManifestURL);
    EXPECT_EQ(dm.getDownLoadCompletion("filename0"), 0); // 0 of the assumed size of 100
    scripted().connectionResponse(lastConnection(), 200);
    std::vector<u8> half(50, 7);
    scripted().connectionData(lastConnection(), half.data(), 50);
    dm.update();
    EXPECT_EQ(dm.getDownLoadCompletion("filename0"), 25);

    // Single precision throughout: 29 / 100 is 0.29f, times 100 rounds to
    // 29.0f (in double it would be 28.99999916 and truncate to 28).
    dm.downloadFileAsynchronously(kManifestURL);
    scripted().connectionResponse(lastConnection(), 100);
    std::vector<u8> part(29, 7);
    scripted().connectionData(lastConnection(), part.data(), 29);
    dm.update();
    EXPECT_EQ(dm.getDownLoadCompletion("filename1"), 29);
}

TEST_F(DownloadManager, CompletionPercentWithBackgroundSessionsComesFromTheController)
{
    DownloadManager_iOS& dm = make(true);
    dm.downloadFileAsynchronously(kManifestURL); // foreground key filename0
    const i32 index = dm.downloadFileAsynchronously(kBundleURL);
    scripted().taskProgress(kBundleURL, 300, 400);
    dm.update();
    EXPECT_EQ(dm.getDownLoadCompletion("filename0"), 0);
    EXPECT_EQ(dm.getDownLoadCompletion("maps_ep3.ipk"), 75);
    EXPECT_EQ(dm.getDownLoadCompletionwithIdx(index), 75);
    EXPECT_EQ(dm.getDownloadingIdxFromFileName("maps_ep3.ipk"), index);
    scripted().taskFail(kBundleURL, TransferErrorCode::NotConnectedToInternet, "offline");
    dm.update();
    EXPECT_STREQ(dm.checkErrorFor("maps_ep3.ipk"), "Connection Error");
    EXPECT_STREQ(dm.checkErrorForIdx(index), "Connection Error");
    dm.clean();
    EXPECT_EQ(dm.getDownloadingIdxFromFileName("maps_ep3.ipk"), -1);
}

TEST_F(DownloadManager, DiskModeLandsTheFileAndHandsItsOwnBytes)
{
    DownloadManager_iOS& dm = make(true);
    const std::string manifest = "{\"files\":[]}";
    // An older copy is replaced.
    {
        std::ofstream old(m_support + "ep3_manifest.json");
        old << "an older and longer manifest text";
    }
    dm.setDestFilename("ep3_manifest.json");
    dm.downloadFileAsynchronously(kManifestURL);
    scripted().connectionServe(lastConnection(), reinterpret_cast<const u8*>(manifest.data()), manifest.size(), 5);
    dm.update();
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].size, static_cast<i32>(manifest.size()));
    EXPECT_EQ(owner.completions[0].bytes, manifest);
    EXPECT_EQ(transfertest::readFile(m_support + "ep3_manifest.json"), manifest);
    EXPECT_FALSE(transfertest::exists(m_home + "/tmp/ep3_manifest.json"));
}

TEST_F(DownloadManager, DiskModeThatCannotWriteItsFileFails)
{
    DownloadManager_iOS& dm = make(true);
    const std::string command = "rm -rf '" + m_home + "/tmp'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    dm.setDestFilename("ep3_manifest.json");
    dm.downloadFileAsynchronously(kManifestURL);
    const u8 bytes[] = {'{', '}'};
    scripted().connectionServe(lastConnection(), bytes, 2, 2);
    dm.update();
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].size, -1);
}

// A foreground download is handed over in memory: past the cap it fails,
// whether its length is announced or only the bytes show it, and in disk
// mode no file is left.
TEST_F(DownloadManager, DownloadsOverTheInMemoryCapFail)
{
    const u32 over = static_cast<u32>(DownloadManager_iOS::MaxInMemoryBytes) + 1;
    const std::vector<u8> body(over, ' ');
    const struct
    {
        const char* name;
        const char* dest;
        bool announce;
    } cases[] = {
        {"memory, announced", "", true},
        {"memory, unannounced", "", false},
        {"disk, announced", "ep3_manifest.json", true},
        {"disk, unannounced", "ep3_manifest.json", false},
    };
    DownloadManager_iOS& dm = make(true);
    for (const auto& c : cases)
    {
        owner.completions.clear();
        dm.setDestFilename(c.dest);
        dm.downloadFileAsynchronously(kManifestURL);
        scripted().connectionResponse(lastConnection(), c.announce ? static_cast<i64>(over) : -1);
        scripted().connectionData(lastConnection(), body.data(), over);
        scripted().connectionFinish(lastConnection());
        dm.update();
        ASSERT_EQ(owner.completions.size(), 1u) << c.name;
        EXPECT_EQ(owner.completions[0].size, -1) << c.name;
        EXPECT_TRUE(dm.hasConnectionFailed()) << c.name;
        EXPECT_FALSE(transfertest::exists(m_support + "ep3_manifest.json")) << c.name;
        EXPECT_FALSE(transfertest::exists(m_home + "/tmp/ep3_manifest.json")) << c.name;
    }
    // At the cap itself the download goes through.
    owner.completions.clear();
    dm.setDestFilename("");
    dm.downloadFileAsynchronously(kManifestURL);
    scripted().connectionServe(lastConnection(), body.data(), over - 1, 65536);
    dm.update();
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].size, static_cast<i32>(over - 1));
}

TEST_F(DownloadManager, LocalNamesMustBePlain)
{
    DownloadManager_iOS& dm = make(true);
    for (const char* name : {"../ep3_manifest.json", "sub/ep3_manifest.json", "..", ".", "a\\b"})
    {
        dm.setDestFilename(name);
        EXPECT_EQ(dm.downloadFileAsynchronously(kManifestURL), -1) << name;
    }
    EXPECT_TRUE(scripted().getConnections().empty());
}

TEST_F(DownloadManager, FailuresAndCancelledConnections)
{
    DownloadManager_iOS& dm = make(false);
    // A connection that fails: completion -1, records removed.
    dm.downloadFileAsynchronously(kManifestURL);
    scripted().connectionResponse(lastConnection(), 10);
    scripted().connectionFail(lastConnection(), TransferErrorCode::TimedOut, "timed out");
    dm.update();
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].size, -1);
    EXPECT_TRUE(dm.hasConnectionFailed());
    EXPECT_EQ(dm.getDownLoadCompletion("filename0"), -1);

    // A stalled connection replaced by a new download ends without completion.
    owner.completions.clear();
    dm.downloadFileAsynchronously(kManifestURL);
    const u64 stalled = lastConnection();
    dm.downloadFileAsynchronously(kManifestURL);
    const u8 body[] = {'a', 'b'};
    scripted().connectionServe(stalled, body, 2, 2);
    scripted().connectionServe(lastConnection(), body, 2, 1);
    dm.update();
    ASSERT_EQ(owner.completions.size(), 1u);
    EXPECT_EQ(owner.completions[0].bytes, "ab");

    // No connection could be made: the id is answered and nothing follows.
    owner.completions.clear();
    scripted().setRefuseConnections(true);
    EXPECT_EQ(dm.downloadFileAsynchronously(kManifestURL), 3);
    dm.update();
    EXPECT_TRUE(owner.completions.empty());
}
