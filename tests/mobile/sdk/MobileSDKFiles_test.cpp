// The SDK's file areas and file operations, and the device answers behind
// them: ids from the keychain, the user agent and the proxy lookup.

#include "RozediZidoKeyChain.h"
#include "TempFilePath.h"
#include "common/FileSystem.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/ios/Device.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/ApplicationInfo.h"
#include "platform/system/KeyChain.h"
#include "platform/system/PlatformLog.h"
#include "platform/system/ProxySettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace
{
class MobileSDKFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_root.path().empty());
        ASSERT_TRUE(ZOR::HomeFolders::create((m_root.path() + "home").c_str()));
        ::mkdir((m_root.path() + "bundle").c_str(), 0755);
        ZOR::MainBundle::setResourceFolder((m_root.path() + "bundle").c_str());
        ZOR::KeyChain::setFile((m_root.path() + "keychain").c_str());
        ZOR::KeyChain::reset();
        ZOR::ProxySettings::reset();
        ZOR::ApplicationInfo::reset();
        DeviceForgetCaches();
    }
    void TearDown() override
    {
        DeviceForgetCaches();
        ZOR::ProxySettings::reset();
        ZOR::KeyChain::setFile(nullptr);
        ZOR::MainBundle::setResourceFolder(nullptr);
        ZOR::HomeFolders::setHome(nullptr);
        ZOR::ShellRunLoop::main().runHandOvers();
    }

    std::string bundle(const char* name) const { return m_root.path() + "bundle" + name; }
    std::string documents(const char* name) const { return m_root.path() + "home/Documents" + name; }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ZOR::Test::TempFolder m_root{"msdkfiles"};
};
} // namespace

TEST_F(MobileSDKFilesTest, AreasMapToTheApplicationFolders)
{
    EXPECT_EQ(std::string(PathPrefix(MSDK_AREA_PUBLIC_GAME_DATA)), m_root.path() + "bundle/");
    EXPECT_EQ(std::string(PathPrefix(MSDK_AREA_PRIVATE_USER_DATA)), m_root.path() + "home/Documents");
    EXPECT_EQ(std::string(PathPrefix(MSDK_AREA_PUBLIC_USER_DATA)), m_root.path() + "home/Library/Application Support");
    EXPECT_EQ(std::string(PathPrefix(MSDK_AREA_PUBLIC_CACHE)), m_root.path() + "home/Library/Caches");
    EXPECT_EQ(PathPrefix(MSDK_AREA_PRIVATE_CACHE), nullptr);
    EXPECT_EQ(PathPrefix(static_cast<msdk_FileArea>(9)), nullptr);

    ::mkdir(documents("/msdk").c_str(), 0755);
    EXPECT_FALSE(FileExist("/msdk", MSDK_AREA_PRIVATE_USER_DATA));
    EXPECT_TRUE(DirectoryExist("/msdk", MSDK_AREA_PRIVATE_USER_DATA));
    write(documents("/file"), "x");
    EXPECT_TRUE(FileExist("/file", MSDK_AREA_PRIVATE_USER_DATA));

    ZOR::PlatformLog::startCapture();
    DefaultSetMinimalLogLvl(0);
    EXPECT_EQ(FileOpen("/file", MSDK_FILE_READ, MSDK_AREA_PRIVATE_CACHE), nullptr);
    DefaultSetMinimalLogLvl(4);
    EXPECT_NE(ZOR::PlatformLog::captured().find("[FileOpen] Prefix is NULL. Unable to get path for area : 3"),
              std::string::npos);
    Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
    ZOR::PlatformLog::stopCapture();
}

TEST_F(MobileSDKFilesTest, FileModesAndOperations)
{
    const struct
    {
        int mode;
        const char* text;
    } modes[] = {{1, "r"},    {2, "r+"}, {9, "rb"}, {10, "wb"}, {18, "w"}, {26, "wb"}, {27, "w+b"},
                 {30, "a+b"}, {8, ""},   {17, ""},  {25, ""},   {0, ""},   {32, ""},   {-1, ""}};
    for (const auto& m : modes)
        EXPECT_STREQ(FileModeText(m.mode), m.text) << m.mode;
    for (int mode : {0, 8, 17, 25, 40})
        EXPECT_EQ(FileOpen("/f", mode, MSDK_AREA_PRIVATE_USER_DATA), nullptr) << mode;

    msdk_File* file = FileOpen("/f", 26, MSDK_AREA_PRIVATE_USER_DATA);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileWrite(file, "hello world", 11), 11);
    EXPECT_EQ(FileWrite(file, "", 0), -1); // nothing written
    EXPECT_EQ(FileSize(file), 11);
    EXPECT_TRUE(FileClose(file));
    file = FileOpen("/f", 9, MSDK_AREA_PRIVATE_USER_DATA);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileSeek(file, -5, 2), 6);
    char text[16] = {};
    EXPECT_EQ(FileRead(file, text, sizeof(text)), 5);
    EXPECT_STREQ(text, "world");
    EXPECT_EQ(FileRead(file, text, sizeof(text)), 0);
    EXPECT_TRUE(FileClose(file));
    EXPECT_EQ(FileSize(nullptr), -1);
    EXPECT_EQ(FileRead(nullptr, text, 1), -1);
    EXPECT_EQ(FileSeek(nullptr, 0, 0), -1);
    EXPECT_EQ(FileWrite(nullptr, "x", 1), -1);
    EXPECT_FALSE(FileClose(nullptr));
}

TEST_F(MobileSDKFilesTest, DirectoriesListTheirEntriesWithKinds)
{
    EXPECT_TRUE(DirectoryCreate("/dir", MSDK_AREA_PRIVATE_USER_DATA, 0755));
    EXPECT_FALSE(DirectoryCreate("/dir", MSDK_AREA_PRIVATE_USER_DATA, 0755));
    EXPECT_TRUE(DirectoryCreate("/dir/sub", MSDK_AREA_PRIVATE_USER_DATA, 0755));
    write(documents("/dir/plain"), "x");
    msdk_Directory* directory = DirectoryOpen("/dir", MSDK_AREA_PRIVATE_USER_DATA);
    ASSERT_NE(directory, nullptr);
    std::string seen;
    msdk_DirectoryEntry entry;
    for (bool more = DirectoryGetFirst(directory, &entry); more; more = DirectoryGetNext(directory, &entry))
    {
        if (std::strcmp(entry.name, "sub") == 0 || std::strcmp(entry.name, "plain") == 0)
            seen += std::string(entry.name) + "=" + std::to_string(entry.kind) + ";";
    }
    EXPECT_EQ(entry.name, nullptr); // cleared at the end
    EXPECT_TRUE(seen == "sub=2;plain=1;" || seen == "plain=1;sub=2;") << seen;
    EXPECT_TRUE(DirectoryClose(directory));
    EXPECT_EQ(DirectoryOpen("/missing", MSDK_AREA_PRIVATE_USER_DATA), nullptr);
}

TEST_F(MobileSDKFilesTest, PrepareFileCopiesTheShippedFileWhole)
{
    write(documents("/target"), "an older and longer content");
    PrepareFile("/missing", MSDK_AREA_PRIVATE_USER_DATA, "/target");
    EXPECT_EQ(read(documents("/target")), "an older and longer content");

    write(bundle("/shipped"), std::string("new\0data", 8));
    EXPECT_TRUE(PrepareFile("/shipped", MSDK_AREA_PRIVATE_USER_DATA, "/target"));
    EXPECT_EQ(read(documents("/target")), std::string("new\0data", 8));
    // An empty shipped file makes an empty copy: nothing to write is no
    // failure of the copy.
    write(bundle("/empty"), "");
    EXPECT_TRUE(PrepareFile("/empty", MSDK_AREA_PRIVATE_USER_DATA, "/copy"));
    EXPECT_TRUE(FileExist("/copy", MSDK_AREA_PRIVATE_USER_DATA));
    EXPECT_EQ(read(documents("/copy")), "");

    // A write that stops midway (a full disk) leaves the target as it was
    // and no scratch file behind.
    msdk_FileSystem* table = GetDefaultFileSystem();
    ASSERT_NE(table, nullptr);
    table->fileWrite = [](msdk_File* file, const void* data, unsigned long long count) -> long long
    {
        FileWrite(file, data, count / 2);
        return -1;
    };
    FileSystem_Register(table, GetDefaultPermissions());
    write(bundle("/shipped"), "a longer shipped content");
    // The copy fails silently, as every file operation but an open in an
    // area without folder does.
    ZOR::PlatformLog::startCapture();
    DefaultSetMinimalLogLvl(0);
    EXPECT_FALSE(PrepareFile("/shipped", MSDK_AREA_PRIVATE_USER_DATA, "/target"));
    DefaultSetMinimalLogLvl(4);
    EXPECT_EQ(ZOR::PlatformLog::captured(), "");
    ZOR::PlatformLog::stopCapture();
    FileSystem_Register(GetDefaultFileSystem(), GetDefaultPermissions());
    EXPECT_EQ(read(documents("/target")), std::string("new\0data", 8));
    EXPECT_FALSE(FileExist("/target.part", MSDK_AREA_PRIVATE_USER_DATA));
}

TEST_F(MobileSDKFilesTest, RegisteredTablesReplaceTheOperations)
{
    msdk_FileSystem* table = GetDefaultFileSystem();
    ASSERT_NE(table, nullptr);
    table->fileExist = [](const char*, msdk_FileArea) { return true; };
    table->fileOpen = nullptr; // kept
    static msdk_FileSystem s_table = *table;
    FileSystem_Register(table, GetDefaultPermissions());
    EXPECT_TRUE(msdk_FileExist("/anything", MSDK_AREA_PRIVATE_USER_DATA));
    EXPECT_EQ(msdk_FileOpen, &FileOpen);
    FileSystem_Register(GetDefaultFileSystem(), GetDefaultPermissions());
    EXPECT_FALSE(msdk_FileExist("/anything", MSDK_AREA_PRIVATE_USER_DATA));

    // The records stay the caller's: a static table and permissions are
    // neither freed when replaced nor when handed with no table.
    static msdk_Permissions s_permissions = {{1, 2, 3, 4, 5}};
    FileSystem_Register(&s_table, &s_permissions);
    EXPECT_TRUE(msdk_FileExist("/anything", MSDK_AREA_PRIVATE_USER_DATA));
    FileSystem_Register(nullptr, &s_permissions);
    FileSystem_Register(GetDefaultFileSystem(), GetDefaultPermissions());
    EXPECT_FALSE(msdk_FileExist("/anything", MSDK_AREA_PRIVATE_USER_DATA));
    EXPECT_EQ(s_permissions.areas[4], 5);
}

TEST_F(MobileSDKFilesTest, DeviceIdIsMadeOnceAndKeptInTheKeychain)
{
    char small[36];
    EXPECT_FALSE(vorrinDeviceUniqueId(small, sizeof(small)));

    const std::string first = DeviceUID();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first.find_first_of("abcdef"), std::string::npos); // upper case
    EXPECT_EQ(std::string(DeviceUID()), first);
    // The keychain file is the owner's only.
    struct stat info;
    ASSERT_EQ(::stat(ZOR::KeyChain::file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A later launch reads the same id.
    DeviceForgetCaches();
    EXPECT_EQ(std::string(DeviceUID()), first);

    // Without a keychain the legacy (vendor) id serves.
    DeviceForgetCaches();
    ZOR::KeyChain::setFile((m_root.path() + "nofolder/keychain").c_str());
    const std::string legacy = DeviceUID();
    EXPECT_EQ(legacy, ZOR::ApplicationInfo::get().vendorIdentifier);
    // It stays the id for the rest of the run, even once the keychain works.
    ZOR::KeyChain::setFile((m_root.path() + "keychain").c_str());
    EXPECT_EQ(std::string(DeviceUID()), legacy);
}

TEST_F(MobileSDKFilesTest, KeychainValuesAreWrittenOnlyWhenTheyChange)
{
    const unsigned before = ZOR::KeyChain::writeCount();
    EXPECT_TRUE(keyChainSetValueForKey("v1", "token", nullptr));
    EXPECT_TRUE(keyChainSetValueForKey("v1", "token", nullptr));
    EXPECT_EQ(ZOR::KeyChain::writeCount(), before + 1);
    EXPECT_TRUE(keyChainSetValueForKey("v2", "token", nullptr));
    EXPECT_EQ(ZOR::KeyChain::writeCount(), before + 2);
    keyChainForgetCache();
    char* value = keyChainGetValueForKey("token", nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "v2");
    free(value);
    EXPECT_EQ(keyChainGetValueForKey("absent", nullptr), nullptr);
    EXPECT_FALSE(keyChainSetValueForKey(nullptr, "token", nullptr));
}

TEST_F(MobileSDKFilesTest, DescriptionsOfTheDevice)
{
    ZOR::ApplicationInfo::Info info;
    info.bundleIdentifier = "org.test.app";
    info.displayName = "Test";
    info.bundleVersion = "42";
    info.shortVersion = "2.1";
    info.deviceModel = "Phone";
    ZOR::ApplicationInfo::set(info);
    DeviceForgetCaches();
    const std::string system = ZOR::ApplicationInfo::systemVersion();
    EXPECT_EQ(std::string(DeviceUserAgent()), "org.test.app;Test;42;(iOS;apple Phone;" + system + ")");
    const unsigned long size = getUserAgent(nullptr, 0);
    EXPECT_EQ(size, std::strlen(DeviceUserAgent()) + 1);
    char cut[8];
    EXPECT_EQ(getUserAgent(cut, sizeof(cut)), 8u);
    EXPECT_STREQ(cut, "org.tes");
    char* os = DeviceOsVersion();
    EXPECT_EQ(std::string(os), "iOS " + system);
    msdk_Free(os);
    EXPECT_STREQ(DeviceGameVersion(), "2.1");

    // Each thread's date text is its own.
    const char* mine = DeviceDateTime();
    EXPECT_EQ(std::strlen(mine), 19u);
    const char* other = nullptr;
    std::thread([&] { other = DeviceDateTime(); }).join();
    EXPECT_NE(mine, other);
}

namespace
{
// Turns on an automatic proxy configuration that answers with one HTTP proxy.
void useAutoConfigAnswer(const char* host, int port)
{
    ZOR::ProxySettings::Settings settings;
    settings.present = true;
    settings.autoConfig = true;
    settings.autoConfigUrl = "http://127.0.0.1/proxy.pac";
    ZOR::ProxySettings::set(settings);
    ZOR::ProxySettings::AutoConfigAnswer answer;
    answer.proxies.push_back({ZOR::ProxySettings::Proxy::Http, host, port});
    ZOR::ProxySettings::setAutoConfigAnswer(answer);
}

// The proxy name a lookup off the main thread gives ("null" for none).
std::string proxyNameOnAWorker(const char* url)
{
    std::string name;
    std::thread(
        [&]
        {
            const char* host = DeviceProxyName(url);
            name = host ? host : "null";
        })
        .join();
    return name;
}
} // namespace

TEST_F(MobileSDKFilesTest, ProxyLookupAnswersDirectlyOrThroughTheMainRunLoop)
{
    std::string name = "unset";
    name = proxyNameOnAWorker("https://127.0.0.1/");
    EXPECT_EQ(name, "null");
    EXPECT_EQ(DeviceProxyPort(), 0);

    // An automatic configuration answers on the main run loop while the
    // worker waits.
    Resetproxy();
    useAutoConfigAnswer("proxy.local", 3128);
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            const char* host = DeviceProxyName("https://example.invalid/x");
            name = host ? host : "null";
            done = true;
        });
    for (int i = 0; i < 2000 && !done; ++i)
    {
        ZOR::ShellRunLoop::main().runHandOvers();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_EQ(name, "proxy.local");
    EXPECT_EQ(DeviceProxyPort(), 3128);

    // On the main thread the wait would never end: refused at once.
    Resetproxy();
    ZOR::ShellRunLoop::setMainThread();
    EXPECT_EQ(DeviceProxyName("https://example.invalid/y"), nullptr);
}

// A return to the foreground forgets the proxy name on the main thread, under
// the lock a worker holds while it waits for an automatic configuration that
// answers on that same thread: the worker gives up and goes direct, the main
// thread goes on, and the late answer serves the next lookup.
TEST_F(MobileSDKFilesTest, AProxyWaitThroughAReturnToTheForegroundEndsDirect)
{
    ZOR::ShellRunLoop::setMainThread();
    useAutoConfigAnswer("late.proxy", 8080);
    const unsigned started = ZOR::ProxySettings::autoConfigCount();
    ZOR::PlatformLog::startCapture();
    Common_SetMinimalLogLvl(MSDK_LOG_WARNING);
    std::string name = "unset";
    std::thread worker(
        [&]
        {
            const char* host = DeviceProxyName("https://example.invalid/resume");
            name = host ? host : "null";
        });
    while (ZOR::ProxySettings::autoConfigCount() == started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto before = std::chrono::steady_clock::now();
    Resetproxy();
    const auto blocked = std::chrono::steady_clock::now() - before;
    worker.join();
    EXPECT_EQ(name, "null");
    EXPECT_LT(blocked, std::chrono::milliseconds(DEVICE_PROXY_WAIT_MS + 1000));
    EXPECT_NE(ZOR::PlatformLog::captured().find("no proxy configuration answer after 5000 ms: going direct"),
              std::string::npos);
    Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
    ZOR::PlatformLog::stopCapture();

    ZOR::ShellRunLoop::main().runHandOvers();
    name = proxyNameOnAWorker("https://example.invalid/resume");
    EXPECT_EQ(name, "late.proxy");
    EXPECT_EQ(DeviceProxyPort(), 8080);
}
