#pragma once

#include "core/container/map.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// The background transfer session's controller: one download task per file,
// and a record per file keyed by its name (the last path component of its
// URL): task index, bytes written and expected (64-bit counts), error text and
// copy result. Finished files are copied into the downloaded-data folder
// (Application Support) under their landing name (the name followed by
// DownloadLandingSuffix: the download's owner checks them and renames them
// into place) and excluded from backups.
//
// Transport events reach it on the main thread (the download manager drains
// the transport's queue); the records sit behind one lock all the same, as
// the downloadable-content thread reads them through the file manager.

namespace ZOR
{
class TransferTransport;
struct TransferEvent;

class BackgroundTransfertSessionController
{
public:
    // The completion handler that the system hands over when it relaunches
    // the application for background events.
    using CompletionHandler = void (*)(void* user);
    // The application delegate stores that handler above this layer: the
    // controller takes it through EngineDriverHooks.

    static constexpr i32 FirstFileIdx = 100000;
    static constexpr u32 DictionaryCapacity = 30;
    // Free space a "no space left" failure asks for: 250 MiB.
    static constexpr f64 DiskErrorNeed = 262144000.0;

    static constexpr const char* ConnectionError = "Connection Error";
    static constexpr const char* DiskError = "Disk error";
    static constexpr const char* TransferError = "Transfer Error";
    static constexpr const char* CopyError = "Copy Error";
    static constexpr const char* CopyOK = "OK";
    static constexpr const char* CopyNotOK = "NOTOK";

    BackgroundTransfertSessionController() = default;
    ~BackgroundTransfertSessionController() = default;
    BackgroundTransfertSessionController(const BackgroundTransfertSessionController&) = delete;
    BackgroundTransfertSessionController& operator=(const BackgroundTransfertSessionController&) = delete;

    // Sets the controller up: the session (both references), empty records,
    // CurrentfileIdx 100000, DiskSpace 0.
    void viewDidLoad();
    // The process's one session; made by the first call.
    TransferTransport* backgroundSession(i32 number);
    // The identifier the session was made with ("" before).
    static const char* getSessionIdentifier();
    // Forgets the process's session and its identifier without touching its
    // transport (tests: the suites of one program install transports of their
    // own); the next backgroundSession() makes one from the transport
    // installed then.
    static void forgetSession();

    // Starts the download of a URL; its record index, or -1 when no task
    // could be made (or the URL names no plain file).
    i32 startTask(const char* url);

    // ---- Session callbacks (main thread).
    void onTransferEvent(const TransferEvent& event);
    void didWriteData(const char* url, i64 totalBytesWritten, i64 totalBytesExpectedToWrite);
    void didFinishDownloadingToURL(const char* url, const char* location);
    void didCompleteWithError(const char* url, i32 errorCode);
    void didFinishEventsForBackgroundURLSession();
    void didResumeAtOffset() {}
    void handleEventsForBackgroundURLSession() {}
    void resetSession() {}

    // ---- Queries by file name.
    i64 getTotalBytesWrittenFromlink(const char* name);
    i64 getTotalBytesExpectedToWriteFromlink(const char* name);
    f64 getProgressionFromLink(const char* name);
    // One of the four error texts (static), or null.
    const char* isThereErrorForLink(const char* name);
    void eraseErrorForLink(const char* name);
    void eraseAllErrors();
    // "OK", "NOTOK" (static) or null.
    const char* getCopyResultForLink(const char* name);

    // ---- Queries by record index.
    i64 getTotalBytesWrittenFromIdx(i32 idx);
    i64 getTotalBytesExpectedToWriteFromIdx(i32 idx);
    f64 getProgressionFromIdx(i32 idx);
    const char* isThereErrorForIdx(i32 idx);
    void eraseErrorForIdx(i32 idx);
    const char* getCopyResultForIdx(i32 idx);

    i32 getDownloadingIdxFromFileName(const char* name);
    // Free bytes of the file system holding the Documents folder.
    u64 getFreeDiskspace();
    bool isFreeSpaceIncreased();
    void clean();
    bool isResetSessionComplete() const { return m_resetComplete; }
    bool addSkipBackupAttributeToItemAtURL(const char* path);
    BackgroundTransfertSessionController* getBackgroundTransfertSessionController() { return this; }

    i32 getCurrentfileIdx();
    f64 getDiskSpace();

    // Percent of a progression quotient, truncated; 0 for a quotient that is
    // not a number.
    static i32 progressionToPercent(f64 progression);

private:
    // Callers hold m_lock.
    i32 adoptLocked(const String8& name);
    bool nameOfIdxLocked(i32 idx, String8& name) const;
    // Answers 'query' for the file of record idx, or 'none' for an unknown
    // record (the lock is not held while the query runs).
    template <typename Result>
    Result queryByIdx(i32 idx, Result none, Result (BackgroundTransfertSessionController::*query)(const char*));
    void eraseNameLocked(const String8& name);

    TransferTransport* session0 = nullptr;
    TransferTransport* session1 = nullptr;
    Mutex m_lock;
    map<String8, i32> downloadTasksDictionnary;
    map<String8, i64> downloadTasksTotalBytesWritten;
    map<String8, i64> downloadTasksTotalBytesExpectedToWrite;
    map<String8, const char*> downloadTasksErrors;
    map<String8, const char*> downloadTasksCopyCompletion;
    map<i32, String8> downloadfilesIdxDictionnary;
    i32 CurrentfileIdx = FirstFileIdx;
    f64 DiskSpace = 0.0;
    bool m_resetComplete = false;
};
} // namespace ZOR
