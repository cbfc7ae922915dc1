#include "ProxyRequestResponseHandler.h"

#include "CSSParser.h"
#include "ContentParser.h"
#include "HTMLParser.h"
#include "HTTPServer.h"
#include "LocalWebCache.h"
#include "core/log/Log.h"
#include "platform/transfer/CurlTransferTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace ZOR
{
namespace
{
std::atomic<ProxyRequestResponseHandler::FailureListener*> g_proxyHandlerFailureListener{nullptr};
std::atomic<u64> g_proxyHandlerPartCounter{0};
// What follows the digest in a temporary file's name, before its number.
constexpr const char* kTemporaryKind = ".part";
std::atomic<ProxyRequestResponseHandler::RequestSetupHook> g_proxyHandlerRequestSetupHook{nullptr};

bool proxyHandlerIEquals(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

std::string proxyHandlerEscapePercent(const std::string& url)
{
    std::string out;
    out.reserve(url.size());
    for (char c : url)
    {
        if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out;
}

std::string proxyHandlerReplacePort(const std::string& bytes)
{
    const std::string placeholder = ContentParser::kPortPlaceholder;
    const std::string port = std::to_string(kHTTPServerPort.load());
    std::string out;
    out.reserve(bytes.size());
    size_t at = 0;
    for (;;)
    {
        const size_t found = bytes.find(placeholder, at);
        if (found == std::string::npos)
            break;
        out.append(bytes, at, found - at);
        out += port;
        at = found + placeholder.size();
    }
    out.append(bytes, at, std::string::npos);
    return out;
}
} // namespace

void ProxyRequestResponseHandler::registerClass()
{
    HTTPResponseHandler::registerHandler(
        {"ProxyRequestResponseHandler", 0, [](const HTTPRequestHead&) { return true; },
         [](HTTPRequestHead&& request, int connection, HTTPServer& server) -> std::unique_ptr<HTTPResponseHandler>
         { return std::make_unique<ProxyRequestResponseHandler>(std::move(request), connection, server); }});
}

void ProxyRequestResponseHandler::setRequestSetupHook(RequestSetupHook hook)
{
    g_proxyHandlerRequestSetupHook = hook;
}

void ProxyRequestResponseHandler::setHTTPConnectionFailureListener(FailureListener* listener)
{
    g_proxyHandlerFailureListener = listener;
}

std::string ProxyRequestResponseHandler::temporaryPathForRequest(const std::string& realURL)
{
    return LocalWebCache::getCachesDirectory() + "/" + ProxyHttpRequest::md5Hex(realURL) + kTemporaryKind +
           std::to_string(++g_proxyHandlerPartCounter);
}

void ProxyRequestResponseHandler::removeStaleTemporaryFiles()
{
    const u32 removed = ProxyHttpRequest::removePartialFiles(LocalWebCache::getCachesDirectory(), {kTemporaryKind});
    if (removed > 0)
        ZOR_LOG_INFO("[Proxy] %u temporary files of a stopped run removed", removed);
}

bool ProxyRequestResponseHandler::isHTMLType(const std::string& type)
{
    return type == "text/html" || type == "text/xhtml" || type == "text/xhtml+xml" || type == "application/xhtml+xml";
}

bool ProxyRequestResponseHandler::isCSSType(const std::string& type)
{
    return type == "text/css";
}

bool ProxyRequestResponseHandler::isCacheableStatus(i32 status)
{
    return status == 200 || status == 301 || status == 302 || status == 303 || status == 307;
}

const char* ProxyRequestResponseHandler::reasonPhrase(i32 status)
{
    switch (status)
    {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 410:
        return "Gone";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 508:
        return "Loop Detected";
    default:
        return status < 200   ? "Informational"
               : status < 300 ? "Success"
               : status < 400 ? "Redirection"
               : status < 500 ? "Client Error"
                              : "Server Error";
    }
}

ProxyRequestResponseHandler::ProxyRequestResponseHandler(HTTPRequestHead&& request, int connection, HTTPServer& server)
    : HTTPResponseHandler(std::move(request), connection, server)
{
}

ProxyRequestResponseHandler::~ProxyRequestResponseHandler()
{
    HTTPResponseHandler::endResponse();
}

void ProxyRequestResponseHandler::abort()
{
    // Marked aborted first: a request handed to the handler after the look
    // below sees the mark and is cancelled there (startRequest).
    HTTPResponseHandler::abort();
    std::lock_guard<std::mutex> lock(m_requestLock);
    if (m_realRequest)
        m_realRequest->cancel();
}

std::string ProxyRequestResponseHandler::responseContentType() const
{
    if (!m_realRequest)
        return std::string();
    const std::string* type = ProxyHttpRequest::findHeader(m_realRequest->responseHeaders, "Content-Type");
    if (!type)
        return std::string();
    std::string media = type->substr(0, type->find(';'));
    for (char& c : media)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return media;
}

size_t ProxyRequestResponseHandler::takeBodyBytes(std::string& body, u64 contentLength, const char* bytes,
                                                  size_t length)
{
    const u64 missing = body.size() < contentLength ? contentLength - body.size() : 0;
    const size_t taken = static_cast<size_t>(std::min<u64>(missing, length));
    body.append(bytes, taken);
    return length - taken;
}

bool ProxyRequestResponseHandler::isProxyAddress(const std::string& url)
{
    const i32 port = kHTTPServerPort.load();
    if (port == 0)
        return false;
    CURLU* parsed = curl_url();
    if (!parsed)
        return false;
    bool self = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
    {
        char* host = nullptr;
        char* portText = nullptr;
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        curl_url_get(parsed, CURLUPART_PORT, &portText, CURLU_DEFAULT_PORT);
        self = host && portText && std::atoi(portText) == port &&
               (CurlTransferTransport::isLoopbackHost(host) || std::strcmp(host, "0.0.0.0") == 0);
        curl_free(host);
        curl_free(portText);
    }
    curl_url_cleanup(parsed);
    return self;
}

void ProxyRequestResponseHandler::startResponse()
{
    // A request the proxy sent to itself (a target that leads back to it)
    // goes no deeper.
    for (const auto& field : m_request.headerFields)
        if (proxyHandlerIEquals(field.first, "Via") && field.second.find(kViaValue) != std::string::npos)
        {
            ZOR_LOG_WARNING("[Proxy] a request came back through the proxy: refused");
            sendStatus(508, "The request leads back to the proxy.");
            return;
        }
    m_contentLength = m_request.contentLength;
    if (m_contentLength > kMaxRequestBodyBytes)
    {
        ZOR_LOG_WARNING("[Proxy] request body of %llu bytes refused", static_cast<unsigned long long>(m_contentLength));
        sendStatus(413, "The request body is too large.");
        return;
    }
    // Only the declared body goes on; what follows it (a second request in
    // the same write) is no part of it and is not answered: the connection
    // closes after this answer.
    m_body.clear();
    size_t beyond = takeBodyBytes(m_body, m_contentLength, m_request.body.data(), m_request.body.size());
    char buffer[8192];
    while (m_body.size() < m_contentLength)
    {
        const ssize_t got = readFromConnection(buffer, sizeof(buffer));
        if (got < 0)
        {
            ZOR_LOG_WARNING("[Proxy] the request body did not arrive in time");
            sendStatus(408, "The request body did not arrive in time.");
            return;
        }
        if (got == 0)
        {
            ZOR_LOG_WARNING("[Proxy] the client closed before its whole body came: not forwarded");
            sendStatus(400, "The request body is incomplete.");
            return;
        }
        beyond += takeBodyBytes(m_body, m_contentLength, buffer, static_cast<size_t>(got));
    }
    if (beyond > 0)
        ZOR_LOG_WARNING("[Proxy] %zu bytes after the request are not forwarded", beyond);
    startRequest();
}

void ProxyRequestResponseHandler::startRequest()
{
    m_haveStartedRequest = true;
    const std::string& url = m_request.url;
    static const std::string marker = "?url=";
    const size_t at = url.find(marker);
    if (at == std::string::npos)
    {
        sendFailureResponse();
        return;
    }
    // Everything after the first marker: a target may hold "?url=" itself.
    const std::string escaped = url.substr(at + marker.size());
    const std::string realURL = ContentParser::unescapeURL(escaped);
    // An escaped NUL would cut the address short; no other control
    // character or space belongs in one either.
    bool clean = !realURL.empty();
    for (size_t i = 0; i + 2 < escaped.size() && clean; ++i)
        if (escaped[i] == '%' && escaped[i + 1] == '0' && escaped[i + 2] == '0')
            clean = false;
    for (char c : realURL)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            clean = false;
    if (!clean)
    {
        ZOR_LOG_WARNING("[Proxy] the target address holds a control character: refused");
        sendStatus(400, "The target address is malformed.");
        return;
    }
    if (!ProxyHttpRequest::isWebURL(realURL))
    {
        ZOR_LOG_WARNING("[Proxy] only http and https addresses are fetched: '%s'", realURL.c_str());
        sendFailureResponse();
        return;
    }
    if (isProxyAddress(realURL))
    {
        ZOR_LOG_WARNING("[Proxy] the target '%s' is the proxy itself: refused", realURL.c_str());
        sendStatus(508, "The request leads back to the proxy.");
        return;
    }
    auto request = std::make_unique<ProxyHttpRequest>();
    request->url = realURL;
    request->method = m_request.method;
    const std::string host = ProxyHttpRequest::hostOf(realURL);
    for (const auto& field : m_request.headerFields)
    {
        // Hop-by-hop fields, the body's own framing and the client's wish for
        // compressed answers are not forwarded.
        if (proxyHandlerIEquals(field.first, "Connection") || proxyHandlerIEquals(field.first, "Keep-Alive") ||
            proxyHandlerIEquals(field.first, "Proxy-Connection") ||
            proxyHandlerIEquals(field.first, "Content-Length") ||
            proxyHandlerIEquals(field.first, "Transfer-Encoding") ||
            proxyHandlerIEquals(field.first, "Accept-Encoding"))
            continue;
        if (proxyHandlerIEquals(field.first, "host"))
            request->requestHeaders.emplace_back(field.first, host);
        else
            request->requestHeaders.push_back(field);
    }
    request->requestHeaders.emplace_back("Cache-Control", "max-age=0");
    request->requestHeaders.emplace_back("Pragma", "no-cache");
    request->requestHeaders.emplace_back("Connection", "close");
    request->requestHeaders.emplace_back("Via", kViaValue);
    request->body = m_body;
    if (proxyHandlerIEquals(m_request.method, "GET"))
    {
        request->useCache = true;
        std::error_code ignored;
        std::filesystem::create_directories(ProxyHttpRequest::getCacheFolder(), ignored);
        request->downloadPath =
            ProxyHttpRequest::storagePathForURL(realURL) + ".part" + std::to_string(++g_proxyHandlerPartCounter);
    }
    else
    {
        std::error_code ignored;
        std::filesystem::create_directories(LocalWebCache::getCachesDirectory(), ignored);
        request->downloadPath = temporaryPathForRequest(realURL);
    }
    if (RequestSetupHook hook = g_proxyHandlerRequestSetupHook)
        hook(*this);
    {
        // A stop that came before the handler held the request found none
        // to cancel: the request is cancelled here and does not run.
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_realRequest = std::move(request);
        if (isAborted())
            m_realRequest->cancel();
    }
    const bool loaded = m_realRequest->run(this);
    if (!loaded)
    {
        std::error_code ignored;
        std::filesystem::remove(m_realRequest->downloadPath, ignored);
        if (m_clientGone || m_realRequest->isCancelled())
            return;
        if (FailureListener* listener = g_proxyHandlerFailureListener)
            listener->notifyFailure();
        if (!m_headersSent)
            sendFailureResponse();
        ZOR_LOG_WARNING("The url '%s' failed to load because '%s'", realURL.c_str(), m_realRequest->error.c_str());
        return;
    }
    handleRequestFinished();
}

void ProxyRequestResponseHandler::requestReceivedHeaders(ProxyHttpRequest&)
{
    const std::string type = responseContentType();
    // A refused answer cancels the request, which reports it as finished.
    // Only pages and style sheets are held whole to be rewritten; any other
    // answer streams through its file and may be of any size.
    if (!isHTMLType(type) && !isCSSType(type))
    {
        m_realRequest->maxBytes = std::numeric_limits<u64>::max();
        static_cast<void>(sendResponseHeaders(-1));
    }
    else
        m_responseNeedsParsing = true;
}

void ProxyRequestResponseHandler::requestReceivedData(ProxyHttpRequest&, const u8* bytes, size_t length)
{
    // A client that went away is logged and the request cancelled by sendData.
    if (!m_responseNeedsParsing && length > 0)
        static_cast<void>(sendData(bytes, length));
}

void ProxyRequestResponseHandler::failDownload(const char* why)
{
    std::error_code ignored;
    std::filesystem::remove(m_realRequest->downloadPath, ignored);
    if (FailureListener* listener = g_proxyHandlerFailureListener)
        listener->notifyFailure();
    if (!m_headersSent)
        sendFailureResponse();
    ZOR_LOG_WARNING("The url '%s' failed to load because '%s'", m_realRequest->url.c_str(), why);
}

void ProxyRequestResponseHandler::handleRequestFinished()
{
    ProxyHttpRequest& request = *m_realRequest;
    const std::string type = responseContentType();
    // The answer is read back from its download file: a file that does not
    // hold every byte that arrived (cut, or removed by someone else) is no
    // answer to send or store.
    if (!request.downloadFileIsWhole())
    {
        failDownload("the download file cannot be read back whole");
        return;
    }
    // A copy from the cache was rewritten before it was stored: rewriting it
    // again would wrap its proxy addresses in proxy addresses.
    if (m_responseNeedsParsing && !request.fromCache)
    {
        std::string error;
        const bool html = isHTMLType(type);
        const bool parsed =
            html ? HTMLParser::parseDataForRequest(request, error) : CSSParser::parseDataForRequest(request, error);
        if (!parsed)
        {
            std::error_code ignored;
            std::filesystem::remove(request.downloadPath, ignored);
            sendFailureResponse();
            ZOR_LOG_WARNING(html ? "Failed to parse HTML from '%s' because '%s'"
                                 : "Failed to parse CSS from '%s' because '%s'",
                            request.url.c_str(), error.c_str());
            return;
        }
    }
    // The body sent is this answer's, read before it is stored (another
    // answer of the address may be stored over it meanwhile). Only a page or
    // style sheet is read whole, for the port to go in; another copy from the
    // cache is sent from its own download file in pieces.
    const bool rewritten = isHTMLType(type) || isCSSType(type);
    const bool sendsWhole =
        m_responseNeedsParsing || (request.fromCache && (rewritten || request.downloadPath.empty()));
    std::string bytes;
    if (sendsWhole)
    {
        bytes = request.rawData;
        if (!request.downloadPath.empty())
        {
            std::error_code failed;
            const auto size = std::filesystem::file_size(request.downloadPath, failed);
            std::ifstream in(request.downloadPath, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (failed || !in.is_open() || in.bad() || bytes.size() != size)
            {
                failDownload("the download file cannot be read back whole");
                return;
            }
        }
    }
    // Only GET answers of the statuses that may be reused are stored.
    const bool stored =
        request.useCache && !request.fromCache && isCacheableStatus(request.statusCode) && request.commitToCache();
    if (sendsWhole)
    {
        // The port goes in over the whole body, so a placeholder is never
        // split between two writes, and the length announced is that of the
        // bytes sent.
        if (rewritten)
            bytes = proxyHandlerReplacePort(bytes);
        const bool head = proxyHandlerIEquals(m_request.method, "HEAD");
        if (sendResponseHeaders(head ? -1 : static_cast<i64>(bytes.size())))
            for (size_t at = 0; at < bytes.size(); at += kSendChunkBytes)
                if (!sendData(reinterpret_cast<const u8*>(bytes.data()) + at,
                              std::min(kSendChunkBytes, bytes.size() - at)))
                    break;
    }
    else if (request.fromCache)
    {
        // A stored copy (only GET answers are stored) goes out from the copy
        // taken for this answer, one piece at a time.
        std::error_code failed;
        const auto size = std::filesystem::file_size(request.downloadPath, failed);
        std::ifstream in(request.downloadPath, std::ios::binary);
        if (failed || !in)
        {
            sendFailureResponse();
            ZOR_LOG_WARNING("The url '%s' failed to load because 'the stored copy cannot be read'",
                            request.url.c_str());
        }
        else if (sendResponseHeaders(static_cast<i64>(size)))
        {
            std::vector<char> piece(kSendChunkBytes);
            while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
                if (!sendData(reinterpret_cast<const u8*>(piece.data()), static_cast<size_t>(in.gcount())))
                    break;
        }
    }
    // What was not stored goes (for a copy from the cache: the copy taken).
    if (!stored)
    {
        std::error_code ignored;
        std::filesystem::remove(request.downloadPath, ignored);
    }
}

bool ProxyRequestResponseHandler::sendResponseHeaders(i64 contentLength)
{
    ProxyHttpRequest& request = *m_realRequest;
    const i32 status = request.statusCode;
    if (status == 0)
    {
        request.cancel();
        return false;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    bool haveLength = false;
    for (const auto& field : request.responseHeaders)
    {
        if (proxyHandlerIEquals(field.first, "Connection") || proxyHandlerIEquals(field.first, "Keep-Alive") ||
            proxyHandlerIEquals(field.first, "Transfer-Encoding") || proxyHandlerIEquals(field.first, "Content-Base"))
            continue;
        std::string value = field.second;
        if (proxyHandlerIEquals(field.first, "Location"))
        {
            const std::string target = ContentParser::resolveURL(value, request.url);
            // The target goes as it is, but for its "%": the proxy decodes
            // what follows "?url=", so an escape in the target ("%20") must
            // reach it as written.
            value = "http://127.0.0.1:" + std::to_string(kHTTPServerPort.load()) +
                    "?url=" + proxyHandlerEscapePercent(target.empty() ? value : target);
        }
        else if (proxyHandlerIEquals(field.first, "Content-Length"))
        {
            if (contentLength >= 0)
                value = std::to_string(contentLength);
            haveLength = true;
        }
        answer += field.first + ": " + value + "\r\n";
    }
    if (!haveLength && contentLength >= 0)
        answer += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    answer += "Content-Base: " + request.url + "\r\n";
    answer += "Connection: close\r\n\r\n";
    m_headersSent = true;
    return sendData(reinterpret_cast<const u8*>(answer.data()), answer.size());
}

bool ProxyRequestResponseHandler::sendData(const u8* bytes, size_t length)
{
    if (m_clientGone)
        return false;
    if (writeToConnection(bytes, length))
        return true;
    ZOR_LOG_WARNING("Exception: the client of '%s' went away", m_request.url.c_str());
    m_clientGone = true;
    if (m_realRequest)
        m_realRequest->cancel();
    return false;
}

void ProxyRequestResponseHandler::sendFailureResponse()
{
    const std::string answer = "HTTP/1.1 504 Gateway Timeout\r\nConnection: close\r\n\r\nThe request failed.";
    // A client that went away is logged and the request cancelled by sendData.
    static_cast<void>(sendData(reinterpret_cast<const u8*>(answer.data()), answer.size()));
}

void ProxyRequestResponseHandler::sendStatus(i32 status, const char* text)
{
    const std::string body = text;
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
                               "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body;
    // A client that went away is logged and the request cancelled by sendData.
    static_cast<void>(sendData(reinterpret_cast<const u8*>(answer.data()), answer.size()));
}
} // namespace ZOR
