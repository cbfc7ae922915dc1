#include "HTTPServer.h"

#include "ContentParser.h"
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

#include <cctype>
#include <cstring>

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

namespace
{
std::string httpServerTrim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

// Reads the head "METHOD target HTTP/x.y", header lines, empty line. False
// for anything else.
bool httpServerParseHead(const std::string& head, HTTPRequestHead& request)
{
    const size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const size_t first = line.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    if (first == 0 || second == std::string::npos || line.compare(second + 1, 5, "HTTP/") != 0)
        return false;
    request.method = line.substr(0, first);
    for (char c : request.method)
        if (!std::isupper(static_cast<unsigned char>(c)))
            return false;
    const std::string target = line.substr(first + 1, second - first - 1);
    if (target.empty())
        return false;
    if (target[0] == '/')
        request.url = "http://127.0.0.1:" + std::to_string(kHTTPServerPort.load()) + target;
    else if (target.compare(0, 7, "http://") == 0 || target.compare(0, 8, "https://") == 0)
        request.url = target;
    else
        return false;
    size_t at = lineEnd + 2;
    while (at < head.size())
    {
        const size_t end = head.find("\r\n", at);
        if (end == std::string::npos || end == at)
            break;
        const std::string field = head.substr(at, end - at);
        const size_t colon = field.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        request.headerFields.emplace_back(httpServerTrim(field.substr(0, colon)),
                                          httpServerTrim(field.substr(colon + 1)));
        at = end + 2;
    }
    return true;
}
} // namespace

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
        auto connection = std::make_unique<Connection>();
        connection->socket = client;
        Connection* raw = connection.get();
        std::lock_guard<std::mutex> lock(m_lock);
        m_connections.push_back(std::move(connection));
        raw->thread = std::thread([this, raw] { serveConnection(*raw); });
    }
}

void HTTPServer::serveConnection(Connection& connection)
{
    std::string bytes;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos)
    {
        pollfd p{connection.socket, POLLIN, 0};
        const int ready = poll(&p, 1, getIdleTimeoutMilliseconds());
        const ssize_t got = ready > 0 ? recv(connection.socket, buffer, sizeof(buffer), 0) : -1;
        if (got <= 0 || m_stopping)
        {
            if (ready == 0)
                ZOR_LOG_WARNING("[Proxy] a connection sent no request in time; closed");
            close(connection.socket);
            connection.done = true;
            return;
        }
        bytes.append(buffer, static_cast<size_t>(got));
        headEnd = bytes.find("\r\n\r\n");
        if (headEnd == std::string::npos && bytes.size() > kMaxRequestHeadBytes)
            break;
    }
    HTTPRequestHead request;
    if (headEnd == std::string::npos || headEnd + 4 > kMaxRequestHeadBytes ||
        !httpServerParseHead(bytes.substr(0, headEnd + 2), request))
    {
        ZOR_LOG_WARNING("[Proxy] not a valid HTTP request; connection closed");
        close(connection.socket);
        connection.done = true;
        return;
    }
    request.body = bytes.substr(headEnd + 4);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        connection.handler = HTTPResponseHandler::handlerForRequest(std::move(request), connection.socket, *this);
        connection.answering = true;
    }
    if (!m_stopping)
        connection.handler->startResponse();
    connection.handler->endResponse();
    connection.done = true;
}
} // namespace ZOR
