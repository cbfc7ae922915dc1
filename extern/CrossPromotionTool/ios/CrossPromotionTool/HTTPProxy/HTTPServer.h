#pragma once

#include "core/types.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The loopback HTTP/1.1 server of the caching proxy. It listens on
// 127.0.0.1 at a port the system picks (kHTTPServerPort) and answers only
// connections from 127.0.0.1.
//
// One thread accepts connections and reads every request while it arrives:
// the head is collected and checked (HTTPRequestHeadReader), bounded in size,
// in idle time and in time for the whole head, and so is the body it
// declares (408 when either time runs out); a refused head is answered with
// its status. Waiting clients hold no more than a socket and their bytes, at
// most getMaxIncomingConnections() of them: when that many wait, the one that
// has waited longest is answered 503 to make room. Only a whole request takes
// a place among the getMaxConnections() answered at once, each by a handler
// of the registered classes on a thread of its own; a request when all places
// are taken, or whose thread cannot be made, is answered 503. Every answer
// closes its connection, and each connection is closed by its owner alone
// (the reading thread, then the handler).

namespace ZOR
{
class HTTPResponseHandler;

class HTTPServer
{
public:
    enum State : i32
    {
        HTTPServerStateIdle = 0,
        HTTPServerStateStarting = 1,
        HTTPServerStateRunning = 2,
        HTTPServerStateStopping = 3,
    };
    // Posted (NotificationCenter) on every change of state, with the server
    // as object, on the thread that changed it.
    static constexpr const char* kStateChangedNotification = "ServerNotificationStateChanged";

    static constexpr int kDefaultIdleTimeoutMilliseconds = 30000;
    static constexpr int kDefaultHeadDeadlineMilliseconds = 30000;
    static constexpr size_t kDefaultMaxConnections = 32;
    static constexpr size_t kDefaultMaxIncomingConnections = 256;

    // The one server (created at the first call; lives to the end).
    static HTTPServer& sharedHTTPServer();

    // Starts listening; false (state 0, lastError set) when it cannot.
    bool start();
    // Closes every connection and the socket; state 0.
    void stop();

    State getState() const { return m_state; }
    std::string getLastError() const;
    // A non-empty error stops the server.
    void setLastError(const std::string& error);
    // Connections still sending their request, and handlers answering.
    size_t getIncomingCount() const;
    size_t getHandlerCount() const;

    // How long a connection may stay silent while its request is read
    // (and while an answer is written to it).
    static void setIdleTimeoutMilliseconds(int milliseconds);
    static int getIdleTimeoutMilliseconds();
    // How long the whole request (its head, and the body it declares) may
    // take to arrive.
    static void setHeadDeadlineMilliseconds(int milliseconds);
    static int getHeadDeadlineMilliseconds();
    // How many requests are answered at once (0 restores the default).
    static void setMaxConnections(size_t count);
    static size_t getMaxConnections();
    // How many connections may wait while their requests arrive (0 restores
    // the default).
    static void setMaxIncomingConnections(size_t count);
    static size_t getMaxIncomingConnections();
    // Makes the creation of connection threads fail, as when the system has
    // no more threads to give (tests).
    static void setThreadCreationFails(bool fails);
    // A short plain-text answer with the status, closing the connection.
    static std::string answerText(i32 status, const char* text);

    ~HTTPServer();

private:
    struct Connection;
    struct Incoming;

    HTTPServer();
    void setState(State state);
    void errorWithName(const char* text);
    void acceptLoop();
    void serveConnection(Connection& connection);
    void reapFinished();
    // Reads what arrived on a waiting connection; false when it is closed.
    [[nodiscard]] bool readIncoming(Incoming& incoming);
    // A whole request goes to a handler of its own, or is refused.
    void dispatch(Incoming& incoming);

    mutable std::mutex m_lock;
    std::string m_lastError;
    int m_socket = -1;
    std::atomic<State> m_state{HTTPServerStateIdle};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::atomic<size_t> m_incomingCount{0};

    static inline std::atomic<int> s_idleTimeoutMilliseconds{kDefaultIdleTimeoutMilliseconds};
    static inline std::atomic<int> s_headDeadlineMilliseconds{kDefaultHeadDeadlineMilliseconds};
    static inline std::atomic<size_t> s_maxConnections{kDefaultMaxConnections};
    static inline std::atomic<size_t> s_maxIncomingConnections{kDefaultMaxIncomingConnections};
    static inline std::atomic<bool> s_threadCreationFails{false};
};
} // namespace ZOR
