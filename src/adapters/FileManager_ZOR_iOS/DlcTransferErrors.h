#pragma once

#include "core/types.h"

// Lets the episode download manager (engine) mark a landed file that failed
// its size or digest check as a transfer error of the platform download
// manager, so that issuing it again starts a new transfer.

namespace ZOR
{
// Marks the file's download failed in the mobile file manager's downloader
// (nothing without that file manager, or for a name with a folder): the
// adapters' DlcTransferHooks::recordTransferError.
void recordDlcTransferError(i32 downloadIndex, const char* fileName);
} // namespace ZOR
