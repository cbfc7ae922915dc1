#pragma once

// A tiny HTTP/1.0 server on 127.0.0.1 (an ephemeral port) for the transport
// tests. Each route answers a status, optional extra header lines and a body;
// a route can "stall": its first request is held open without an answer until
// the server stops or release() is called. The server serves at most
// MaxRequests requests and stops with the object.
//
// With TLS files the server speaks HTTPS only: its certificate is signed by a
// throwaway test authority that testAuthority() makes once per process with
// the openssl tool (nothing of value is kept in the repository). A client that
// refuses the certificate shows as a failed handshake.
//
// Every request received (request line, header lines and body) is kept, so a
// test can check what a client sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer
{
public:
    struct Route
    {
        int status = 200;
        std::string body;
        bool sendLength = true;
        bool stallFirst = false;
        std::string headers;   // extra header lines, each ending with "\r\n"
        bool numbered = false; // the body is followed by the number of earlier answers
        bool echoed = false;   // the body is followed by the request's body
        int served = 0;
    };

    // The test authority's certificate and the server's certificate for
    // 127.0.0.1 signed by it, with its private key.
    struct TlsFiles
    {
        std::string folder;
        std::string authorityCertificate; // PEM, what clients trust
        std::string serverCertificate;
        std::string serverKey;
        bool valid() const { return !serverCertificate.empty(); }
    };

    static constexpr int MaxRequests = 64;

    LoopbackHttpServer() { start(); }

    // An HTTPS server with the given certificate and key (see testAuthority).
    explicit LoopbackHttpServer(const TlsFiles& tls)
    {
        m_tls = SSL_CTX_new(TLS_server_method());
        if (m_tls != nullptr && (SSL_CTX_use_certificate_chain_file(m_tls, tls.serverCertificate.c_str()) != 1 ||
                                 SSL_CTX_use_PrivateKey_file(m_tls, tls.serverKey.c_str(), SSL_FILETYPE_PEM) != 1))
        {
            SSL_CTX_free(m_tls);
            m_tls = nullptr;
        }
        m_tlsFailed = m_tls == nullptr;
        start();
    }

    ~LoopbackHttpServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_listen);
        if (m_tls != nullptr)
            SSL_CTX_free(m_tls);
    }

    // False when the TLS files could not be loaded.
    bool ready() const { return m_port != 0 && !m_tlsFailed; }
    int port() const { return m_port; }
    std::string url(const char* path) const
    {
        return std::string(m_tls != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // The route of a path; a request whose target has a query ("?...") falls
    // back to the route "path?action=value" when the query has an "action"
    // parameter, then to the route of its path alone.
    void route(const char* path, int status, const std::string& body, bool sendLength = true, bool stallFirst = false,
               const std::string& headers = std::string())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Route& r = m_routes[path];
        r.status = status;
        r.body = body;
        r.sendLength = sendLength;
        r.stallFirst = stallFirst;
        r.headers = headers;
    }
    // Sets the extra header lines of a route's answer.
    void setHeaders(const char* path, const std::string& headers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path].headers = headers;
    }
    // Makes each answer of a route differ: its body is followed by the number
    // of answers the route gave before it.
    void numberBodies(const char* path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path].numbered = true;
    }
    // Makes a route's answer carry the request's body after its own.
    void echoBodies(const char* path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path].echoed = true;
    }
    void release() { m_released = true; }
    int requests() const { return m_requests; }
    int handshakeFailures() const { return m_handshakeFailures; }

    // Every request received so far, whole (head and body).
    std::vector<std::string> received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    std::string lastReceived() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received.empty() ? std::string() : m_received.back();
    }

    // The throwaway authority and server certificate, made on first use in a
    // fresh temporary folder (removed at exit). Invalid (empty) when the
    // openssl tool failed.
    static const TlsFiles& testAuthority()
    {
        static const TlsFiles files = makeTestAuthority();
        return files;
    }

private:
    static TlsFiles makeTestAuthority()
    {
        TlsFiles files;
        char folderTemplate[] = "/tmp/zor_test_authority_XXXXXX";
        if (mkdtemp(folderTemplate) == nullptr)
            return files;
        const std::string folder = folderTemplate;
        {
            std::ofstream extensions(folder + "/server.ext");
            extensions << "basicConstraints=CA:FALSE\n"
                          "keyUsage=digitalSignature,keyEncipherment\n"
                          "extendedKeyUsage=serverAuth\n"
                          "subjectAltName=IP:127.0.0.1\n";
        }
        const std::string quiet = " >/dev/null 2>&1";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string commands[] = {
            "openssl req -x509" + ec + " -keyout '" + folder + "/authority.key' -out '" + folder +
                "/authority.pem' -days 2 -subj '/CN=Loopback Test Authority'"
                " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign" +
                quiet,
            "openssl req" + ec + " -keyout '" + folder + "/server.key' -out '" + folder +
                "/server.csr' -subj '/CN=127.0.0.1'" + quiet,
            "openssl x509 -req -in '" + folder + "/server.csr' -CA '" + folder + "/authority.pem' -CAkey '" + folder +
                "/authority.key' -set_serial 2 -days 2 -extfile '" + folder + "/server.ext' -out '" + folder +
                "/server.pem'" + quiet,
        };
        for (const std::string& command : commands)
            if (std::system(command.c_str()) != 0)
            {
                std::system(("rm -rf '" + folder + "'").c_str());
                return files;
            }
        files.folder = folder;
        files.authorityCertificate = folder + "/authority.pem";
        files.serverCertificate = folder + "/server.pem";
        files.serverKey = folder + "/server.key";
        static std::string s_removeAtExit;
        s_removeAtExit = folder;
        std::atexit([] { std::system(("rm -rf '" + s_removeAtExit + "'").c_str()); });
        return files;
    }

    void start()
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
            timeval timeout{2, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
            SSL* ssl = nullptr;
            if (m_tls != nullptr)
            {
                ssl = SSL_new(m_tls);
                SSL_set_fd(ssl, client);
                if (SSL_accept(ssl) != 1)
                {
                    ++m_handshakeFailures;
                    ERR_clear_error();
                    SSL_free(ssl);
                    close(client);
                    continue;
                }
            }
            serve(client, ssl);
            if (ssl != nullptr)
            {
                SSL_shutdown(ssl);
                SSL_free(ssl);
                ERR_clear_error();
            }
            close(client);
        }
    }

    // One read of at most size bytes; <= 0 at the end or on an error.
    static long receiveSome(int client, SSL* ssl, char* buffer, size_t size)
    {
        if (ssl != nullptr)
            return SSL_read(ssl, buffer, static_cast<int>(size));
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            return -1;
        return recv(client, buffer, size, 0);
    }

    static bool sendAll(int client, SSL* ssl, const std::string& answer)
    {
        size_t sent = 0;
        while (sent < answer.size())
        {
            const long n = ssl != nullptr ? SSL_write(ssl, answer.data() + sent, static_cast<int>(answer.size() - sent))
                                          : send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    void serve(int client, SSL* ssl)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192)
        {
            const long got = receiveSome(client, ssl, buffer, sizeof(buffer));
            if (got <= 0)
                return;
            request.append(buffer, static_cast<size_t>(got));
        }
        // The body, when the head announces one (bounded).
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos)
        {
            std::string head = request.substr(0, headEnd);
            for (char& c : head)
                c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            const size_t lengthAt = head.find("\r\ncontent-length:");
            if (lengthAt != std::string::npos)
            {
                const size_t wanted = std::strtoul(head.c_str() + lengthAt + 17, nullptr, 10);
                while (wanted <= (1u << 20) && request.size() < headEnd + 4 + wanted)
                {
                    const long got = receiveSome(client, ssl, buffer, sizeof(buffer));
                    if (got <= 0)
                        break;
                    request.append(buffer, static_cast<size_t>(got));
                }
            }
        }
        const size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        Route r;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(request);
            auto it = m_routes.find(target);
            if (it == m_routes.end())
                it = m_routes.find(actionRoute(target));
            if (it == m_routes.end())
                it = m_routes.find(target.substr(0, target.find('?')));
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
        if (r.numbered)
            r.body += std::to_string(r.served);
        if (r.echoed && headEnd != std::string::npos)
            r.body += request.substr(headEnd + 4);
        if (!found)
        {
            r.status = 404;
            r.body = "missing";
        }
        std::string answer = "HTTP/1.0 " + std::to_string(r.status) + (r.status < 400 ? " OK" : " Error") + "\r\n";
        if (r.sendLength)
            answer += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        answer += r.headers;
        answer += "Connection: close\r\n\r\n" + r.body;
        sendAll(client, ssl, answer);
    }

    // "path?action=value" of a target whose query has an action parameter.
    static std::string actionRoute(const std::string& target)
    {
        const size_t query = target.find('?');
        if (query == std::string::npos)
            return std::string();
        size_t at = target.find("action=", query);
        while (at != std::string::npos && target[at - 1] != '?' && target[at - 1] != '&')
            at = target.find("action=", at + 1);
        if (at == std::string::npos)
            return std::string();
        const size_t end = target.find('&', at);
        return target.substr(0, query) + "?" +
               target.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    int m_listen = -1;
    int m_port = 0;
    SSL_CTX* m_tls = nullptr;
    bool m_tlsFailed = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_handshakeFailures{0};
    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::vector<std::string> m_received;
    std::thread m_thread;
};
