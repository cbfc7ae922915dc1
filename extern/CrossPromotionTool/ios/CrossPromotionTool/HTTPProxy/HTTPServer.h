#pragma once

#include "core/types.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The loopback HTTP/1.1 server of the caching proxy. It listens on
// 127.0.0.1 at a port the system picks (kHTTPServerPort), answers only
// connections from 127.0.0.1, and runs each connection on a thread of its
// own, at most getMaxConnections() at a time: a connection over the limit,
// or one whose thread cannot be made, is answered 503 and closed. The request
// head is collected and checked (HTTPRequestHeadReader), bounded in size, in
// idle time and in time for the whole head (408 when either runs out); a
// refused head is answered with its status; a good one goes to a handler of
// the registered classes. Every answer closes its connection.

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
    // Connections still sending their head, and handlers answering.
    size_t getIncomingCount() const;
    size_t getHandlerCount() const;

    // How long a connection may stay silent while its request is read
    // (and while an answer is written to it).
    static void setIdleTimeoutMilliseconds(int milliseconds);
    static int getIdleTimeoutMilliseconds();
    // How long the whole request head may take to arrive.
    static void setHeadDeadlineMilliseconds(int milliseconds);
    static int getHeadDeadlineMilliseconds();
    // How many connections are served at once (0 restores the default).
    static void setMaxConnections(size_t count);
    static size_t getMaxConnections();
    // Makes the creation of connection threads fail, as when the system has
    // no more threads to give (tests).
    static void setThreadCreationFails(bool fails);
    // Writes a short plain-text answer with the status and closes the socket
    // (without waiting for the client when 'wait' is false).
    static void answerAndClose(int socket, i32 status, const char* text, bool wait);

    ~HTTPServer();

private:
    struct Connection;

    HTTPServer();
    void setState(State state);
    void errorWithName(const char* text);
    void acceptLoop();
    void serveConnection(Connection& connection);
    void reapFinished();
    // Takes a new connection in, or refuses it.
    void admit(int client);

    mutable std::mutex m_lock;
    std::string m_lastError;
    int m_socket = -1;
    std::atomic<State> m_state{HTTPServerStateIdle};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::list<std::unique_ptr<Connection>> m_connections;

    static inline std::atomic<int> s_idleTimeoutMilliseconds{kDefaultIdleTimeoutMilliseconds};
    static inline std::atomic<int> s_headDeadlineMilliseconds{kDefaultHeadDeadlineMilliseconds};
    static inline std::atomic<size_t> s_maxConnections{kDefaultMaxConnections};
    static inline std::atomic<bool> s_threadCreationFails{false};
};
} // namespace ZOR
