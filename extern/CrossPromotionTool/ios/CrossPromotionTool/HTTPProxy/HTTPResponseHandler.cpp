#include "HTTPResponseHandler.h"

#include "HTTPServer.h"
#include "core/log/Log.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    const int idle = HTTPServer::getIdleTimeoutMilliseconds();
    timeval limit{idle / 1000, (idle % 1000) * 1000};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

HTTPResponseHandler::~HTTPResponseHandler()
{
    if (m_connection >= 0)
        HTTPResponseHandler::endResponse();
}

void HTTPResponseHandler::startResponse()
{
    const std::string body = "<html><head><title>501 - Not Implemented</title></head><body><h1>501 - Not "
                             "Implemented</h1><p>No handler exists to handle " +
                             m_request.url + ".</p></body></html>";
    const std::string answer = "HTTP/1.1 501 Not Implemented\r\nContent-Type: text/html\r\nConnection: close\r\n"
                               "Content-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body;
    writeToConnection(answer.data(), answer.size());
}

void HTTPResponseHandler::endResponse()
{
    const int connection = m_connection.exchange(-1);
    if (connection >= 0)
    {
        shutdown(connection, SHUT_RDWR);
        close(connection);
    }
}

void HTTPResponseHandler::abort()
{
    const int connection = m_connection.load();
    if (connection >= 0)
        shutdown(connection, SHUT_RDWR);
}

bool HTTPResponseHandler::writeToConnection(const void* bytes, size_t length)
{
    const int connection = m_connection.load();
    const char* data = static_cast<const char*>(bytes);
    while (connection >= 0 && length > 0)
    {
        const ssize_t sent = send(connection, data, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return connection >= 0;
}

ssize_t HTTPResponseHandler::readFromConnection(char* buffer, size_t capacity)
{
    const int connection = m_connection.load();
    if (connection < 0)
        return 0;
    pollfd p{connection, POLLIN, 0};
    if (poll(&p, 1, HTTPServer::getIdleTimeoutMilliseconds()) <= 0)
        return -1;
    const ssize_t got = recv(connection, buffer, capacity, 0);
    return got < 0 ? -1 : got;
}
} // namespace ZOR
