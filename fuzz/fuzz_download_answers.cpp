// Drives the download manager with answers a server or the transfer layer
// could give (lengths, chunks, ends and failures in any order, background
// reports naming any file) through the scripted transport.

#include "FuzzSupport.h"
#include "adapters/DownloadManager_iOS/DownloadManager_iOS.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "platform/files/HomeFolders.h"
#include "platform/transfer/ScriptedTransferTransport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ZOR;

namespace
{
struct Owner : DownloadCompletionListener
{
    void completeDownload(i32 size, const u8* data) override
    {
        Fuzz::check(size == -1 ? data == nullptr : (size >= 0 && (size == 0 || data != nullptr)));
        if (size > 0)
            sum += data[0] + data[size - 1];
    }
    u32 sum = 0;
};

ScriptedTransferTransport& transport()
{
    static const std::string home = []
    {
        char pattern[] = "/tmp/zor_fuzz_download_XXXXXX";
        const char* made = mkdtemp(pattern);
        std::string folder = made ? made : "/tmp";
        HomeFolders::create(folder.c_str());
        gDeviceInfo.setAppHomeDirectory(folder.c_str());
        return folder;
    }();
    static ScriptedTransferTransport scripted((home + "/tmp/").c_str());
    return scripted;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    ScriptedTransferTransport& scripted = transport();
    TransferTransport::install(&scripted);
    scripted.reset();
    scripted.setBackgroundSessions(size > 0 && (data[0] & 1));
    Owner owner;
    {
        DownloadManager_iOS manager(&owner);
        size_t at = 1;
        auto next = [&]() -> u8 { return at < size ? data[at++] : 0; };
        while (at < size)
        {
            const u8 op = next();
            const u64 connection = scripted.getConnections().empty() ? 0 : scripted.getConnections().back().id;
            switch (op % 7)
            {
            case 0:
                manager.setDestFilename((op & 0x80) ? "fz.json" : "");
                manager.downloadFileAsynchronously((op & 0x40) ? "https://h/x/dlc_manifest.json" : "https://h/x/b.ipk");
                break;
            case 1:
            {
                const i32 expected =
                    static_cast<i32>(static_cast<u32>(next()) << 24 | static_cast<u32>(next()) << 8 | next());
                scripted.connectionResponse(connection, expected);
                break;
            }
            case 2:
            {
                const u32 length = next() % 64;
                const u32 take = static_cast<u32>(at + length <= size ? length : size - at);
                scripted.connectionData(connection, data + at, take);
                at += take;
                break;
            }
            case 3:
                scripted.connectionFinish(connection);
                break;
            case 4:
                scripted.connectionFail(connection, -static_cast<i32>(next()), "failed");
                break;
            case 5:
            {
                const u32 length = next() % 16;
                const u32 take = static_cast<u32>(at + length <= size ? length : size - at);
                const std::string url = "https://h/" + std::string(reinterpret_cast<const char*>(data + at), take);
                at += take;
                if (op & 0x80)
                    scripted.taskProgress(url.c_str(), next(), static_cast<i8>(next()));
                else if (op & 0x40)
                    scripted.taskFinish(url.c_str(), data, static_cast<u32>(at));
                else
                    scripted.taskFail(url.c_str(), static_cast<i8>(next()), "failed");
                break;
            }
            default:
                manager.update();
                (void)manager.getDownLoadCompletion("filename0");
                (void)manager.getDownLoadCompletionwithIdx(100000 + (op >> 4));
                break;
            }
        }
        manager.update();
    }
    scripted.reset();
    TransferTransport::install(nullptr);
    return 0;
}
