#pragma once

// A tiny HTTP/1.0 server on 127.0.0.1 (an ephemeral port) for the transport
// tests. Each route answers a status and a body; a route can "stall": its
// first request is held open without an answer until the server stops or
// release() is called. The server serves at most MaxRequests requests and
// stops with the object.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LoopbackHttpServer
{
public:
    struct Route
    {
        int status = 200;
        std::string body;
        bool sendLength = true;
        bool stallFirst = false;
        int served = 0;
    };

    static constexpr int MaxRequests = 64;

    LoopbackHttpServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        const int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(m_listen, 8) == 0)
        {
            socklen_t length = sizeof(address);
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
            m_port = ntohs(address.sin_port);
        }
        m_thread = std::thread([this] { run(); });
    }

    ~LoopbackHttpServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }

    int port() const { return m_port; }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    void route(const char* path, int status, const std::string& body, bool sendLength = true, bool stallFirst = false)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Route& r = m_routes[path];
        r.status = status;
        r.body = body;
        r.sendLength = sendLength;
        r.stallFirst = stallFirst;
    }
    void release() { m_released = true; }
    int requests() const { return m_requests; }

private:
    void run()
    {
        while (!m_stop && m_requests < MaxRequests)
        {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int client = accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            ++m_requests;
            serve(client);
            close(client);
        }
    }

    void serve(int client)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192)
        {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0)
                return;
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                return;
            request.append(buffer, static_cast<size_t>(got));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Route r;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_routes.find(path);
            if (it != m_routes.end())
            {
                found = true;
                r = it->second;
                it->second.served++;
            }
        }
        // A stalled route answers normally once released, also when the
        // stalled request itself was never read (its client went away first).
        if (found && r.stallFirst && r.served == 0 && !m_released)
        {
            // Held open, bounded by the server's own life (or 10 s).
            for (int i = 0; i < 200 && !m_stop && !m_released; ++i)
                usleep(50000);
            return;
        }
        if (!found)
        {
            r.status = 404;
            r.body = "missing";
        }
        std::string answer = "HTTP/1.0 " + std::to_string(r.status) + (r.status < 400 ? " OK" : " Error") + "\r\n";
        if (r.sendLength)
            answer += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n" + r.body;
        size_t sent = 0;
        while (sent < answer.size())
        {
            const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::thread m_thread;
};
