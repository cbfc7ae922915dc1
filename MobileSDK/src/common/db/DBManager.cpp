#include "common/db/DBManager.h"

#include "common/SDKLog.h"
#include "common/db/DemoVfs.h"

#include <sqlite3.h>

#include <string>

DBManager& DBManager::GetInstance()
{
    // Never destroyed: the tables, static objects of their services, use the
    // lock in their own destructors at exit, whatever their order.
    static DBManager* s_instance = new DBManager;
    return *s_instance;
}

DBManager::~DBManager()
{
    if (m_handle != nullptr)
        sqlite3_close(m_handle);
}

bool DBManager::IsTableName(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return false;
    for (const char* c = name; *c; ++c)
    {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_';
        if (!ok)
            return false;
    }
    return true;
}

sqlite3* DBManager::OpenScrambled(const char* path)
{
    DemoVfs_Register();
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path ? path : "", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, "demo");
    if (rc != SQLITE_OK)
    {
        Common_Log(MSDK_LOG_DEBUG, "DBManager::Connect: %s", handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        sqlite3_close(handle);
        return nullptr;
    }
    // The scrambling file system refuses temporary files.
    sqlite3_exec(handle, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    return handle;
}

bool DBManager::Connect(const char* path)
{
    Common_Log(MSDK_LOG_TRACE, "Enter DBManager::Connect(%s)", path ? path : "(null)");
    MobileSDKAPI::CriticalSectionLock lock(m_lock);
    if (m_handle != nullptr)
    {
        sqlite3_close(m_handle);
        m_handle = nullptr;
    }
    m_handle = OpenScrambled(path);
    if (m_handle == nullptr)
    {
        Common_Log(MSDK_LOG_TRACE, "Leave DBManager::Connect: false");
        return false;
    }
    Common_Log(MSDK_LOG_TRACE, "Leave InitSqlite: true");
    return true;
}

void DBManager::Disconnect()
{
    MobileSDKAPI::CriticalSectionLock lock(m_lock);
    if (m_handle != nullptr)
        sqlite3_close(m_handle);
    m_handle = nullptr;
}

sqlite3* DBManager::GetHandler()
{
    MobileSDKAPI::CriticalSectionEnter(m_lock);
    return m_handle;
}

void DBManager::ReleaseHandler()
{
    MobileSDKAPI::CriticalSectionLeave(m_lock);
}

void DBManager::CreateKeyValueTable(const char* name)
{
    if (name == nullptr)
        return;
    if (!IsTableName(name))
    {
        Common_Log(MSDK_LOG_ERROR, "DBManager::CreateKeyValueTable: refused table name");
        return;
    }
    MobileSDKAPI::CriticalSectionLock lock(m_lock);
    if (m_handle == nullptr)
        return;
    const std::string statement = std::string("CREATE TABLE ") + name + "(`id` VARCHAR(64) PRIMARY KEY, `value` BLOB)";
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_handle, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize(prepared);
        Common_Log(MSDK_LOG_DEBUG, "Error while creating %s table", name);
        return;
    }
    if (sqlite3_step(prepared) != SQLITE_DONE)
        Common_Log(MSDK_LOG_DEBUG, "Error while creating %s table", name);
    sqlite3_finalize(prepared);
}
