#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "engine/file/DownloadLanding.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "platform/transfer/TransferTransport.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/xattr.h>

namespace ZOR
{
namespace
{
// The session is made once per process and outlives every controller.
TransferTransport* g_session = nullptr;
char g_sessionIdentifier[64] = "";

// The record name of a URL: its last path component, when it is a plain name.
bool fileNameOfURL(const char* url, String8& name)
{
    const std::string component = lastPathComponentOfURL(url);
    if (!isPlainFileName(component.c_str()))
    {
        ZOR_LOG_ERROR("Background transfer: \"%s\" names no plain file", url ? url : "");
        return false;
    }
    name.setText(component.c_str(), static_cast<u32>(component.size()));
    return true;
}

bool copyFile(const char* from, const char* to)
{
    FILE* in = std::fopen(from, "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to, "wb");
    if (!out)
    {
        std::fclose(in);
        return false;
    }
    bool ok = true;
    char buffer[16384];
    for (;;)
    {
        const size_t got = std::fread(buffer, 1, sizeof(buffer), in);
        if (got == 0)
        {
            ok = !std::ferror(in);
            break;
        }
        if (std::fwrite(buffer, 1, got, out) != got)
        {
            ok = false;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok)
        std::remove(to);
    return ok;
}
} // namespace

void BackgroundTransfertSessionController::viewDidLoad()
{
    session0 = backgroundSession(0);
    session1 = backgroundSession(1);
    ScopeLock<Mutex> lock(m_lock);
    downloadTasksDictionnary.clear();
    downloadTasksTotalBytesWritten.clear();
    downloadTasksTotalBytesExpectedToWrite.clear();
    downloadTasksErrors.clear();
    downloadTasksCopyCompletion.clear();
    downloadfilesIdxDictionnary.clear();
    CurrentfileIdx = FirstFileIdx;
    DiskSpace = 0.0;
}

TransferTransport* BackgroundTransfertSessionController::backgroundSession(i32 number)
{
    if (!g_session)
    {
        std::snprintf(g_sessionIdentifier, sizeof(g_sessionIdentifier), "com.mxl.larkfall%d", number);
        g_session = TransferTransport::instance();
    }
    return g_session;
}

const char* BackgroundTransfertSessionController::getSessionIdentifier()
{
    return g_sessionIdentifier;
}

void BackgroundTransfertSessionController::forgetSession()
{
    g_session = nullptr;
    g_sessionIdentifier[0] = '\0';
}

i32 BackgroundTransfertSessionController::startTask(const char* url)
{
    String8 name;
    if (!fileNameOfURL(url, name))
        return -1;
    {
        ScopeLock<Mutex> lock(m_lock);
        auto known = downloadTasksDictionnary.find(name);
        if (known != downloadTasksDictionnary.end())
        {
            if (downloadTasksErrors.find(name) == downloadTasksErrors.end())
                return known->second;
            downloadTasksErrors.erase(name);
            downloadTasksDictionnary.erase(name);
            downloadTasksTotalBytesWritten.erase(name);
            downloadTasksTotalBytesExpectedToWrite.erase(name);
        }
    }
    u64 task = session0 ? session0->startTask(url) : 0;
    if (task == 0)
    {
        if (session0)
            session0->invalidateAndCancel();
        task = session1 ? session1->startTask(url) : 0;
        if (task == 0)
            return -1;
    }
    ScopeLock<Mutex> lock(m_lock);
    const i32 index = CurrentfileIdx;
    downloadTasksDictionnary[name] = index;
    downloadfilesIdxDictionnary[index] = name;
    downloadTasksTotalBytesWritten[name] = 0;
    downloadTasksTotalBytesExpectedToWrite[name] = 0;
    CurrentfileIdx = index + 1;
    return index;
}

void BackgroundTransfertSessionController::onTransferEvent(const TransferEvent& event)
{
    switch (event.kind)
    {
    case TransferEvent::TaskProgress:
        didWriteData(event.url.c_str(), event.written, event.expected);
        break;
    case TransferEvent::TaskFinished:
        didFinishDownloadingToURL(event.url.c_str(), event.tempPath.c_str());
        break;
    case TransferEvent::TaskCompleted:
        if (event.errorCode != TransferErrorCode::None)
            didCompleteWithError(event.url.c_str(), event.errorCode);
        break;
    case TransferEvent::EventsDelivered:
        didFinishEventsForBackgroundURLSession();
        break;
    default:
        break;
    }
}

i32 BackgroundTransfertSessionController::adoptLocked(const String8& name)
{
    const i32 index = CurrentfileIdx;
    downloadTasksDictionnary[name] = index;
    downloadfilesIdxDictionnary[index] = name;
    CurrentfileIdx = index + 1;
    return index;
}

void BackgroundTransfertSessionController::didWriteData(const char* url, i64 totalBytesWritten,
                                                        i64 totalBytesExpectedToWrite)
{
    String8 name;
    if (!fileNameOfURL(url, name))
        return;
    ScopeLock<Mutex> lock(m_lock);
    // A task without record was started by an earlier run and continued by
    // the system: it is adopted.
    if (downloadTasksDictionnary.find(name) == downloadTasksDictionnary.end())
        adoptLocked(name);
    downloadTasksTotalBytesWritten[name] = totalBytesWritten;
    downloadTasksTotalBytesExpectedToWrite[name] = totalBytesExpectedToWrite;
}

void BackgroundTransfertSessionController::didFinishDownloadingToURL(const char* url, const char* location)
{
    String8 name;
    if (!fileNameOfURL(url, name))
        return;
    {
        ScopeLock<Mutex> lock(m_lock);
        if (downloadTasksDictionnary.find(name) != downloadTasksDictionnary.end())
        {
            auto expected = downloadTasksTotalBytesExpectedToWrite.find(name);
            const f64 expectedBytes =
                expected != downloadTasksTotalBytesExpectedToWrite.end() ? static_cast<f64>(expected->second) : 0.0;
            const f64 needed = expectedBytes * 2.0 + 100000.0;
            const u64 freeBytes = getFreeDiskspace();
            if (static_cast<f64>(freeBytes) < needed)
            {
                downloadTasksErrors[name] = DiskError;
                DiskSpace = needed;
                return;
            }
        }
    }
    const String8& folder = gDeviceInfo.applicationSupportDirectory;
    if (folder.isEmpty())
    {
        ZOR_LOG_ERROR("Background transfer: no downloaded-data folder for \"%s\"", name.cStr());
        ScopeLock<Mutex> lock(m_lock);
        downloadTasksErrors[name] = CopyError;
        downloadTasksCopyCompletion[name] = CopyNotOK;
        return;
    }
    // The name is plain, so the destination stays inside the folder. The file
    // lands under a name of its own until its owner has checked it.
    const String8 destination = folder + name + DownloadLandingSuffix;
    std::remove(destination.cStr());
    const bool copied = location && copyFile(location, destination.cStr());
    if (copied)
        addSkipBackupAttributeToItemAtURL(destination.cStr());
    ScopeLock<Mutex> lock(m_lock);
    if (copied)
        downloadTasksCopyCompletion[name] = CopyOK;
    else
    {
        downloadTasksErrors[name] = CopyError;
        downloadTasksCopyCompletion[name] = CopyNotOK;
    }
}

void BackgroundTransfertSessionController::didCompleteWithError(const char* url, i32 errorCode)
{
    String8 name;
    if (!fileNameOfURL(url, name))
        return;
    ScopeLock<Mutex> lock(m_lock);
    if (downloadTasksDictionnary.find(name) == downloadTasksDictionnary.end())
        adoptLocked(name);
    if (errorCode == TransferErrorCode::NotConnectedToInternet)
        downloadTasksErrors[name] = ConnectionError;
    else if (errorCode == TransferErrorCode::NoSpaceLeftOnDevice)
    {
        downloadTasksErrors[name] = DiskError;
        DiskSpace = DiskErrorNeed;
    }
    else
        downloadTasksErrors[name] = TransferError;
}

void BackgroundTransfertSessionController::didFinishEventsForBackgroundURLSession()
{
    CompletionHandler handler = nullptr;
    void* user = nullptr;
    // The driver's stored handler (none without the driver).
    auto take = engineDriverHooks().takeBackgroundSessionCompletionHandler;
    if (take && take(handler, user) && handler)
        handler(user);
}

i64 BackgroundTransfertSessionController::getTotalBytesWrittenFromlink(const char* name)
{
    ScopeLock<Mutex> lock(m_lock);
    auto it = downloadTasksTotalBytesWritten.find(String8(name));
    return it != downloadTasksTotalBytesWritten.end() ? it->second : 0;
}

i64 BackgroundTransfertSessionController::getTotalBytesExpectedToWriteFromlink(const char* name)
{
    ScopeLock<Mutex> lock(m_lock);
    auto it = downloadTasksTotalBytesExpectedToWrite.find(String8(name));
    return it != downloadTasksTotalBytesExpectedToWrite.end() ? it->second : 0;
}

f64 BackgroundTransfertSessionController::getProgressionFromLink(const char* name)
{
    const String8 key(name);
    ScopeLock<Mutex> lock(m_lock);
    auto expected = downloadTasksTotalBytesExpectedToWrite.find(key);
    if (expected == downloadTasksTotalBytesExpectedToWrite.end())
        return 0.0;
    auto written = downloadTasksTotalBytesWritten.find(key);
    const f64 writtenBytes = written != downloadTasksTotalBytesWritten.end() ? static_cast<f64>(written->second) : 0.0;
    return writtenBytes / static_cast<f64>(expected->second);
}

const char* BackgroundTransfertSessionController::isThereErrorForLink(const char* name)
{
    ScopeLock<Mutex> lock(m_lock);
    auto it = downloadTasksErrors.find(String8(name));
    return it != downloadTasksErrors.end() ? it->second : nullptr;
}

void BackgroundTransfertSessionController::eraseErrorForLink(const char* name)
{
    ScopeLock<Mutex> lock(m_lock);
    downloadTasksErrors.erase(String8(name));
}

void BackgroundTransfertSessionController::eraseAllErrors()
{
    ScopeLock<Mutex> lock(m_lock);
    downloadTasksErrors.clear();
}

const char* BackgroundTransfertSessionController::getCopyResultForLink(const char* name)
{
    ScopeLock<Mutex> lock(m_lock);
    auto it = downloadTasksCopyCompletion.find(String8(name));
    return it != downloadTasksCopyCompletion.end() ? it->second : nullptr;
}

bool BackgroundTransfertSessionController::nameOfIdxLocked(i32 idx, String8& name) const
{
    auto it = downloadfilesIdxDictionnary.find(idx);
    if (it == downloadfilesIdxDictionnary.end())
        return false;
    name = it->second;
    return true;
}

template <typename Result>
Result
BackgroundTransfertSessionController::queryByIdx(i32 idx, Result none,
                                                 Result (BackgroundTransfertSessionController::*query)(const char*))
{
    String8 name;
    {
        ScopeLock<Mutex> lock(m_lock);
        if (!nameOfIdxLocked(idx, name))
            return none;
    }
    return (this->*query)(name.cStr());
}

i64 BackgroundTransfertSessionController::getTotalBytesWrittenFromIdx(i32 idx)
{
    return queryByIdx<i64>(idx, 0, &BackgroundTransfertSessionController::getTotalBytesWrittenFromlink);
}

i64 BackgroundTransfertSessionController::getTotalBytesExpectedToWriteFromIdx(i32 idx)
{
    return queryByIdx<i64>(idx, 0, &BackgroundTransfertSessionController::getTotalBytesExpectedToWriteFromlink);
}

f64 BackgroundTransfertSessionController::getProgressionFromIdx(i32 idx)
{
    return queryByIdx<f64>(idx, 0.0, &BackgroundTransfertSessionController::getProgressionFromLink);
}

const char* BackgroundTransfertSessionController::isThereErrorForIdx(i32 idx)
{
    return queryByIdx<const char*>(idx, nullptr, &BackgroundTransfertSessionController::isThereErrorForLink);
}

void BackgroundTransfertSessionController::eraseErrorForIdx(i32 idx)
{
    ScopeLock<Mutex> lock(m_lock);
    String8 name;
    if (nameOfIdxLocked(idx, name))
        downloadTasksErrors.erase(name);
}

const char* BackgroundTransfertSessionController::getCopyResultForIdx(i32 idx)
{
    return queryByIdx<const char*>(idx, nullptr, &BackgroundTransfertSessionController::getCopyResultForLink);
}

i32 BackgroundTransfertSessionController::getDownloadingIdxFromFileName(const char* name)
{
    ScopeLock<Mutex> lock(m_lock);
    auto it = downloadTasksDictionnary.find(String8(name));
    return it != downloadTasksDictionnary.end() ? it->second : -1;
}

u64 BackgroundTransfertSessionController::getFreeDiskspace()
{
    const String8& documents = gDeviceInfo.documentsDirectory;
    if (!session0 || documents.isEmpty())
        return 0;
    return session0->getFreeDiskSpace(documents.cStr());
}

bool BackgroundTransfertSessionController::isFreeSpaceIncreased()
{
    const u64 freeBytes = getFreeDiskspace();
    ScopeLock<Mutex> lock(m_lock);
    return DiskSpace < static_cast<f64>(freeBytes);
}

void BackgroundTransfertSessionController::clean()
{
    ScopeLock<Mutex> lock(m_lock);
    downloadTasksDictionnary.clear();
    downloadTasksTotalBytesWritten.clear();
    downloadTasksTotalBytesExpectedToWrite.clear();
    downloadTasksErrors.clear();
    downloadTasksCopyCompletion.clear();
    downloadfilesIdxDictionnary.clear();
    CurrentfileIdx = FirstFileIdx;
}

bool BackgroundTransfertSessionController::addSkipBackupAttributeToItemAtURL(const char* path)
{
    static const char value = 1;
    if (path && setxattr(path, "user.zor.excluded_from_backup", &value, 1, 0) == 0)
        return true;
    const char* slash = path ? std::strrchr(path, '/') : nullptr;
    ZOR_LOG_ERROR("Error excluding %s from backup %s", slash ? slash + 1 : (path ? path : ""), std::strerror(errno));
    return false;
}

i32 BackgroundTransfertSessionController::getCurrentfileIdx()
{
    ScopeLock<Mutex> lock(m_lock);
    return CurrentfileIdx;
}

f64 BackgroundTransfertSessionController::getDiskSpace()
{
    ScopeLock<Mutex> lock(m_lock);
    return DiskSpace;
}

i32 BackgroundTransfertSessionController::progressionToPercent(f64 progression)
{
    const f64 percent = progression * 100.0;
    if (std::isnan(percent))
        return 0;
    if (percent >= 2147483647.0)
        return 0x7FFFFFFF;
    if (percent <= -2147483648.0)
        return static_cast<i32>(-2147483647 - 1);
    return static_cast<i32>(percent);
}
} // namespace ZOR
