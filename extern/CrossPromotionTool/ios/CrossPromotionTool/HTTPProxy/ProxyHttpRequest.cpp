#include "ProxyHttpRequest.h"

#include "LocalWebCache.h"
#include "core/log/Log.h"
#include "platform/transfer/CurlTransferTransport.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace ZOR
{
namespace
{
std::mutex g_proxyHttpRequestFolderLock;
std::string g_proxyHttpRequestCacheFolder;

bool proxyHttpRequestIEquals(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string proxyHttpRequestTrim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return text.substr(begin, end - begin);
}

std::string proxyHttpRequestLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

// libcurl's callbacks, with access to the request's private state.
struct ProxyHttpRequestCallbacks
{
    static size_t header(char* data, size_t size, size_t count, void* user)
    {
        auto& request = *static_cast<ProxyHttpRequest*>(user);
        const size_t length = size * count;
        i32 status = 0;
        std::string name;
        std::string value;
        switch (ProxyHttpRequest::readHeadLine(data, length, status, name, value))
        {
        case ProxyHttpRequest::HeadLine::Malformed:
            request.m_badHead = true;
            return 0;
        case ProxyHttpRequest::HeadLine::Status:
            // A new status line (after an interim 1xx answer, say) starts over.
            request.responseHeaders.clear();
            request.m_headersDone = false;
            request.statusCode = status;
            return length;
        case ProxyHttpRequest::HeadLine::Field:
            if (request.statusCode == 0)
            {
                request.m_badHead = true;
                return 0;
            }
            request.responseHeaders.emplace_back(std::move(name), std::move(value));
            return length;
        case ProxyHttpRequest::HeadLine::End:
            break;
        }
        if (request.statusCode >= 100 && request.statusCode < 200)
            return length;
        request.m_headersDone = true;
        if (request.statusCode == 304 && request.m_haveCachedCopy)
        {
            request.m_notModified = true;
            return length;
        }
        if (const std::string* type = ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Type"))
            request.responseEncoding = ProxyHttpRequest::encodingForContentType(*type);
        const std::string* encoding = ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Encoding");
        request.compressed = encoding && !encoding->empty() && !proxyHttpRequestIEquals(*encoding, "identity");
        if (request.m_listener)
            request.m_listener->requestReceivedHeaders(request);
        return request.m_cancelled ? 0 : length;
    }

    static size_t write(char* data, size_t size, size_t count, void* user)
    {
        auto& request = *static_cast<ProxyHttpRequest*>(user);
        const size_t length = size * count;
        if (request.m_cancelled)
            return 0;
        if (request.m_notModified || length == 0)
            return length;
        request.m_received += length;
        if (request.m_received > request.maxBytes)
        {
            request.m_tooLarge = true;
            return 0;
        }
        if (!request.downloadPath.empty())
        {
            if (!request.m_file)
                request.m_file = std::fopen(request.downloadPath.c_str(), "wb");
            if (!request.m_file || std::fwrite(data, 1, length, static_cast<FILE*>(request.m_file)) != length)
                return 0;
            request.m_downloadBytes += length;
        }
        else
            request.rawData.append(data, length);
        if (request.m_listener)
            request.m_listener->requestReceivedData(request, reinterpret_cast<const u8*>(data), length);
        return request.m_cancelled ? 0 : length;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<ProxyHttpRequest*>(user)->m_cancelled ? 1 : 0;
    }
};

void ProxyHttpRequest::setCacheFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(g_proxyHttpRequestFolderLock);
    g_proxyHttpRequestCacheFolder = folder ? folder : "";
}

std::string ProxyHttpRequest::getCacheFolder()
{
    std::lock_guard<std::mutex> lock(g_proxyHttpRequestFolderLock);
    if (!g_proxyHttpRequestCacheFolder.empty())
        return g_proxyHttpRequestCacheFolder;
    return LocalWebCache::getCachesDirectory() + "/ProxyCache";
}

std::string ProxyHttpRequest::md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < length; ++i)
    {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

std::string ProxyHttpRequest::storagePathForURL(const std::string& url)
{
    return getCacheFolder() + "/" + md5Hex(url) + ".body";
}

std::string ProxyHttpRequest::headerPathForURL(const std::string& url)
{
    return getCacheFolder() + "/" + md5Hex(url) + ".headers";
}

bool ProxyHttpRequest::isWebURL(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || url.compare(colon, 3, "://") != 0)
        return false;
    const std::string scheme = proxyHttpRequestLower(url.substr(0, colon));
    return scheme == "http" || scheme == "https";
}

std::string ProxyHttpRequest::hostOf(const std::string& url)
{
    std::string host;
    CURLU* handle = curl_url();
    char* part = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &part, 0) == CURLUE_OK && part)
        host = part;
    curl_free(part);
    part = nullptr;
    // A port other than the scheme's own goes with the host.
    if (!host.empty() && curl_url_get(handle, CURLUPART_PORT, &part, 0) == CURLUE_OK && part)
        host = host + ":" + part;
    curl_free(part);
    curl_url_cleanup(handle);
    return host;
}

const std::string* ProxyHttpRequest::findHeader(const HTTPHeaderList& headers, const char* name)
{
    for (const auto& field : headers)
        if (proxyHttpRequestIEquals(field.first, name))
            return &field.second;
    return nullptr;
}

void ProxyHttpRequest::setHeader(HTTPHeaderList& headers, const char* name, const std::string& value)
{
    for (auto& field : headers)
        if (proxyHttpRequestIEquals(field.first, name))
        {
            field.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

void ProxyHttpRequest::removeHeader(HTTPHeaderList& headers, const char* name)
{
    for (size_t i = headers.size(); i-- > 0;)
        if (proxyHttpRequestIEquals(headers[i].first, name))
            headers.erase(headers.begin() + static_cast<std::ptrdiff_t>(i));
}

StringEncoding ProxyHttpRequest::encodingForContentType(const std::string& contentType)
{
    const std::string lower = proxyHttpRequestLower(contentType);
    const size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return StringEncoding::Unknown;
    std::string name = lower.substr(at + 8);
    name = name.substr(0, name.find(';'));
    name = proxyHttpRequestTrim(name);
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\''))
        name = name.substr(1, name.size() - 2);
    struct Entry
    {
        const char* name;
        StringEncoding encoding;
    };
    static const Entry entries[] = {
        {"utf-8", StringEncoding::UTF8},
        {"utf8", StringEncoding::UTF8},
        {"us-ascii", StringEncoding::ASCII},
        {"ascii", StringEncoding::ASCII},
        {"iso-8859-1", StringEncoding::ISOLatin1},
        {"latin1", StringEncoding::ISOLatin1},
        {"iso-8859-2", StringEncoding::ISOLatin2},
        {"euc-jp", StringEncoding::JapaneseEUC},
        {"shift_jis", StringEncoding::ShiftJIS},
        {"iso-2022-jp", StringEncoding::ISO2022JP},
        {"utf-16be", StringEncoding::UTF16BigEndian},
        {"utf-16le", StringEncoding::UTF16LittleEndian},
        {"utf-32be", StringEncoding::UTF32BigEndian},
        {"utf-32le", StringEncoding::UTF32LittleEndian},
        {"windows-1252", StringEncoding::WindowsCP1252},
    };
    for (const Entry& entry : entries)
        if (name == entry.name)
            return entry.encoding;
    return StringEncoding::Unknown;
}

ProxyHttpRequest::HeadLine ProxyHttpRequest::readHeadLine(const char* data, size_t length, i32& status,
                                                          std::string& name, std::string& value)
{
    // Exactly one line end, at the end.
    if (length == 0 || data[length - 1] != '\n')
        return HeadLine::Malformed;
    --length;
    if (length > 0 && data[length - 1] == '\r')
        --length;
    const std::string line(data, length);
    for (char c : line)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return HeadLine::Malformed;
    }
    if (line.empty())
        return HeadLine::End;
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        // "HTTP/1.1 200 OK", "HTTP/2 200": a version, one space, three digits,
        // then the end or a space and the reason.
        size_t at = 5;
        if (at >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at])))
            return HeadLine::Malformed;
        ++at;
        if (at + 1 < line.size() && line[at] == '.' && std::isdigit(static_cast<unsigned char>(line[at + 1])))
            at += 2;
        if (at + 4 > line.size() || line[at] != ' ')
            return HeadLine::Malformed;
        i32 code = 0;
        for (size_t k = at + 1; k < at + 4; ++k)
        {
            if (!std::isdigit(static_cast<unsigned char>(line[k])))
                return HeadLine::Malformed;
            code = code * 10 + (line[k] - '0');
        }
        if (code < 100 || code > 599 || (at + 4 < line.size() && line[at + 4] != ' '))
            return HeadLine::Malformed;
        status = code;
        return HeadLine::Status;
    }
    // A field: a token, a colon, the value. A line that begins with white
    // space (a folded value) has no token in front.
    static const char* const tokenSymbols = "!#$%&'*+-.^_`|~";
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return HeadLine::Malformed;
    for (size_t k = 0; k < colon; ++k)
    {
        const char c = line[k];
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(tokenSymbols, c))
            return HeadLine::Malformed;
    }
    name = line.substr(0, colon);
    value = proxyHttpRequestTrim(line.substr(colon + 1));
    return HeadLine::Field;
}

namespace
{
// Writes a file's bytes and syncs them to the disk.
bool proxyHttpRequestWriteSynced(const std::string& path, const std::string& bytes)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = ::write(file, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
        {
            ::close(file);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(file) == 0;
    return ::close(file) == 0 && synced;
}

bool proxyHttpRequestSync(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool synced = ::fsync(file) == 0;
    ::close(file);
    return synced;
}

bool proxyHttpRequestReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads a file in pieces, so that a body of any size is never held whole:
// its length and digest, and a copy of it at 'copyPath' when one is given.
bool proxyHttpRequestScanFile(const std::string& path, u64& length, std::string& digest,
                              const std::string& copyPath = std::string())
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out;
    if (!copyPath.empty())
    {
        out.open(copyPath, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = context && EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1;
    std::vector<char> piece(64 * 1024);
    length = 0;
    while (ok && in)
    {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0)
            break;
        length += got;
        ok = EVP_DigestUpdate(context, piece.data(), got) == 1;
        if (ok && out.is_open())
            ok = static_cast<bool>(out.write(piece.data(), static_cast<std::streamsize>(got)));
    }
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    ok = ok && !in.bad() && EVP_DigestFinal_ex(context, bytes, &size) == 1;
    EVP_MD_CTX_free(context);
    if (out.is_open())
    {
        out.close();
        ok = ok && !out.fail();
    }
    if (!ok)
        return false;
    static const char* const digits = "0123456789ABCDEF";
    digest.clear();
    for (unsigned int i = 0; i < size; ++i)
    {
        digest += digits[bytes[i] >> 4];
        digest += digits[bytes[i] & 15];
    }
    return true;
}
} // namespace

namespace
{
// Commits and reads of one entry take turns; entries share the locks by the
// hash of their name.
std::mutex g_proxyHttpRequestEntryLocks[32];
std::mutex& proxyHttpRequestEntryLock(const std::string& stem)
{
    return g_proxyHttpRequestEntryLocks[std::hash<std::string>{}(stem) % std::size(g_proxyHttpRequestEntryLocks)];
}

// The folders already recovered.
std::set<std::string> g_proxyHttpRequestRecoveredFolders;
std::atomic<int> g_proxyHttpRequestCommitStop{0};
std::atomic<u64> g_proxyHttpRequestPartCounter{0};

// Makes and claims a new partial file ("<digest>.body.part7"). A file of the
// name that is there already (another process's, whose numbers run on their
// own, or a stopped run's) is left alone: the name then takes another number.
bool proxyHttpRequestClaimNew(FileClaim& claim, std::string& path)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        if (claim.create(path, FileClaim::Mode::New))
            return true;
        if (errno != EEXIST && errno != EWOULDBLOCK)
            return false;
        path =
            path.substr(0, path.find_last_not_of("0123456789") + 1) + std::to_string(++g_proxyHttpRequestPartCounter);
    }
    return false;
}

// The header file written aside during a commit, claimed while it exists.
struct ProxyHttpRequestAsideFile
{
    explicit ProxyHttpRequestAsideFile(std::string file) : path(std::move(file))
    {
        claimed = proxyHttpRequestClaimNew(claim, path);
    }
    ProxyHttpRequestAsideFile(const ProxyHttpRequestAsideFile&) = delete;
    ProxyHttpRequestAsideFile& operator=(const ProxyHttpRequestAsideFile&) = delete;
    FileClaim claim;
    std::string path;
    bool claimed = false;
};

// The first line of a header file, "status length digest", and its fields.
struct ProxyHttpRequestStoredHead
{
    i32 status = 0;
    u64 length = 0;
    std::string digest;
    HTTPHeaderList headers;
};

bool proxyHttpRequestReadHead(const std::string& path, ProxyHttpRequestStoredHead& head)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    std::istringstream first(line);
    if (!(first >> head.status >> head.length >> head.digest) || head.status < 100 || head.status > 599)
        return false;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            head.headers.emplace_back(line.substr(0, colon), proxyHttpRequestTrim(line.substr(colon + 1)));
    }
    return true;
}

// Whether the body at the path is the one the header file names (copied to
// 'copyPath' as it is checked, when one is given).
bool proxyHttpRequestBodyMatches(const std::string& path, const ProxyHttpRequestStoredHead& head,
                                 const std::string& copyPath = std::string())
{
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    u64 length = 0;
    std::string digest;
    if (failed || size != head.length || !proxyHttpRequestScanFile(path, length, digest, copyPath))
        return false;
    return length == head.length && digest == head.digest;
}

std::string proxyHttpRequestNextPath(const std::string& bodyPath)
{
    return bodyPath + ".next";
}

// A body that a stopped commit left beside the entry goes into place when it
// is the one the header file names, and away when not (the entry's lock
// held).
void proxyHttpRequestSettleEntry(const std::string& bodyPath, const std::string& headerPath)
{
    const std::string next = proxyHttpRequestNextPath(bodyPath);
    std::error_code failed;
    if (!std::filesystem::exists(next, failed))
        return;
    ProxyHttpRequestStoredHead head;
    if (proxyHttpRequestReadHead(headerPath, head) && proxyHttpRequestBodyMatches(next, head))
    {
        std::filesystem::rename(next, bodyPath, failed);
        if (!failed)
            return;
    }
    std::filesystem::remove(next, failed);
}

// "<32 hexadecimal digits><suffix>": the suffix, or "" for another name.
std::string proxyHttpRequestEntrySuffix(const std::string& name, std::string& stem)
{
    if (name.size() <= 32)
        return std::string();
    for (size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return std::string();
    stem = name.substr(0, 32);
    return name.substr(32);
}

// The names of the files in a folder (none when it cannot be read).
std::vector<std::string> proxyHttpRequestFileNames(const std::string& folder)
{
    std::error_code failed;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed))
        names.push_back(it->path().filename().string());
    return names;
}

// One of the kinds followed by a number (".body.part12").
bool proxyHttpRequestIsPartialSuffix(const std::string& suffix, std::initializer_list<const char*> kinds)
{
    for (const char* kind : kinds)
    {
        const size_t length = std::strlen(kind);
        if (suffix.size() > length && suffix.compare(0, length, kind) == 0 &&
            std::all_of(suffix.begin() + static_cast<std::ptrdiff_t>(length), suffix.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            return true;
    }
    return false;
}
} // namespace

namespace
{
// The stored copy of the URL when its body matches its header file: the
// stored body, or the one a stopped commit left beside it (the entry's lock
// held). Its path is given; the body is copied to 'copyPath' when one is
// given. 'refused' tells a header file that no body matches.
bool proxyHttpRequestFindEntry(const std::string& url, ProxyHttpRequestStoredHead& head, std::string& bodyPath,
                               const std::string& copyPath = std::string(), bool* refused = nullptr)
{
    if (!proxyHttpRequestReadHead(ProxyHttpRequest::headerPathForURL(url), head))
        return false;
    if (refused)
        *refused = true;
    bodyPath = ProxyHttpRequest::storagePathForURL(url);
    bool found = proxyHttpRequestBodyMatches(bodyPath, head, copyPath);
    if (!found)
    {
        bodyPath = proxyHttpRequestNextPath(bodyPath);
        found = proxyHttpRequestBodyMatches(bodyPath, head, copyPath);
    }
    if (refused)
        *refused = !found;
    return found;
}
} // namespace

bool ProxyHttpRequest::readCacheEntry(const std::string& url, i32& status, HTTPHeaderList& headers, std::string& body)
{
    std::lock_guard<std::mutex> lock(proxyHttpRequestEntryLock(md5Hex(url)));
    ProxyHttpRequestStoredHead head;
    std::string bodyPath;
    std::string bytes;
    // Held whole in memory: only a copy up to the largest answer kept so.
    if (!proxyHttpRequestFindEntry(url, head, bodyPath) || head.length > kMaxResponseBytes ||
        !proxyHttpRequestReadFile(bodyPath, bytes) || bytes.size() != head.length)
        return false;
    status = head.status;
    headers = std::move(head.headers);
    body = std::move(bytes);
    return true;
}

u32 ProxyHttpRequest::removePartialFiles(const std::string& folder, std::initializer_list<const char*> kinds)
{
    u32 removed = 0;
    for (const std::string& name : proxyHttpRequestFileNames(folder))
    {
        std::string stem;
        if (proxyHttpRequestIsPartialSuffix(proxyHttpRequestEntrySuffix(name, stem), kinds))
            removed += FileClaim::removeUnclaimed(folder + "/" + name) == FileClaim::Sweep::Removed ? 1 : 0;
    }
    return removed;
}

void ProxyHttpRequest::recoverCacheFolder()
{
    const std::string folder = getCacheFolder();
    {
        std::lock_guard<std::mutex> lock(g_proxyHttpRequestFolderLock);
        g_proxyHttpRequestRecoveredFolders.insert(folder);
    }
    // The partial bodies and header files ("<digest>.body.part12"), and the
    // pages of the page fetcher (".body.page3").
    const u32 removed = removePartialFiles(folder, {".body.part", ".body.page", ".headers.part"});
    for (const std::string& name : proxyHttpRequestFileNames(folder))
    {
        std::string stem;
        if (proxyHttpRequestEntrySuffix(name, stem) == ".body.next")
        {
            std::lock_guard<std::mutex> lock(proxyHttpRequestEntryLock(stem));
            proxyHttpRequestSettleEntry(folder + "/" + stem + ".body", folder + "/" + stem + ".headers");
        }
    }
    if (removed > 0)
        ZOR_LOG_INFO("[Proxy] %u partial files of a stopped run removed from the cache", removed);
}

void ProxyHttpRequest::setCommitStopsAfterStep(int step)
{
    g_proxyHttpRequestCommitStop = step;
}

ProxyHttpRequest::~ProxyHttpRequest()
{
    releaseDownloadFile(true);
}

bool ProxyHttpRequest::claimDownloadFile()
{
    if (!m_claimedPath.empty() && m_claimedPath == downloadPath)
        return true;
    releaseDownloadFile(false);
    if (downloadPath.empty())
        return true;
    if (!proxyHttpRequestClaimNew(m_claim, downloadPath))
        return false;
    m_claimedPath = downloadPath;
    return true;
}

bool ProxyHttpRequest::downloadFileIsWhole() const
{
    if (downloadPath.empty())
        return true;
    std::error_code failed;
    const auto size = std::filesystem::file_size(downloadPath, failed);
    return !failed && size == m_downloadBytes;
}

void ProxyHttpRequest::releaseDownloadFile(bool remove)
{
    if (m_claimedPath.empty())
        return;
    if (remove)
    {
        std::error_code ignored;
        std::filesystem::remove(m_claimedPath, ignored);
    }
    m_claim.release();
    m_claimedPath.clear();
}

bool ProxyHttpRequest::loadFromCache()
{
    i32 status = 0;
    HTTPHeaderList headers;
    std::string stored;
    bool loaded = false;
    if (!downloadPath.empty())
    {
        // Copied in pieces to the download file: a stored copy of any size
        // is never held whole.
        std::lock_guard<std::mutex> lock(proxyHttpRequestEntryLock(md5Hex(url)));
        ProxyHttpRequestStoredHead head;
        std::string bodyPath;
        loaded = proxyHttpRequestFindEntry(url, head, bodyPath, downloadPath);
        m_downloadBytes = loaded ? head.length : 0;
        status = head.status;
        headers = std::move(head.headers);
    }
    else
        loaded = readCacheEntry(url, status, headers, stored);
    if (!loaded)
    {
        if (!downloadPath.empty())
        {
            std::error_code ignored;
            std::filesystem::remove(downloadPath, ignored);
        }
        ZOR_LOG_WARNING("[Proxy] the stored copy of '%s' is incomplete: not used", url.c_str());
        return false;
    }
    statusCode = status;
    responseHeaders = std::move(headers);
    responseEncoding = StringEncoding::Unknown;
    if (const std::string* type = findHeader(responseHeaders, "Content-Type"))
        responseEncoding = encodingForContentType(*type);
    compressed = false;
    fromCache = true;
    // The body as checked against its headers, not the stored file (which
    // another commit may replace meanwhile).
    rawData = std::move(stored);
    error.clear();
    return true;
}

bool ProxyHttpRequest::commitToCache()
{
    if (fromCache || downloadPath.empty())
        return false;
    std::error_code failed;
    std::filesystem::create_directories(getCacheFolder(), failed);
    const std::string stem = md5Hex(url);
    const std::string stored = storagePathForURL(url);
    const std::string headerPath = headerPathForURL(url);
    const std::string next = proxyHttpRequestNextPath(stored);
    const auto refused = [this](const char* why)
    {
        ZOR_LOG_WARNING("[Proxy] could not store '%s' in the cache: %s", url.c_str(), why);
        return false;
    };
    // A stop of the test's choosing: the files stay as they are.
    const auto stopsAfter = [this](int step)
    {
        if (g_proxyHttpRequestCommitStop != step)
            return false;
        m_claim.release();
        m_claimedPath.clear();
        return true;
    };
    u64 length = 0;
    std::string digest;
    if (!proxyHttpRequestScanFile(downloadPath, length, digest) || !proxyHttpRequestSync(downloadPath))
        return refused("the download cannot be read");
    std::ostringstream head;
    head << statusCode << " " << length << " " << digest << "\n";
    for (const auto& field : responseHeaders)
        head << field.first << ": " << field.second << "\n";
    // 1. The header file, written and synced aside.
    const ProxyHttpRequestAsideFile aside(headerPath + ".part" + std::to_string(++g_proxyHttpRequestPartCounter));
    if (!aside.claimed)
        return refused("the header file cannot be made");
    if (!proxyHttpRequestWriteSynced(aside.path, head.str()))
    {
        std::filesystem::remove(aside.path, failed);
        return refused("the header file cannot be written");
    }
    if (stopsAfter(1))
        return false;
    std::lock_guard<std::mutex> lock(proxyHttpRequestEntryLock(stem));
    proxyHttpRequestSettleEntry(stored, headerPath);
    // 2. The body beside the stored one: the stored pair is still whole.
    std::filesystem::rename(downloadPath, next, failed);
    if (failed)
    {
        std::filesystem::remove(aside.path, failed);
        return refused("the body cannot be moved");
    }
    releaseDownloadFile(false);
    downloadPath = next;
    if (stopsAfter(2))
        return false;
    // 3. The header file into place: readers now take the body beside.
    std::filesystem::rename(aside.path, headerPath, failed);
    if (failed)
    {
        std::filesystem::remove(aside.path, failed);
        std::filesystem::remove(next, failed);
        downloadPath.clear();
        return refused("the header file cannot be moved");
    }
    if (stopsAfter(3))
        return false;
    // 4. The body into place.
    std::filesystem::rename(next, stored, failed);
    if (!failed)
        downloadPath = stored;
    proxyHttpRequestSync(getCacheFolder());
    return true;
}

void ProxyHttpRequest::initialize()
{
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool ProxyHttpRequest::run(Listener* listener)
{
    initialize();
    m_listener = listener;
    statusCode = 0;
    responseHeaders.clear();
    fromCache = false;
    error.clear();
    m_badHead = false;
    m_notModified = false;
    m_headersDone = false;
    if (m_cancelled)
    {
        error = "the request was cancelled";
        return false;
    }
    {
        // The first request in a folder puts it in order.
        const std::string folder = getCacheFolder();
        std::unique_lock<std::mutex> lock(g_proxyHttpRequestFolderLock);
        const bool recovered = g_proxyHttpRequestRecoveredFolders.count(folder) > 0;
        lock.unlock();
        if (!recovered)
            recoverCacheFolder();
    }
    m_downloadBytes = 0;
    if (!claimDownloadFile())
    {
        error = "the download file cannot be made";
        return false;
    }
    if (!isWebURL(url) || !CurlTransferTransport::isURLAllowed(url.c_str(), true))
    {
        error = "only https, or plain http to this device, is fetched";
        return false;
    }
    // The stored copy, when whole, is revalidated with its own validators.
    HTTPHeaderList cachedHeaders;
    if (useCache)
    {
        std::lock_guard<std::mutex> lock(proxyHttpRequestEntryLock(md5Hex(url)));
        ProxyHttpRequestStoredHead head;
        std::string bodyPath;
        bool refused = false;
        m_haveCachedCopy = proxyHttpRequestFindEntry(url, head, bodyPath, std::string(), &refused);
        if (refused)
            ZOR_LOG_WARNING("[Proxy] the stored copy of '%s' does not match its digest: not used", url.c_str());
        cachedHeaders = std::move(head.headers);
    }
    else
        m_haveCachedCopy = false;

    CURL* curl = curl_easy_init();
    if (!curl)
    {
        error = "no HTTP client";
        return false;
    }
    curl_slist* headers = nullptr;
    for (const auto& field : requestHeaders)
        headers = curl_slist_append(headers, (field.first + ": " + field.second).c_str());
    if (m_haveCachedCopy)
    {
        if (const std::string* tag = findHeader(cachedHeaders, "ETag"))
            headers = curl_slist_append(headers, ("If-None-Match: " + *tag).c_str());
        if (const std::string* modified = findHeader(cachedHeaders, "Last-Modified"))
            headers = curl_slist_append(headers, ("If-Modified-Since: " + *modified).c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ProxyHttpRequestCallbacks::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ProxyHttpRequestCallbacks::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProxyHttpRequestCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const bool isGet = proxyHttpRequestIEquals(method, "GET");
    if (proxyHttpRequestIEquals(method, "HEAD"))
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (!body.empty() || !isGet)
    {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (m_file)
    {
        std::fclose(static_cast<FILE*>(m_file));
        m_file = nullptr;
    }
    m_listener = nullptr;
    if (code == CURLE_OK && m_notModified)
        return loadFromCache();
    std::error_code ignored;
    if (code == CURLE_OK && m_headersDone && !downloadPath.empty() && !std::filesystem::exists(downloadPath, ignored))
        std::ofstream(downloadPath, std::ios::binary); // an empty body still has its file
    if (code == CURLE_OK && m_headersDone)
        return true;
    error = m_tooLarge  ? "the answer is too large"
            : m_badHead ? "the answer's head is malformed"
                        : curl_easy_strerror(code);
    // Loading failed: a stored copy stands in, unless the answer had begun
    // (its headers went on to the client) or the request was stopped.
    if (useCache && m_haveCachedCopy && !m_cancelled && !m_headersDone && loadFromCache())
        return true;
    return false;
}
} // namespace ZOR
