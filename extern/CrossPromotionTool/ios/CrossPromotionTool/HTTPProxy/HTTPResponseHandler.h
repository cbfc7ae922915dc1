#pragma once

#include "HTTPRequestHeadReader.h"
#include "ProxyHttpRequest.h"
#include "core/types.h"

#include <atomic>
#include <memory>
#include <string>
#include <sys/types.h>

// A connection's answerer, and the registry of answerer classes the server
// picks from (highest priority first). The base answers 501.

namespace ZOR
{
class HTTPServer;

class HTTPResponseHandler
{
public:
    struct HandlerClass
    {
        const char* name;
        i32 priority;
        bool (*canHandleRequest)(const HTTPRequestHead& request);
        std::unique_ptr<HTTPResponseHandler> (*create)(HTTPRequestHead&& request, int connection, HTTPServer& server);
    };

    // Inserted before the first class whose priority is not higher.
    static void registerHandler(const HandlerClass& handlerClass);
    static const HandlerClass* handlerClassForRequest(const HTTPRequestHead& request);
    // A handler of the first class that can answer the request (null when none).
    static std::unique_ptr<HTTPResponseHandler> handlerForRequest(HTTPRequestHead&& request, int connection,
                                                                  HTTPServer& server);

    HTTPResponseHandler(HTTPRequestHead&& request, int connection, HTTPServer& server);
    virtual ~HTTPResponseHandler();
    HTTPResponseHandler(const HTTPResponseHandler&) = delete;
    HTTPResponseHandler& operator=(const HTTPResponseHandler&) = delete;

    // Answers (on the connection's thread).
    virtual void startResponse();
    // Closes the connection; the handler is done. Only the handler's own
    // thread closes it.
    virtual void endResponse();
    // The server is stopping: whatever the handler waits for gives up (from
    // any thread; the connection itself is left to the handler).
    virtual void abort();

    const std::string& getURL() const { return m_request.url; }
    const std::string& getRequestMethod() const { return m_request.method; }
    bool hasEnded() const { return m_connection < 0; }
    // Whether the server told the handler to stop.
    bool isAborted() const { return m_aborted; }

protected:
    // Writes all bytes; false when the client went away, took none of them
    // for the server's idle time, or the handler was aborted.
    [[nodiscard]] bool writeToConnection(const void* bytes, size_t length);
    // Reads what arrives next: > 0 bytes read, 0 the client closed, -1 nothing
    // came within the server's idle time (or the read failed, or the handler
    // was aborted).
    ssize_t readFromConnection(char* buffer, size_t capacity);

    HTTPRequestHead m_request;
    HTTPServer* m_server;

private:
    // Waits until the connection is ready for 'events' (false: the idle
    // time ran out, or the handler was aborted).
    bool waitForConnection(short events);

    int m_connection;
    int m_wake = -1; // readable once aborted
    std::atomic<bool> m_aborted{false};
};
} // namespace ZOR
