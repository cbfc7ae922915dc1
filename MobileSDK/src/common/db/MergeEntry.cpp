#include "common/db/MergeEntry.h"

#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/db/DBManager.h"
#include "common/social/SocialSupport.h"

#include <sqlite3.h>

namespace
{
void mergeEntryStore(char*& field, const char* text)
{
    if (text == nullptr)
        return;
    msdk_Free(field);
    field = MobileSDKAPI::Social::CopyText(text);
}

void mergeEntryBind(sqlite3_stmt* statement, int index, const char* text)
{
    if (text == nullptr)
        sqlite3_bind_null(statement, index);
    else
        sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT);
}

const char* mergeEntryColumn(sqlite3_stmt* statement, int column)
{
    return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
}

// Runs one statement with the texts bound; false when it did not complete.
bool mergeEntryRun(sqlite3* db, const char* sql, std::initializer_list<const char*> texts, int entryType = -1)
{
    sqlite3_stmt* statement = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
    {
        Common_Log(MSDK_LOG_ERROR, "SQL requete fail: %s\nError message: %s", sql,
                   db ? sqlite3_errmsg(db) : "no database");
        sqlite3_finalize(statement);
        return false;
    }
    int index = 1;
    for (const char* text : texts)
    {
        if (entryType >= 0 && index == 4)
            sqlite3_bind_int(statement, index++, entryType);
        mergeEntryBind(statement, index++, text);
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}
} // namespace

MergeEntry::MergeEntry() : DBTable("MergeEntry") {}

MergeEntry::~MergeEntry()
{
    msdk_Free(networkId);
    msdk_Free(lastUserId);
    msdk_Free(date);
    msdk_Free(excludedForFedId);
}

void MergeEntry::SetNetworkId(const char* text)
{
    mergeEntryStore(networkId, text);
}
void MergeEntry::SetLastUserId(const char* text)
{
    mergeEntryStore(lastUserId, text);
}
void MergeEntry::SetDate(const char* text)
{
    mergeEntryStore(date, text);
}
void MergeEntry::SetExcludedForFedId(const char* text)
{
    mergeEntryStore(excludedForFedId, text);
}

char* MergeEntry::Export(unsigned int* length)
{
    if (length)
        *length = 0;
    return nullptr;
}

bool MergeEntry::Persist()
{
    const DBManager::HandlerLock lock;
    sqlite3* db = lock.handle();
    bool deleted =
        mergeEntryRun(db, "DELETE FROM MergeEntry where networkId=? and lastUserId=?", {networkId, lastUserId});
    if (entryType == LAST_CONNECTED)
        deleted =
            mergeEntryRun(db, "DELETE FROM MergeEntry where networkId=? and entryType='1'", {networkId}) && deleted;
    if (!deleted)
        Common_Log(MSDK_LOG_ERROR, "Error while deleting in MergeEntry");
    if (!mergeEntryRun(db,
                       "INSERT INTO MergeEntry ('networkId', 'lastuserId', 'date', 'entryType', 'excludedForFedId') "
                       "values(?,?,?,?,?)",
                       {networkId, lastUserId, date, excludedForFedId}, entryType == LAST_CONNECTED ? 1 : 0))
        Common_Log(MSDK_LOG_ERROR, "Error while Saving MergeEntry");
    return true;
}

void MergeEntry::CreateTable()
{
    const DBManager::HandlerLock lock;
    sqlite3* db = lock.handle();
    if (!mergeEntryRun(db,
                       "CREATE TABLE MergeEntry (`networkId` VARCHAR(64), `lastUserId` VARCHAR(128), `date` "
                       "VARCHAR(64), `entryType` integer, `excludedForFedId` VARCHAR(255))",
                       {}))
        Common_Log(MSDK_LOG_DEBUG, "Error while creating %s MergeEntry", "table");
}

std::vector<MergeEntry*> MergeEntry::GetLastConnected()
{
    std::vector<MergeEntry*> rows;
    Common_Log(MSDK_LOG_TRACE, "[MergeProfile] Enter GetByNetworkId MergeEntry");
    const char* const sql = "SELECT * from MergeEntry where entryType=1";
    const DBManager::HandlerLock lock;
    sqlite3* db = lock.handle();
    sqlite3_stmt* statement = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        Common_Log(MSDK_LOG_ERROR, "SQL requete fail: %s\nError message: %s", sql,
                   db ? sqlite3_errmsg(db) : "no database");
    else
    {
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            auto* row = new MergeEntry;
            row->SetNetworkId(mergeEntryColumn(statement, 0));
            row->SetLastUserId(mergeEntryColumn(statement, 1));
            row->SetDate(mergeEntryColumn(statement, 2));
            row->SetExcludedForFedId(mergeEntryColumn(statement, 4));
            row->entryType = LAST_CONNECTED;
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    Common_Log(MSDK_LOG_TRACE, "[MergeProfile] Enter GetByNetworkId MergeEntry");
    return rows;
}

MergeEntry* MergeEntry::GetDeclinedByUserId(const char* userId, const char* fedId)
{
    Common_Log(MSDK_LOG_TRACE, "[MergeProfile] Enter GetByuserId MergeEntry");
    const char* const sql = "SELECT * from MergeEntry where lastUserId=? and excludedForFedId=? and entryType='0'";
    MergeEntry* found = nullptr;
    const DBManager::HandlerLock lock;
    sqlite3* db = lock.handle();
    sqlite3_stmt* statement = nullptr;
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        Common_Log(MSDK_LOG_ERROR, "SQL requete fail: %s\nError message: %s", sql,
                   db ? sqlite3_errmsg(db) : "no database");
    else
    {
        mergeEntryBind(statement, 1, userId);
        mergeEntryBind(statement, 2, fedId);
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            delete found;
            found = new MergeEntry;
            found->SetNetworkId(mergeEntryColumn(statement, 0));
            found->SetLastUserId(mergeEntryColumn(statement, 1));
            found->SetDate(mergeEntryColumn(statement, 2));
            found->SetExcludedForFedId(mergeEntryColumn(statement, 4));
        }
    }
    sqlite3_finalize(statement);
    Common_Log(MSDK_LOG_TRACE, "[MergeProfile] Enter GetByUserId MergeEntry");
    return found;
}
