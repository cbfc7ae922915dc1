#pragma once

#include "platform/transfer/TransferTransport.h"

// A transport that makes no connection: tasks and connections are recorded
// when started, and the test decides what each reports and when (progress,
// a finished file, a failure such as no connection or a full disk, nothing
// at all for a stall). Tasks from an "earlier run" can be made to report, as
// after a relaunch, without having been started here.

namespace ZOR
{
class ScriptedTransferTransport : public TransferTransport
{
public:
    struct Started
    {
        u64 id;
        std::string url;
        u32 timeoutSeconds; // connections only
        bool cancelled;
    };

    // Temporary files of finished tasks are written in 'tempFolder' (ends with '/').
    explicit ScriptedTransferTransport(const char* tempFolder);
    ~ScriptedTransferTransport() override = default;

    bool hasBackgroundSessions() const override { return m_backgroundSessions; }
    u64 startTask(const char* url) override;
    void invalidateAndCancel() override;
    u64 openConnection(const char* url, u32 timeoutSeconds) override;
    void cancelConnection(u64 id) override;
    u64 getFreeDiskSpace(const char* path) override;

    // Forgets what was started and restores the settings; queued events are dropped.
    void reset();

    // ---- Settings.
    void setBackgroundSessions(bool on) { m_backgroundSessions = on; }
    void setRefuseTasks(bool refuse) { m_refuseTasks = refuse; }
    void setRefuseConnections(bool refuse) { m_refuseConnections = refuse; }
    void setFreeDiskSpace(u64 bytes) { m_freeDiskSpace = bytes; }

    // ---- What was started.
    const std::vector<Started>& getTasks() const { return m_tasks; }
    const std::vector<Started>& getConnections() const { return m_connections; }
    bool isInvalidated() const { return m_invalidated; }
    const char* getLastFreeSpacePath() const { return m_lastFreeSpacePath.c_str(); }

    // ---- Background reports. 'url' names the task, as the system names it
    // by its original request (a URL never started here is a task adopted
    // from an earlier run).
    void taskProgress(const char* url, i64 written, i64 expected);
    // Writes the body to a temporary file and reports it finished, then a
    // completion without error.
    void taskFinish(const char* url, const u8* body, u32 size);
    void taskFail(const char* url, i32 errorCode, const char* errorText);
    void eventsDelivered();

    // ---- Foreground reports (for the connection 'id').
    void connectionResponse(u64 id, i64 expected);
    void connectionData(u64 id, const u8* data, u32 size);
    void connectionFinish(u64 id);
    void connectionFail(u64 id, i32 errorCode, const char* errorText);
    // Response with the body's length, the body in chunks of 'chunk' bytes, end.
    void connectionServe(u64 id, const u8* body, u32 size, u32 chunk);

private:
    u64 idOfURL(const char* url) const;

    std::string m_tempFolder;
    std::vector<Started> m_tasks;
    std::vector<Started> m_connections;
    u64 m_nextId = 1;
    u32 m_tempCounter = 0;
    u64 m_freeDiskSpace = 1ull << 40;
    std::string m_lastFreeSpacePath;
    bool m_backgroundSessions = true;
    bool m_refuseTasks = false;
    bool m_refuseConnections = false;
    bool m_invalidated = false;
};
} // namespace ZOR
