#pragma once

#include "common/db/DBManager.h"

#include <cstdint>
#include <map>
#include <string>

// The SDK's persisted tables. A key-value table is held in memory as an
// ordered map (byte order of keys), loaded once from its SQL table, changed
// in memory and written back by Persist. Every operation holds the database
// lock (DBManager) for its duration.

enum msdk_DBMode : int32_t
{
    MSDK_DB_MEMORY = 0,
    MSDK_DB_PERSISTENT = 1,
};

class DBTable
{
public:
    explicit DBTable(const char* name) : m_name(name) {}
    virtual ~DBTable() = default;

    virtual void SetName(const char* name) { m_name = name; }
    virtual void SetMode(msdk_DBMode mode) { m_mode = mode; }
    // Writes the entries back in one transaction; false when nothing was
    // written: a table of the memory mode, no database, no entry, or a failed
    // write (this last one logged here, so callers need not look).
    virtual bool Persist() = 0;
    [[nodiscard]] virtual bool Load() = 0;
    virtual void UpdateKey(const char* key, const char* value) = 0;
    virtual void DeleteKey(const char* key) = 0;
    virtual void DeleteAll() = 0;
    // New copy of the key's value (msdk_Free), or null: a copy, since the init
    // thread may replace the value while a caller still reads it.
    virtual char* GetValue(const char* key) = 0;
    // New scrambled dump (msdk_Free) and its length.
    virtual char* Export(unsigned int* length) = 0;
    [[nodiscard]] virtual bool Import(const char* data, unsigned int length) = 0;

    const char* Name() const { return m_name; }
    msdk_DBMode Mode() const { return m_mode; }

protected:
    const char* m_name;
    msdk_DBMode m_mode = MSDK_DB_MEMORY;
};

class KeyValueTable : public DBTable
{
public:
    using Entries = std::map<std::string, std::string>;

    explicit KeyValueTable(const char* name) : DBTable(name) {}
    ~KeyValueTable() override;

    bool Persist() override;
    [[nodiscard]] bool Load() override;
    void UpdateKey(const char* key, const char* value) override;
    void DeleteKey(const char* key) override;
    void DeleteAll() override;
    char* GetValue(const char* key) override;
    char* Export(unsigned int* length) override;
    [[nodiscard]] bool Import(const char* data, unsigned int length) override;

    // The value as a string; false (and out emptied) when the key is absent.
    bool GetValue(const char* key, std::string& out);
    // The entries, for as long as the caller holds the database lock.
    Entries& GetTable(const DBManager::HandlerLock& lock);
    bool IsLoaded() const { return m_loaded; }
    // Forgets the entries in memory only (tests: a new launch).
    void Forget();

private:
    Entries m_entries;
    bool m_loaded = false;
};

class UserPreferences : public KeyValueTable
{
public:
    UserPreferences() : KeyValueTable("UserPreferences") { SetMode(MSDK_DB_PERSISTENT); }
};

class ProductPreferences : public KeyValueTable
{
public:
    ProductPreferences() : KeyValueTable("ProductPreferences") { SetMode(MSDK_DB_PERSISTENT); }
};

class AdsPreferences : public KeyValueTable
{
public:
    AdsPreferences() : KeyValueTable("AdsPreferences") { SetMode(MSDK_DB_PERSISTENT); }
};
