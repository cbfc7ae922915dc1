#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "core/file/Path.h"
#include "core/string/String8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ZOR;
namespace fs = std::filesystem;

namespace
{
// The platform download manager as the file manager sees it: answers set by
// the test, calls recorded.
class FakeDownloader : public FileDownloader
{
public:
    void setDestFilename(const String8& name) override { destNames.push_back(name.cStr()); }
    i32 downloadFileAsynchronously(const char* url) override
    {
        urls.push_back(url);
        return nextId;
    }
    i32 getCompletion(const char* name) override { return completedName == name ? 100 : 40; }
    i32 getCompletion(i32 index) override { return index == completedIndex ? 100 : 40; }
    String8 getErrorText(const char* name) override { return String8(errorName == name ? errorText.c_str() : ""); }
    String8 getErrorText(i32 index) override { return String8(index == errorIndex ? errorText.c_str() : ""); }
    i32 getIndexFromFileName(const char* name) override { return std::strcmp(name, "ep3.ipk") == 0 ? 100004 : -1; }
    bool isFreeSpaceIncreased() override { return false; }
    void resetSession() override { ++resets; }
    void clean() override {}
    bool isResetSessionComplete() override { return resets > 0; }

    std::vector<std::string> destNames;
    std::vector<std::string> urls;
    i32 nextId = 0;
    std::string completedName;
    i32 completedIndex = -1;
    std::string errorName;
    i32 errorIndex = -1;
    std::string errorText;
    u32 resets = 0;
};

FileDownloader* makeFake(FileManager_ZOR_iOS&)
{
    return new FakeDownloader();
}

void writeFile(const fs::path& path, const char* text = "x")
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class FileManagerIOS : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        char base[] = "/tmp/zor_fm_ios_XXXXXX";
        ASSERT_NE(mkdtemp(base), nullptr);
        m_base = base;
        m_folder = m_base / "Library/Application Support";
        fs::create_directories(m_folder);
        FileDownloader::s_creator = &makeFake;
        m_files = new FileManager_ZOR_iOS();
        m_files->setDownloadFolder(String8(m_folder.c_str()));
    }
    void TearDown() override
    {
        delete m_files;
        FileDownloader::s_creator = nullptr;
        std::error_code error;
        fs::remove_all(m_base, error);
        String8::deleteThreadsData();
    }

    FakeDownloader& fake() { return *static_cast<FakeDownloader*>(m_files->getDownloader()); }
    std::string inFolder(const char* name) const { return (m_folder / name).string(); }

    fs::path m_base;
    fs::path m_folder;
    FileManager_ZOR_iOS* m_files = nullptr;
};

TEST_F(FileManagerIOS, ForegroundSlotCompletesOnceAndEmptiesOnRelease)
{
    fake().nextId = 7;
    m_files->asynchUrlDownload("https://host/check", nullptr, nullptr, 0);
    EXPECT_EQ(fake().destNames, (std::vector<std::string>{""}));
    EXPECT_EQ(fake().urls, (std::vector<std::string>{"https://host/check"}));
    EXPECT_EQ(m_files->getCurrentAsyncDownloadId(), 7);
    EXPECT_FALSE(m_files->isAsyncDownloadComplete(7));

    m_files->completeDownload(-1, nullptr);
    EXPECT_TRUE(m_files->isAsyncDownloadComplete(7));
    i32 size = 0;
    EXPECT_EQ(m_files->completeAndRetrieveAsyncDownload(7, size), nullptr);
    EXPECT_EQ(size, -1);

    m_files->releaseAsyncDownload();
    EXPECT_FALSE(m_files->isAsyncDownloadComplete(7));
    EXPECT_EQ(m_files->getCurrentAsyncDownloadId(), -1);
}

TEST_F(FileManagerIOS, SecondCompletionReplacesTheFirstCopy)
{
    m_files->asynchUrlDownload("https://host/a", "manifest.json", nullptr, 0);
    EXPECT_EQ(fake().destNames, (std::vector<std::string>{"manifest.json"}));
    m_files->completeDownload(5, reinterpret_cast<const u8*>("first"));
    // Before the release a second answer arrives: the first copy is freed
    // (the leak checker reports it otherwise) and the new bytes are kept.
    m_files->completeDownload(6, reinterpret_cast<const u8*>("second"));
    i32 size = 0;
    const char* bytes = static_cast<const char*>(m_files->completeAndRetrieveAsyncDownload(0, size));
    ASSERT_EQ(size, 6);
    EXPECT_EQ(std::string(bytes, 6), "second");
    // A size without bytes is a failure, not a copy from nowhere.
    m_files->completeDownload(4, nullptr);
    EXPECT_EQ(m_files->completeAndRetrieveAsyncDownload(0, size), nullptr);
    EXPECT_EQ(size, -1);
    m_files->releaseAsyncDownload();
    // A copy never released is freed with the file manager.
    m_files->completeDownload(5, reinterpret_cast<const u8*>("third"));
}

TEST_F(FileManagerIOS, LocalNamesMustStayInsideTheDownloadFolder)
{
    const char* refused[] = {
        "../escape.ipk", "sub/../../escape.ipk", "sub\\..\\..\\escape.ipk", "./ep2.ipk", "/tmp/escape.ipk", ".", ".."};
    for (const char* name : refused)
    {
        m_files->asynchUrlDownload("https://host/x", name, nullptr, 0);
        EXPECT_TRUE(m_files->isAsyncDownloadComplete(0)) << name;
        i32 size = 0;
        EXPECT_EQ(m_files->completeAndRetrieveAsyncDownload(0, size), nullptr) << name;
        EXPECT_EQ(size, -1) << name;
        m_files->releaseAsyncDownload();
    }
    EXPECT_TRUE(fake().urls.empty());
    // A name below the folder is a place inside it.
    m_files->asynchUrlDownload("https://host/ep3", "maps/ep3.ipk", nullptr, 0);
    EXPECT_EQ(fake().destNames, (std::vector<std::string>{"maps/ep3.ipk"}));
    EXPECT_EQ(fake().urls, (std::vector<std::string>{"https://host/ep3"}));
    EXPECT_TRUE(FileManager_ZOR_iOS::isPlainName("ep2_manifest.json"));
    EXPECT_TRUE(FileManager_ZOR_iOS::isPlainName("..hidden"));
    EXPECT_TRUE(FileManager_ZOR_iOS::isPlainName("maps/ep3.ipk"));
    EXPECT_TRUE(FileManager_ZOR_iOS::isPlainName("maps/..ep3/a.ipk"));
    EXPECT_FALSE(FileManager_ZOR_iOS::isPlainName(""));
    EXPECT_FALSE(FileManager_ZOR_iOS::isPlainName(nullptr));
}

TEST_F(FileManagerIOS, DownloadQueriesGoToTheDownloadManager)
{
    fake().completedName = "ep2.ipk";
    fake().completedIndex = 100001;
    fake().errorIndex = 100002;
    fake().errorText = "Disk error";
    fake().errorName = "ep4.ipk";
    EXPECT_TRUE(m_files->isAsyncDownloadComplete("ep2.ipk"));
    EXPECT_FALSE(m_files->isAsyncDownloadComplete("ep3.ipk"));
    EXPECT_TRUE(m_files->isSilentDownloadComplete(100001));
    EXPECT_EQ(m_files->getFileDownloadProgression("ep3.ipk"), 40);
    EXPECT_EQ(m_files->getFileDownloadProgression(100001), 100);
    EXPECT_EQ(m_files->checkDownloadErrorFor(100002), 1);
    EXPECT_EQ(m_files->checkDomaineErrorFor(100002), 1);
    EXPECT_EQ(m_files->checkDownloadErrorFor(100001), 0);
    EXPECT_EQ(m_files->checkDownloadErrorFor("ep4.ipk"), 1);
    EXPECT_EQ(m_files->checkDownloadErrorFor("ep2.ipk"), 0);
    fake().errorText = "The network connection was lost.";
    EXPECT_EQ(m_files->checkDomaineErrorFor(100002), 0);
    EXPECT_EQ(m_files->getDownloadingIdxFromFileName("ep3.ipk"), 100004);
    EXPECT_EQ(m_files->getDownloadingIdxFromFileName("ep3"), -1);
    EXPECT_FALSE(m_files->isFreeSpaceIncreased());
    EXPECT_FALSE(m_files->isResetSessionComplete());
    m_files->resetSession();
    EXPECT_TRUE(m_files->isResetSessionComplete());

    // Without a download manager nothing is complete and nothing starts.
    m_files->shutdown();
    EXPECT_FALSE(m_files->isAsyncDownloadComplete("ep2.ipk"));
    m_files->asynchUrlDownload("https://host/x", "a", nullptr, 0);
    // The caller waiting on the slot learns that it failed.
    EXPECT_TRUE(m_files->isAsyncDownloadComplete(0));
    i32 size = 0;
    EXPECT_EQ(m_files->completeAndRetrieveAsyncDownload(0, size), nullptr);
    EXPECT_EQ(size, -1);
    m_files->releaseAsyncDownload();
    EXPECT_EQ(m_files->getDownloadingIdxFromFileName("ep3.ipk"), -1);
    EXPECT_FALSE(m_files->isFreeSpaceIncreased());
}

TEST_F(FileManagerIOS, ListsOnlyBundleFilesOfTheDownloadFolder)
{
    vector<Path> contents;
    writeFile(m_folder / "ep2_manifest.json");
    EXPECT_FALSE(m_files->enumerateDownloadContents(contents));
    EXPECT_EQ(contents.size(), 0u);

    writeFile(m_folder / "ep2.ipk");
    writeFile(m_folder / "maps/ep3.ipk");
    writeFile(m_folder / "ep3.ipk.part");
    EXPECT_TRUE(m_files->enumerateDownloadContents(contents));
    std::vector<std::string> found;
    for (const Path& path : contents)
    {
        String8 text;
        path.toString8(text);
        found.push_back(text.cStr());
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"ep2.ipk", "maps/ep3.ipk"}));
}

TEST_F(FileManagerIOS, DeletesOnlyInsideTheDownloadFolder)
{
    writeFile(m_base / "outside.ipk");
    writeFile(m_folder / "ep2.ipk");
    writeFile(m_base / "Library/Application Support2/ep2.ipk");
    struct Refused
    {
        std::string text;
        bool holdsTheFolder;
    };
    const Refused refused[] = {
        {(m_base / "outside.ipk").string(), false},
        {m_folder.string() + "/", true},
        {m_folder.string() + "/../../outside.ipk", false},
        {"/link" + inFolder("ep2.ipk"), true},
        {(m_base / "Library/Application Support2/ep2.ipk").string(), false},
    };
    for (const Refused& item : refused)
    {
        EXPECT_FALSE(m_files->deleteDownloadContent(Path(item.text.c_str()))) << item.text;
        // The query only looks for the folder's path in the text.
        EXPECT_EQ(m_files->isDownloadContentFile(Path(item.text.c_str())), item.holdsTheFolder) << item.text;
    }
    EXPECT_TRUE(fs::exists(m_base / "outside.ipk"));
    EXPECT_TRUE(fs::exists(m_base / "Library/Application Support2/ep2.ipk"));
    EXPECT_TRUE(fs::exists(m_folder));

    EXPECT_TRUE(m_files->isDownloadContentFile(Path(inFolder("ep2.ipk").c_str())));
    EXPECT_TRUE(m_files->deleteDownloadContent(Path(inFolder("ep2.ipk").c_str())));
    EXPECT_FALSE(fs::exists(m_folder / "ep2.ipk"));
    // A missing item inside the folder is logged, and still answers true.
    EXPECT_TRUE(m_files->deleteDownloadContent(Path(inFolder("ep2.ipk").c_str())));
}

TEST_F(FileManagerIOS, ExistenceCacheMatchesExactPathsAndForgetsRemovals)
{
    const std::string bundle = inFolder("maps_ep2.ipk");
    const std::string shorter = inFolder("ep2.ipk"); // a suffix, not the same file
    writeFile(bundle);
    EXPECT_TRUE(m_files->fileExist(bundle.c_str()));
    EXPECT_FALSE(m_files->fileExist(shorter.c_str()));
    EXPECT_FALSE(m_files->fileExist(inFolder("maps_ep2").c_str()));
    EXPECT_EQ(m_files->getExistCacheSize(), 1u);

    // Found once, answered from the cache afterwards.
    fs::remove(bundle);
    EXPECT_TRUE(m_files->fileExist(bundle.c_str()));

    // A delete through the file manager drops the answer.
    writeFile(bundle);
    EXPECT_TRUE(m_files->deleteDownloadContent(Path(bundle.c_str())));
    EXPECT_FALSE(m_files->fileExist(bundle.c_str()));

    // A rename drops the answers for both names.
    writeFile(m_folder / "ep3.tmp");
    const std::string from = inFolder("ep3.tmp");
    const std::string to = inFolder("ep3.ipk");
    EXPECT_TRUE(m_files->fileExist(from.c_str()));
    m_files->renameFile(m_folder.c_str(), "ep3.tmp", "ep3.ipk");
    EXPECT_FALSE(m_files->fileExist(from.c_str()));
    EXPECT_TRUE(m_files->fileExist(to.c_str()));
    EXPECT_TRUE(m_files->fileExistIn(m_folder.c_str(), "ep3.ipk"));
    EXPECT_TRUE(m_files->fileExistIn((m_folder.string() + "/").c_str(), "ep3.ipk"));

    // Deleting a folder drops every answer under it; a wipe drops all.
    writeFile(m_folder / "maps/a.ipk");
    const std::string inner = inFolder("maps/a.ipk");
    EXPECT_TRUE(m_files->fileExist(inner.c_str()));
    EXPECT_TRUE(m_files->deleteDownloadContent(Path(inFolder("maps/").c_str())));
    EXPECT_FALSE(fs::exists(m_folder / "maps"));
    EXPECT_FALSE(m_files->fileExist(inner.c_str()));
    fs::remove(to);
    m_files->forgetExistingFiles();
    EXPECT_FALSE(m_files->fileExist(to.c_str()));
}

TEST_F(FileManagerIOS, RenamesAndLookupsStayInsideTheFolder)
{
    writeFile(m_folder / "ep2.ipk");
    writeFile(m_base / "secret.txt");
    m_files->renameFile(m_folder.c_str(), "ep2.ipk", "../moved.ipk");
    m_files->renameFile(m_folder.c_str(), "../../secret.txt", "stolen.txt");
    EXPECT_TRUE(fs::exists(m_folder / "ep2.ipk"));
    EXPECT_TRUE(fs::exists(m_base / "secret.txt"));
    EXPECT_FALSE(fs::exists(m_folder / "stolen.txt"));
    EXPECT_FALSE(m_files->fileExistIn(m_folder.c_str(), "../../secret.txt"));
    EXPECT_FALSE(m_files->fileExistIn(m_folder.c_str(), ""));
    EXPECT_FALSE(m_files->fileExistIn(m_folder.c_str(), "maps/./ep2.ipk"));
    EXPECT_FALSE(m_files->fileExistIn(m_folder.c_str(), (m_folder / "ep2.ipk").c_str()));

    // Names below the folder are looked up and renamed there.
    writeFile(m_folder / "maps/ep3.ipk");
    writeFile(m_folder / "maps/a.tmp");
    EXPECT_TRUE(m_files->fileExistIn(m_folder.c_str(), "maps/ep3.ipk"));
    m_files->renameFile(m_folder.c_str(), "maps/a.tmp", "maps/a.ipk");
    EXPECT_FALSE(fs::exists(m_folder / "maps/a.tmp"));
    EXPECT_TRUE(fs::exists(m_folder / "maps/a.ipk"));
    EXPECT_TRUE(m_files->fileExistIn(m_folder.c_str(), "maps/a.ipk"));
    // A failed rename (missing source) is ignored.
    m_files->renameFile(m_folder.c_str(), "missing.ipk", "other.ipk");
    EXPECT_FALSE(fs::exists(m_folder / "other.ipk"));
}
} // namespace
