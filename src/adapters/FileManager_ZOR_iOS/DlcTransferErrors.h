#pragma once

// Lets the episode download manager (engine) mark a landed file that failed
// its size or digest check as a transfer error of the platform download
// manager, so that issuing it again starts a new transfer.

namespace ZOR
{
// Installs the recorder (DlcTransferHooks); called once at start-up.
void installDlcTransferErrorRecorder();
} // namespace ZOR
