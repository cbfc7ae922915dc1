#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// The platform object behind the file manager's URL downloads. Episode
// manifests (URLs ending in "dlc_manifest.json"), and every download on a
// system without background sessions, go through the foreground connection:
// one at a time, 240 s time-out, the result handed to the owner's
// completeDownload (written first to a file of the local name in the
// downloaded-data folder when one is set: disk mode; kept in memory
// otherwise). Every other download goes to the background transfer
// controller, whose record index (100000 or more) is returned.
//
// A foreground download is handed over in memory, so it is refused past
// MaxInMemoryBytes: an announced length above it fails at once, and a
// connection that delivers more is cancelled; either way the owner gets the
// failed completion (-1). Byte counts are 64-bit.
//
// update() must be called on the main thread: it drains the transport's
// events there, so every callback runs on the main thread.

namespace ZOR
{
class BackgroundTransfertSessionController;
class TransferTransport;
struct TransferEvent;

// What the download manager hands its owner (the file manager).
class DownloadCompletionListener
{
public:
    virtual ~DownloadCompletionListener() = default;
    // size -1 and null bytes: the foreground download failed. Otherwise the
    // bytes are valid during the call only: the owner copies what it keeps.
    virtual void completeDownload(i32 size, const u8* data) = 0;
};

class DownloadManager_iOS
{
public:
    static constexpr u32 TimeoutSeconds = 240;
    static constexpr u32 DictionaryCapacity = 100;
    static constexpr const char* ManifestFileName = "dlc_manifest.json";
    static constexpr i64 MaxInMemoryBytes = 4 * 1024 * 1024;
    // Size of a memory-mode buffer when its download starts.
    static constexpr u32 InitialMemoryBufferBytes = 10000000;

    // init: empty records; with background sessions, the controller is
    // allocated and set up.
    explicit DownloadManager_iOS(DownloadCompletionListener* owner = nullptr);
    ~DownloadManager_iOS();
    DownloadManager_iOS(const DownloadManager_iOS&) = delete;
    DownloadManager_iOS& operator=(const DownloadManager_iOS&) = delete;

    void setOwner(DownloadCompletionListener* owner) { m_owner = owner; }

    // The local name of the next foreground download ("" or null: memory
    // mode). Only a plain file name is accepted.
    void setDestFilename(const char* name);
    // Starts a download: a foreground id (from 0), a background index
    // (100000 or more), or -1 when no background task could be made or the
    // local name is not a plain file name.
    i32 downloadFileAsynchronously(const char* url);

    // Drains the transport's events (main thread); answers how many.
    u32 update();

    // ---- Connection callbacks.
    void didReceiveResponse(i64 expectedLength);
    void didReceiveData(const u8* data, u32 size);
    void didFailWithError(i32 errorCode, const char* description);
    void connectionDidFinishLoading();
    void errorNotification();

    // ---- Queries.
    i32 getDownLoadCompletion(const char* key);
    const char* checkErrorFor(const char* name);
    i32 getDownLoadCompletionwithIdx(i32 idx);
    const char* checkErrorForIdx(i32 idx);
    i32 getDownloadingIdxFromFileName(const char* name);
    bool isFreeSpaceIncreased();
    void resetSession();
    void clean();
    bool isResetSessionComplete();

    // Whether background sessions exist (asked of the transport on each call).
    bool hasBackgroundSessions() const;
    BackgroundTransfertSessionController* getBackgroundController() { return m_backSession; }
    bool isConnectionCurrent() const { return m_currentConnection != 0; }
    bool hasConnectionFailed() const { return m_connectionFailed; }

private:
    class EventRouter;
    void onTransferEvent(const TransferEvent& event);
    void dropConnection();
    // Cancels the current connection and fails it: more than MaxInMemoryBytes.
    void refuseTooLarge(i64 bytes);

    DownloadCompletionListener* m_owner = nullptr;
    TransferTransport* m_transport = nullptr;
    EventRouter* m_router = nullptr;

    map<String8, vector<u8>> m_receivedDataDictionary;
    map<String8, i64> m_sizeOfDataDictionary;
    map<String8, i64> m_totalSizeOfDataDictionary;
    String8 m_destFilename;
    i32 m_dlIdCounter = 0;
    i64 m_totalDataReceived = 0;
    String8 m_currentfname;
    String8 m_currentURL;
    u64 m_currentConnection = 0;
    bool m_connectionFailed = false;
    i32 m_useDiskCaching = 0;
    String8 m_tmpFilePath;
    String8 m_destFullPath;
    void* m_tmpFileHandle = nullptr; // FILE*
    bool m_tmpWriteFailed = false;
    BackgroundTransfertSessionController* m_backSession = nullptr;
};
} // namespace ZOR
