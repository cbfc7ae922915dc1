#include "HTTPServer.h"

#include "ContentParser.h"
#include "HTTPRequestHeadReader.h"
#include "HTTPResponseHandler.h"
#include "ProxyHttpRequest.h"
#include "ProxyRequestResponseHandler.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "platform/files/MainBundle.h"
#include "platform/system/NotificationCenter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace ZOR
{
struct HTTPServer::Connection
{
    int socket = -1;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> answering{false};
    std::unique_ptr<HTTPResponseHandler> handler;
};

HTTPServer& HTTPServer::sharedHTTPServer()
{
    static HTTPServer server;
    return server;
}

HTTPServer::HTTPServer()
{
    ProxyRequestResponseHandler::registerClass();
}

HTTPServer::~HTTPServer()
{
    stop();
}

void HTTPServer::setIdleTimeoutMilliseconds(int milliseconds)
{
    s_idleTimeoutMilliseconds = milliseconds > 0 ? milliseconds : kDefaultIdleTimeoutMilliseconds;
}

int HTTPServer::getIdleTimeoutMilliseconds()
{
    return s_idleTimeoutMilliseconds;
}

void HTTPServer::setHeadDeadlineMilliseconds(int milliseconds)
{
    s_headDeadlineMilliseconds = milliseconds > 0 ? milliseconds : kDefaultHeadDeadlineMilliseconds;
}

int HTTPServer::getHeadDeadlineMilliseconds()
{
    return s_headDeadlineMilliseconds;
}

void HTTPServer::setMaxConnections(size_t count)
{
    s_maxConnections = count > 0 ? count : kDefaultMaxConnections;
}

size_t HTTPServer::getMaxConnections()
{
    return s_maxConnections;
}

void HTTPServer::setThreadCreationFails(bool fails)
{
    s_threadCreationFails = fails;
}

void HTTPServer::answerAndClose(int socket, i32 status, const char* text, bool wait)
{
    const std::string body = text;
    std::string answer =
        "HTTP/1.1 " + std::to_string(status) + " " + ProxyRequestResponseHandler::reasonPhrase(status) + "\r\n";
    if (status == 405)
        answer += "Allow: GET, HEAD, POST\r\n";
    answer += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body;
    const int flags = MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT);
    size_t sent = 0;
    while (sent < answer.size())
    {
        const ssize_t n = send(socket, answer.data() + sent, answer.size() - sent, flags);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    // What the client still sends is read and dropped before the socket
    // closes, so that the answer is not lost to a reset; bounded in bytes
    // and time.
    shutdown(socket, SHUT_WR);
    char buffer[4096];
    for (int round = 0; round < 64; ++round)
    {
        pollfd p{socket, POLLIN, 0};
        if (poll(&p, 1, wait ? 100 : 0) <= 0)
            break;
        if (recv(socket, buffer, sizeof(buffer), MSG_DONTWAIT) <= 0)
            break;
    }
    close(socket);
}

void HTTPServer::setState(State state)
{
    if (m_state.exchange(state) == state)
        return;
    NotificationCenter::postNotification(kStateChangedNotification, this);
}

std::string HTTPServer::getLastError() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastError;
}

void HTTPServer::setLastError(const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lastError = error;
    }
    if (error.empty())
        return;
    ZOR_LOG_ERROR("HTTPServer error: %s", error.c_str());
    stop();
    setState(HTTPServerStateIdle);
}

void HTTPServer::errorWithName(const char* text)
{
    // The error's description is the application's text for the key (the
    // key itself where it has none).
    String8 description;
    MainBundle::localizedStringForKey(text, description);
    setLastError(description.cStr());
}

size_t HTTPServer::getIncomingCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t count = 0;
    for (const auto& connection : m_connections)
        if (!connection->done && !connection->answering)
            ++count;
    return count;
}

size_t HTTPServer::getHandlerCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t count = 0;
    for (const auto& connection : m_connections)
        if (!connection->done && connection->answering)
            ++count;
    return count;
}

bool HTTPServer::start()
{
    if (m_state != HTTPServerStateIdle)
        return m_state == HTTPServerStateRunning;
    setLastError("");
    ProxyHttpRequest::initialize();
    // What a stopped run left in the cache goes first.
    ProxyHttpRequest::recoverCacheFolder();
    setState(HTTPServerStateStarting);
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
    {
        errorWithName("Unable to create socket.");
        return false;
    }
    const int on = 1;
    if (setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0)
    {
        errorWithName("Unable to set socket options.");
        return false;
    }
    kHTTPServerPort = 0;
    // Only this device may connect: the socket listens on the loopback address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_socket, 16) != 0)
    {
        errorWithName("Unable to bind socket to address.");
        return false;
    }
    socklen_t length = sizeof(address);
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ZOR_LOG_ERROR("Could not get own address");
        return false;
    }
    kHTTPServerPort = ntohs(address.sin_port);
    ZOR_LOG_INFO("Proxy at port %d", kHTTPServerPort.load());
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    setState(HTTPServerStateRunning);
    return true;
}

void HTTPServer::stop()
{
    if (m_state == HTTPServerStateIdle && m_socket < 0)
        return;
    setState(HTTPServerStateStopping);
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& connection : m_connections)
        {
            if (connection->handler)
                connection->handler->abort();
            else if (!connection->done)
                shutdown(connection->socket, SHUT_RDWR);
        }
        connections.swap(m_connections);
    }
    for (auto& connection : connections)
        if (connection->thread.joinable())
            connection->thread.join();
    connections.clear();
    if (m_socket >= 0)
    {
        close(m_socket);
        m_socket = -1;
    }
    kHTTPServerPort = 0;
    setState(HTTPServerStateIdle);
}

void HTTPServer::reapFinished()
{
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_connections.begin(); it != m_connections.end();)
        {
            if ((*it)->done)
            {
                finished.push_back(std::move(*it));
                it = m_connections.erase(it);
            }
            else
                ++it;
        }
    }
    for (auto& connection : finished)
        if (connection->thread.joinable())
            connection->thread.join();
}

void HTTPServer::acceptLoop()
{
    while (!m_stopping)
    {
        reapFinished();
        pollfd p{m_socket, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        const int client = accept4(m_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        char text[INET_ADDRSTRLEN] = "";
        if (peer.sin_family != AF_INET || !inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)))
            ZOR_LOG_WARNING("Could not get remote IP");
        if (std::strcmp(text, "127.0.0.1") != 0)
        {
            ZOR_LOG_WARNING("Request not local, ignoring");
            close(client);
            continue;
        }
        admit(client);
    }
}

void HTTPServer::admit(int client)
{
    auto connection = std::make_unique<Connection>();
    connection->socket = client;
    Connection* raw = connection.get();
    bool admitted = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        size_t live = 0;
        for (const auto& existing : m_connections)
            if (!existing->done)
                ++live;
        if (live < getMaxConnections())
        {
            m_connections.push_back(std::move(connection));
            admitted = true;
        }
    }
    if (!admitted)
    {
        ZOR_LOG_WARNING("[Proxy] %zu connections are served already; a new one is refused", getMaxConnections());
        answerAndClose(client, 503, "Too many connections.", false);
        return;
    }
    try
    {
        if (s_threadCreationFails)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        raw->thread = std::thread([this, raw] { serveConnection(*raw); });
    }
    catch (const std::system_error& failure)
    {
        ZOR_LOG_WARNING("[Proxy] no thread for a new connection (%s); refused", failure.what());
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_connections.remove_if([raw](const std::unique_ptr<Connection>& c) { return c.get() == raw; });
        }
        answerAndClose(client, 503, "The proxy is busy.", false);
    }
}

void HTTPServer::serveConnection(Connection& connection)
{
    HTTPRequestHeadReader reader;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(getHeadDeadlineMilliseconds());
    while (reader.getResult() == HTTPRequestHeadReader::Result::NeedMore)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_stopping)
            break;
        pollfd p{connection.socket, POLLIN, 0};
        const int ready =
            poll(&p, 1, static_cast<int>(std::min<long long>(getIdleTimeoutMilliseconds(), left.count())));
        if (ready == 0)
            break;
        const ssize_t got = ready > 0 ? recv(connection.socket, buffer, sizeof(buffer), 0) : -1;
        if (got <= 0)
        {
            // The client closed (or the read failed): nobody to answer.
            close(connection.socket);
            connection.done = true;
            return;
        }
        reader.feed(buffer, static_cast<size_t>(got));
    }
    if (reader.getResult() == HTTPRequestHeadReader::Result::NeedMore)
    {
        if (m_stopping)
            close(connection.socket);
        else
        {
            ZOR_LOG_WARNING("[Proxy] a connection sent no whole request in time; closed");
            answerAndClose(connection.socket, 408, "The request did not arrive in time.", true);
        }
        connection.done = true;
        return;
    }
    if (reader.getResult() == HTTPRequestHeadReader::Result::Refused)
    {
        ZOR_LOG_WARNING("[Proxy] request refused (%d): %s", reader.getRefusalStatus(), reader.getRefusalReason());
        answerAndClose(connection.socket, reader.getRefusalStatus(), reader.getRefusalReason(), true);
        connection.done = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        connection.handler =
            HTTPResponseHandler::handlerForRequest(std::move(reader.getRequest()), connection.socket, *this);
        connection.answering = true;
    }
    if (!m_stopping)
        connection.handler->startResponse();
    connection.handler->endResponse();
    connection.done = true;
}
} // namespace ZOR
