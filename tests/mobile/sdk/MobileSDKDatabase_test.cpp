// The SDK's scrambled database: the "demo" file system under SQLite and the
// key-value tables above it.

#include "TempFilePath.h"
#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/db/DBManager.h"
#include "common/db/DemoVfs.h"
#include "common/db/KeyValueTable.h"
#include "platform/system/PlatformLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A throwaway key: any text of at least one character works.
const char* const s_dbTestKey = "k3yF0rTests";

class MobileSDKDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path().empty());
        m_savedKey = MobileSDKAPI::Init::s_sqliteKey;
        MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr(s_dbTestKey);
        DBManager::GetInstance().Disconnect();
    }
    void TearDown() override
    {
        DBManager::GetInstance().Disconnect();
        msdk_Free(MobileSDKAPI::Init::s_sqliteKey);
        MobileSDKAPI::Init::s_sqliteKey = m_savedKey;
        ZOR::PlatformLog::stopCapture();
        Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
    }

    std::string path(const char* name) const { return m_folder.path() + name; }

    // Makes a database through "demo" and runs the SQL in it.
    void makeScrambled(const std::string& file, const char* sql)
    {
        DemoVfs_Register();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "demo"), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    static std::string readRaw(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static int rowCount(const char* table)
    {
        sqlite3* db = DBManager::GetInstance().GetHandler();
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        DBManager::GetInstance().ReleaseHandler();
        return count;
    }

    // The statement the database keeps for a table: the one that created it.
    static std::string tableStatement(const char* table)
    {
        sqlite3* db = DBManager::GetInstance().GetHandler();
        sqlite3_stmt* statement = nullptr;
        std::string text = "<none>";
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name=?", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        DBManager::GetInstance().ReleaseHandler();
        return text;
    }

    void connectWithTable(const char* table)
    {
        makeScrambled(path("db"),
                      (std::string("CREATE TABLE ") + table + "(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)").c_str());
        ASSERT_TRUE(DBManager::GetInstance().Connect(path("db").c_str()));
    }

    ZOR::Test::TempFolder m_folder{"msdkdb"};
    char* m_savedKey = nullptr;
};

std::string dbTestTake(char* text)
{
    std::string copy = text ? text : "<null>";
    msdk_Free(text);
    return copy;
}
} // namespace

TEST_F(MobileSDKDatabaseTest, FilesAreStoredScrambledAtTheirAbsoluteOffsets)
{
    makeScrambled(path("db"), "CREATE TABLE t(x); INSERT INTO t VALUES('hello');");
    const std::string raw = readRaw(path("db"));
    ASSERT_GE(raw.size(), 4096u);
    EXPECT_NE(raw.compare(0, 13, "SQLite format"), 0);
    // Unscrambled with the key, repeating from offset 0, the header appears;
    // offsets o and o + L share a key character.
    const std::string header("SQLite format 3\0", 16);
    const size_t keyLength = std::strlen(s_dbTestKey);
    for (size_t o = 0; o < header.size(); ++o)
        EXPECT_EQ(raw[o] ^ s_dbTestKey[o % keyLength], header[o]) << o;
    EXPECT_EQ(xor_data(s_dbTestKey, keyLength, xor_data(s_dbTestKey, keyLength, 'q', 70), 70), 'q');

    // Read back through the layer; the journal of a large write works too.
    sqlite3* db = DBManager::OpenScrambled(path("db").c_str());
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                           "INSERT INTO t SELECT printf('%08d', i) FROM n; COMMIT; UPDATE t SET x = x || 'z';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), min(x) FROM t", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 3001);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "00000001z");
    sqlite3_finalize(statement);
    // Temporary storage stays in memory: a temporary table works although
    // the layer refuses temporary files.
    EXPECT_EQ(sqlite3_exec(db, "CREATE TEMP TABLE scratch(y); INSERT INTO scratch SELECT x FROM t ORDER BY x DESC;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(MobileSDKDatabaseTest, UnscrambledAndKeylessOpensAreRefused)
{
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(path("plain").c_str(), &plain), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(plain, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(plain);
    DemoVfs_Register();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path("plain").c_str(), &db, SQLITE_OPEN_READWRITE, "demo"), SQLITE_CANTOPEN);
    sqlite3_close(db);

    makeScrambled(path("db"), "CREATE TABLE t(x)");
    msdk_Free(MobileSDKAPI::Init::s_sqliteKey);
    MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr("");
    db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path("db").c_str(), &db, SQLITE_OPEN_READWRITE, "demo"), SQLITE_CANTOPEN);
    sqlite3_close(db);
}

TEST_F(MobileSDKDatabaseTest, JournalWritesAreBufferedAndShortReadsZeroFilled)
{
    sqlite3_vfs* vfs = sqlite3_demovfs();
    std::vector<char> storage(static_cast<size_t>(vfs->szOsFile));
    sqlite3_file* file = reinterpret_cast<sqlite3_file*>(storage.data());
    const std::string journal = path("db-journal");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL;
    // A new, empty journal opens.
    ASSERT_EQ(vfs->xOpen(vfs, journal.c_str(), file, flags, nullptr), SQLITE_OK);

    std::string written;
    const DemoVfsCounters before = DemoVfs_Counters();
    for (int piece = 0; piece < 20; ++piece)
    {
        const std::string data(1000, static_cast<char>('a' + piece));
        ASSERT_EQ(file->pMethods->xWrite(file, data.data(), 1000, piece * 1000), SQLITE_OK);
        written += data;
    }
    DemoVfsCounters after = DemoVfs_Counters();
    EXPECT_EQ(after.writes - before.writes, 2u); // two full 8,192-byte blocks
    EXPECT_EQ(after.bytesWritten - before.bytesWritten, 16384u);
    // A piece elsewhere first writes out what is buffered.
    ASSERT_EQ(file->pMethods->xWrite(file, "tail", 4, 30000), SQLITE_OK);
    after = DemoVfs_Counters();
    EXPECT_EQ(after.writes - before.writes, 3u);
    EXPECT_EQ(after.bytesWritten - before.bytesWritten, 20000u);
    sqlite3_int64 size = 0;
    ASSERT_EQ(file->pMethods->xFileSize(file, &size), SQLITE_OK); // writes out the tail
    EXPECT_EQ(size, 30004);

    std::vector<char> back(20000);
    ASSERT_EQ(file->pMethods->xRead(file, back.data(), 20000, 0), SQLITE_OK);
    EXPECT_EQ(std::string(back.data(), back.size()), written);
    char beyond[16];
    std::memset(beyond, 0x55, sizeof(beyond));
    EXPECT_EQ(file->pMethods->xRead(file, beyond, sizeof(beyond), 30000), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(std::string(beyond, 4), "tail");
    for (size_t i = 4; i < sizeof(beyond); ++i)
        EXPECT_EQ(beyond[i], 0) << i;
    EXPECT_EQ(file->pMethods->xClose(file), SQLITE_OK);

    // Temporary files (no name) are refused.
    EXPECT_EQ(vfs->xOpen(vfs, nullptr, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_DELETEONCLOSE, nullptr), SQLITE_IOERR);
    int exists = 1;
    EXPECT_EQ(vfs->xDelete(vfs, journal.c_str(), 1), SQLITE_OK);
    EXPECT_EQ(vfs->xDelete(vfs, journal.c_str(), 0), SQLITE_OK); // already gone
    vfs->xAccess(vfs, journal.c_str(), SQLITE_ACCESS_EXISTS, &exists);
    EXPECT_EQ(exists, 0);
}

TEST_F(MobileSDKDatabaseTest, AnotherKeyMakesTheTablesUnreadable)
{
    connectWithTable("UserPreferences");
    UserPreferences table;
    table.UpdateKey("a", "1");
    ASSERT_TRUE(table.Persist());
    DBManager::GetInstance().Disconnect();

    msdk_Free(MobileSDKAPI::Init::s_sqliteKey);
    MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr("another key");
    ZOR::PlatformLog::startCapture();
    ASSERT_TRUE(DBManager::GetInstance().Connect(path("db").c_str()));
    UserPreferences reread;
    EXPECT_FALSE(reread.Load());
    EXPECT_NE(ZOR::PlatformLog::captured().find("SQL requete fail"), std::string::npos);
}

// A table whose rows cannot all be read is not reported as loaded: the
// rows read before the damaged page stay, the others are not taken as
// missing keys of a sound table.
TEST_F(MobileSDKDatabaseTest, LoadFailsWhenARowCannotBeRead)
{
    makeScrambled(path("db"), "CREATE TABLE UserPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<400) "
                              "INSERT INTO UserPreferences SELECT printf('k%04d', i), "
                              "CAST(printf('value%04d%.100c', i, '.') AS BLOB) FROM n;");
    // Damage the type byte of the table page that holds row 300.
    std::string raw = readRaw(path("db"));
    const size_t keyLength = std::strlen(s_dbTestKey);
    std::string plain = raw;
    for (size_t o = 0; o < plain.size(); ++o)
        plain[o] = xor_data(s_dbTestKey, keyLength, raw[o], static_cast<long long>(o));
    const size_t pageSize = (static_cast<unsigned char>(plain[16]) << 8) | static_cast<unsigned char>(plain[17]);
    const size_t marked = plain.find("value0300");
    ASSERT_NE(marked, std::string::npos);
    const size_t page = marked / pageSize * pageSize;
    ASSERT_GT(page, 0u);
    raw[page] = xor_data(s_dbTestKey, keyLength, '\xff', static_cast<long long>(page));
    std::ofstream(path("db"), std::ios::binary | std::ios::trunc) << raw;

    ASSERT_TRUE(DBManager::GetInstance().Connect(path("db").c_str()));
    ZOR::PlatformLog::startCapture();
    UserPreferences table;
    EXPECT_FALSE(table.Load());
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_NE(ZOR::PlatformLog::captured().find("SQL requete fail"), std::string::npos);
    EXPECT_EQ(dbTestTake(table.GetValue("k0001")), "value0001" + std::string(100, '.'));
    EXPECT_EQ(table.GetValue("k0400"), nullptr);
}

// A merge source without the product table is a failed query, not a
// successful one of no rows.
TEST_F(MobileSDKDatabaseTest, AMergeWhoseQueryFailsIsLoggedAsAFailure)
{
    makeScrambled(path("other"), "CREATE TABLE UserPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path("other").c_str(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, "demo"),
              SQLITE_OK);
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    MobileSDKAPI::Init::UpdateProductPreferences(other);
    sqlite3_close(other);
    const std::string log = ZOR::PlatformLog::captured();
    EXPECT_NE(log.find("SQL requete fail: SELECT * from ProductPreferences"), std::string::npos) << log;
    EXPECT_EQ(log.find("Request successfull"), std::string::npos) << log;
}

TEST_F(MobileSDKDatabaseTest, KeyValueTablesPersistLoadAndDelete)
{
    connectWithTable("UserPreferences");
    UserPreferences table;
    EXPECT_FALSE(table.Persist()); // nothing to write
    table.UpdateKey("name", "first");
    table.UpdateKey("name", "second");
    table.UpdateKey(nullptr, "x");
    table.UpdateKey("x", nullptr);
    EXPECT_EQ(dbTestTake(table.GetValue("name")), "second");
    EXPECT_EQ(table.GetValue("missing"), nullptr);
    EXPECT_EQ(table.GetValue(nullptr), nullptr);
    ASSERT_TRUE(table.Persist());
    EXPECT_EQ(rowCount("UserPreferences"), 1);

    // A value handed out is the caller's copy: later changes leave it alone.
    char* held = table.GetValue("name");
    table.UpdateKey("name", "third");
    EXPECT_STREQ(held, "second");
    msdk_Free(held);

    // Far more entries than one fixed statement could hold, with text that
    // needs quoting in SQL.
    for (int i = 0; i < 400; ++i)
        table.UpdateKey(("key'" + std::to_string(i)).c_str(),
                        ("v\"al'); DROP TABLE x; --" + std::to_string(i)).c_str());
    ASSERT_TRUE(table.Persist());
    EXPECT_EQ(rowCount("UserPreferences"), 401);
    UserPreferences reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_TRUE(reloaded.IsLoaded());
    EXPECT_EQ(dbTestTake(reloaded.GetValue("key'7")), "v\"al'); DROP TABLE x; --7");
    EXPECT_EQ(dbTestTake(reloaded.GetValue("name")), "third");

    table.DeleteKey("key'7");
    EXPECT_EQ(rowCount("UserPreferences"), 400); // gone from the file at once
    table.DeleteAll();
    EXPECT_EQ(rowCount("UserPreferences"), 0);
    EXPECT_EQ(table.GetValue("name"), nullptr);

    KeyValueTable memoryOnly("UserPreferences");
    memoryOnly.UpdateKey("a", "b");
    EXPECT_FALSE(memoryOnly.Persist()); // not of the persistent mode
    KeyValueTable badName("x; DROP TABLE UserPreferences");
    badName.SetMode(MSDK_DB_PERSISTENT);
    badName.UpdateKey("a", "b");
    EXPECT_FALSE(badName.Persist());
    EXPECT_EQ(rowCount("UserPreferences"), 0);
}

TEST_F(MobileSDKDatabaseTest, WithoutAConnectionTablesLiveInMemory)
{
    UserPreferences table;
    EXPECT_TRUE(table.Load());
    table.UpdateKey("a", "b");
    EXPECT_FALSE(table.Persist());
    table.DeleteKey("a");
    EXPECT_EQ(table.GetValue("a"), nullptr);
}

TEST_F(MobileSDKDatabaseTest, CreatingAnExistingTableOnlyLogs)
{
    connectWithTable("UserPreferences");
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    DBManager::GetInstance().CreateKeyValueTable("UserPreferences");
    EXPECT_NE(ZOR::PlatformLog::captured().find("Error while creating UserPreferences table"), std::string::npos);
    DBManager::GetInstance().CreateKeyValueTable("AdsPreferences");
    AdsPreferences ads;
    ads.UpdateKey("k", "v");
    EXPECT_TRUE(ads.Persist());
}

TEST_F(MobileSDKDatabaseTest, StatementsNameTheTableAsItIs)
{
    connectWithTable("UserPreferences");
    DBManager::GetInstance().CreateKeyValueTable("AdsPreferences");
    EXPECT_EQ(tableStatement("AdsPreferences"),
              "CREATE TABLE AdsPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)");
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    UserPreferences table;
    table.UpdateKey("portal", "p");
    ASSERT_TRUE(table.Persist());
    ProductPreferences absent; // no such table in this file
    EXPECT_FALSE(absent.Load());
    // A statement that cannot be prepared fails the write without the
    // saving-error line, which names a write that was tried.
    absent.UpdateKey("k", "v");
    EXPECT_FALSE(absent.Persist());
    const std::string log = ZOR::PlatformLog::captured();
    EXPECT_EQ(log.find("Error while Saving table: ProductPreferences"), std::string::npos) << log;
    for (const char* line :
         {"[KeyvalueTable][UserPreferences] Persist query : INSERT OR REPLACE into UserPreferences ('id', 'value') "
          "values (?,?)",
          "SQL requete fail: SELECT * from ProductPreferences\nError message: no such table: ProductPreferences"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(MobileSDKDatabaseTest, DumpsAreEscapedScrambledJson)
{
    connectWithTable("UserPreferences");
    UserPreferences empty;
    unsigned int length = 0;
    char* dump = empty.Export(&length);
    char* plain = Xor(dump, length, s_dbTestKey);
    EXPECT_EQ(std::string(plain, length), "{}");
    msdk_Free(dump);
    msdk_Free(plain);

    UserPreferences table;
    table.UpdateKey("quote\"key", "back\\slash \"value\"\n");
    table.UpdateKey("plain", "text");
    dump = table.Export(&length);
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(std::string(dump, length).find("plain"), std::string::npos); // scrambled

    UserPreferences restored;
    ASSERT_TRUE(restored.Import(dump, length));
    EXPECT_EQ(dbTestTake(restored.GetValue("quote\"key")), "back\\slash \"value\"\n");
    EXPECT_EQ(dbTestTake(restored.GetValue("plain")), "text");
    EXPECT_EQ(rowCount("UserPreferences"), 2);
    msdk_Free(dump);

    // Not a JSON object: refused.
    char* bad = Xor("[1,2]", 5, s_dbTestKey);
    EXPECT_FALSE(restored.Import(bad, 5));
    msdk_Free(bad);
}

TEST_F(MobileSDKDatabaseTest, SecretValuesNeverReachTheLog)
{
    connectWithTable("UserPreferences");
    Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
    ZOR::PlatformLog::startCapture();
    UserPreferences table;
    table.UpdateKey("fbAccessToken", "tok-1234-secret");
    table.UpdateKey("Flurry App Id", "flurry-app-key");
    table.UpdateKey("Weibo User Token", "weibo-secret");
    table.UpdateKey("portal", "visible-portal");
    ASSERT_TRUE(table.Persist());
    UserPreferences reloaded;
    ASSERT_TRUE(reloaded.Load());
    unsigned int length = 0;
    char* dump = table.Export(&length);
    UserPreferences restored;
    ASSERT_TRUE(restored.Import(dump, length));
    msdk_Free(dump);
    // A text that is no object cannot be told apart into names and values.
    char* bad = Xor("[\"weibo-secret\"]", 16, s_dbTestKey);
    EXPECT_FALSE(restored.Import(bad, 16));
    msdk_Free(bad);
    const std::string log = ZOR::PlatformLog::captured();
    for (const char* secret : {"tok-1234-secret", "flurry-app-key", "weibo-secret"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_NE(log.find("visible-portal"), std::string::npos);
    // The dumps are logged, once by the export and once by the import, with
    // the secret values masked.
    const std::string dumpLine = "DUMP : {\"Flurry App Id\":\"***\",\"Weibo User Token\":\"***\",\"fbAccessToken\":"
                                 "\"***\",\"portal\":\"visible-portal\"}";
    const size_t first = log.find(dumpLine);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(dumpLine, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("DUMP : ***"), std::string::npos) << log;
    EXPECT_EQ(log.find(s_dbTestKey), std::string::npos);
    EXPECT_TRUE(msdk_IsSecretName("gameServicesAccessToken"));
    EXPECT_FALSE(msdk_IsSecretName("vor_product_id"));
}
