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
// own: the request head is collected (bounded in size and idle time), and a
// handler of the registered classes answers it. Every answer closes its
// connection.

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

    // The largest request head read.
    static constexpr size_t kMaxRequestHeadBytes = 64 * 1024;
    static constexpr int kDefaultIdleTimeoutMilliseconds = 30000;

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

    // How long a connection may stay silent while its request is read.
    static void setIdleTimeoutMilliseconds(int milliseconds);
    static int getIdleTimeoutMilliseconds();

    ~HTTPServer();

private:
    struct Connection;

    HTTPServer();
    void setState(State state);
    void errorWithName(const char* text);
    void acceptLoop();
    void serveConnection(Connection& connection);
    void reapFinished();

    mutable std::mutex m_lock;
    std::string m_lastError;
    int m_socket = -1;
    std::atomic<State> m_state{HTTPServerStateIdle};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::list<std::unique_ptr<Connection>> m_connections;

    static inline std::atomic<int> s_idleTimeoutMilliseconds{kDefaultIdleTimeoutMilliseconds};
};
} // namespace ZOR
