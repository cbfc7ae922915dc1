#include "common/SDKCurlHttp.h"

#include <curl/curl.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/ios/Device.h"
#include "platform/shell/ShellRunLoop.h"

namespace
{
std::atomic<msdk_PreferenceReader> s_curlPreferenceReader{nullptr};

// The transport record of one request.
struct CurlHttpTransport
{
    CURL* easy = nullptr;
    std::string body; // parameters or a copied raw body
    const char* borrowedBody = nullptr;
    bool hasBody = false;
    curl_slist* headers = nullptr;
    curl_mime* form = nullptr;
    bool overLimit = false; // the response passed msdk_HttpRequest::MaxResponseLength()
};

bool CurlHttp_IsHttpsUrl(const char* url)
{
    return url != nullptr && strncasecmp(url, "https://", 8) == 0;
}

CurlHttpTransport* CurlHttp_Transport(msdk_HttpInterface* record)
{
    return record != nullptr ? static_cast<CurlHttpTransport*>(record->transport) : nullptr;
}

const char* CurlHttp_Body(const CurlHttpTransport* transport)
{
    if (!transport->hasBody)
        return nullptr;
    return transport->borrowedBody != nullptr ? transport->borrowedBody : transport->body.c_str();
}

// The whole file of an area (at most 64 MiB); false when it cannot be read.
bool CurlHttp_ReadWholeFile(const char* name, msdk_FileArea area, std::string& bytes)
{
    msdk_File* file = msdk_FileOpen(name, MSDK_FILE_READ | MSDK_FILE_BINARY, area);
    if (file == nullptr)
        return false;
    const long long size = msdk_FileSize(file);
    bool ok = size >= 0 && size <= (64ll << 20);
    if (ok)
    {
        bytes.assign(static_cast<size_t>(size), '\0');
        long long done = 0;
        while (done < size)
        {
            const long long got =
                msdk_FileRead(file, &bytes[static_cast<size_t>(done)], static_cast<unsigned long long>(size - done));
            if (got <= 0)
                break;
            done += got;
        }
        ok = done == size;
    }
    msdk_FileClose(file);
    if (!ok)
        Common_Log(MSDK_LOG_WARNING, "[Curl] file %s could not be read", name);
    return ok;
}

// Appends a chunk to a zero-terminated growing block, within the response
// limit; false (nothing stored) past it or when memory runs out.
bool CurlHttp_Append(char*& bytes, unsigned int& length, const char* data, size_t size)
{
    const size_t limit = msdk_HttpRequest::MaxResponseLength();
    if (size > limit || length > limit - size)
        return false;
    char* grown = static_cast<char*>(msdk_Realloc(bytes, length + size + 1));
    if (grown == nullptr)
        return false;
    bytes = grown;
    if (size != 0)
        std::memcpy(bytes + length, data, size);
    length += static_cast<unsigned int>(size);
    bytes[length] = '\0';
    return true;
}

// Whether a configured decimal checksum names the 32-bit value: written
// unsigned or as its signed 32-bit reading; anything else never matches.
bool CurlHttp_SameChecksum(const std::string& text, unsigned int checksum)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < INT32_MIN ||
        value > static_cast<long long>(UINT32_MAX))
        return false;
    return static_cast<unsigned int>(static_cast<uint32_t>(value)) == checksum;
}

// The full path of the certificate-authority bundle when its Adler-32 equals
// the configured "cacert_hash"; empty otherwise (libcurl's default store).
std::string CurlHttp_TrustedBundlePath()
{
    if (!msdk_FileExist(MSDK_CACERT_FILE, MSDK_AREA_PRIVATE_USER_DATA))
        return std::string();
    std::string bytes;
    if (!CurlHttp_ReadWholeFile(MSDK_CACERT_FILE, MSDK_AREA_PRIVATE_USER_DATA, bytes))
        return std::string();
    const unsigned int adler = msdk_Hash(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()), MSDK_HASH_ADLER32);
    std::string expected;
    const msdk_PreferenceReader reader = s_curlPreferenceReader;
    if (reader == nullptr || !reader(MSDK_CACERT_FIELD, expected) || !CurlHttp_SameChecksum(expected, adler))
        return std::string();
    const char* folder = PathPrefix(MSDK_AREA_PRIVATE_USER_DATA);
    return folder != nullptr ? std::string(folder) + MSDK_CACERT_FILE : std::string();
}

// Adds one multipart part with a name and a copied value.
void CurlHttp_AddFormField(CurlHttpTransport* transport, const std::string& name, const std::string& value)
{
    curl_mimepart* part = curl_mime_addpart(transport->form);
    curl_mime_name(part, name.c_str());
    curl_mime_data(part, value.data(), value.size());
}

bool CurlHttp_IsSecretName(const std::string& name)
{
    return msdk_IsSecretName(name.c_str());
}

// name=value pairs joined by '&' with the values of secret names replaced.
std::string CurlHttp_RedactPairs(const std::string& pairs)
{
    std::string out;
    size_t at = 0;
    while (at <= pairs.size())
    {
        size_t end = pairs.find('&', at);
        if (end == std::string::npos)
            end = pairs.size();
        const std::string pair = pairs.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && CurlHttp_IsSecretName(pair.substr(0, equals)))
            out += pair.substr(0, equals + 1) + "***";
        else
            out += pair;
        if (end == pairs.size())
            break;
        out += '&';
        at = end + 1;
    }
    return out;
}
} // namespace

std::string msdk_RedactUrl(const char* url)
{
    if (url == nullptr)
        return std::string();
    const std::string text = url;
    const size_t query = text.find('?');
    if (query == std::string::npos)
        return text.find('=') != std::string::npos && text.find('/') == std::string::npos ? CurlHttp_RedactPairs(text)
                                                                                          : text;
    const size_t fragment = text.find('#', query);
    const std::string pairs =
        text.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
    return text.substr(0, query + 1) + CurlHttp_RedactPairs(pairs) +
           (fragment == std::string::npos ? std::string() : text.substr(fragment));
}

void Curl_SetPreferenceReader(msdk_PreferenceReader reader)
{
    s_curlPreferenceReader = reader;
}

void Curl_Init()
{
    if (!msdk_FileExist(MSDK_CACERT_FILE, MSDK_AREA_PRIVATE_USER_DATA))
        PrepareFile(MSDK_CACERT_FILE, MSDK_AREA_PRIVATE_USER_DATA, MSDK_CACERT_FILE);
    curl_global_init(CURL_GLOBAL_ALL);
}

void Curl_UnInit()
{
    curl_global_cleanup();
}

msdk_HttpInterface* Curl_CreateInstance()
{
    msdk_HttpInterface* record = static_cast<msdk_HttpInterface*>(msdk_Alloc(sizeof(msdk_HttpInterface)));
    if (record == nullptr)
        return nullptr;
    // The host may replace the memory hook with one that does not clear.
    std::memset(record, 0, sizeof(msdk_HttpInterface));
    record->Init = Curl_Init;
    record->UnInit = Curl_UnInit;
    record->SetRawData = Curl_SetRawData;
    record->AddParameter = Curl_AddParameter;
    record->AddHeader = Curl_AddHeader;
    record->Start = Curl_Start;
    record->CreateInstance = Curl_CreateInstance;
    record->DestroyInstance = Curl_DestroyInstance;
    record->UploadFile = Curl_UploadFile;
    record->UploadBuffer = Curl_UploadBuffer;
    record->type = MSDK_HTTP_GET;
    record->bodyMode = MSDK_HTTP_BODY_BARE;
    CurlHttpTransport* transport = new CurlHttpTransport;
    transport->easy = curl_easy_init();
    record->transport = transport;
    return record;
}

void Curl_DestroyInstance(msdk_HttpInterface* record)
{
    if (record == nullptr)
        return;
    msdk_Free(record->header);
    msdk_Free(record->content);
    if (CurlHttpTransport* transport = CurlHttp_Transport(record))
    {
        if (transport->easy != nullptr)
            curl_easy_cleanup(transport->easy);
        curl_slist_free_all(transport->headers);
        curl_mime_free(transport->form);
        delete transport;
    }
    msdk_Free(record);
}

void Curl_AddHeader(msdk_HttpInterface* record, const char* line)
{
    CurlHttpTransport* transport = CurlHttp_Transport(record);
    if (transport == nullptr || line == nullptr)
        return;
    if (curl_slist* list = curl_slist_append(transport->headers, line))
        transport->headers = list;
}

void Curl_AddParameter(msdk_HttpInterface* record, const char* name, const char* value)
{
    CurlHttpTransport* transport = CurlHttp_Transport(record);
    if (transport == nullptr || name == nullptr)
        return;
    if (record->bodyMode == MSDK_HTTP_BODY_BORROWED || record->bodyMode == MSDK_HTTP_BODY_COPIED)
    {
        Common_Log(MSDK_LOG_WARNING, " funtion SetRawData allready Called AddParam ignored");
        return;
    }
    char* escaped = curl_easy_escape(transport->easy, value != nullptr ? value : "", 0);
    if (escaped == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "[Curl] parameter %s could not be encoded; ignored", name);
        return;
    }
    if (transport->hasBody)
        transport->body += '&';
    transport->body += name;
    transport->body += '=';
    transport->body += escaped;
    transport->hasBody = true;
    curl_free(escaped);
}

void Curl_SetRawData(msdk_HttpInterface* record, const char* data, bool copy)
{
    CurlHttpTransport* transport = CurlHttp_Transport(record);
    if (transport == nullptr)
        return;
    if (record->bodyMode != MSDK_HTTP_BODY_NONE)
    {
        Common_Log(MSDK_LOG_WARNING, "Curl_SetRawData : RequestBody allready exist SetRawData ignored");
        return;
    }
    if (data == nullptr)
    {
        Common_Log(MSDK_LOG_WARNING, "Curl_SetRawData : p_data is Null");
        return;
    }
    if (transport->hasBody)
    {
        Common_Log(MSDK_LOG_WARNING, "Curl_SetRawData : info->fields is not Null SetRawData ignored");
        return;
    }
    transport->hasBody = true;
    if (copy)
    {
        transport->body = data;
        record->bodyMode = MSDK_HTTP_BODY_COPIED;
    }
    else
    {
        transport->borrowedBody = data;
        record->bodyMode = MSDK_HTTP_BODY_BORROWED;
    }
}

void Curl_UploadBuffer(msdk_HttpInterface* record, const char* data, unsigned int length, const char* partName)
{
    CurlHttpTransport* transport = CurlHttp_Transport(record);
    if (transport == nullptr || partName == nullptr || (data == nullptr && length != 0))
        return;
    if (transport->form == nullptr)
        transport->form = curl_mime_init(transport->easy);
    curl_mimepart* part = curl_mime_addpart(transport->form);
    curl_mime_name(part, partName);
    curl_mime_filename(part, partName);
    curl_mime_data(part, data != nullptr ? data : "", length);
    Curl_AddHeader(record, "Expect:");
}

void Curl_UploadFile(msdk_HttpInterface* record, const char* fileName, msdk_FileArea area, const char* partName)
{
    if (CurlHttp_Transport(record) == nullptr || fileName == nullptr || !msdk_FileExist(fileName, area))
        return;
    std::string bytes;
    if (!CurlHttp_ReadWholeFile(fileName, area, bytes))
        return;
    Curl_UploadBuffer(record, bytes.data(), static_cast<unsigned int>(bytes.size()), partName);
}

void Curl_Start(msdk_HttpInterface* record)
{
    CurlHttpTransport* transport = CurlHttp_Transport(record);
    if (transport == nullptr || transport->easy == nullptr)
        return;
    msdk_Free(record->content);
    record->content = nullptr;
    record->contentLength = 0;
    transport->overLimit = false;
    record->verified = false;
    if (record->url == nullptr)
    {
        Common_Log(MSDK_LOG_ERROR, "[Curl] request started without a URL");
        return;
    }
    if (ZOR::ShellRunLoop::isMainThread())
    {
        // The transfer blocks, and the proxy look-up waits for the main thread.
        Common_Log(MSDK_LOG_ERROR, "[Curl] a request may not be started on the main thread");
        return;
    }

    CURL* easy = transport->easy;
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, DeviceUserAgent());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request begun over TLS never continues in the clear: a redirect from
    // https to http fails the request instead of being followed.
    const bool overTls = CurlHttp_IsHttpsUrl(record->url);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, overTls ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);

    const char* proxyName = DeviceProxyName(record->url);
    const std::string proxy = proxyName != nullptr ? proxyName : "";
    if (!proxy.empty())
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    if (const int port = DeviceProxyPort())
        curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(port));

    const std::string bundle = CurlHttp_TrustedBundlePath();
    if (!bundle.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, bundle.c_str());

    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transport->headers);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, record);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, record);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CurlGetHeader);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CurlGetContent);

    const char* body = CurlHttp_Body(transport);
    const bool rawBody = record->bodyMode == MSDK_HTTP_BODY_BORROWED || record->bodyMode == MSDK_HTTP_BODY_COPIED;
    std::string url = record->url;
    if (transport->form != nullptr)
    {
        // The body text (parameters or a raw body) travels as form fields
        // beside the uploaded parts, split at '&' and '=', still
        // percent-encoded.
        if (body != nullptr)
        {
            const std::string pairs = body;
            size_t at = 0;
            while (at < pairs.size())
            {
                size_t end = pairs.find('&', at);
                if (end == std::string::npos)
                    end = pairs.size();
                const std::string pair = pairs.substr(at, end - at);
                const size_t equals = pair.find('=');
                const std::string name = pair.substr(0, equals);
                const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
                Common_Log(MSDK_LOG_DEBUG, "[Curl] Adding %s : %s", name.c_str(),
                           CurlHttp_IsSecretName(name) ? "***" : value.c_str());
                CurlHttp_AddFormField(transport, name, value);
                at = end + 1;
            }
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transport->form);
    }
    else if (record->type == MSDK_HTTP_POST || record->type == MSDK_HTTP_PUT || record->type == MSDK_HTTP_DELETE)
    {
        if (record->type == MSDK_HTTP_POST)
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else
        {
            curl_easy_setopt(easy, CURLOPT_POST, 0L);
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, record->type == MSDK_HTTP_PUT ? "PUT" : "DELETE");
        }
        if (body != nullptr)
        {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
            if (record->type != MSDK_HTTP_DELETE)
            {
                if (rawBody)
                    Common_Log(MSDK_LOG_TRACE, "FIELDS : (%u bytes)", static_cast<unsigned int>(std::strlen(body)));
                else
                    Common_Log(MSDK_LOG_TRACE, "FIELDS : %s", CurlHttp_RedactPairs(body).c_str());
            }
        }
        Common_Log(MSDK_LOG_TRACE, "URL : %s", msdk_RedactUrl(record->url).c_str());
    }
    else
    {
        curl_easy_setopt(easy, CURLOPT_POST, 0L);
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        url += '?';
        if (body != nullptr)
            url += body;
        Common_Log(MSDK_LOG_TRACE, "URL : %s", msdk_RedactUrl(url.c_str()).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());

    const CURLcode result = curl_easy_perform(easy);
    if (result == CURLE_OK)
    {
        // Peer verification is always on, so a last hop over TLS is verified.
        const char* scheme = nullptr;
        record->verified = curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme) == CURLE_OK && scheme != nullptr &&
                           strcasecmp(scheme, "https") == 0;
    }
    else
    {
        if (result == CURLE_UNSUPPORTED_PROTOCOL && overTls)
            Common_Log(MSDK_LOG_ERROR, "[Curl] a redirect from https to another scheme was refused");
        if (transport->overLimit)
            Common_Log(MSDK_LOG_ERROR, "[Curl] response larger than %u bytes refused",
                       msdk_HttpRequest::MaxResponseLength());
        Common_Log(MSDK_LOG_WARNING, "An error occured during the HTTP request : %d %s", static_cast<int>(result),
                   curl_easy_strerror(result));
        // A cut transfer is a failure, not a shorter answer.
        msdk_Free(record->content);
        record->content = nullptr;
        record->contentLength = 0;
    }
}

size_t CurlGetHeader(void* data, size_t size, size_t count, void* userData)
{
    const size_t bytes = size * count;
    msdk_HttpInterface* record = static_cast<msdk_HttpInterface*>(userData);
    if (record == nullptr)
        return bytes;
    if (!CurlHttp_Append(record->header, record->headerLength, static_cast<const char*>(data), bytes))
    {
        if (CurlHttpTransport* transport = CurlHttp_Transport(record))
            transport->overLimit = true;
        return 0;
    }
    return bytes;
}

size_t CurlGetContent(void* data, size_t size, size_t count, void* userData)
{
    const size_t bytes = size * count;
    msdk_HttpInterface* record = static_cast<msdk_HttpInterface*>(userData);
    if (record == nullptr)
        return bytes;
    if (!CurlHttp_Append(record->content, record->contentLength, static_cast<const char*>(data), bytes))
    {
        if (CurlHttpTransport* transport = CurlHttp_Transport(record))
            transport->overLimit = true;
        return 0;
    }
    return bytes;
}
