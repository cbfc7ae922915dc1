#pragma once

#include "platform/transfer/TransferTransport.h"

#include <atomic>
#include <condition_variable>
#include <thread>

// The network transport, over libcurl. Background tasks run one after the
// other on a worker thread of their own (the session's serial queue); the
// foreground connection runs on a second worker. TLS peers and host names are
// always verified. Only HTTPS is spoken, except that plain HTTP to a loopback
// address can be allowed (local test servers).
//
// Relaunch adoption: with a journal file, every background task still running
// is listed there; a transport made later with the same journal starts those
// tasks again, and they report under their URLs as tasks this run never
// started.

namespace ZOR
{
class CurlTransferTransport : public TransferTransport
{
public:
    struct Settings
    {
        std::string tempFolder;  // ends with '/'; "" takes $TMPDIR or /tmp/
        std::string journalPath; // "" keeps no journal
        bool allowLoopbackHttp = false;
    };

    CurlTransferTransport();
    explicit CurlTransferTransport(const Settings& settings);
    // Cancels what runs and joins the workers.
    ~CurlTransferTransport() override;

    bool hasBackgroundSessions() const override { return true; }
    u64 startTask(const char* url) override;
    void invalidateAndCancel() override;
    u64 openConnection(const char* url, u32 timeoutSeconds) override;
    void cancelConnection(u64 id) override;
    u64 getFreeDiskSpace(const char* path) override;

    // Whether a URL may be fetched under these settings (HTTPS, or plain HTTP
    // to a loopback host when allowed).
    bool isURLAllowed(const char* url) const;
    // The rule itself, for the other clients of the app that fetch over
    // libcurl: HTTPS to any host; plain HTTP only to a loopback host, and
    // only when allowLoopbackHttp; no other scheme.
    static bool isURLAllowed(const char* url, bool allowLoopbackHttp);
    // "localhost", an address 127.x.y.z, or ::1 (with or without brackets).
    static bool isLoopbackHost(const char* host);

    // Queues an event from a worker's transfer callback.
    void postEvent(TransferEvent&& event) { post(std::move(event)); }

private:
    struct Job
    {
        u64 id;
        std::string url;
        u32 timeoutSeconds;
    };

    void backgroundLoop();
    void foregroundLoop();
    void runTask(const Job& job);
    void runConnection(const Job& job);
    void writeJournal();

    Settings m_settings;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_tasks;
    std::deque<Job> m_connections;
    std::vector<Job> m_journal; // tasks not completed yet
    std::atomic<u64> m_nextId{1};
    std::atomic<u64> m_cancelledConnection{0};
    std::atomic<u64> m_runningConnection{0};
    std::atomic<bool> m_invalidated{false};
    std::atomic<bool> m_stop{false};
    std::thread m_backgroundWorker;
    std::thread m_foregroundWorker;
};
} // namespace ZOR
