#include "adapters/AdapterEngineHooks.h"

#include "adapters/FileManager_ZOR_iOS/DlcTransferErrors.h"
#include "engine/hooks/DlcTransferHooks.h"

namespace ZOR
{
void installAdapterEngineHooks()
{
    // Episode files failing their checks are fetched again through the
    // platform downloads.
    DlcTransferHooks transfers;
    transfers.recordTransferError = &recordDlcTransferError;
    setDlcTransferHooks(transfers);
    ZOR_ASSERT_HOOKS_WHOLE(dlcTransferHooks());
}

void removeAdapterEngineHooks()
{
    setDlcTransferHooks({});
}
} // namespace ZOR
