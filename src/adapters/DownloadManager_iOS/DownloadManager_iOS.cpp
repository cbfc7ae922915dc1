#include "adapters/DownloadManager_iOS/DownloadManager_iOS.h"

#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "platform/transfer/TransferTransport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace ZOR
{
class DownloadManager_iOS::EventRouter : public TransferListener
{
public:
    explicit EventRouter(DownloadManager_iOS& owner) : m_owner(owner) {}
    void onTransferEvent(const TransferEvent& event) override { m_owner.onTransferEvent(event); }

private:
    DownloadManager_iOS& m_owner;
};

namespace
{
// Creates a folder and the folders above it (a text ending with '/').
bool createFolders(const char* path)
{
    String8 partial;
    for (const char* c = path; *c; ++c)
    {
        partial += *c;
        if (*c == '/' && partial.getLen() > 1)
            if (mkdir(partial.cStr(), 0755) != 0 && errno != EEXIST)
                return false;
    }
    return true;
}

// Reads a whole file; false when it cannot be read.
[[nodiscard]] bool readWholeFile(const char* path, vector<u8>& out)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= DownloadManager_iOS::MaxInMemoryBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
    {
        ok = out.resize(static_cast<u32>(size));
        if (ok && size > 0)
            ok = std::fread(out.data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    }
    std::fclose(file);
    return ok;
}
} // namespace

DownloadManager_iOS::DownloadManager_iOS(DownloadCompletionListener* owner) : m_owner(owner)
{
    m_transport = TransferTransport::instance();
    m_router = new (MemoryId::mId_File) EventRouter(*this);
    if (hasBackgroundSessions())
    {
        ZOR_LOG_INFO("NSURLSession instanciation\n");
        m_backSession = new (MemoryId::mId_File) BackgroundTransfertSessionController();
        if (m_backSession)
            m_backSession->viewDidLoad();
    }
}

DownloadManager_iOS::~DownloadManager_iOS()
{
    dropConnection();
    if (m_tmpFileHandle)
        std::fclose(static_cast<FILE*>(m_tmpFileHandle));
    delete m_backSession;
    delete m_router;
}

bool DownloadManager_iOS::hasBackgroundSessions() const
{
    return m_transport && m_transport->hasBackgroundSessions();
}

void DownloadManager_iOS::setDestFilename(const char* name)
{
    m_destFilename = name ? name : "";
}

void DownloadManager_iOS::dropConnection()
{
    if (m_currentConnection != 0 && m_transport)
        m_transport->cancelConnection(m_currentConnection);
    m_currentConnection = 0;
}

i32 DownloadManager_iOS::downloadFileAsynchronously(const char* url)
{
    const i32 id = m_dlIdCounter;
    m_dlIdCounter += 1;
    m_connectionFailed = false;
    m_totalDataReceived = 0;
    // One foreground download at a time: the current one ends without completion.
    if (m_currentConnection != 0)
    {
        dropConnection();
        if (m_tmpFileHandle)
        {
            std::fclose(static_cast<FILE*>(m_tmpFileHandle));
            m_tmpFileHandle = nullptr;
        }
    }

    if (hasBackgroundSessions() && m_backSession && lastPathComponentOfURL(url) != ManifestFileName)
        return m_backSession->startTask(url);

    // The local name comes from a manifest: it must stay inside the folder.
    if (!m_destFilename.isEmpty() && !isPlainFileName(m_destFilename.cStr()))
    {
        ZOR_LOG_ERROR("Download: local name \"%s\" is not a plain file name", m_destFilename.cStr());
        return -1;
    }

    m_currentConnection = m_transport ? m_transport->openConnection(url, TimeoutSeconds) : 0;
    if (m_currentConnection == 0)
    {
        ZOR_LOG_ERROR("Connection Failed.");
        return id;
    }
    m_currentURL = url;
    if (!m_destFilename.isEmpty())
    {
        m_useDiskCaching = 1;
        m_currentfname = m_destFilename;
    }
    else
    {
        m_useDiskCaching = 0;
        m_currentfname.setTextFormat("filename%d", id);
    }
    ZOR_LOG_INFO("Path is %s\n", url);
    // Memory mode starts with a buffer of 10,000,000 zero bytes, emptied when
    // the response arrives.
    if (m_useDiskCaching == 0)
    {
        vector<u8>& buffer = m_receivedDataDictionary[m_currentfname];
        buffer.clear();
        if (!buffer.resize(InitialMemoryBufferBytes))
            ZOR_LOG_ERROR("no memory for the download buffer of %s", url);
    }
    m_sizeOfDataDictionary[m_currentfname] = 0;
    m_totalSizeOfDataDictionary[m_currentfname] = 100;
    return id;
}

u32 DownloadManager_iOS::update()
{
    return (m_transport && m_router) ? m_transport->pump(*m_router) : 0;
}

void DownloadManager_iOS::onTransferEvent(const TransferEvent& event)
{
    if (event.kind < TransferEvent::ConnectionResponse)
    {
        if (m_backSession)
            m_backSession->onTransferEvent(event);
        return;
    }
    // Reports of a connection that is no longer current are dropped.
    if (event.id == 0 || event.id != m_currentConnection)
        return;
    switch (event.kind)
    {
    case TransferEvent::ConnectionResponse:
        didReceiveResponse(event.expected);
        break;
    case TransferEvent::ConnectionData:
        didReceiveData(event.data.data(), static_cast<u32>(event.data.size()));
        break;
    case TransferEvent::ConnectionFailed:
        didFailWithError(event.errorCode, event.errorText.c_str());
        break;
    case TransferEvent::ConnectionFinished:
        connectionDidFinishLoading();
        break;
    default:
        break;
    }
}

void DownloadManager_iOS::didReceiveResponse(i64 expectedLength)
{
    ZOR_LOG_INFO("didReceiveResponse\n");
    ZOR_LOG_INFO("Expected length : %lld", static_cast<long long>(expectedLength));
    if (m_useDiskCaching == 0)
        m_receivedDataDictionary[m_currentfname].clear();
    m_sizeOfDataDictionary[m_currentfname] = 0;
    m_totalSizeOfDataDictionary[m_currentfname] = expectedLength;
    if (expectedLength > MaxInMemoryBytes)
    {
        refuseTooLarge(expectedLength);
        return;
    }
    if (m_useDiskCaching != 0)
    {
        m_tmpFilePath = gDeviceInfo.tmpDirectory + m_destFilename;
        m_destFullPath = gDeviceInfo.applicationSupportDirectory + m_destFilename;
        if (m_tmpFileHandle)
            std::fclose(static_cast<FILE*>(m_tmpFileHandle));
        std::remove(m_tmpFilePath.cStr());
        m_tmpWriteFailed = false;
        m_tmpFileHandle = std::fopen(m_tmpFilePath.cStr(), "wb");
        if (!m_tmpFileHandle)
            ZOR_LOG_ERROR("Impossible to open file %s for writing!", m_tmpFilePath.cStr());
    }
}

void DownloadManager_iOS::didReceiveData(const u8* data, u32 size)
{
    ZOR_LOG_INFO("didReceiveData : %u\n", size);
    m_totalDataReceived += static_cast<i64>(size);
    if (m_totalDataReceived > MaxInMemoryBytes)
    {
        refuseTooLarge(m_totalDataReceived);
        return;
    }
    if (m_useDiskCaching != 0)
    {
        ZOR_LOG_INFO("data written to disk : %u, total %lld\n", size, static_cast<long long>(m_totalDataReceived));
        if (m_tmpFileHandle && size && std::fwrite(data, 1, size, static_cast<FILE*>(m_tmpFileHandle)) != size)
            m_tmpWriteFailed = true;
    }
    else
    {
        vector<u8>& buffer = m_receivedDataDictionary[m_currentfname];
        if (size)
            buffer.insert(buffer.end(), data, data + size);
        ZOR_LOG_INFO("data buffered %u, total data received : %u\n", size, buffer.size());
        m_sizeOfDataDictionary[m_currentfname] = static_cast<i64>(buffer.size());
    }
}

void DownloadManager_iOS::didFailWithError(i32 errorCode, const char* description)
{
    ZOR_LOG_ERROR("didFailWithError : \n");
    if (m_useDiskCaching == 0)
        m_receivedDataDictionary.erase(m_currentfname);
    m_sizeOfDataDictionary.erase(m_currentfname);
    m_totalSizeOfDataDictionary.erase(m_currentfname);
    if (m_tmpFileHandle)
    {
        std::fclose(static_cast<FILE*>(m_tmpFileHandle));
        m_tmpFileHandle = nullptr;
        std::remove(m_tmpFilePath.cStr());
    }
    m_currentConnection = 0;
    errorNotification();
    ZOR_LOG_ERROR("Connection failed! Error - %s (%d) %s", description ? description : "", errorCode,
                  m_currentURL.cStr());
    m_connectionFailed = true;
}

void DownloadManager_iOS::refuseTooLarge(i64 bytes)
{
    ZOR_LOG_ERROR("Download of %s refused: %lld bytes, more than the %lld kept in memory", m_currentURL.cStr(),
                  static_cast<long long>(bytes), static_cast<long long>(MaxInMemoryBytes));
    dropConnection();
    didFailWithError(TransferErrorCode::Unknown, "download too large");
}

void DownloadManager_iOS::connectionDidFinishLoading()
{
    const String8 key = m_currentfname;
    m_currentConnection = 0;
    if (m_useDiskCaching != 0)
    {
        // A file that lost data (full disk) is not handed over as complete.
        bool written = m_tmpFileHandle != nullptr && !m_tmpWriteFailed;
        if (m_tmpFileHandle && std::fclose(static_cast<FILE*>(m_tmpFileHandle)) != 0)
            written = false;
        m_tmpFileHandle = nullptr;
        if (!createFolders(gDeviceInfo.applicationSupportDirectory.cStr()))
            ZOR_LOG_ERROR("Download: cannot create %s", gDeviceInfo.applicationSupportDirectory.cStr());
        std::remove(m_destFullPath.cStr());
        if (!written)
        {
            ZOR_LOG_ERROR("Download: %s could not be written whole", m_tmpFilePath.cStr());
            std::remove(m_tmpFilePath.cStr());
        }
        else if (std::rename(m_tmpFilePath.cStr(), m_destFullPath.cStr()) != 0)
            ZOR_LOG_ERROR("MoveItemAtPath %s to %s failed", m_tmpFilePath.cStr(), m_destFullPath.cStr());
        // The owner gets the final file's own bytes and length.
        vector<u8> bytes;
        if (readWholeFile(m_destFullPath.cStr(), bytes))
        {
            if (m_owner)
                m_owner->completeDownload(static_cast<i32>(bytes.size()), bytes.data());
        }
        else
            errorNotification();
    }
    else
    {
        auto buffer = m_receivedDataDictionary.find(key);
        const i32 length = buffer != m_receivedDataDictionary.end() ? static_cast<i32>(buffer->second.size()) : 0;
        ZOR_LOG_INFO("didFinishLoading - File name is probably %s", key.cStr());
        ZOR_LOG_INFO("Succeeded! Received %d bytes of data", length);
        auto expected = m_totalSizeOfDataDictionary.find(key);
        if (buffer != m_receivedDataDictionary.end() && expected != m_totalSizeOfDataDictionary.end() &&
            length == expected->second)
        {
            if (m_owner)
                m_owner->completeDownload(length, buffer->second.data());
            if (length <= 1023)
                ZOR_LOG_INFO("Received Data: %.*s", length, reinterpret_cast<const char*>(buffer->second.data()));
        }
        else
        {
            m_sizeOfDataDictionary.erase(key);
            errorNotification();
            ZOR_LOG_ERROR("Could not load data at path %s.\n", m_currentURL.cStr());
        }
    }
    m_receivedDataDictionary.erase(key);
    m_sizeOfDataDictionary.erase(key);
    m_totalSizeOfDataDictionary.erase(key);
}

void DownloadManager_iOS::errorNotification()
{
    if (m_owner)
        m_owner->completeDownload(-1, nullptr);
}

i32 DownloadManager_iOS::getDownLoadCompletion(const char* key)
{
    if (hasBackgroundSessions())
        return m_backSession ? BackgroundTransfertSessionController::progressionToPercent(
                                   m_backSession->getProgressionFromLink(key))
                             : 0;
    const String8 name(key);
    auto received = m_sizeOfDataDictionary.find(name);
    auto expected = m_totalSizeOfDataDictionary.find(name);
    if (received == m_sizeOfDataDictionary.end() || expected == m_totalSizeOfDataDictionary.end())
        return -1;
    if (received->second == expected->second)
        return 100;
    if (expected->second == 0)
        return 0;
    // Quotient and percent both in single precision: 29 of 100 bytes is 29
    // percent here (widened before the multiply it would truncate to 28).
    const f32 percent = static_cast<f32>(received->second) / static_cast<f32>(expected->second) * 100.0f;
    return Math::checkedFloatToInt<i32>(static_cast<f64>(percent));
}

const char* DownloadManager_iOS::checkErrorFor(const char* name)
{
    return (hasBackgroundSessions() && m_backSession) ? m_backSession->isThereErrorForLink(name) : nullptr;
}

i32 DownloadManager_iOS::getDownLoadCompletionwithIdx(i32 idx)
{
    if (!hasBackgroundSessions() || !m_backSession)
        return 0;
    return BackgroundTransfertSessionController::progressionToPercent(m_backSession->getProgressionFromIdx(idx));
}

const char* DownloadManager_iOS::checkErrorForIdx(i32 idx)
{
    return (hasBackgroundSessions() && m_backSession) ? m_backSession->isThereErrorForIdx(idx) : nullptr;
}

i32 DownloadManager_iOS::getDownloadingIdxFromFileName(const char* name)
{
    return (hasBackgroundSessions() && m_backSession) ? m_backSession->getDownloadingIdxFromFileName(name) : -1;
}

bool DownloadManager_iOS::isFreeSpaceIncreased()
{
    return hasBackgroundSessions() && m_backSession && m_backSession->isFreeSpaceIncreased();
}

void DownloadManager_iOS::resetSession()
{
    if (hasBackgroundSessions() && m_backSession)
        m_backSession->resetSession();
}

void DownloadManager_iOS::clean()
{
    if (hasBackgroundSessions() && m_backSession)
        m_backSession->clean();
}

bool DownloadManager_iOS::isResetSessionComplete()
{
    return hasBackgroundSessions() && m_backSession && m_backSession->isResetSessionComplete();
}
} // namespace ZOR
