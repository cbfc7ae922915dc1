// The mobile SDK's initialisation and life cycle: the scrambled working
// database made from the shipped one, version merges, key checks, pause and
// resume with the play time, and the registries the services plug into.

#include "LoopbackHttpServer.h"
#include "MobileSDK.h"
#include "TempFilePath.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKNotification.h"
#include "common/db/DBManager.h"
#include "common/db/DemoVfs.h"
#include "common/ios/Device.h"
#include "cook/MsdkDatabaseWriter.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Module.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/ApplicationInfo.h"
#include "platform/system/KeyChain.h"
#include "platform/system/PlatformLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Throwaway keys of the game's shape.
const char* const s_initTestKey = "00112233445566778899aabbccddeeff";
const char* const s_initOtherKey = "ffeeddccbbaa99887766554433221100";

unsigned long long s_initTestNow = 0;
unsigned long long initTestClock()
{
    return s_initTestNow;
}

std::string g_calls;

signed char declines(UIApplication*, NSURL*, NSString*, void*)
{
    g_calls += 'a';
    return 0;
}

signed char handles(UIApplication*, NSURL*, NSString*, void*)
{
    g_calls += 'b';
    return 1;
}

signed char neverAsked(UIApplication*, NSURL*, NSString*, void*)
{
    g_calls += 'c';
    return 1;
}

void pauseFunction()
{
    g_calls += 'p';
}

void resumeFunction()
{
    g_calls += 'r';
}

void releaseFunction()
{
    g_calls += 'u';
}

std::string initTestGzip(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class MobileSDKTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
        ASSERT_FALSE(m_root.path().empty());
        ASSERT_TRUE(ZOR::HomeFolders::create((m_root.path() + "home").c_str()));
        ::mkdir((m_root.path() + "bundle").c_str(), 0755);
        ZOR::MainBundle::setResourceFolder((m_root.path() + "bundle").c_str());
        ZOR::KeyChain::setFile((m_root.path() + "keychain").c_str());
        setAppVersion("1.0");
        s_initTestNow = 1000000;
        DeviceSetTimeSource(&initTestClock);
        Notification_Reset();
        g_calls.clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(MobileSDKAPI::Init::ResetForTests(40000));
        DemoVfs_SetReadOnlyMedium(false);
        // What the services handed to the main thread (the analytics session).
        ZOR::ShellRunLoop::main().runHandOvers();
        MSDK_GAME_CONFIG_URL = m_savedConfigUrl;
        m_server.reset();
        Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
        ZOR::PlatformLog::stopCapture();
        DeviceSetTimeSource(nullptr);
        DeviceForgetCaches();
        ZOR::ApplicationInfo::reset();
        ZOR::KeyChain::setFile(nullptr);
        ZOR::MainBundle::setResourceFolder(nullptr);
        ZOR::HomeFolders::setHome(nullptr);
    }

    static void setAppVersion(const char* version)
    {
        ZOR::ApplicationInfo::Info info;
        info.shortVersion = version;
        ZOR::ApplicationInfo::set(info);
    }

    std::string documents(const char* name) const { return m_root.path() + "home/Documents" + name; }

    // Writes a database with these product preferences as a plain SQLite file,
    // then scrambles its bytes here (independently of the SDK's file system):
    // byte o XOR key[o mod L].
    void writeScrambledDatabase(const std::string& target, const std::map<std::string, std::string>& product,
                                const char* key, bool scramble = true)
    {
        const std::string plainPath = m_root.path() + "plain.db";
        std::remove(plainPath.c_str());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(plainPath.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE ProductPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const auto& [name, value] : product)
        {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO ProductPreferences VALUES(?, ?)", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        std::ifstream in(plainPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const size_t keyLength = std::strlen(key);
        for (size_t o = 0; scramble && o < bytes.size(); ++o)
            bytes[o] = static_cast<char>(bytes[o] ^ key[o % keyLength]);
        std::ofstream(target, std::ios::binary) << bytes;
    }

    void shipDatabase(const std::map<std::string, std::string>& product)
    {
        writeScrambledDatabase(m_root.path() + "bundle/msdk", product, s_initTestKey);
    }

    static void init(const char* key = s_initTestKey, int32_t logLevel = MSDK_LOG_ERROR)
    {
        msdk_InitializationFields fields{logLevel, 0, key};
        msdk_Init(&fields);
    }

    static std::string product(const char* key)
    {
        char* value = TarrowKeys_Get(key);
        std::string text = value ? value : "<null>";
        msdk_Free(value);
        return text;
    }

    static std::string user(const char* key)
    {
        std::string value;
        return MobileSDKAPI::Init::s_UserPreferences.GetValue(key, value) ? value : "<null>";
    }

    // A configuration server on 127.0.0.1 (HTTPS with the test authority, or
    // plain HTTP), the authority shipped as the certificate bundle and its
    // checksum in the shipped product preferences with the product's ids.
    void startConfigurationServer(bool tls, const std::map<std::string, std::string>& extra = {})
    {
        const LoopbackHttpServer::TlsFiles& authority = LoopbackHttpServer::testAuthority();
        ASSERT_TRUE(authority.valid()) << "the openssl tool could not make the test authority";
        std::ifstream in(authority.authorityCertificate, std::ios::binary);
        const std::string pem((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(m_root.path() + "bundle/icon.pmg", std::ios::binary) << pem;
        const unsigned long hash =
            adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(pem.data()), static_cast<uInt>(pem.size()));
        std::map<std::string, std::string> shipped = {{"vor_product_id", "42"},
                                                      {"portal", "zor"},
                                                      {"cacert_hash", std::to_string(hash)},
                                                      {"user_profile", "https://127.0.0.1/profile"}};
        for (const auto& [key, value] : extra)
            shipped[key] = value;
        shipDatabase(shipped);
        m_server = tls ? std::make_unique<LoopbackHttpServer>(authority) : std::make_unique<LoopbackHttpServer>();
        ASSERT_TRUE(m_server->ready());
        // Set before the string changes: no init thread runs now.
        MSDK_GAME_CONFIG_URL = m_savedConfigUrl;
        m_configUrl = m_server->url("/");
        MSDK_GAME_CONFIG_URL = m_configUrl.c_str();
    }

    static void waitForInitThread()
    {
        for (int i = 0; i < 40000 && !MobileSDKAPI::IsFinished(MobileSDKAPI::Init::s_updateDbThread); ++i)
            MobileSDKAPI::MiliSleep(1);
        ASSERT_TRUE(MobileSDKAPI::IsFinished(MobileSDKAPI::Init::s_updateDbThread));
    }

    // The request lines the server received.
    std::vector<std::string> requestLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& raw : m_server->received())
            lines.push_back(raw.substr(0, raw.find("\r\n")));
        return lines;
    }

    ZOR::Test::TempFolder m_root{"msdkinit"};
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::string m_configUrl;
    const char* m_savedConfigUrl = MSDK_GAME_CONFIG_URL;
};
} // namespace

TEST_F(MobileSDKTest, ConfigurationFromTheServerUpdatesTheProductPreferences)
{
    startConfigurationServer(true);
    m_server->route("/", 200,
                    initTestGzip("{\"portal\":\"zor2\",\"Flurry App Id\":\"abc\",\"count\":5,"
                                 "\"user_profile\":\"https://127.0.0.1/profile2\"}"));
    ZOR::PlatformLog::startCapture();
    init(s_initTestKey, MSDK_LOG_DEBUG);
    waitForInitThread();
    // Every member is logged as it is stored, the analytics key masked.
    const std::string log = ZOR::PlatformLog::captured();
    EXPECT_NE(log.find("Updating key-value: [portal]-[zor2]"), std::string::npos) << log;
    EXPECT_NE(log.find("Updating key-value: [Flurry App Id]-[***]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[abc]"), std::string::npos) << log;
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /?product=42&portal=zor&version=1.0 HTTP/1.1"}));
    EXPECT_EQ(product("portal"), "zor2");
    EXPECT_EQ(product("Flurry App Id"), "abc");
    EXPECT_EQ(product("count"), "<null>");                            // not a string
    EXPECT_EQ(product("user_profile"), "https://127.0.0.1/profile2"); // verified TLS may move it
    EXPECT_EQ(MobileSDKAPI::Init::s_statusInit, MSDK_ENDED);

    // Persisted: the next start reads it before any download.
    m_server->route("/", 500, "");
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(40000));
    init();
    EXPECT_EQ(product("Flurry App Id"), "abc");
}

TEST_F(MobileSDKTest, DevelopmentAndMissingEnvironmentsSendOneNotification)
{
    const struct
    {
        std::string body;
        const char* notification;
    } cases[] = {
        {initTestGzip("{\"environment\":\"development\"}"),
         "GET /msdk_notification.php?tag=DEV%20MODE%20FOR%20GAME%2042%20VERSION%201.0 HTTP/1.1"},
        {"No Env found", "GET /msdk_notification.php?tag=NO%20ENV%20FOR%20GAME%2042%20VERSION%201.0 HTTP/1.1"},
        {"neither gzip nor the no-environment text", nullptr},
        {initTestGzip("[\"not an object\"]"), nullptr},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(40000));
        std::remove(documents("/msdk").c_str());
        startConfigurationServer(true);
        m_server->route("/", 200, c.body);
        m_server->route("/msdk_notification.php", 200, "ok");
        init();
        waitForInitThread();
        const std::vector<std::string> lines = requestLines();
        ASSERT_GE(lines.size(), 1u) << c.body;
        if (c.notification)
            EXPECT_EQ(lines, (std::vector<std::string>{lines[0], c.notification}));
        else
            EXPECT_EQ(lines.size(), 1u) << c.body;
        EXPECT_EQ(product("portal"), "zor");
    }
}

TEST_F(MobileSDKTest, AWrongCertificateHashFailsTheHandshakeAndChangesNothing)
{
    startConfigurationServer(true, {{"cacert_hash", "12345"}});
    m_server->route("/", 200, initTestGzip("{\"portal\":\"changed\"}"));
    Common_SetMinimalLogLvl(MSDK_LOG_WARNING);
    ZOR::PlatformLog::startCapture();
    msdk_InitializationFields fields{MSDK_LOG_WARNING, 0, s_initTestKey};
    msdk_Init(&fields);
    waitForInitThread();
    EXPECT_NE(ZOR::PlatformLog::captured().find("An error occured during the HTTP request"), std::string::npos);
    // The server sees the refused handshake once the client has hung up.
    for (int i = 0; i < 2000 && m_server->handshakeFailures() == 0; ++i)
        MobileSDKAPI::MiliSleep(1);
    EXPECT_GE(m_server->handshakeFailures(), 1);
    EXPECT_TRUE(m_server->received().empty());
    EXPECT_EQ(product("portal"), "zor");
}

TEST_F(MobileSDKTest, PlainHttpConfigurationCannotMoveTokensOrTrust)
{
    startConfigurationServer(false);
    m_server->route("/", 200,
                    initTestGzip("{\"portal\":\"plain\",\"user_profile\":\"http://127.0.0.1/steal\","
                                 "\"cacert_hash\":\"1\"}"));
    const std::string shippedHash = [&]
    {
        init();
        return product("cacert_hash");
    }();
    waitForInitThread();
    EXPECT_EQ(product("portal"), "plain");
    EXPECT_EQ(product("user_profile"), "https://127.0.0.1/profile");
    EXPECT_EQ(product("cacert_hash"), shippedHash);
}

TEST_F(MobileSDKTest, AnHttpsAnswerRedirectedToPlainHttpChangesNothing)
{
    // The HTTPS configuration server sends the client on to a plain server
    // whose answer would move the account service and the trusted bundle.
    startConfigurationServer(true);
    LoopbackHttpServer plain;
    ASSERT_TRUE(plain.ready());
    plain.route("/", 200,
                initTestGzip("{\"portal\":\"plain\",\"user_profile\":\"http://127.0.0.1:9/steal\","
                             "\"cacert_hash\":\"1\"}"));
    m_server->route("/", 302, "", true, false, "Location: " + plain.url("/") + "\r\n");
    Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
    ZOR::PlatformLog::startCapture();
    init();
    const std::string shippedHash = product("cacert_hash");
    waitForInitThread();
    EXPECT_EQ(m_server->received().size(), 1u);
    EXPECT_TRUE(plain.received().empty()); // never followed into the clear
    EXPECT_NE(ZOR::PlatformLog::captured().find("a redirect from https to another scheme was refused"),
              std::string::npos);
    EXPECT_EQ(product("user_profile"), "https://127.0.0.1/profile");
    EXPECT_EQ(product("cacert_hash"), shippedHash);
    EXPECT_EQ(product("portal"), "zor");
}

TEST_F(MobileSDKTest, FirstStartCopiesTheShippedDatabaseScrambled)
{
    shipDatabase({{"vor_product_id", "42"}, {"portal", "zor"}});
    ZOR::PlatformLog::startCapture();
    init();
    ASSERT_TRUE(MobileSDKAPI::Init::IsInitialized());
    EXPECT_EQ(product("portal"), "zor");
    EXPECT_EQ(product("game_version"), "1.0");
    EXPECT_EQ(TarrowKeys_Get("missing"), nullptr);
    EXPECT_EQ(TarrowKeys_Get(nullptr), nullptr);

    // The working copy is scrambled: SQLite alone cannot read it.
    std::ifstream in(documents("/msdk"), std::ios::binary);
    std::string head(13, '\0');
    in.read(head.data(), 13);
    EXPECT_NE(head, "SQLite format");
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(documents("/msdk").c_str(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(plain, "SELECT * FROM ProductPreferences", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(plain);

    // The version went to the file, and "UserPreferences" was made.
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey("k", "v");
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Persist());

    // A second call only logs; the key is never logged.
    Common_SetMinimalLogLvl(MSDK_LOG_WARNING);
    init(s_initOtherKey);
    const std::string log = ZOR::PlatformLog::captured();
    EXPECT_NE(log.find("[MSDK Common] [Init] MobileSDK is already initialized"), std::string::npos);
    EXPECT_EQ(log.find(s_initTestKey), std::string::npos);
    EXPECT_STREQ(MobileSDKAPI::Init::s_sqliteKey, s_initTestKey);
}

TEST_F(MobileSDKTest, InitRefusesAMissingKey)
{
    shipDatabase({{"portal", "zor"}});
    ZOR::PlatformLog::startCapture();
    msdk_Init(nullptr);
    init("");
    init(nullptr);
    EXPECT_FALSE(MobileSDKAPI::Init::IsInitialized());
    EXPECT_NE(ZOR::PlatformLog::captured().find("no database key given"), std::string::npos);
    struct stat info;
    EXPECT_NE(::stat(documents("/msdk").c_str(), &info), 0); // nothing copied
}

TEST_F(MobileSDKTest, AnUnscrambledWorkingFileIsReplaced)
{
    shipDatabase({{"portal", "shipped"}});
    writeScrambledDatabase(documents("/msdk"), {{"portal", "old plain"}}, s_initTestKey, false);
    init();
    EXPECT_EQ(product("portal"), "shipped");
}

TEST_F(MobileSDKTest, AVersionChangeMergesTheShippedPreferences)
{
    shipDatabase({{"a", "1"}, {"b", "2"}});
    init();
    MobileSDKAPI::Init::s_ProductPreferences.UpdateKey("b", "changed here");
    MobileSDKAPI::Init::s_ProductPreferences.UpdateKey("c", "working only");
    ASSERT_TRUE(MobileSDKAPI::Init::s_ProductPreferences.Persist());
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey("u", "user");
    ASSERT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Persist());

    // The same version again: nothing is merged.
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    init();
    EXPECT_EQ(product("b"), "changed here");

    // An update ships new values.
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    shipDatabase({{"a", "10"}, {"b", "2"}, {"Flurry App Id", "shipped key"}});
    setAppVersion("2.0");
    ZOR::PlatformLog::startCapture();
    init(s_initTestKey, MSDK_LOG_TRACE);
    const std::string log = ZOR::PlatformLog::captured();
    EXPECT_NE(log.find("Replace [a] 10"), std::string::npos) << log;
    EXPECT_NE(log.find("Replace [Flurry App Id] ***"), std::string::npos) << log;
    EXPECT_EQ(log.find("shipped key"), std::string::npos) << log;
    EXPECT_EQ(product("a"), "10");
    EXPECT_EQ(product("b"), "2");
    EXPECT_EQ(product("c"), "working only");
    EXPECT_EQ(product("game_version"), "2.0");
    EXPECT_EQ(user("u"), "user");

    // ... and it was written: a later start finds it.
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    init();
    EXPECT_EQ(product("a"), "10");
    EXPECT_EQ(product("game_version"), "2.0");
}

// The scratch copy of the shipped database serves one merge: none is left
// beside the working file after a merge, nor after a start that finds one
// that a stopped start left.
TEST_F(MobileSDKTest, NoScratchCopyStaysAfterAMergeOrAStart)
{
    struct Row
    {
        const char* name;
        // The working file is the shipped file's copy, as a first start
        // stopped before it made its tables leaves it; else one that a start
        // of version 1.0 made, its "portal" then changed to "working".
        bool shippedCopy;
        bool leftScratch; // a scratch copy that a start stopped in its merge left
        const char* appVersion;
        const char* portal; // after the start
    };
    const Row rows[] = {
        {"a first start stopped before it stored its version", true, false, "1.0", "shipped"},
        {"an update", false, false, "2.0", "shipped"},
        {"a start stopped in its merge", false, true, "1.0", "working"},
    };
    shipDatabase({{"portal", "shipped"}});
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        setAppVersion("1.0");
        if (row.shippedCopy)
            writeScrambledDatabase(documents("/msdk"), {{"portal", "shipped"}}, s_initTestKey);
        else
        {
            init();
            MobileSDKAPI::Init::s_ProductPreferences.UpdateKey("portal", "working");
            ASSERT_TRUE(MobileSDKAPI::Init::s_ProductPreferences.Persist());
            ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
        }
        if (row.leftScratch)
            writeScrambledDatabase(documents("/msdk_temp"), {{"portal", "stale"}}, s_initTestKey);
        setAppVersion(row.appVersion);
        init();
        EXPECT_EQ(product("portal"), row.portal);
        EXPECT_EQ(product("game_version"), row.appVersion);
        struct stat info;
        EXPECT_NE(::stat(documents("/msdk_temp").c_str(), &info), 0);
        ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
        std::remove(documents("/msdk").c_str());
        std::remove(documents("/msdk_temp").c_str());
    }
}

TEST_F(MobileSDKTest, AnotherKeyIsReportedAndInitialisationGoesOn)
{
    // A working file of another key does not open as the SDK's database: it
    // is taken for missing and replaced by the shipped one.
    shipDatabase({{"portal", "zor"}});
    writeScrambledDatabase(documents("/msdk"), {{"portal", "other"}}, s_initOtherKey);
    ZOR::PlatformLog::startCapture();
    init();
    EXPECT_NE(ZOR::PlatformLog::captured().find("msdk file does not open as the SDK's database"), std::string::npos);
    EXPECT_EQ(product("portal"), "zor");
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey("u", "kept");
    EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Persist());

    // A shipped database of another key: the mismatch is logged once and
    // initialisation completes.
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    std::remove(documents("/msdk").c_str());
    writeScrambledDatabase(m_root.path() + "bundle/msdk", {{"portal", "other"}}, s_initOtherKey);
    ZOR::PlatformLog::startCapture();
    init();
    const std::string log = ZOR::PlatformLog::captured();
    const std::string line = "Provided msdk encryption key doesn't fit with provided msdk file";
    ASSERT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos); // once
    EXPECT_TRUE(MobileSDKAPI::Init::IsInitialized());
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    EXPECT_EQ(MobileSDKAPI::Init::s_statusInit, MSDK_NOT_ALLOCATED);
}

TEST_F(MobileSDKTest, AWorkingFileCutShortIsReplacedAndSavesAgain)
{
    // A working file cut by a stop or a full disk mid-copy, or with one page
    // overwritten by zeroes: taken for missing and replaced by the shipped
    // one, which is said even at the game's log level (it silences every
    // other line); preferences then save again and are there at the next
    // start.
    shipDatabase({{"portal", "zor"}, {"filler", std::string(6000, 'f')}});
    init();
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey("u", "first");
    ASSERT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Persist());
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    std::ifstream in(documents("/msdk"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(whole.size(), 6144u);
    std::vector<std::pair<std::string, std::string>> damages;
    for (const size_t cut : {0u, 13u, 100u, 4096u, 6144u})
        damages.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    for (size_t page = 0; page < whole.size(); page += 4096)
    {
        std::string zeroed = whole;
        std::fill(zeroed.begin() + static_cast<long>(page),
                  zeroed.begin() + static_cast<long>(std::min(page + 4096, whole.size())), '\0');
        damages.emplace_back("page at " + std::to_string(page) + " zeroed", zeroed);
    }
    for (const auto& [damage, bytes] : damages)
    {
        std::ofstream(documents("/msdk"), std::ios::binary | std::ios::trunc) << bytes;
        ZOR::PlatformLog::startCapture();
        init(s_initTestKey, MSDK_LOG_NONE);
        EXPECT_NE(ZOR::PlatformLog::captured().find("msdk file does not open as the SDK's database"), std::string::npos)
            << damage;
        EXPECT_TRUE(MobileSDKAPI::Init::IsInitialized()) << damage;
        EXPECT_EQ(product("portal"), "zor") << damage;
        MobileSDKAPI::Init::s_UserPreferences.UpdateKey("k", damage.c_str());
        EXPECT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Persist()) << damage;
        MobileSDKAPI::Init::s_ProductPreferences.UpdateKey("chosen", damage.c_str());
        EXPECT_TRUE(MobileSDKAPI::Init::s_ProductPreferences.Persist()) << damage;
        ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
        ZOR::PlatformLog::startCapture();
        init(s_initTestKey, MSDK_LOG_DEBUG);
        const std::string log = ZOR::PlatformLog::captured();
        EXPECT_EQ(user("k"), damage);
        EXPECT_EQ(product("chosen"), damage);
        EXPECT_EQ(log.find("does not open"), std::string::npos) << damage;
        EXPECT_EQ(log.find("malformed"), std::string::npos) << damage;
        ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    }
}

TEST_F(MobileSDKTest, ADatabaseThatCannotBeConnectedOrWrittenIsLoggedAndInitialisationGoesOn)
{
    const auto fileBytes = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    shipDatabase({{"portal", "zor"}});
    // A folder where the working file goes: no connection, the tables live
    // in memory, and the folder is left as it is. Nothing is kept past the
    // exit from then on: that is said even at the game's level, which
    // silences every other line.
    ASSERT_EQ(::mkdir(documents("/msdk").c_str(), 0755), 0);
    ZOR::PlatformLog::startCapture();
    init(s_initTestKey, MSDK_LOG_NONE);
    EXPECT_NE(ZOR::PlatformLog::captured().find("Unable to load the SQLITE DB at " + documents("/msdk")),
              std::string::npos);
    EXPECT_TRUE(MobileSDKAPI::Init::IsInitialized());
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey("u", "memory");
    EXPECT_FALSE(MobileSDKAPI::Init::s_UserPreferences.Persist());
    struct stat info;
    EXPECT_TRUE(::stat(documents("/msdk").c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    // Once it is gone, the next start makes the working file.
    ASSERT_EQ(::rmdir(documents("/msdk").c_str()), 0);
    init();
    ASSERT_TRUE(MobileSDKAPI::Init::IsInitialized());
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey("u", "kept");
    ASSERT_TRUE(MobileSDKAPI::Init::s_UserPreferences.Persist());
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));

    // A sound working file on a read-only medium: read as it is, neither
    // replaced nor changed; its saves fail.
    const std::string before = fileBytes(documents("/msdk"));
    DemoVfs_SetReadOnlyMedium(true);
    ZOR::PlatformLog::startCapture();
    init();
    EXPECT_EQ(ZOR::PlatformLog::captured().find("does not open"), std::string::npos);
    EXPECT_TRUE(MobileSDKAPI::Init::IsInitialized());
    EXPECT_EQ(user("u"), "kept");
    EXPECT_EQ(product("portal"), "zor");
    EXPECT_FALSE(MobileSDKAPI::Init::s_UserPreferences.Persist());
    DemoVfs_SetReadOnlyMedium(false);
    EXPECT_EQ(fileBytes(documents("/msdk")), before);
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));

    // An update whose scratch copy cannot be written: the one an earlier
    // update left is not merged in its place, and the merge waits.
    writeScrambledDatabase(documents("/msdk_temp"), {{"portal", "stale"}}, s_initTestKey);
    ASSERT_EQ(::mkdir(documents("/msdk_temp.part").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(documents("/msdk_temp.part/in").c_str(), 0755), 0);
    shipDatabase({{"portal", "new"}});
    setAppVersion("2.0");
    init();
    EXPECT_EQ(product("portal"), "zor");
    EXPECT_EQ(product("game_version"), "1.0");
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    ASSERT_EQ(::rmdir(documents("/msdk_temp.part/in").c_str()), 0);
    ASSERT_EQ(::rmdir(documents("/msdk_temp.part").c_str()), 0);
    init();
    EXPECT_EQ(product("portal"), "new");
    EXPECT_EQ(product("game_version"), "2.0");
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));

    // Nothing shipped to make it from: no working file to connect to, and
    // the tables live in memory.
    std::remove(documents("/msdk").c_str());
    std::remove((m_root.path() + "bundle/msdk").c_str());
    ZOR::PlatformLog::startCapture();
    init();
    EXPECT_NE(ZOR::PlatformLog::captured().find("Unable to load the SQLITE DB at " + documents("/msdk")),
              std::string::npos);
    EXPECT_TRUE(MobileSDKAPI::Init::IsInitialized());
    EXPECT_FALSE(MobileSDKAPI::Init::s_ProductPreferences.Persist());
}

TEST_F(MobileSDKTest, PauseAndResumeKeepThePlayTime)
{
    shipDatabase({{"portal", "zor"}});
    // Before initialisation pause and resume change nothing.
    msdk_Pause();
    EXPECT_EQ(msdkApplicationState, 0);

    init();
    MobileSDKAPI::Init::RegisterPauseFunction(&pauseFunction);
    MobileSDKAPI::Init::RegisterPauseFunction(&pauseFunction); // ignored
    MobileSDKAPI::Init::RegisterResumeFunction(&resumeFunction);
    s_initTestNow += 50000;
    msdk_Pause();
    EXPECT_EQ(user("Global_Playtime"), "0"); // the first period is not counted
    msdk_Pause();
    EXPECT_EQ(g_calls, "p");
    s_initTestNow += 3600000; // in the background
    msdk_Resume();
    msdk_Resume();
    EXPECT_EQ(g_calls, "pr");
    s_initTestNow += 125900;
    msdk_Pause();
    EXPECT_EQ(user("Global_Playtime"), "125");
    msdk_Resume();
    s_initTestNow += 2000;
    msdk_Pause();
    EXPECT_EQ(user("Global_Playtime"), "127");

    // Persisted: a later start reads it.
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    init();
    EXPECT_EQ(user("Global_Playtime"), "127");

    MobileSDKAPI::Init::UnregisterResumeFunction(&resumeFunction);
    MobileSDKAPI::Init::RegisterReleaseFunction(&releaseFunction);
    g_calls.clear();
    msdk_Uninit();
    EXPECT_EQ(g_calls, "u");
    // The notification service stays as it is: it is not set up again.
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    Notification_Init();
    EXPECT_EQ(ZOR::PlatformLog::captured().find("initializing for the first time"), std::string::npos);
    EXPECT_NE(ZOR::PlatformLog::captured().find("Leave Notification_Init 1"), std::string::npos);
}

TEST_F(MobileSDKTest, ResumeRestartsTheInitThread)
{
    shipDatabase({{"portal", "zor"}});
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    msdk_InitializationFields fields{MSDK_LOG_DEBUG, 0, s_initTestKey};
    msdk_Init(&fields);
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 10000 && !MobileSDKAPI::IsFinished(MobileSDKAPI::Init::s_updateDbThread); ++i)
            MobileSDKAPI::MiliSleep(1);
        ASSERT_TRUE(MobileSDKAPI::IsFinished(MobileSDKAPI::Init::s_updateDbThread));
        EXPECT_EQ(MobileSDKAPI::Init::s_statusInit, MSDK_ENDED);
        msdk_Pause();
        msdk_Resume();
    }
    ASSERT_TRUE(MobileSDKAPI::Init::ResetForTests(10000));
    const std::string log = ZOR::PlatformLog::captured();
    size_t runs = 0;
    for (size_t at = log.find("Inside internal init thread"); at != std::string::npos;
         at = log.find("Inside internal init thread", at + 1))
        ++runs;
    EXPECT_EQ(runs, 3u);
}

TEST_F(MobileSDKTest, OpenURLStopsAtTheFirstFunctionThatHandlesIt)
{
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 0);
    MobileSDKAPI::Init::RegisterIosOpenUrlFunction(&declines);
    MobileSDKAPI::Init::RegisterIosOpenUrlFunction(&handles);
    MobileSDKAPI::Init::RegisterIosOpenUrlFunction(&declines); // already in
    MobileSDKAPI::Init::RegisterIosOpenUrlFunction(&neverAsked);
    MobileSDKAPI::Init::RegisterIosOpenUrlFunction(nullptr);
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(g_calls, "ab");
}

TEST_F(MobileSDKTest, SessionModulePausesAndResumesTheSDK)
{
    shipDatabase({{"portal", "zor"}});
    init();
    ZOR::online::MobileSDKModule::pause();
    EXPECT_EQ(msdkApplicationState, 1);
    ZOR::online::MobileSDKModule::resume();
    EXPECT_EQ(msdkApplicationState, 0);

    ZOR::online::FacebookModule facebook;
    facebook.init();
    EXPECT_TRUE(facebook.isDisconnected());
    facebook.resume();
    EXPECT_TRUE(facebook.isDisconnected());
    EXPECT_EQ(facebook.getCancelCountdown(), 10);
}

TEST_F(MobileSDKTest, TheCookedDatabaseIsShippedAndRead)
{
    const std::string description = m_root.path() + "preferences.json";
    std::ofstream(description) << "{\"vor_product_id\": \"lkf\", \"portal\": \"app \\\"store\\\"\"}";
    std::string error;
    ASSERT_TRUE(ZOR::Cook::writeMsdkDatabaseWithKey(description, m_root.path() + "bundle/msdk", s_initTestKey, error))
        << error;
    // Scrambled: not an SQLite file on its own.
    std::ifstream in(m_root.path() + "bundle/msdk", std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), 16);
    EXPECT_EQ(head.find("SQLite"), std::string::npos);
    EXPECT_EQ(MobileSDKAPI::Init::s_sqliteKey, nullptr); // the cook leaves no key behind

    init();
    EXPECT_EQ(product("vor_product_id"), "lkf");
    EXPECT_EQ(product("portal"), "app \"store\"");

    // Bad descriptions fail with a line, and leave the shipped file alone.
    const struct
    {
        const char* json;
        const char* error;
    } bad[] = {{"[1]", ": the preferences must be a JSON object"},
               {"{\"count\": 3}", "is not a string"},
               {"{", ":1:2: not valid JSON (the text ends early)"}};
    for (const auto& b : bad)
    {
        std::ofstream(description) << b.json;
        EXPECT_FALSE(
            ZOR::Cook::writeMsdkDatabaseWithKey(description, m_root.path() + "bundle/msdk", s_initTestKey, error));
        EXPECT_NE(error.find(b.error), std::string::npos) << b.json << ": " << error;
    }
    EXPECT_FALSE(ZOR::Cook::writeMsdkDatabaseWithKey(description, m_root.path() + "bundle/msdk", "", error));
    struct stat info;
    EXPECT_EQ(::stat((m_root.path() + "bundle/msdk.new").c_str(), &info), -1);
}
