#include "adapters/AdapterEngineHooks.h"

#include "adapters/FileManager_ZOR_iOS/DlcTransferErrors.h"
#include "engine/hooks/EngineHooks.h"

namespace ZOR
{
void installAdapterEngineHooks()
{
    // Episode files failing their checks are fetched again through the
    // platform downloads.
    DlcTransferHooks transfers;
    transfers.recordTransferError = &recordDlcTransferError;
    hooks::installHookTables(AdapterHookTables{transfers});
}

void removeAdapterEngineHooks()
{
    hooks::removeHookTables<AdapterHookTables>();
}
} // namespace ZOR
