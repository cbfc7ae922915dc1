// The episode download manager over the mobile file manager, with a download
// manager played by the test: a table of served URLs, transfers that land
// their file (under its landing name) when the frame's downloads are
// updated, errors on demand. Without a thread manager the landed files are
// checked on the main thread, a frame after they landed.

#include "BigEndianBytes.h"
#include "adapters/AdapterEngineHooks.h"
#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "adapters/ZOR_ThreadManager/ZOR_ThreadManager.h"
#include "core/file/DeviceFolders.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/file/BundleManager.h"
#include "engine/file/DlcFileVerifier.h"
#include "engine/file/DlcManager.h"
#include "engine/file/DownloadLanding.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include "LogLineCapture.h"
#include "TestBundleWriter.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace ZOR;
namespace fs = std::filesystem;

namespace
{
const char* const Base2 = "https://cdn.test/0006/dlc/prod/171/iOS/1.182450.3488a/";
const char* const Base3 = "https://cdn.test/0006/dlc/prod/171/iOS/1.182450.3488b/";

// The MD5 of "abc".
const char* const Md5Abc = "900150983cd24fb0d6963f7d28e17f72";

class DlcTestSystem : public SystemAdapter
{
public:
    String8 userName() const override { return "tester"; }
    String8 dateTime() const override { return "now"; }
    int getCurrentNetworkConnectionType() override { return network; }
    f64 getTime() override { return now; }
    void displayWarningDialog(String8&, String8&) override { ++dialogs; }

    int network = 1;
    f64 now = 100.0;
    int dialogs = 0;
};

struct Transfer
{
    std::string name;
    std::string url;
    i32 completion = 0;
    std::string error;
};

// Background transfers land, under their landing name, at the next update;
// the foreground one (a manifest) lands in the folder and hands its bytes to
// the file manager.
class ServedDownloader : public FileDownloader
{
public:
    explicit ServedDownloader(FileManager_ZOR_iOS& owner) : m_owner(owner) {}

    void setDestFilename(const String8& name) override { m_dest = name.cStr(); }
    i32 downloadFileAsynchronously(const char* url) override
    {
        requested.push_back(url);
        if (m_dest.find("_manifest.json") != std::string::npos)
        {
            m_foreground.push_back({m_dest, url, 0, ""});
            return 0;
        }
        const auto known = m_indices.find(m_dest);
        // Like the transfer layer: a known download without error goes on.
        if (known != m_indices.end() && m_transfers[known->second].error.empty())
            return known->second;
        const i32 index = known != m_indices.end() ? known->second : 100000 + static_cast<i32>(m_indices.size());
        m_indices[m_dest] = index;
        m_transfers[index] = {m_dest, url, 0, ""};
        return index;
    }
    i32 getCompletion(const char*) override { return 0; }
    i32 getCompletion(i32 index) override
    {
        const auto it = m_transfers.find(index);
        return it == m_transfers.end() ? 0 : it->second.completion;
    }
    String8 getErrorText(const char*) override { return String8(""); }
    String8 getErrorText(i32 index) override
    {
        const auto it = m_transfers.find(index);
        return String8(it == m_transfers.end() ? "" : it->second.error.c_str());
    }
    i32 getIndexFromFileName(const char* name) override
    {
        const auto it = m_indices.find(name);
        return it == m_indices.end() ? -1 : it->second;
    }
    bool isFreeSpaceIncreased() override { return freeSpace; }
    void resetSession() override {}
    void clean() override
    {
        m_indices.clear();
        m_transfers.clear();
    }
    bool isResetSessionComplete() override { return true; }
    u32 update() override
    {
        u32 events = 0;
        for (const Transfer& transfer : m_foreground)
        {
            const auto served = serve(transfer.url);
            if (served)
            {
                write(transfer.name, *served);
                m_owner.completeDownload(static_cast<i32>(served->size()), reinterpret_cast<const u8*>(served->data()));
            }
            else
                m_owner.completeDownload(-1, nullptr);
            ++events;
        }
        m_foreground.clear();
        for (auto& [index, transfer] : m_transfers)
        {
            if (transfer.completion == 100 || !transfer.error.empty() || stalled.count(transfer.name))
                continue;
            const auto served = serve(transfer.url);
            if (!served)
            {
                transfer.error = "Transfer Error";
                continue;
            }
            write(transfer.name + DownloadLandingSuffix, *served);
            transfer.completion = 100;
            ++events;
        }
        return events;
    }
    void markFailed(const char* name) override
    {
        const auto known = m_indices.find(name);
        if (known != m_indices.end())
            m_transfers[known->second].error = "Transfer Error";
    }
    void failWith(const std::string& name, const char* error) { m_transfers[m_indices.at(name)].error = error; }

    std::map<std::string, std::string> files;
    // Answers served once, before the table's (a corrupted copy).
    std::map<std::string, std::string> once;
    std::set<std::string> stalled;
    std::vector<std::string> requested;
    std::string folder;
    bool freeSpace = false;

private:
    const std::string* serve(const std::string& url)
    {
        const auto first = once.find(url);
        if (first != once.end())
        {
            m_served = first->second;
            once.erase(first);
            return &m_served;
        }
        const auto it = files.find(url);
        return it == files.end() ? nullptr : &it->second;
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }

    FileManager_ZOR_iOS& m_owner;
    std::string m_dest;
    std::string m_served;
    std::vector<Transfer> m_foreground;
    std::map<std::string, i32> m_indices;
    std::map<i32, Transfer> m_transfers;
};

ServedDownloader* s_downloader = nullptr;
FileDownloader* makeServed(FileManager_ZOR_iOS& owner)
{
    s_downloader = new ServedDownloader(owner);
    return s_downloader;
}

// Records the bundle registrations instead of opening bundle files.
class DlcRecordingFiles : public FileManager_ZOR_iOS
{
public:
    bool registerBundle(const Path& name, BundleType, BundlePriority priority, const char*,
                        HddCachingPriority caching) override
    {
        String8 text;
        name.toString8(text);
        registered.push_back(text.cStr());
        EXPECT_EQ(static_cast<int>(priority), 2);
        EXPECT_EQ(static_cast<int>(caching), 2);
        return true;
    }
    std::vector<std::string> registered;
};

class TestDlc : public DlcManagerMobile
{
public:
    using DlcManagerMobile::buildDlcCheckUrl;
    using DlcManagerMobile::getdlcContentById;
    using DlcManagerMobile::getFileState;
    using DlcManagerMobile::wipeDownloadedContent;
};

std::string manifest(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string text = "[";
    for (const auto& [name, bytes] : files)
    {
        if (text.size() > 1)
            text += ",";
        text += "{\"file_name\":\"" + name + "\",\"filesize\":" + std::to_string(bytes.size()) + "}";
    }
    return text + "]";
}

class Episodes : public ::testing::Test
{
protected:
    // The adapters' tables the cases install go with them.
    ZOR::Test::EngineHooksScope m_engineHooks;

    void SetUp() override
    {
        String8::createThreadsData();
        char base[] = "/tmp/zor_episodes_XXXXXX";
        ASSERT_NE(mkdtemp(base), nullptr);
        m_folder = std::string(base) + "/";
        FileDownloader::s_creator = &makeServed;
        m_system = new DlcTestSystem();
        m_files = new DlcRecordingFiles();
        m_files->setDownloadFolder(String8(m_folder.c_str()));
        served().folder = m_folder;
        m_dlc = new TestDlc();
        m_dlc->setDownloadFolder(m_folder.c_str());
        m_dlc->setContentHost("https://cdn.test");
        m_dlc->setGameInfo("1.0.0", "171");
        installAdapterEngineHooks();
    }
    void TearDown() override
    {
        delete m_dlc;
        delete m_files;
        delete m_system;
        FileDownloader::s_creator = nullptr;
        std::error_code error;
        fs::remove_all(m_folder, error);
        String8::deleteThreadsData();
    }

    ServedDownloader& served() { return *s_downloader; }
    // One frame: the transfers' callbacks, then the manager's step.
    void frame()
    {
        m_files->updateDownloads();
        m_dlc->update();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void serveEpisode(const char* base, const std::vector<std::pair<std::string, std::string>>& files)
    {
        served().files[std::string(base) + "dlc_manifest.json"] = manifest(files);
        for (const auto& [name, bytes] : files)
            served().files[std::string(base) + name] = bytes;
    }
    void store(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder + name, std::ios::binary) << bytes;
    }
    bool present(const std::string& name) const { return fs::exists(m_folder + name); }

    std::string m_folder;
    DlcTestSystem* m_system = nullptr;
    DlcRecordingFiles* m_files = nullptr;
    TestDlc* m_dlc = nullptr;
};
} // namespace

TEST_F(Episodes, IdsOutsideTheDownloadableEpisodesAndNoNetwork)
{
    EXPECT_EQ(m_dlc->downloadContent(1), 0u);
    EXPECT_EQ(m_dlc->downloadContent(5), 0u);
    EXPECT_EQ(m_dlc->getContentState(1), 4u);
    EXPECT_EQ(m_dlc->getContentState(0), 6u);
    EXPECT_EQ(m_dlc->getContentState(5), 6u);
    EXPECT_EQ(m_dlc->getContentState(2), 0u);
    m_system->network = 0;
    EXPECT_EQ(m_dlc->downloadContent(2), 3u);
    EXPECT_EQ(m_dlc->getCurrentState(), 1u);
    EXPECT_TRUE(served().requested.empty());
    EXPECT_STREQ(m_dlc->getDlcCheckContentUrl(),
                 "https://dlc-check-dev.invalid/check_dlc.php?product=171&portal=iOS&game_version=1.0.0");

    // Before the game info: the URL is "NotSet", and the portal is empty
    // until the game info names it (the version and product are "NotSet").
    TestDlc fresh;
    EXPECT_STREQ(fresh.getDlcCheckContentUrl(), "NotSet");
    fresh.setProductionMode(true);
    fresh.buildDlcCheckUrl();
    EXPECT_STREQ(fresh.getDlcCheckContentUrl(),
                 "https://dlc-check.invalid/check_dlc.php?product=NotSet&portal=&game_version=NotSet");
}

TEST_F(Episodes, EpisodeThreeFetchesManifestsDownwardsThenFilesAndRegistersBothBundles)
{
    serveEpisode(Base2, {{"maps_ep2_pc.ipk", "two"}, {"sound_ep2.ipk", "sound"}});
    serveEpisode(Base3, {{"maps_ep3_pc.ipk", "three"}});

    EXPECT_EQ(m_dlc->downloadContent(3), 1u);
    EXPECT_EQ(m_dlc->getCurrentState(), 4u);
    EXPECT_EQ(m_dlc->getContentState(3), 2u);
    EXPECT_EQ(m_dlc->getContentDownloadProgression(3), 0u);
    // A request while busy is queued; only the greatest is served later.
    EXPECT_EQ(m_dlc->downloadContent(2), 2u);
    EXPECT_EQ(m_dlc->downloadContent(4), 2u);

    frame(); // episode 3's manifest lands: episode 2's is asked for
    EXPECT_EQ(m_dlc->getCurrentState(), 4u);
    EXPECT_EQ(m_dlc->getCurrentContent(), 2u);
    frame();
    EXPECT_EQ(m_dlc->getCurrentState(), 5u);
    ASSERT_EQ(served().requested.size(), 2u);
    EXPECT_EQ(served().requested[0], std::string(Base3) + "dlc_manifest.json");
    EXPECT_EQ(served().requested[1], std::string(Base2) + "dlc_manifest.json");
    EXPECT_TRUE(present("ep3_manifest.json"));
    EXPECT_TRUE(present("ep2_manifest.json"));
    ASSERT_EQ(m_dlc->getContents().size(), 3u);
    EXPECT_EQ(m_dlc->getContents()[0].m_contentId, 3u);

    frame(); // issues the three files
    EXPECT_EQ(m_dlc->getCurrentState(), 6u);
    EXPECT_EQ(m_dlc->getContentState(3), 2u);
    // They land under their landing names: nothing counts before its check.
    m_files->updateDownloads();
    EXPECT_TRUE(present("maps_ep2_pc.ipk.landing"));
    EXPECT_FALSE(present("maps_ep2_pc.ipk"));
    EXPECT_EQ(m_dlc->getContentState(3), 2u);
    EXPECT_EQ(m_dlc->getContentState(2), 2u);
    m_dlc->update(); // the watch pass sends them to their checks
    EXPECT_EQ(m_dlc->getCurrentState(), 6u);
    EXPECT_EQ(m_dlc->getPendingCheckCount(), 3u);
    EXPECT_EQ(m_dlc->getContentState(3), 2u);
    frame(); // checked and renamed into place: all done
    EXPECT_EQ(m_dlc->getCurrentState(), 9u);
    EXPECT_TRUE(present("maps_ep2_pc.ipk"));
    EXPECT_FALSE(present("maps_ep2_pc.ipk.checking"));
    EXPECT_EQ(m_dlc->getContentState(3), 4u);
    EXPECT_EQ(m_dlc->getContentState(2), 4u);
    EXPECT_EQ(m_dlc->getContentDownloadProgression(3), 100u);

    m_system->now += 3.0;
    frame();
    EXPECT_EQ(m_dlc->getCurrentState(), 9u) << "state 9 lasts more than 3 seconds";
    EXPECT_TRUE(m_files->registered.empty());
    m_system->now += 0.5;
    frame();
    // Each entry asks for its episode's bundle while the bundle manager does
    // not have it: the recording file manager registers nothing there, so
    // episode 2's two files both ask (as after a failed registration).
    EXPECT_EQ(m_files->registered, (std::vector<std::string>{"maps_ep3", "maps_ep2", "maps_ep2"}));
    // The queued request for episode 4 starts at once; 2 was dropped.
    EXPECT_EQ(m_dlc->getRequestedContent(), 4u);
    EXPECT_EQ(m_dlc->getCurrentState(), 3u);
    EXPECT_EQ(served().requested.back(), m_dlc->getContentUrl(4).cStr() + std::string("dlc_manifest.json"));
}

TEST_F(Episodes, ACorruptedFileIsDeletedAndFetchedAgain)
{
    const std::string good = "abc";
    served().files[std::string(Base2) + "dlc_manifest.json"] =
        std::string("[{\"file_name\":\"maps_ep2_pc.ipk\",\"filesize\":3,\"md5\":\"") + Md5Abc + "\"}]";
    served().files[std::string(Base2) + "maps_ep2_pc.ipk"] = good;
    served().once[std::string(Base2) + "maps_ep2_pc.ipk"] = "abd"; // right size, wrong digest

    EXPECT_EQ(m_dlc->downloadContent(2), 1u);
    EXPECT_EQ(m_dlc->getCurrentState(), 3u);
    frames(2); // manifest, issue
    EXPECT_EQ(m_dlc->getCurrentState(), 6u);
    frame(); // the copy lands and is sent to its check
    EXPECT_TRUE(present("maps_ep2_pc.ipk.checking"));
    EXPECT_EQ(m_dlc->getContentState(2), 2u);
    frame(); // the check fails
    EXPECT_FALSE(present("maps_ep2_pc.ipk"));
    EXPECT_FALSE(present("maps_ep2_pc.ipk.checking"));
    EXPECT_EQ(m_dlc->getCurrentState(), 5u) << "a mismatch counts as a transfer error";
    EXPECT_EQ(m_dlc->getRequestedContent(), 2u);
    EXPECT_EQ(m_dlc->getContentState(2), 3u);

    frames(3); // issued again, lands, is checked
    EXPECT_EQ(m_dlc->getCurrentState(), 9u);
    EXPECT_EQ(served().requested.size(), 3u) << "the manifest and the file twice";
    std::ifstream in(m_folder + "maps_ep2_pc.ipk");
    std::string landed;
    in >> landed;
    EXPECT_EQ(landed, good);
    EXPECT_EQ(m_dlc->getContentState(2), 4u);
}

TEST_F(Episodes, FileIntegrityChecks)
{
    store("f.bin", "abc");
    // Longer than one step of a check.
    store("big.bin", std::string(1500000, 'a'));
    const std::string path = m_folder + "f.bin";
    const std::string big = m_folder + "big.bin";
    const std::string missing = m_folder + "missing";
    const char* const Md5Big = "de903a5a2a7df6cef1817c455d413359";
    struct Case
    {
        const char* file;
        i64 size;
        const char* md5;
        bool ok;
    } cases[] = {
        {big.c_str(), 1500000, Md5Big, true},
        {big.c_str(), 1500000, "de903a5a2a7df6cef1817c455d41335a", false},
        {big.c_str(), 1499999, Md5Big, false},
        {big.c_str(), 1500001, Md5Big, false},
        {path.c_str(), 3, Md5Abc, true},
        {path.c_str(), 3, "900150983CD24FB0D6963F7D28E17F72", true},
        {path.c_str(), 3, "", true},
        {path.c_str(), 4, Md5Abc, false},
        {path.c_str(), 3, "900150983cd24fb0d6963f7d28e17f73", false},
        {path.c_str(), 3, "9001", false},
        {missing.c_str(), 0, "", false},
        {path.c_str(), -1, "", false},
        // 2^32 + 3: a size cut to 32 bits would pass.
        {path.c_str(), 4294967299LL, Md5Abc, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DlcFileVerifier::checkFile(c.file, c.size, c.md5), c.ok) << c.size << " " << c.md5;
}

TEST_F(Episodes, ManifestParsing)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::vector<std::string> names;
    } cases[] = {
        {"[{\"filesize\":5,\"md5\":\"x\",\"file_name\":\"a.ipk\",\"other\":1}]", true, {"a.ipk"}},
        {"[{\"file_name\":\"a\",\"filesize\":0},{\"file_name\":\"b\",\"filesize\":\"5\"},{\"filesize\":5}]", true, {}},
        {"[{\"file_name\":\"../x\",\"filesize\":1},{\"file_name\":\"a/b\",\"filesize\":1},"
         "{\"file_name\":\"..\",\"filesize\":1},{\"file_name\":\"c\",\"filesize\":1}]",
         true,
         {"c"}},
        {"[1, \"text\", null]", true, {}},
        {"{\"file_name\":\"a\",\"filesize\":1}", false, {}},
        {"[{\"file_name\":", false, {}},
        {"", false, {}},
    };
    // Sizes are whole numbers up to 2^53, 64-bit throughout.
    vector<DlcManagerMobile::DlcContent> sized;
    ASSERT_TRUE(DlcManagerMobile::readManifestContent(
        String8("[{\"file_name\":\"a\",\"filesize\":4294967299},{\"file_name\":\"b\",\"filesize\":9007199254740992},"
                "{\"file_name\":\"c\",\"filesize\":9007199254740994},{\"file_name\":\"d\",\"filesize\":-3},"
                "{\"file_name\":\"e\",\"filesize\":2.5},{\"file_name\":\"f\",\"filesize\":1e300}]"),
        sized, 2));
    ASSERT_EQ(sized.size(), 2u);
    EXPECT_EQ(sized[0].m_fileSize, 4294967299LL);
    EXPECT_EQ(sized[1].m_fileSize, 9007199254740992LL);

    for (const Case& c : cases)
    {
        vector<DlcManagerMobile::DlcContent> contents;
        // A manifest that is not a JSON array is refused with a line.
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(DlcManagerMobile::readManifestContent(String8(c.text), contents, 3), c.ok) << c.text;
        EXPECT_EQ(log.contains("manifest of episode 3 refused: not a JSON array"), !c.ok) << c.text;
        std::vector<std::string> names;
        for (const auto& content : contents)
        {
            names.push_back(content.m_fileName.cStr());
            EXPECT_EQ(content.m_contentId, 3u);
            EXPECT_EQ(content.m_downloadIdx, -1);
        }
        EXPECT_EQ(names, c.names) << c.text;
    }
}

// An entry whose "filesize" is missing, zero, negative, textual, fractional
// or too large for a double to hold exactly is never fetched nor checked: its
// episode reports a transfer error (3), never available (4), both when it is
// downloaded (the other files come in, then the download ends, logged, and is
// not retried) and when the files are found at start-up.
TEST_F(Episodes, EntriesWithoutAUsableSizeMakeATransferError)
{
    const char* const badSizes[] = {"",
                                    ",\"filesize\":0",
                                    ",\"filesize\":-3",
                                    ",\"filesize\":\"5\"",
                                    ",\"filesize\":5.5",
                                    ",\"filesize\":18446744073709551621"};
    const std::string good =
        std::string("{\"file_name\":\"maps_ep2_pc.ipk\",\"filesize\":3,\"md5\":\"") + Md5Abc + "\"}";
    for (const char* size : badSizes)
    {
        SCOPED_TRACE(size);
        const std::string text = "[" + good + ",{\"file_name\":\"sound_ep2.ipk\"" + size + "}]";
        for (bool stored : {false, true})
        {
            SCOPED_TRACE(stored ? "found at start-up" : "downloaded");
            for (const auto& entry : fs::directory_iterator(m_folder))
                fs::remove(entry.path());
            m_files->forgetExistingFiles();
            served().requested.clear();
            served().clean();
            served().files[std::string(Base2) + "dlc_manifest.json"] = text;
            served().files[std::string(Base2) + "maps_ep2_pc.ipk"] = "abc";
            served().files[std::string(Base2) + "sound_ep2.ipk"] = "sound";
            if (stored)
            {
                store("ep2_manifest.json", text);
                store("maps_ep2_pc.ipk", "abc");
                store("sound_ep2.ipk", "sound");
            }
            delete m_dlc;
            m_dlc = new TestDlc();
            m_dlc->setDownloadFolder(m_folder.c_str());
            m_dlc->setContentHost("https://cdn.test");
            m_dlc->setGameInfo("1.0.0", "171");

            std::vector<std::string> errors;
            {
                ZOR::Test::LogLineCapture capture(errors);
                if (stored)
                {
                    EXPECT_EQ(m_dlc->getContentState(2), 3u);
                    m_dlc->startEnumeration();
                }
                else
                    EXPECT_EQ(m_dlc->downloadContent(2), 1u);
                for (int i = 0; i < 12 && m_dlc->getCurrentState() != 1; ++i)
                {
                    frame();
                    m_system->now += 4.0;
                }
                frames(3);
            }
            EXPECT_EQ(m_dlc->getCurrentState(), 1u);
            EXPECT_EQ(m_dlc->getContentState(2), 3u);
            EXPECT_TRUE(m_files->registered.empty());
            const std::vector<std::string> fetched =
                stored ? std::vector<std::string>{}
                       : std::vector<std::string>{std::string(Base2) + "dlc_manifest.json",
                                                  std::string(Base2) + "maps_ep2_pc.ipk"};
            EXPECT_EQ(served().requested, fetched) << "the entry is never fetched, nothing is fetched again";
            bool named = false;
            for (const std::string& line : errors)
                named = named || line.find("sound_ep2.ipk") != std::string::npos;
            EXPECT_EQ(named, !stored) << "the refusal is logged when the download reads the manifest";
            EXPECT_FALSE(m_dlc->isFileVerified("sound_ep2.ipk"));
            // Asked again: one more manifest, the same end.
            if (!stored)
            {
                EXPECT_EQ(m_dlc->downloadContent(2), 1u);
                frames(6);
                EXPECT_EQ(m_dlc->getCurrentState(), 1u);
                EXPECT_EQ(m_dlc->getContentState(2), 3u);
                EXPECT_EQ(served().requested.size(), fetched.size() + 1);
            }
        }
    }
}

TEST_F(Episodes, ResumeFromStoredManifestsIssuesOnlyWhatIsMissing)
{
    store("ep2_manifest.json", manifest({{"maps_ep2_pc.ipk", "two"}}));
    store("maps_ep2_pc.ipk", "two");
    store("ep3_manifest.json", manifest({{"maps_ep3_pc.ipk", "three"}, {"sound_ep3.ipk", "sound"}}));
    store("maps_ep3_pc.ipk", "three");
    served().files[std::string(Base3) + "sound_ep3.ipk"] = "sound";
    served().stalled.insert("sound_ep3.ipk");

    // Files of an earlier run count once they are checked in this one.
    EXPECT_EQ(m_dlc->getContentState(2), 2u);
    EXPECT_EQ(m_dlc->getContentState(3), 0u) << "a listed file unknown to the transfer layer";
    m_dlc->startEnumeration();
    EXPECT_EQ(m_dlc->getCurrentState(), 6u);
    EXPECT_EQ(m_dlc->getRequestedContent(), 3u);
    ASSERT_EQ(m_dlc->getContents().size(), 2u);
    EXPECT_EQ(m_dlc->getContentDownloadProgression(3), 50u);

    frame();
    EXPECT_EQ(served().requested, (std::vector<std::string>{std::string(Base3) + "sound_ep3.ipk"}));
    EXPECT_EQ(m_dlc->getContentState(3), 2u);
    EXPECT_EQ(m_dlc->getContentState(2), 4u) << "checked in place, not fetched again";
    // The progression keeps its greatest value once resumed.
    fs::remove(m_folder + "maps_ep3_pc.ipk");
    m_files->forgetExistingFiles();
    EXPECT_EQ(m_dlc->getContentDownloadProgression(3), 50u);
    store("maps_ep3_pc.ipk", "three");

    served().stalled.clear();
    frames(2); // lands, checked
    EXPECT_EQ(m_dlc->getCurrentState(), 9u);
    m_system->now += 4.0;
    frame();
    // Both files of episode 3 ask (the recording file manager registers
    // nothing with the bundle manager).
    EXPECT_EQ(m_files->registered, (std::vector<std::string>{"maps_ep3", "maps_ep3"}));
    EXPECT_EQ(m_dlc->getCurrentState(), 1u);
}

// A file's state is that of the listed file of that very name: a name that is
// only part of a listed one is not listed.
TEST_F(Episodes, FileStatesAnswerForTheWholeName)
{
    store("ep2_manifest.json", manifest({{"maps_ep2_pc.ipk", "two"}}));
    m_dlc->getdlcContentById(2, true);
    ASSERT_EQ(m_dlc->getContents().size(), 1u);
    EXPECT_EQ(m_dlc->getFileState("ep2_pc.ipk"), static_cast<u32>(DlcManager::eContentNotDownloaded));
    EXPECT_EQ(m_dlc->getFileState("maps_ep2_pc.ipk"), static_cast<u32>(DlcManager::eContentUnknown))
        << "listed, unknown to the transfer layer";
}

TEST_F(Episodes, ErrorsWaitForNetworkOrDiskSpace)
{
    serveEpisode(Base2, {{"a.ipk", "a"}, {"b.ipk", "b"}});
    served().stalled = {"a.ipk", "b.ipk"};
    m_dlc->downloadContent(2);
    frames(3);
    ASSERT_EQ(m_dlc->getCurrentState(), 6u);

    // A disk error with another file still in progress: the dialog at once.
    served().failWith("a.ipk", "Disk error");
    frame();
    EXPECT_EQ(m_dlc->getCurrentState(), 10u);
    EXPECT_EQ(m_system->dialogs, 1);
    EXPECT_EQ(m_dlc->getContentState(2), 5u);
    frame();
    EXPECT_EQ(m_dlc->getCurrentState(), 10u);
    served().freeSpace = true;
    frame();
    EXPECT_EQ(m_dlc->getCurrentState(), 5u);
    EXPECT_EQ(m_dlc->getRequestedContent(), 2u);

    // A transfer error without network waits for it.
    served().stalled.clear();
    served().files.erase(std::string(Base2) + "b.ipk");
    m_system->network = 0;
    frames(3);
    EXPECT_EQ(m_dlc->getCurrentState(), 8u);
    EXPECT_EQ(m_dlc->getContentState(2), 3u);
    m_system->network = 1;
    served().files[std::string(Base2) + "b.ipk"] = "b";
    frame();
    EXPECT_EQ(m_dlc->getCurrentState(), 6u);
    frames(4);
    EXPECT_EQ(m_dlc->getCurrentState(), 9u);
    EXPECT_EQ(m_system->dialogs, 1);
}

TEST_F(Episodes, WipeDeletesOnlyEpisodeContent)
{
    store("ep2_manifest.json", manifest({{"maps_ep2_pc.ipk", "two"}}));
    store("maps_ep2_pc.ipk", "two");
    store("ep3_manifest.json", "[{\"file_name\":\"sound_ep3.ipk\",\"filesize\":5}]");
    store("sound_ep3.ipk", "sound");
    Path bundleFile("maps_ep3");
    BundleManager::FmtBundleFilename(bundleFile);
    const std::string bundle = bundleFile.getBasename();
    store(bundle, "bundle");
    store("savegame.dat", "keep");
    store("unlisted.ipk", "keep");
    store("sound_ep3.ipk.landing", "sou");
    store("maps_ep2_pc.ipk.checking", "tw");
    EXPECT_EQ(m_dlc->getContentState(2), 2u);
    frame();
    EXPECT_EQ(m_dlc->getContentState(2), 4u);

    m_dlc->wipeDownloadedContent();
    for (const char* gone : {"ep2_manifest.json", "maps_ep2_pc.ipk", "ep3_manifest.json", "sound_ep3.ipk",
                             "sound_ep3.ipk.landing", "maps_ep2_pc.ipk.checking"})
        EXPECT_FALSE(present(gone)) << gone;
    EXPECT_FALSE(present(bundle));
    EXPECT_TRUE(present("savegame.dat"));
    EXPECT_TRUE(present("unlisted.ipk"));
    EXPECT_EQ(m_dlc->getContentState(2), 0u) << "existence answers are forgotten with the files";
}

// Downloaded episodes built against another first episode are wiped: the
// engine signature of each registered episode bundle is compared with the
// first episode's; an episode bundle that cannot be opened counts as another.
TEST_F(Episodes, ContentOfAnotherFirstEpisodeIsWiped)
{
    struct Case
    {
        const char* name;
        u32 episodeTwoSignature; // 0: its bundle file is missing
        bool wiped;
    };
    const Case cases[] = {
        {"same signature", 0x1234u, false},
        {"other signature", 0x9999u, true},
        {"bundle missing", 0u, true},
    };
    for (const Case& c : cases)
    {
        DeviceFolders::setFolders(m_folder.c_str(), m_folder.c_str());
        const auto writeBundle = [&](const char* name, u32 signature)
        {
            std::vector<uint8_t> bytes = TestBundle::build({TestBundle::Entry(std::string(name) + "/a.txt", "a")});
            // Header word 10 is the engine signature.
            patchU32BE(bytes, 40, signature);
            Path file(name);
            BundleManager::FmtBundleFilename(file);
            String8 text;
            file.toString8(text);
            std::ofstream(m_folder + text.cStr(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        writeBundle("maps_ep1", 0x1234u);
        writeBundle("maps_ep2", c.episodeTwoSignature == 0 ? 0x1234u : c.episodeTwoSignature);
        store("ep2_manifest.json", manifest({{"level_ep2.ipk", "two"}}));
        store("level_ep2.ipk", "two");
        store("savegame.dat", "keep");

        BundleManager bundles;
        ASSERT_TRUE(bundles.registerBundle(Path("maps_ep1"), BundleType_Default, 1, nullptr, HddCachingPriority_None));
        ASSERT_TRUE(bundles.registerBundle(Path("maps_ep2"), BundleType_Default, 2, nullptr, HddCachingPriority_None));
        if (c.episodeTwoSignature == 0)
        {
            Path file("maps_ep2");
            BundleManager::FmtBundleFilename(file);
            String8 text;
            file.toString8(text);
            fs::remove(m_folder + text.cStr());
        }
        BundleManager* previous = Singletons::m_this->m_bundleManager;
        Singletons::m_this->m_bundleManager = &bundles;
        TestDlc dlc;
        dlc.setDownloadFolder(m_folder.c_str());
        dlc.CheckandDeleteOldContent();
        Singletons::m_this->m_bundleManager = previous;

        EXPECT_EQ(present("level_ep2.ipk"), !c.wiped) << c.name;
        EXPECT_EQ(present("ep2_manifest.json"), !c.wiped) << c.name;
        EXPECT_TRUE(present("savegame.dat")) << c.name;
        DeviceFolders::clearFolders();
    }
}

// Files found at start-up that nobody checked in this run: under their own
// name (landed while the program was not running, or by an earlier run) they
// are checked in place before the episode counts; under their landing or
// checking name (a stop before the check) they are checked and renamed into
// place. A mismatch is deleted; a file of a resumed download is fetched again.
TEST_F(Episodes, FilesFoundAtStartUpCountOnlyOnceChecked)
{
    struct Case
    {
        const char* name;
        const char* stored; // the file name found in the folder
        const char* bytes;
        u32 stateBefore; // before any check
        u32 stateAfter;  // once checked and settled
        int fetches;     // downloads of the file
    } cases[] = {
        {"good file under its own name", "maps_ep2_pc.ipk", "abc", 2, 4, 0},
        {"bad file under its own name", "maps_ep2_pc.ipk", "abd", 2, 0, 0},
        {"good file landed", "maps_ep2_pc.ipk.landing", "abc", 0, 4, 0},
        {"bad file landed", "maps_ep2_pc.ipk.landing", "abd", 0, 4, 1},
        {"good file left in its check", "maps_ep2_pc.ipk.checking", "abc", 0, 4, 0},
    };
    const std::string file = std::string(Base2) + "maps_ep2_pc.ipk";
    for (const Case& c : cases)
    {
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove(entry.path());
        m_files->forgetExistingFiles();
        served().requested.clear();
        served().clean();
        served().files[file] = "abc";
        store("ep2_manifest.json",
              std::string("[{\"file_name\":\"maps_ep2_pc.ipk\",\"filesize\":3,\"md5\":\"") + Md5Abc + "\"}]");
        store(c.stored, c.bytes);
        delete m_dlc;
        m_dlc = new TestDlc();
        m_dlc->setDownloadFolder(m_folder.c_str());
        m_dlc->setContentHost("https://cdn.test");
        m_dlc->setGameInfo("1.0.0", "171");

        EXPECT_EQ(m_dlc->getContentState(2), c.stateBefore) << c.name;
        m_dlc->startEnumeration();
        for (int i = 0; i < 12 && m_dlc->getCurrentState() != 1; ++i)
        {
            frame();
            m_system->now += 1.0;
        }
        frame();
        EXPECT_EQ(m_dlc->getCurrentState(), 1u) << c.name;
        EXPECT_EQ(m_dlc->getContentState(2), c.stateAfter) << c.name;
        EXPECT_EQ(static_cast<int>(served().requested.size()), c.fetches) << c.name;
        std::ifstream in(m_folder + "maps_ep2_pc.ipk");
        std::string landed;
        in >> landed;
        EXPECT_EQ(landed, c.stateAfter == 4 ? "abc" : "") << c.name;
        EXPECT_FALSE(present("maps_ep2_pc.ipk.landing")) << c.name;
        EXPECT_FALSE(present("maps_ep2_pc.ipk.checking")) << c.name;
    }
}

namespace
{
std::atomic<bool> s_holdChecks{false};
std::atomic<int> s_checksOnMainThread{0};
std::thread::id s_mainThread;
// Holds the checking thread (at most 10 s) while the test asks it to.
void holdCheck(const char*)
{
    if (std::this_thread::get_id() == s_mainThread)
        ++s_checksOnMainThread;
    for (int i = 0; i < 10000 && s_holdChecks; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

// With a thread manager the digests are read on a thread of their own: the
// frames go on while a check is held, and the file counts only once its
// check answered. A copy that fails is deleted and fetched again.
TEST_F(Episodes, LandedFilesAreCheckedOffTheMainThread)
{
    auto threads = std::make_unique<ZOR_ThreadManager>();
    // The manager, and its checking thread, end before the thread manager.
    struct EndFirst
    {
        TestDlc*& dlc;
        ~EndFirst()
        {
            s_holdChecks = false;
            delete dlc;
            dlc = nullptr;
            DlcFileVerifier::s_beforeCheck = nullptr;
        }
    } endFirst{m_dlc};
    s_mainThread = std::this_thread::get_id();
    s_checksOnMainThread = 0;
    s_holdChecks = true;
    DlcFileVerifier::s_beforeCheck = &holdCheck;
    served().files[std::string(Base2) + "dlc_manifest.json"] =
        std::string("[{\"file_name\":\"maps_ep2_pc.ipk\",\"filesize\":3,\"md5\":\"") + Md5Abc + "\"}]";
    served().files[std::string(Base2) + "maps_ep2_pc.ipk"] = "abc";
    served().once[std::string(Base2) + "maps_ep2_pc.ipk"] = "abd";

    EXPECT_EQ(m_dlc->downloadContent(2), 1u);
    frames(3); // manifest, issue, the bad copy lands and goes to its check
    ASSERT_EQ(m_dlc->getPendingCheckCount(), 1u);
    for (int i = 0; i < 5; ++i)
    {
        frame();
        EXPECT_EQ(m_dlc->getCurrentState(), 6u);
        EXPECT_EQ(m_dlc->getContentState(2), 2u);
        EXPECT_EQ(m_dlc->getPendingCheckCount(), 1u);
    }
    EXPECT_FALSE(present("maps_ep2_pc.ipk"));
    EXPECT_TRUE(m_files->registered.empty());

    s_holdChecks = false;
    const auto runUntil = [&](const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
        {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return m_dlc->getCurrentState() == 9; }));
    EXPECT_EQ(m_dlc->getContentState(2), 4u);
    std::ifstream in(m_folder + "maps_ep2_pc.ipk");
    std::string landed;
    in >> landed;
    EXPECT_EQ(landed, "abc");
    EXPECT_EQ(served().requested.size(), 3u) << "the manifest and the file twice";
    EXPECT_EQ(s_checksOnMainThread, 0);
}

// Names from a stored manifest are paths in the download folder only when
// they are plain file names: a name leading out of the folder counts as
// nothing, even when a file is there.
TEST_F(Episodes, StoredManifestNamesStayInsideTheFolder)
{
    const std::string inner = m_folder + "downloads/";
    fs::create_directory(inner);
    store("outside.ipk", "x");
    m_files->setDownloadFolder(String8(inner.c_str()));
    m_dlc->setDownloadFolder(inner.c_str());
    for (const char* name : {"../outside.ipk", "./../outside.ipk", ".", ".."})
    {
        std::ofstream(inner + "ep2_manifest.json")
            << "[{\"file_name\":\"" << name << "\",\"filesize\":1,\"md5\":\"\"}]";
        m_files->forgetExistingFiles();
        EXPECT_EQ(m_dlc->getContentState(2), 0u) << name;
    }
    EXPECT_TRUE(present("outside.ipk"));
}

// Manifests are held in memory whole: one over the cap is refused, stored or
// received.
TEST_F(Episodes, OversizedManifestsAreRefused)
{
    const std::string padded =
        "[{\"file_name\":\"a.ipk\",\"filesize\":1}" + std::string(DlcManagerMobile::MaxManifestBytes, ' ') + "]";
    store("ep2_manifest.json", padded);
    store("a.ipk", "a");
    EXPECT_EQ(m_dlc->getContentState(2), 0u) << "a stored manifest over the cap lists nothing";
    frame();
    EXPECT_EQ(m_dlc->getContentState(2), 0u);

    fs::remove(m_folder + "ep2_manifest.json");
    m_files->forgetExistingFiles();
    served().files[std::string(Base2) + "dlc_manifest.json"] = padded;
    served().files[std::string(Base2) + "a.ipk"] = "a";
    EXPECT_EQ(m_dlc->downloadContent(2), 1u);
    frames(2);
    EXPECT_TRUE(m_dlc->getContents().empty()) << "a received manifest over the cap is not read";
    EXPECT_EQ(m_dlc->getCurrentState(), 3u) << "asked for again, as any unreadable manifest";
    for (const std::string& url : served().requested)
        EXPECT_EQ(url, std::string(Base2) + "dlc_manifest.json");
}
