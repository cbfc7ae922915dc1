#pragma once

// The transport a suite downloads through. The background session is made
// once per process, from the transport installed at the time, and outlives
// every controller; when the suites of a whole layer run in one process, a
// suite that kept the session of another would download through a transport
// that nobody pumps (or a scripted one that nobody serves). So a suite
// installs its transport with the session made afresh from it, and forgets
// both when it ends.

#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"
#include "platform/transfer/TransferTransport.h"

namespace ZOR::Test
{
// Installs the transport; the next controller makes the session from it.
inline void installTransferTransport(TransferTransport& transport)
{
    TransferTransport::install(&transport);
    BackgroundTransfertSessionController::forgetSession();
}

// Forgets the session and the installed transport (which is not deleted).
inline void removeTransferTransport()
{
    BackgroundTransfertSessionController::forgetSession();
    TransferTransport::install(nullptr);
}
} // namespace ZOR::Test
