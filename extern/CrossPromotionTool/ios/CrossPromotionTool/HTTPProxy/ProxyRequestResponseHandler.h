#pragma once

#include "HTTPResponseHandler.h"
#include "ProxyHttpRequest.h"

#include <memory>
#include <mutex>
#include <string>

// The forwarding handler: the request URL names the real URL after "?url=";
// the real answer is fetched (GET through the download cache), HTML pages and
// style sheets are rewritten and stored with the port placeholder, and the
// client receives the answer with the bound port put in.
//
// Only the body the request declares goes on (bytes after it are dropped,
// and the connection closes after the one answer). Refused without a fetch:
// a URL without "?url=" (404), a target with an escaped NUL or another
// control character (400), a target that is the proxy itself or a request
// that already came through it, known by the "Via" the proxy adds (508), a
// body over kMaxRequestBodyBytes (413) and one that does not all arrive
// (408 when it stops coming, 400 when the client closes first).

namespace ZOR
{
class ProxyRequestResponseHandler final : public HTTPResponseHandler, private ProxyHttpRequest::Listener
{
public:
    // Told when a proxied request fails.
    class FailureListener
    {
    public:
        virtual ~FailureListener() = default;
        virtual void notifyFailure() = 0;
    };

    // The largest request body accepted.
    static constexpr u64 kMaxRequestBodyBytes = 1024 * 1024;
    // What the proxy adds to the requests it forwards as "Via", and by which
    // it knows a request that came through itself (refused: 508).
    static constexpr const char* kViaValue = "1.1 zor-caching-proxy";
    static constexpr size_t kSendChunkBytes = 32768;

    static void registerClass();
    static void setHTTPConnectionFailureListener(FailureListener* listener);
    // Where an answer kept out of the cache is written: a file of its own in
    // the user's caches directory, named by the upper-case MD5 of the real
    // URL and a number no other request of this run has ("<digest>.part7"),
    // so that requests of one URL at once do not share it.
    static std::string temporaryPathForRequest(const std::string& realURL);
    // Removes the temporary files a stopped run left (none that a request
    // claims, of this process or another); run by the server's start.
    static void removeStaleTemporaryFiles();
    static bool isHTMLType(const std::string& type);
    static bool isCSSType(const std::string& type);
    // Statuses whose GET answers are kept in the cache.
    static bool isCacheableStatus(i32 status);
    // The standard reason phrase of a status.
    static const char* reasonPhrase(i32 status);
    // Appends to 'body' the bytes of a piece that belong to a body of
    // 'contentLength' bytes; gives the number of bytes past its end (another
    // request sent behind it, say), which are not part of it.
    static size_t takeBodyBytes(std::string& body, u64 contentLength, const char* bytes, size_t length);
    // Whether an address names this proxy (a loopback host at its port).
    static bool isProxyAddress(const std::string& url);
    // Called after the real request is made and before the handler holds it,
    // the moment a stop may come between the two (tests; null: none).
    using RequestSetupHook = void (*)(ProxyRequestResponseHandler& handler);
    static void setRequestSetupHook(RequestSetupHook hook);

    ProxyRequestResponseHandler(HTTPRequestHead&& request, int connection, HTTPServer& server);
    ~ProxyRequestResponseHandler() override;

    void startResponse() override;
    void abort() override;

    // The real answer's media type, lower-case, without parameters.
    std::string responseContentType() const;

private:
    void startRequest();
    void handleRequestFinished();
    // A finished answer whose download file cannot be read back: the
    // listener is told, the client gets 504 (unless its answer has begun),
    // the file goes and nothing is stored.
    void failDownload(const char* why);
    // The status line and headers; a length of the body to be sent replaces
    // Content-Length when given (negative: left as it is).
    [[nodiscard]] bool sendResponseHeaders(i64 contentLength);
    // Writes bytes to the client; false (request cancelled) when it went away.
    [[nodiscard]] bool sendData(const u8* bytes, size_t length);
    void sendFailureResponse();
    void sendStatus(i32 status, const char* text);

    void requestReceivedHeaders(ProxyHttpRequest& request) override;
    void requestReceivedData(ProxyHttpRequest& request, const u8* bytes, size_t length) override;

    std::string m_body;
    u64 m_contentLength = 0;
    bool m_responseNeedsParsing = false;
    bool m_haveStartedRequest = false;
    bool m_headersSent = false;
    bool m_clientGone = false;
    std::mutex m_requestLock;
    std::unique_ptr<ProxyHttpRequest> m_realRequest;
};
} // namespace ZOR
