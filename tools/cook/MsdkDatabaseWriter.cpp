#include "cook/MsdkDatabaseWriter.h"

#include "cook/BundleWriter.h"
#include "cook/JsonReader.h"

#include "common/Init.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/db/DemoVfs.h"
#include "platform/system/DatabaseKeySetting.h"

#include <json.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ZOR::Cook
{
namespace
{
// The SDK's file system scrambles with its initialisation key: it is set for
// the cook and put back after.
class MsdkWriterKeyScope
{
public:
    explicit MsdkWriterKeyScope(const std::string& key) : m_saved(MobileSDKAPI::Init::s_sqliteKey)
    {
        MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr(key.c_str());
    }
    ~MsdkWriterKeyScope()
    {
        msdk_Free(MobileSDKAPI::Init::s_sqliteKey);
        MobileSDKAPI::Init::s_sqliteKey = m_saved;
    }
    MsdkWriterKeyScope(const MsdkWriterKeyScope&) = delete;
    MsdkWriterKeyScope& operator=(const MsdkWriterKeyScope&) = delete;

private:
    char* m_saved;
};

bool msdkWriterExec(sqlite3* db, const char* sql, std::string& error)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = std::string("the database could not be written: ") + sqlite3_errmsg(db);
    return false;
}

bool msdkWriterFill(sqlite3* db, const json_value& root, std::string& error)
{
    if (!msdkWriterExec(db, "PRAGMA temp_store=MEMORY", error) || !msdkWriterExec(db, "BEGIN", error) ||
        !msdkWriterExec(db, "CREATE TABLE ProductPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)", error) ||
        !msdkWriterExec(db, "CREATE TABLE UserPreferences(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)", error))
        return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO ProductPreferences(id, value) VALUES(?, ?)", -1, &statement, nullptr) !=
        SQLITE_OK)
    {
        error = std::string("the database could not be written: ") + sqlite3_errmsg(db);
        return false;
    }
    bool ok = true;
    for (unsigned int i = 0; ok && i < root.u.object.length; ++i)
    {
        const json_object_entry& member = root.u.object.values[i];
        if (member.value->type != json_string)
        {
            error = std::string("the preference \"") + member.name + "\" is not a string";
            ok = false;
            break;
        }
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, member.name, static_cast<int>(member.name_length), SQLITE_TRANSIENT);
        sqlite3_bind_blob(statement, 2, member.value->u.string.ptr, static_cast<int>(member.value->u.string.length),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(statement) != SQLITE_DONE)
        {
            error = std::string("the preference \"") + member.name + "\" could not be written: " + sqlite3_errmsg(db);
            ok = false;
        }
    }
    sqlite3_finalize(statement);
    return ok && msdkWriterExec(db, "COMMIT", error);
}
} // namespace

bool writeMsdkDatabaseWithKey(const std::string& descriptionFile, const std::string& outFile, const std::string& key,
                              std::string& error)
{
    if (key.empty())
    {
        error = "no database key";
        return false;
    }
    std::vector<u8> read;
    if (!readBytes(descriptionFile, read))
    {
        error = descriptionFile + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    const std::string json(read.begin(), read.end());
    // The syntax is checked by the cook's own reader, so that a fault is
    // named as in every other description ("file:line:column: ...").
    if (!parseJson(json, descriptionFile, error))
        return false;
    json_settings settings{};
    char parseError[json_error_max] = {};
    json_value* root = json_parse_ex(&settings, json.data(), json.size(), parseError);
    if (root == nullptr)
    {
        error = descriptionFile + ": not valid JSON for the SDK's reader: " + parseError;
        return false;
    }
    if (root->type != json_object)
    {
        error = descriptionFile + ": the preferences must be a JSON object";
        json_value_free(root);
        return false;
    }
    MsdkWriterKeyScope keyScope(key);
    DemoVfs_Register();
    const std::string temp = outFile + ".new";
    std::remove(temp.c_str());
    std::remove((temp + "-journal").c_str());
    sqlite3* db = nullptr;
    errno = 0;
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "demo") == SQLITE_OK;
    if (!ok)
    {
        // The system's reason, which the SDK's file system leaves in errno
        // (it reports none to SQLite), else SQLite's own.
        const int systemError = errno;
        error = outFile + ": cannot be made: " +
                (systemError != 0 ? std::string(std::strerror(systemError))
                                  : std::string(db != nullptr ? sqlite3_errmsg(db) : "no memory"));
    }
    ok = ok && msdkWriterFill(db, *root, error);
    sqlite3_close(db);
    json_value_free(root);
    if (ok && std::rename(temp.c_str(), outFile.c_str()) != 0)
    {
        error = outFile + ": cannot be replaced: " + std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

bool writeMsdkDatabase(const std::string& descriptionFile, const std::string& outFile, std::string& error)
{
    std::string key;
    if (!DatabaseKeySetting::read(key))
    {
        error = "no database key is set (ZOR_MSDK_DB_KEY or " + DatabaseKeySetting::keyFilePath() +
                "; scripts/setup.sh makes one)";
        return false;
    }
    return writeMsdkDatabaseWithKey(descriptionFile, outFile, key, error);
}
} // namespace ZOR::Cook
