#include "HTTPResponseHandler.h"

#include "HTTPServer.h"
#include "core/log/Log.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <vector>

namespace ZOR
{
namespace
{
std::mutex g_httpResponseHandlerRegistryLock;
std::vector<HTTPResponseHandler::HandlerClass>& httpResponseHandlerRegistry()
{
    static std::vector<HTTPResponseHandler::HandlerClass> registered;
    return registered;
}
} // namespace

void HTTPResponseHandler::registerHandler(const HandlerClass& handlerClass)
{
    std::lock_guard<std::mutex> lock(g_httpResponseHandlerRegistryLock);
    auto& registered = httpResponseHandlerRegistry();
    for (const HandlerClass& existing : registered)
        if (existing.create == handlerClass.create)
            return;
    auto at = registered.begin();
    while (at != registered.end() && at->priority > handlerClass.priority)
        ++at;
    registered.insert(at, handlerClass);
}

const HTTPResponseHandler::HandlerClass* HTTPResponseHandler::handlerClassForRequest(const HTTPRequestHead& request)
{
    std::lock_guard<std::mutex> lock(g_httpResponseHandlerRegistryLock);
    for (const HandlerClass& handlerClass : httpResponseHandlerRegistry())
        if (handlerClass.canHandleRequest(request))
            return &handlerClass;
    return nullptr;
}

std::unique_ptr<HTTPResponseHandler> HTTPResponseHandler::handlerForRequest(HTTPRequestHead&& request, int connection,
                                                                            HTTPServer& server)
{
    const HandlerClass* handlerClass = handlerClassForRequest(request);
    if (!handlerClass)
        return std::make_unique<HTTPResponseHandler>(std::move(request), connection, server);
    return handlerClass->create(std::move(request), connection, server);
}

HTTPResponseHandler::HTTPResponseHandler(HTTPRequestHead&& request, int connection, HTTPServer& server)
    : m_request(std::move(request)), m_server(&server), m_connection(connection)
{
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

HTTPResponseHandler::~HTTPResponseHandler()
{
    if (m_connection >= 0)
        HTTPResponseHandler::endResponse();
    if (m_wake >= 0)
        close(m_wake);
}

void HTTPResponseHandler::startResponse()
{
    const std::string body = "<html><head><title>501 - Not Implemented</title></head><body><h1>501 - Not "
                             "Implemented</h1><p>No handler exists to handle " +
                             m_request.url + ".</p></body></html>";
    const std::string answer = "HTTP/1.1 501 Not Implemented\r\nContent-Type: text/html\r\nConnection: close\r\n"
                               "Content-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body;
    // A client that went away gets no answer; the connection is closed
    // after this one either way.
    static_cast<void>(writeToConnection(answer.data(), answer.size()));
}

void HTTPResponseHandler::endResponse()
{
    const int connection = m_connection;
    m_connection = -1;
    if (connection >= 0)
    {
        shutdown(connection, SHUT_RDWR);
        close(connection);
    }
}

void HTTPResponseHandler::abort()
{
    // Another thread may be here while the handler closes its connection:
    // only the handler's wake-up is touched, never the connection.
    m_aborted = true;
    if (m_wake >= 0)
    {
        const u64 one = 1;
        [[maybe_unused]] const ssize_t ignored = write(m_wake, &one, sizeof(one));
    }
}

bool HTTPResponseHandler::waitForConnection(short events)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(HTTPServer::getIdleTimeoutMilliseconds());
    for (;;)
    {
        if (m_aborted)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        // Without a wake-up descriptor the abort flag is looked at now and
        // then.
        pollfd p[2] = {{m_connection, events, 0}, {m_wake, POLLIN, 0}};
        const int ready =
            poll(p, m_wake >= 0 ? 2 : 1, static_cast<int>(m_wake >= 0 ? left : std::min<long long>(left, 50)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && p[1].revents == 0)
            return !m_aborted;
    }
}

bool HTTPResponseHandler::writeToConnection(const void* bytes, size_t length)
{
    const char* data = static_cast<const char*>(bytes);
    while (m_connection >= 0 && length > 0)
    {
        if (!waitForConnection(POLLOUT))
            return false;
        const ssize_t sent = send(m_connection, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return m_connection >= 0;
}

ssize_t HTTPResponseHandler::readFromConnection(char* buffer, size_t capacity)
{
    if (m_connection < 0)
        return 0;
    for (;;)
    {
        if (!waitForConnection(POLLIN))
            return -1;
        const ssize_t got = recv(m_connection, buffer, capacity, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        return got < 0 ? -1 : got;
    }
}
} // namespace ZOR
