#include "adapters/FileManager_ZOR_iOS/DlcTransferErrors.h"

#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
void recordDlcTransferError(i32, const char* fileName)
{
    auto* files = dynamic_cast<FileManager_ZOR_iOS*>(FileManager::getptr());
    FileDownloader* downloader = files ? files->getDownloader() : nullptr;
    if (downloader && fileName && FileManager_ZOR_iOS::isPlainName(fileName))
        downloader->markFailed(fileName);
}
} // namespace ZOR
