#pragma once

#include "common/SDKThread.h"

struct sqlite3;

// The owner of the SDK's database connection, opened through the scrambling
// file system "demo", and of the database lock that every table operation
// holds (a recursive lock).
class DBManager
{
public:
    static DBManager& GetInstance();

    // Opens the existing database file at the path (read-write, fully
    // serialised, temporary storage in memory). A connection open before is
    // closed first.
    bool Connect(const char* path);
    // Closes the connection (tests, and a new working file).
    void Disconnect();
    // The connection (null when not connected), with the database lock taken;
    // every call is matched by ReleaseHandler.
    sqlite3* GetHandler();
    void ReleaseHandler();

    // Holds the database lock for a scope (GetHandler on construction,
    // ReleaseHandler on destruction) and gives the connection.
    class HandlerLock
    {
    public:
        HandlerLock() : m_handle(GetInstance().GetHandler()) {}
        ~HandlerLock() { GetInstance().ReleaseHandler(); }
        HandlerLock(const HandlerLock&) = delete;
        HandlerLock& operator=(const HandlerLock&) = delete;
        sqlite3* handle() const { return m_handle; }

    private:
        sqlite3* m_handle;
    };
    // Creates a key-value table of that name (letters, digits and '_' only).
    void CreateKeyValueTable(const char* name);

    // Opens a database file through "demo" the way Connect does; null on
    // failure (logged). The caller closes it with sqlite3_close.
    static sqlite3* OpenScrambled(const char* path);
    // Whether the name is usable as a table name.
    static bool IsTableName(const char* name);

private:
    DBManager() = default;
    ~DBManager();

    sqlite3* m_handle = nullptr;
    MobileSDKAPI::CriticalSectionStruct m_lock;
};
