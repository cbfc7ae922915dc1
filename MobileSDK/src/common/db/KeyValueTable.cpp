#include "common/db/KeyValueTable.h"

#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/db/DBManager.h"

#include <json.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// Table names are this program's own and only letters, digits and
// underscores (DBManager::IsTableName): they go into the statements as they
// are.

// Runs a statement with the table name, binding the key when given; true when
// it completed.
bool keyValueTableRun(sqlite3* handle, const std::string& statement, const char* key)
{
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize(prepared);
        return false;
    }
    if (key != nullptr)
        sqlite3_bind_text(prepared, 1, key, -1, SQLITE_TRANSIENT);
    const bool done = sqlite3_step(prepared) == SQLITE_DONE;
    sqlite3_finalize(prepared);
    return done;
}

// Appends one member to a dump under construction (which starts with "{").
void keyValueTableAppend(std::string& dump, const char* key, size_t keyLength, const char* value, size_t valueLength)
{
    if (dump.size() > 1)
        dump += ',';
    msdk_AppendJsonString(dump, key, keyLength);
    dump += ':';
    msdk_AppendJsonString(dump, value, valueLength);
}

// Appends one member to the dump as it may be logged: the value of a secret
// name (a token, a key) is masked, the rest is as in the dump itself.
void keyValueTableAppendLoggable(std::string& dump, const std::string& key, const std::string& value)
{
    if (msdk_IsSecretName(key.c_str()))
        keyValueTableAppend(dump, key.data(), key.size(), "***", 3);
    else
        keyValueTableAppend(dump, key.data(), key.size(), value.data(), value.size());
}
} // namespace

KeyValueTable::~KeyValueTable()
{
    DBManager::HandlerLock lock;
    m_entries.clear();
}

bool KeyValueTable::Load()
{
    Common_Log(MSDK_LOG_TRACE, "Enter Load Table %s", m_name);
    DBManager::HandlerLock lock;
    bool result = true;
    if (lock.handle() != nullptr)
    {
        if (!DBManager::IsTableName(m_name))
            result = false;
        else
        {
            const std::string statement = std::string("SELECT * from ") + m_name;
            sqlite3_stmt* prepared = nullptr;
            if (sqlite3_prepare_v2(lock.handle(), statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
            {
                Common_Log(MSDK_LOG_ERROR, "SQL requete fail: %s\nError message: %s", statement.c_str(),
                           sqlite3_errmsg(lock.handle()));
                result = false;
            }
            else
            {
                Common_Log(MSDK_LOG_DEBUG, "Request successfull cols = %d", sqlite3_column_count(prepared));
                int rc;
                while ((rc = sqlite3_step(prepared)) == SQLITE_ROW)
                {
                    const unsigned char* key = sqlite3_column_text(prepared, 0);
                    const int keyLength = sqlite3_column_bytes(prepared, 0);
                    const void* value = sqlite3_column_blob(prepared, 1);
                    const int valueLength = sqlite3_column_bytes(prepared, 1);
                    if (key == nullptr)
                        continue;
                    std::string keyText(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength));
                    std::string valueText =
                        value ? std::string(static_cast<const char*>(value), static_cast<size_t>(valueLength)) : "";
                    Common_Log(MSDK_LOG_DEBUG, "FillProductPreferences %s : %s", keyText.c_str(),
                               msdk_LoggableValue(keyText.c_str(), valueText.c_str()));
                    m_entries[keyText] = valueText;
                }
                if (rc != SQLITE_DONE)
                {
                    Common_Log(MSDK_LOG_ERROR, "SQL requete fail: %s\nError message: %s", statement.c_str(),
                               sqlite3_errmsg(lock.handle()));
                    result = false;
                }
                sqlite3_finalize(prepared);
            }
        }
    }
    if (result)
        m_loaded = true;
    Common_Log(MSDK_LOG_TRACE, "Leave Load table: %d", result ? 1 : 0);
    return result;
}

bool KeyValueTable::Persist()
{
    DBManager::HandlerLock lock;
    if (m_mode != MSDK_DB_PERSISTENT || lock.handle() == nullptr || m_entries.empty() ||
        !DBManager::IsTableName(m_name))
        return false;
    // One bound statement per entry, all in one transaction: a table of any
    // size is written whole or not at all.
    const std::string statement = std::string("INSERT OR REPLACE into ") + m_name + " ('id', 'value') values (?,?)";
    Common_Log(MSDK_LOG_DEBUG, "[KeyvalueTable][%s] Persist query : %s", m_name, statement.c_str());
    sqlite3* handle = lock.handle();
    if (sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        Common_Log(MSDK_LOG_ERROR, "Error while Saving table: %s", m_name);
        return false;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
    {
        // A statement refused (no such table) is no write that failed.
        sqlite3_finalize(prepared);
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    bool good = true;
    for (auto entry = m_entries.begin(); good && entry != m_entries.end(); ++entry)
    {
        Common_Log(MSDK_LOG_DEBUG, "[KeyvalueTable][%s] Bind key : %s", m_name, entry->first.c_str());
        Common_Log(MSDK_LOG_DEBUG, "[KeyvalueTable][%s] Bind value : %s", m_name,
                   msdk_LoggableValue(entry->first.c_str(), entry->second.c_str()));
        sqlite3_reset(prepared);
        good = sqlite3_bind_text(prepared, 1, entry->first.data(), static_cast<int>(entry->first.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK &&
               sqlite3_bind_blob(prepared, 2, entry->second.data(), static_cast<int>(entry->second.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK &&
               sqlite3_step(prepared) == SQLITE_DONE;
    }
    sqlite3_finalize(prepared);
    if (good && sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
    {
        Common_Log(MSDK_LOG_DEBUG, "KeyValueTable::Persist Database written on device");
        return true;
    }
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    Common_Log(MSDK_LOG_ERROR, "Error while Saving table: %s", m_name);
    return false;
}

void KeyValueTable::UpdateKey(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return;
    DBManager::HandlerLock lock;
    m_entries[key] = value;
}

void KeyValueTable::DeleteKey(const char* key)
{
    if (key == nullptr)
        return;
    DBManager::HandlerLock lock;
    m_entries.erase(key);
    if (lock.handle() != nullptr && DBManager::IsTableName(m_name) &&
        !keyValueTableRun(lock.handle(), std::string("DELETE FROM ") + m_name + " WHERE id=?", key))
        Common_Log(MSDK_LOG_ERROR, "Error while Saving table: %s", m_name);
}

void KeyValueTable::DeleteAll()
{
    DBManager::HandlerLock lock;
    if (lock.handle() != nullptr && DBManager::IsTableName(m_name) &&
        !keyValueTableRun(lock.handle(), std::string("DELETE FROM ") + m_name, nullptr))
        Common_Log(MSDK_LOG_ERROR, "Error while Saving table: %s", m_name);
    m_entries.clear();
}

char* KeyValueTable::GetValue(const char* key)
{
    if (key == nullptr)
        return nullptr;
    DBManager::HandlerLock lock;
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return nullptr;
    char* copy = static_cast<char*>(msdk_Alloc(found->second.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, found->second.c_str(), found->second.size() + 1);
    return copy;
}

bool KeyValueTable::GetValue(const char* key, std::string& out)
{
    out.clear();
    if (key == nullptr)
        return false;
    DBManager::HandlerLock lock;
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return false;
    out = found->second;
    return true;
}

KeyValueTable::Entries& KeyValueTable::GetTable(const DBManager::HandlerLock&)
{
    return m_entries;
}

void KeyValueTable::Forget()
{
    DBManager::HandlerLock lock;
    m_entries.clear();
    m_loaded = false;
}

char* KeyValueTable::Export(unsigned int* length)
{
    DBManager::HandlerLock lock;
    std::string dump = "{";
    std::string loggable = "{";
    for (const auto& entry : m_entries)
    {
        keyValueTableAppend(dump, entry.first.data(), entry.first.size(), entry.second.data(), entry.second.size());
        keyValueTableAppendLoggable(loggable, entry.first, entry.second);
    }
    dump += '}';
    loggable += '}';
    Common_Log(MSDK_LOG_DEBUG, "DUMP : %s", loggable.c_str());
    char* scrambled = Xor(dump.data(), static_cast<unsigned int>(dump.size()), MobileSDKAPI::Init::s_sqliteKey);
    if (length != nullptr)
        *length = scrambled ? static_cast<unsigned int>(dump.size()) : 0;
    return scrambled;
}

bool KeyValueTable::Import(const char* data, unsigned int length)
{
    if (data == nullptr)
        return false;
    DBManager::HandlerLock lock;
    char* plain = Xor(data, length, MobileSDKAPI::Init::s_sqliteKey);
    if (plain == nullptr)
        return false;
    json_settings settings{};
    char error[json_error_max];
    json_value* root = json_parse_ex(&settings, plain, length, error);
    msdk_Free(plain);
    if (root == nullptr || root->type != json_object)
    {
        // Without names the secret values cannot be told apart: the whole
        // text is masked.
        Common_Log(MSDK_LOG_DEBUG, "DUMP : %s", "***");
        Common_Log(MSDK_LOG_ERROR, "[KeyValueTable] the dump of %s is not a JSON object", m_name);
        json_value_free(root);
        return false;
    }
    std::string loggable = "{";
    for (unsigned int i = 0; i < root->u.object.length; ++i)
    {
        const json_object_entry& member = root->u.object.values[i];
        if (member.value->type != json_string)
            continue;
        std::string key(member.name, member.name_length);
        std::string value(member.value->u.string.ptr, member.value->u.string.length);
        keyValueTableAppendLoggable(loggable, key, value);
        m_entries[std::move(key)] = std::move(value);
    }
    json_value_free(root);
    loggable += '}';
    Common_Log(MSDK_LOG_DEBUG, "DUMP : %s", loggable.c_str());
    return Persist();
}
