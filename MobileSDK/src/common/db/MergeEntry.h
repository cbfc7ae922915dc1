#pragma once

#include "common/db/KeyValueTable.h"

#include <vector>

// One row of the "MergeEntry" table: per network, the last account linked to
// the stored profile, and every link the player declined.
class MergeEntry : public DBTable
{
public:
    enum EntryType
    {
        DECLINED = 0,
        LAST_CONNECTED = 1,
    };

    MergeEntry();
    ~MergeEntry() override;
    MergeEntry(const MergeEntry&) = delete;
    MergeEntry& operator=(const MergeEntry&) = delete;

    // Each stores a copy; a null text changes nothing.
    void SetNetworkId(const char* networkId);
    void SetLastUserId(const char* lastUserId);
    void SetDate(const char* date);
    void SetExcludedForFedId(const char* fedId);
    void SetEntryType(EntryType type) { entryType = type; }

    // Replaces the row of the same (network, account) and, for a
    // LAST_CONNECTED row, the network's previous one. Always true; failed
    // steps are logged.
    bool Persist() override;
    // A row is not a key-value table: these do nothing.
    [[nodiscard]] bool Load() override { return false; }
    void UpdateKey(const char*, const char*) override {}
    void DeleteKey(const char*) override {}
    void DeleteAll() override {}
    char* GetValue(const char*) override { return nullptr; }
    char* Export(unsigned int* length) override;
    [[nodiscard]] bool Import(const char*, unsigned int) override { return false; }

    static void CreateTable();
    // New rows (the caller owns them), in table order.
    static std::vector<MergeEntry*> GetLastConnected();
    // The last DECLINED row for the account and profile, new, or null.
    static MergeEntry* GetDeclinedByUserId(const char* userId, const char* fedId);

    char* networkId = nullptr;
    char* lastUserId = nullptr;
    char* date = nullptr;
    EntryType entryType = DECLINED;
    char* excludedForFedId = nullptr;
};
