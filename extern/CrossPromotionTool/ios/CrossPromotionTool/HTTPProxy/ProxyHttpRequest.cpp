#include "ProxyHttpRequest.h"

#include "LocalWebCache.h"
#include "core/log/Log.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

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
        const std::string line = proxyHttpRequestTrim(std::string(data, length));
        if (line.compare(0, 5, "HTTP/") == 0)
        {
            // A new status line (after an interim 1xx answer, say) starts over.
            request.m_statusLine = line;
            request.responseHeaders.clear();
            request.m_headersDone = false;
            const size_t space = line.find(' ');
            request.statusCode = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
            return length;
        }
        if (line.empty())
        {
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
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.responseHeaders.emplace_back(proxyHttpRequestTrim(line.substr(0, colon)),
                                                 proxyHttpRequestTrim(line.substr(colon + 1)));
        return length;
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
        if (request.m_received > std::min(request.maxBytes, ProxyHttpRequest::kMaxResponseBytes))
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

bool ProxyHttpRequest::loadFromCache()
{
    std::ifstream in(headerPathForURL(url));
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    const i32 status = std::atoi(line.c_str());
    HTTPHeaderList headers;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            headers.emplace_back(line.substr(0, colon), proxyHttpRequestTrim(line.substr(colon + 1)));
    }
    std::error_code ignored;
    const std::string stored = storagePathForURL(url);
    if (status <= 0 || !std::filesystem::is_regular_file(stored, ignored))
        return false;
    statusCode = status;
    responseHeaders = std::move(headers);
    responseEncoding = StringEncoding::Unknown;
    if (const std::string* type = findHeader(responseHeaders, "Content-Type"))
        responseEncoding = encodingForContentType(*type);
    compressed = false;
    fromCache = true;
    downloadPath = stored;
    rawData.clear();
    error.clear();
    return true;
}

bool ProxyHttpRequest::commitToCache()
{
    if (fromCache || downloadPath.empty())
        return false;
    std::error_code failed;
    std::filesystem::create_directories(getCacheFolder(), failed);
    const std::string stored = storagePathForURL(url);
    const std::string headerPath = headerPathForURL(url);
    std::filesystem::rename(downloadPath, stored, failed);
    if (failed)
    {
        ZOR_LOG_WARNING("[Proxy] could not store '%s' in the cache", url.c_str());
        return false;
    }
    downloadPath = stored;
    const std::string partial = headerPath + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << statusCode << "\n";
        for (const auto& field : responseHeaders)
            out << field.first << ": " << field.second << "\n";
        if (!out)
            return false;
    }
    std::filesystem::rename(partial, headerPath, failed);
    return !failed;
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
    if (!isWebURL(url))
    {
        error = "only http and https addresses are fetched";
        return false;
    }
    std::error_code ignored;
    m_haveCachedCopy = useCache && std::filesystem::is_regular_file(headerPathForURL(url), ignored) &&
                       std::filesystem::is_regular_file(storagePathForURL(url), ignored);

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
        std::ifstream in(headerPathForURL(url));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
        {
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string name = line.substr(0, colon);
            const std::string value = proxyHttpRequestTrim(line.substr(colon + 1));
            if (proxyHttpRequestIEquals(name, "ETag"))
                headers = curl_slist_append(headers, ("If-None-Match: " + value).c_str());
            else if (proxyHttpRequestIEquals(name, "Last-Modified"))
                headers = curl_slist_append(headers, ("If-Modified-Since: " + value).c_str());
        }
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
    if (code == CURLE_OK && m_headersDone && !downloadPath.empty() && !std::filesystem::exists(downloadPath, ignored))
        std::ofstream(downloadPath, std::ios::binary); // an empty body still has its file
    if (code == CURLE_OK && m_headersDone)
        return true;
    error = m_tooLarge ? "the answer is too large" : curl_easy_strerror(code);
    // Loading failed: a stored copy stands in, unless the answer had begun
    // (its headers went on to the client) or the request was stopped.
    if (useCache && m_haveCachedCopy && !m_cancelled && !m_headersDone && loadFromCache())
        return true;
    return false;
}
} // namespace ZOR
