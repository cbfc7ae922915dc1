// Reads arbitrary bytes as a scrambled dump of a mobile SDK key-value table
// (Import). A dump that reads is exported and imported again to the same
// entries; one that does not read leaves the table as it was.
#include "FuzzSupport.h"
#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/db/DBManager.h"
#include "common/db/KeyValueTable.h"

#include <cstddef>
#include <cstdint>

using ZOR::Fuzz::check;

namespace
{
KeyValueTable::Entries fuzzDumpEntries(KeyValueTable& table)
{
    const DBManager::HandlerLock lock;
    return table.GetTable(lock);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZOR::Fuzz::quietLog();
    Common_SetMinimalLogLvl(MSDK_LOG_NONE);
    if (size > (1u << 20))
        return 0;
    // The corpus is scrambled with this throwaway key.
    if (MobileSDKAPI::Init::s_sqliteKey == nullptr)
        MobileSDKAPI::Init::s_sqliteKey = allocAndCopyStr("fuzzkey");
    UserPreferences table;
    table.UpdateKey("seed", "kept");
    // No database is connected: Import ends with a Persist that fails.
    check(!table.Import(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size)));
    const KeyValueTable::Entries first = fuzzDumpEntries(table);
    check(first.count("seed") == 1);

    unsigned int length = 0;
    char* dump = table.Export(&length);
    check(dump != nullptr);
    UserPreferences again;
    // The entries are taken all the same; false, as no database is connected
    // for the Persist that ends Import.
    check(!again.Import(dump, length));
    msdk_Free(dump);
    check(fuzzDumpEntries(again) == first);
    return 0;
}
