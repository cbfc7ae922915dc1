#include "platform/transfer/CurlTransferTransport.h"

#include "core/log/Log.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/statvfs.h>

namespace ZOR
{
namespace
{
std::once_flag g_curlInit;

void initCurl()
{
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

i32 errorCodeOf(CURLcode code, bool diskFull)
{
    if (diskFull)
        return TransferErrorCode::NoSpaceLeftOnDevice;
    switch (code)
    {
    case CURLE_OK:
        return TransferErrorCode::None;
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferErrorCode::Cancelled;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferErrorCode::TimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return TransferErrorCode::UnsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
        return TransferErrorCode::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return TransferErrorCode::CannotConnectToHost;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return TransferErrorCode::NotConnectedToInternet;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return TransferErrorCode::SecureConnectionFailed;
    default:
        return TransferErrorCode::Unknown;
    }
}

struct TaskContext
{
    FILE* file;
    bool diskFull;
    i64 lastReported;
    std::atomic<bool>* invalidated;
    std::atomic<bool>* stop;
    CurlTransferTransport* transport;
    u64 id;
    const std::string* url;
};

// Progress is reported every this many bytes (and at the end).
constexpr i64 ProgressStep = 65536;

struct ConnectionContext
{
    CurlTransferTransport* transport;
    CURL* curl;
    u64 id;
    std::atomic<u64>* current;
    std::atomic<bool>* stop;
    bool responded;
    bool badStatus;
};
} // namespace

CurlTransferTransport::CurlTransferTransport() : CurlTransferTransport(Settings()) {}

CurlTransferTransport::CurlTransferTransport(const Settings& settings) : m_settings(settings)
{
    initCurl();
    if (m_settings.tempFolder.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        m_settings.tempFolder = (tmp && tmp[0]) ? tmp : "/tmp";
    }
    if (m_settings.tempFolder.back() != '/')
        m_settings.tempFolder += '/';

    // Tasks that an earlier run left running go on under new ids.
    if (!m_settings.journalPath.empty())
    {
        std::ifstream journal(m_settings.journalPath);
        std::string line;
        while (std::getline(journal, line))
            if (!line.empty())
            {
                const Job job{m_nextId++, line, 0};
                m_tasks.push_back(job);
                m_journal.push_back(job);
            }
    }
    m_backgroundWorker = std::thread([this] { backgroundLoop(); });
    m_foregroundWorker = std::thread([this] { foregroundLoop(); });
}

CurlTransferTransport::~CurlTransferTransport()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_runningConnection = 0;
    m_wake.notify_all();
    m_backgroundWorker.join();
    m_foregroundWorker.join();
}

bool CurlTransferTransport::isLoopbackHost(const char* host)
{
    if (!host)
        return false;
    // A name that merely begins with "127." ("127.example.com") is no
    // address: only a dotted IPv4 address counts.
    in_addr address{};
    if (inet_pton(AF_INET, host, &address) == 1)
        return (ntohl(address.s_addr) >> 24) == 127;
    return std::strcmp(host, "localhost") == 0 || std::strcmp(host, "[::1]") == 0 || std::strcmp(host, "::1") == 0;
}

bool CurlTransferTransport::isURLAllowed(const char* url) const
{
    return isURLAllowed(url, m_settings.allowLoopbackHttp);
}

bool CurlTransferTransport::isURLAllowed(const char* url, bool allowLoopbackHttp)
{
    if (!url)
        return false;
    CURLU* parsed = curl_url();
    if (!parsed)
        return false;
    bool allowed = false;
    if (curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK)
    {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        if (scheme && std::strcmp(scheme, "https") == 0)
            allowed = true;
        else if (scheme && std::strcmp(scheme, "http") == 0)
            allowed = allowLoopbackHttp && isLoopbackHost(host);
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return allowed;
}

u64 CurlTransferTransport::startTask(const char* url)
{
    if (m_invalidated || !isURLAllowed(url))
    {
        ZOR_LOG_ERROR("Transfer: no task for \"%s\"", url ? url : "");
        return 0;
    }
    const Job job{m_nextId++, url, 0};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(job);
        m_journal.push_back(job);
        writeJournal();
    }
    m_wake.notify_all();
    return job.id;
}

void CurlTransferTransport::invalidateAndCancel()
{
    m_invalidated = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.clear();
    m_journal.clear();
    writeJournal();
}

u64 CurlTransferTransport::openConnection(const char* url, u32 timeoutSeconds)
{
    if (!isURLAllowed(url))
    {
        ZOR_LOG_ERROR("Transfer: refused connection to \"%s\"", url ? url : "");
        return 0;
    }
    const Job job{m_nextId++, url, timeoutSeconds};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.push_back(job);
        m_runningConnection = job.id;
    }
    m_wake.notify_all();
    return job.id;
}

void CurlTransferTransport::cancelConnection(u64 id)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
            if (it->id == id)
            {
                m_connections.erase(it);
                break;
            }
        u64 expected = id;
        m_runningConnection.compare_exchange_strong(expected, 0);
    }
    dropConnectionEvents(id);
}

u64 CurlTransferTransport::getFreeDiskSpace(const char* path)
{
    struct statvfs info;
    if (!path || statvfs(path, &info) != 0)
        return 0;
    return static_cast<u64>(info.f_bavail) * static_cast<u64>(info.f_frsize);
}

void CurlTransferTransport::writeJournal()
{
    if (m_settings.journalPath.empty())
        return;
    std::ofstream journal(m_settings.journalPath, std::ios::trunc);
    for (const Job& job : m_journal)
        journal << job.url << '\n';
}

void CurlTransferTransport::backgroundLoop()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            if (m_stop)
                return;
            job = m_tasks.front();
            m_tasks.pop_front();
        }
        runTask(job);
    }
}

void CurlTransferTransport::foregroundLoop()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_connections.empty(); });
            if (m_stop)
                return;
            job = m_connections.front();
            m_connections.pop_front();
        }
        runConnection(job);
    }
}

namespace
{
size_t taskWrite(char* data, size_t size, size_t count, void* user)
{
    TaskContext* context = static_cast<TaskContext*>(user);
    const size_t bytes = size * count;
    if (bytes == 0)
        return 0;
    errno = 0;
    const size_t written = std::fwrite(data, 1, bytes, context->file);
    if (written != bytes)
    {
        context->diskFull = (errno == ENOSPC);
        return 0;
    }
    return bytes;
}

int taskProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    TaskContext* context = static_cast<TaskContext*>(user);
    if (*context->invalidated || *context->stop)
        return 1;
    if (now > 0 && now - context->lastReported >= ProgressStep)
    {
        context->lastReported = now;
        TransferEvent progress;
        progress.kind = TransferEvent::TaskProgress;
        progress.id = context->id;
        progress.url = *context->url;
        progress.written = now;
        progress.expected = total > 0 ? total : -1;
        context->transport->postEvent(std::move(progress));
    }
    return 0;
}

size_t connectionWrite(char* data, size_t size, size_t count, void* user);
int connectionProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    ConnectionContext* context = static_cast<ConnectionContext*>(user);
    return (*context->stop || context->current->load() != context->id) ? 1 : 0;
}

void setCommonOptions(CURL* curl, const char* url, bool allowHttp, long timeoutSeconds)
{
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, allowHttp ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (timeoutSeconds > 0)
    {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
        // A pause in the data longer than the time-out ends the transfer.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    }
}
} // namespace

void CurlTransferTransport::runTask(const Job& job)
{
    const std::string tempPath = m_settings.tempFolder + "zor_transfer_" + std::to_string(job.id) + ".part";
    TransferEvent done;
    done.kind = TransferEvent::TaskCompleted;
    done.id = job.id;
    done.url = job.url;

    if (!isURLAllowed(job.url.c_str()))
    {
        done.errorCode = TransferErrorCode::UnsupportedURL;
        done.errorText = "URL not allowed";
        post(std::move(done));
        return;
    }
    TaskContext context{std::fopen(tempPath.c_str(), "wb"), false, 0, &m_invalidated, &m_stop, this, job.id, &job.url};
    CURL* curl = context.file ? curl_easy_init() : nullptr;
    if (!curl)
    {
        if (context.file)
            std::fclose(context.file);
        std::remove(tempPath.c_str());
        done.errorCode = context.file ? TransferErrorCode::Unknown : TransferErrorCode::NoSpaceLeftOnDevice;
        done.errorText = "cannot start the transfer";
        post(std::move(done));
        return;
    }
    setCommonOptions(curl, job.url.c_str(), m_settings.allowLoopbackHttp, 60);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, taskWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, taskProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t expected = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    curl_easy_cleanup(curl);
    const long size = std::ftell(context.file);
    if (std::fclose(context.file) != 0 && errno == ENOSPC)
        context.diskFull = true;

    if (result == CURLE_OK && status < 400 && !context.diskFull)
    {
        TransferEvent progress;
        progress.kind = TransferEvent::TaskProgress;
        progress.id = job.id;
        progress.url = job.url;
        progress.written = size;
        progress.expected = expected >= 0 ? expected : size;
        post(std::move(progress));

        TransferEvent finished;
        finished.kind = TransferEvent::TaskFinished;
        finished.id = job.id;
        finished.url = job.url;
        finished.written = size;
        finished.expected = progress.expected;
        finished.tempPath = tempPath;
        post(std::move(finished));
    }
    else
    {
        std::remove(tempPath.c_str());
        if (result == CURLE_OK && status >= 400)
        {
            done.errorCode = TransferErrorCode::BadServerResponse;
            done.errorText = "HTTP status " + std::to_string(status);
        }
        else
        {
            done.errorCode = errorCodeOf(result, context.diskFull);
            done.errorText = context.diskFull ? "no space left on device" : curl_easy_strerror(result);
        }
    }
    if (m_stop)
        return; // the journal keeps the task for the next run
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_journal.begin(); it != m_journal.end(); ++it)
            if (it->id == job.id)
            {
                m_journal.erase(it);
                break;
            }
        writeJournal();
    }
    post(std::move(done));
}

namespace
{
size_t connectionWrite(char* data, size_t size, size_t count, void* user)
{
    ConnectionContext* context = static_cast<ConnectionContext*>(user);
    const size_t bytes = size * count;
    if (!context->responded)
    {
        context->responded = true;
        long status = 0;
        curl_easy_getinfo(context->curl, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400)
        {
            context->badStatus = true;
            return 0;
        }
        curl_off_t expected = -1;
        curl_easy_getinfo(context->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        TransferEvent response;
        response.kind = TransferEvent::ConnectionResponse;
        response.id = context->id;
        response.expected = expected;
        context->transport->postEvent(std::move(response));
    }
    if (bytes)
    {
        TransferEvent chunk;
        chunk.kind = TransferEvent::ConnectionData;
        chunk.id = context->id;
        chunk.data.assign(reinterpret_cast<const u8*>(data), reinterpret_cast<const u8*>(data) + bytes);
        context->transport->postEvent(std::move(chunk));
    }
    return bytes;
}
} // namespace

void CurlTransferTransport::runConnection(const Job& job)
{
    if (m_runningConnection != job.id)
        return; // cancelled before it started
    CURL* curl = curl_easy_init();
    ConnectionContext context{this, curl, job.id, &m_runningConnection, &m_stop, false, false};
    TransferEvent end;
    end.id = job.id;
    end.url = job.url;
    if (!curl)
    {
        end.kind = TransferEvent::ConnectionFailed;
        end.errorCode = TransferErrorCode::Unknown;
        end.errorText = "cannot start the connection";
        post(std::move(end));
        return;
    }
    setCommonOptions(curl, job.url.c_str(), m_settings.allowLoopbackHttp, static_cast<long>(job.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, connectionWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, connectionProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK && !context.responded && status < 400)
    {
        // An answer without body.
        context.responded = true;
        curl_off_t expected = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        TransferEvent response;
        response.kind = TransferEvent::ConnectionResponse;
        response.id = job.id;
        response.expected = expected;
        post(std::move(response));
    }
    curl_easy_cleanup(curl);

    if (result == CURLE_OK && status < 400)
        end.kind = TransferEvent::ConnectionFinished;
    else
    {
        end.kind = TransferEvent::ConnectionFailed;
        if (context.badStatus || (result == CURLE_OK && status >= 400))
        {
            end.errorCode = TransferErrorCode::BadServerResponse;
            end.errorText = "HTTP status " + std::to_string(status);
        }
        else
        {
            end.errorCode = errorCodeOf(result, false);
            end.errorText = curl_easy_strerror(result);
        }
    }
    post(std::move(end));
}
} // namespace ZOR
