#include "adapters/FileManager_ZOR_iOS/DlcTransferErrors.h"

#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "engine/file/DlcManager.h"
#include "engine/file/FileManager.h"
#include "engine/hooks/DlcTransferHooks.h"

namespace ZOR
{
namespace
{
void recordTransferError(i32, const char* fileName)
{
    auto* files = dynamic_cast<FileManager_ZOR_iOS*>(FileManager::getptr());
    FileDownloader* downloader = files ? files->getDownloader() : nullptr;
    if (downloader && fileName && FileManager_ZOR_iOS::isPlainName(fileName))
        downloader->markFailed(fileName);
}
} // namespace

void installDlcTransferErrorRecorder()
{
    DlcTransferHooks hooks;
    hooks.recordTransferError = &recordTransferError;
    setDlcTransferHooks(hooks);
}
} // namespace ZOR
