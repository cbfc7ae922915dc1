#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"
#include "adapters/DownloadManager_iOS/DownloadManager_iOS.h"
#include "adapters/FileManager_ZOR_iOS/FileDownloader.h"
#include "adapters/FileManager_ZOR_iOS/FileManager_ZOR_iOS.h"
#include "core/memory/Memory.h"

namespace ZOR
{
namespace
{
// The file manager's downloads over the platform download manager.
class PlatformDownloader : public FileDownloader
{
public:
    explicit PlatformDownloader(FileManager_ZOR_iOS& owner) : m_manager(&owner) {}

    void setDestFilename(const String8& name) override { m_manager.setDestFilename(name.cStr()); }
    i32 downloadFileAsynchronously(const char* url) override { return m_manager.downloadFileAsynchronously(url); }
    i32 getCompletion(const char* name) override { return m_manager.getDownLoadCompletion(name); }
    i32 getCompletion(i32 index) override { return m_manager.getDownLoadCompletionwithIdx(index); }
    String8 getErrorText(const char* name) override { return text(m_manager.checkErrorFor(name)); }
    String8 getErrorText(i32 index) override { return text(m_manager.checkErrorForIdx(index)); }
    i32 getIndexFromFileName(const char* name) override { return m_manager.getDownloadingIdxFromFileName(name); }
    bool isFreeSpaceIncreased() override { return m_manager.isFreeSpaceIncreased(); }
    void resetSession() override { m_manager.resetSession(); }
    void clean() override { m_manager.clean(); }
    bool isResetSessionComplete() override { return m_manager.isResetSessionComplete(); }
    u32 update() override { return m_manager.update(); }
    void markFailed(const char* name) override
    {
        BackgroundTransfertSessionController* controller = m_manager.getBackgroundController();
        if (!controller || !name || m_manager.getDownloadingIdxFromFileName(name) == -1)
            return;
        // Records are keyed by the URL's last component; the generic code
        // reads as a transfer error.
        controller->didCompleteWithError((String8("https://localhost/") + name).cStr(), -1);
    }

private:
    static String8 text(const char* error) { return String8(error ? error : ""); }

    DownloadManager_iOS m_manager;
};
} // namespace

FileDownloader* FileDownloader::createPlatformDownloader(FileManager_ZOR_iOS& owner)
{
    return new (MemoryId::mId_File) PlatformDownloader(owner);
}
} // namespace ZOR
