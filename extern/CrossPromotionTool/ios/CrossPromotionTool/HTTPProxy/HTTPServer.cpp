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
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

namespace ZOR
{
namespace
{
using HTTPServerClock = std::chrono::steady_clock;

HTTPServerClock::time_point httpServerAfter(int milliseconds)
{
    return HTTPServerClock::now() + std::chrono::milliseconds(milliseconds);
}

// How long an answered connection is read and dropped from, at most (so that
// the answer is not lost to a reset of the bytes the client still sends).
constexpr int kHTTPServerLingerQuietMilliseconds = 100;
constexpr size_t kHTTPServerLingerBytes = 256 * 1024;
} // namespace

// A request being answered: the connection, owned by its handler from the
// moment it is made.
struct HTTPServer::Connection
{
    int socket = -1;
    HTTPRequestHead request;
    std::thread thread;
    std::atomic<bool> done{false};
    std::unique_ptr<HTTPResponseHandler> handler;
};

// A connection whose request is arriving, owned by the accepting thread.
// Once answered (refused) it is read and dropped from until the client
// closes or goes quiet.
struct HTTPServer::Incoming
{
    int socket = -1;
    HTTPRequestHeadReader reader;
    HTTPServerClock::time_point deadline; // for the whole request
    HTTPServerClock::time_point quietUntil;
    bool readingBody = false;
    bool lingering = false;
    size_t lingered = 0;

    // Answers and stops reading the request.
    void answer(i32 status, const char* text)
    {
        const std::string bytes = HTTPServer::answerText(status, text);
        // A fresh connection's send buffer holds a short answer whole.
        send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        shutdown(socket, SHUT_WR);
        lingering = true;
        quietUntil = httpServerAfter(kHTTPServerLingerQuietMilliseconds);
    }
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

void HTTPServer::setMaxIncomingConnections(size_t count)
{
    s_maxIncomingConnections = count > 0 ? count : kDefaultMaxIncomingConnections;
}

size_t HTTPServer::getMaxIncomingConnections()
{
    return s_maxIncomingConnections;
}

std::string HTTPServer::answerText(i32 status, const char* text)
{
    const std::string body = text;
    std::string answer =
        "HTTP/1.1 " + std::to_string(status) + " " + ProxyRequestResponseHandler::reasonPhrase(status) + "\r\n";
    if (status == 405)
        answer += "Allow: GET, HEAD, POST\r\n";
    answer += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body;
    return answer;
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
    return m_incomingCount;
}

size_t HTTPServer::getHandlerCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    size_t count = 0;
    for (const auto& connection : m_connections)
        if (!connection->done)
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
    ProxyRequestResponseHandler::removeStaleTemporaryFiles();
    setState(HTTPServerStateStarting);
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_socket, 128) != 0)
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
    // The accepting thread closes the connections still arriving.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Handlers are told to stop; each closes its own connection.
        for (auto& connection : m_connections)
            if (connection->handler)
                connection->handler->abort();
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
    std::list<Incoming> incoming;
    std::vector<pollfd> polled;
    while (!m_stopping)
    {
        reapFinished();
        // Woken by what arrives, the next time limit, or now and then to
        // see whether the server stops.
        polled.assign(1, pollfd{m_socket, POLLIN, 0});
        auto wakeAt = httpServerAfter(50);
        for (const Incoming& waiting : incoming)
        {
            polled.push_back(pollfd{waiting.socket, POLLIN, 0});
            wakeAt = std::min({wakeAt, waiting.quietUntil, waiting.lingering ? wakeAt : waiting.deadline});
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - HTTPServerClock::now()).count() + 1;
        if (poll(polled.data(), polled.size(), static_cast<int>(std::max<long long>(wait, 0))) < 0)
            continue;
        // What arrived, and who ran out of time.
        const auto now = HTTPServerClock::now();
        size_t at = 1;
        for (auto it = incoming.begin(); it != incoming.end(); ++at)
        {
            Incoming& waiting = *it;
            bool open = true;
            if (polled[at].revents != 0)
                open = readIncoming(waiting);
            else if (waiting.lingering && now >= waiting.quietUntil)
                open = false;
            else if (!waiting.lingering && (now >= waiting.deadline || now >= waiting.quietUntil))
            {
                ZOR_LOG_WARNING("[Proxy] a connection sent no whole request in time; closed");
                waiting.answer(408, waiting.readingBody ? "The request body did not arrive in time."
                                                        : "The request did not arrive in time.");
            }
            if (!open)
            {
                close(waiting.socket);
                it = incoming.erase(it);
            }
            else if (waiting.socket < 0)
                it = incoming.erase(it); // handed to a handler
            else
                ++it;
        }
        // The connections waiting to be accepted (a few at a time).
        for (int accepted = 0; (polled[0].revents & POLLIN) != 0 && accepted < 64; ++accepted)
        {
            sockaddr_in peer{};
            socklen_t length = sizeof(peer);
            const int client = accept4(m_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
            if (client < 0)
                break;
            char text[INET_ADDRSTRLEN] = "";
            if (peer.sin_family != AF_INET || !inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text)))
                ZOR_LOG_WARNING("Could not get remote IP");
            if (std::strcmp(text, "127.0.0.1") != 0)
            {
                ZOR_LOG_WARNING("Request not local, ignoring");
                close(client);
                continue;
            }
            // When the waiting room is full, the one that has waited longest
            // leaves (one already answered first).
            if (incoming.size() >= getMaxIncomingConnections())
            {
                auto oldest = std::find_if(incoming.begin(), incoming.end(),
                                           [](const Incoming& waiting) { return waiting.lingering; });
                if (oldest == incoming.end())
                {
                    oldest = incoming.begin();
                    ZOR_LOG_WARNING("[Proxy] %zu connections wait for their requests; the longest waiting one is "
                                    "let go",
                                    incoming.size());
                    const std::string busy = answerText(503, "The proxy is busy.");
                    send(oldest->socket, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                }
                close(oldest->socket);
                incoming.erase(oldest);
            }
            Incoming& arrived = incoming.emplace_back();
            arrived.socket = client;
            arrived.deadline = httpServerAfter(getHeadDeadlineMilliseconds());
            arrived.quietUntil = httpServerAfter(getIdleTimeoutMilliseconds());
        }
        m_incomingCount = static_cast<size_t>(std::count_if(
            incoming.begin(), incoming.end(), [](const Incoming& waiting) { return !waiting.lingering; }));
    }
    for (Incoming& waiting : incoming)
        close(waiting.socket);
    m_incomingCount = 0;
}

bool HTTPServer::readIncoming(Incoming& incoming)
{
    char buffer[4096];
    const ssize_t got = recv(incoming.socket, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (incoming.lingering)
    {
        incoming.lingered += got > 0 ? static_cast<size_t>(got) : 0;
        incoming.quietUntil = httpServerAfter(kHTTPServerLingerQuietMilliseconds);
        return got > 0 && incoming.lingered < kHTTPServerLingerBytes;
    }
    if (got <= 0)
    {
        // The client closed (or the read failed) before its head was whole:
        // nobody to answer. One that closes during its body is told by its
        // handler that the body is incomplete.
        if (incoming.readingBody)
            dispatch(incoming);
        return incoming.readingBody;
    }
    incoming.quietUntil = httpServerAfter(getIdleTimeoutMilliseconds());
    HTTPRequestHeadReader& reader = incoming.reader;
    HTTPRequestHead& request = reader.getRequest();
    if (incoming.readingBody)
        request.body.append(buffer, static_cast<size_t>(got));
    else if (reader.feed(buffer, static_cast<size_t>(got)) == HTTPRequestHeadReader::Result::Refused)
    {
        ZOR_LOG_WARNING("[Proxy] request refused (%d): %s", reader.getRefusalStatus(), reader.getRefusalReason());
        incoming.answer(reader.getRefusalStatus(), reader.getRefusalReason());
        return true;
    }
    else if (reader.getResult() == HTTPRequestHeadReader::Result::NeedMore)
        return true;
    // The declared body is read here too (a body too large to be taken is
    // refused by the handler without being read).
    incoming.readingBody = request.contentLength <= ProxyRequestResponseHandler::kMaxRequestBodyBytes &&
                           request.body.size() < request.contentLength;
    if (!incoming.readingBody)
        dispatch(incoming);
    return true;
}

void HTTPServer::dispatch(Incoming& incoming)
{
    auto connection = std::make_unique<Connection>();
    connection->socket = incoming.socket;
    connection->request = std::move(incoming.reader.getRequest());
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
        ZOR_LOG_WARNING("[Proxy] %zu requests are answered already; a new one is refused", getMaxConnections());
        incoming.answer(503, "Too many connections.");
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
        incoming.answer(503, "The proxy is busy.");
        return;
    }
    // The connection is the handler's now.
    incoming.socket = -1;
}

void HTTPServer::serveConnection(Connection& connection)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        connection.handler =
            HTTPResponseHandler::handlerForRequest(std::move(connection.request), connection.socket, *this);
    }
    if (!m_stopping)
        connection.handler->startResponse();
    connection.handler->endResponse();
    connection.done = true;
}
} // namespace ZOR
