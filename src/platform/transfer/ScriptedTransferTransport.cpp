#include "platform/transfer/ScriptedTransferTransport.h"

#include <cstdio>

namespace ZOR
{
ScriptedTransferTransport::ScriptedTransferTransport(const char* tempFolder)
    : m_tempFolder(tempFolder ? tempFolder : "")
{
}

void ScriptedTransferTransport::reset()
{
    struct Discard : TransferListener
    {
        void onTransferEvent(const TransferEvent&) override {}
    } discard;
    pump(discard);
    m_tasks.clear();
    m_connections.clear();
    m_freeDiskSpace = 1ull << 40;
    m_lastFreeSpacePath.clear();
    m_backgroundSessions = true;
    m_refuseTasks = false;
    m_refuseConnections = false;
    m_invalidated = false;
}

u64 ScriptedTransferTransport::startTask(const char* url)
{
    if (m_refuseTasks || m_invalidated || !m_backgroundSessions)
        return 0;
    const u64 id = m_nextId++;
    m_tasks.push_back({id, url ? url : "", 0, false});
    return id;
}

void ScriptedTransferTransport::invalidateAndCancel()
{
    m_invalidated = true;
    for (Started& task : m_tasks)
        task.cancelled = true;
}

u64 ScriptedTransferTransport::openConnection(const char* url, u32 timeoutSeconds)
{
    if (m_refuseConnections)
        return 0;
    const u64 id = m_nextId++;
    m_connections.push_back({id, url ? url : "", timeoutSeconds, false});
    return id;
}

void ScriptedTransferTransport::cancelConnection(u64 id)
{
    for (Started& connection : m_connections)
        if (connection.id == id)
            connection.cancelled = true;
    dropConnectionEvents(id);
}

u64 ScriptedTransferTransport::getFreeDiskSpace(const char* path)
{
    m_lastFreeSpacePath = path ? path : "";
    return m_freeDiskSpace;
}

u64 ScriptedTransferTransport::idOfURL(const char* url) const
{
    for (const Started& task : m_tasks)
        if (task.url == url)
            return task.id;
    return 0; // adopted from an earlier run
}

void ScriptedTransferTransport::taskProgress(const char* url, i64 written, i64 expected)
{
    TransferEvent event;
    event.kind = TransferEvent::TaskProgress;
    event.id = idOfURL(url);
    event.url = url;
    event.written = written;
    event.expected = expected;
    post(std::move(event));
}

void ScriptedTransferTransport::taskFinish(const char* url, const u8* body, u32 size)
{
    char name[64];
    std::snprintf(name, sizeof(name), "scripted_task_%u.tmp", m_tempCounter++);
    const std::string path = m_tempFolder + name;
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        if (size)
            std::fwrite(body, 1, size, file);
        std::fclose(file);
    }
    TransferEvent finished;
    finished.kind = TransferEvent::TaskFinished;
    finished.id = idOfURL(url);
    finished.url = url;
    finished.written = size;
    finished.expected = size;
    finished.tempPath = path;
    post(std::move(finished));

    TransferEvent completed;
    completed.kind = TransferEvent::TaskCompleted;
    completed.id = idOfURL(url);
    completed.url = url;
    post(std::move(completed));
}

void ScriptedTransferTransport::taskFail(const char* url, i32 errorCode, const char* errorText)
{
    TransferEvent event;
    event.kind = TransferEvent::TaskCompleted;
    event.id = idOfURL(url);
    event.url = url;
    event.errorCode = errorCode;
    event.errorText = errorText ? errorText : "";
    post(std::move(event));
}

void ScriptedTransferTransport::eventsDelivered()
{
    TransferEvent event;
    event.kind = TransferEvent::EventsDelivered;
    post(std::move(event));
}

void ScriptedTransferTransport::connectionResponse(u64 id, i64 expected)
{
    TransferEvent event;
    event.kind = TransferEvent::ConnectionResponse;
    event.id = id;
    event.expected = expected;
    post(std::move(event));
}

void ScriptedTransferTransport::connectionData(u64 id, const u8* data, u32 size)
{
    TransferEvent event;
    event.kind = TransferEvent::ConnectionData;
    event.id = id;
    event.data.assign(data, data + size);
    post(std::move(event));
}

void ScriptedTransferTransport::connectionFinish(u64 id)
{
    TransferEvent event;
    event.kind = TransferEvent::ConnectionFinished;
    event.id = id;
    post(std::move(event));
}

void ScriptedTransferTransport::connectionFail(u64 id, i32 errorCode, const char* errorText)
{
    TransferEvent event;
    event.kind = TransferEvent::ConnectionFailed;
    event.id = id;
    event.errorCode = errorCode;
    event.errorText = errorText ? errorText : "";
    for (const Started& connection : m_connections)
        if (connection.id == id)
            event.url = connection.url;
    post(std::move(event));
}

void ScriptedTransferTransport::connectionServe(u64 id, const u8* body, u32 size, u32 chunk)
{
    connectionResponse(id, size);
    if (chunk == 0)
        chunk = size ? size : 1;
    for (u32 at = 0; at < size; at += chunk)
        connectionData(id, body + at, (size - at < chunk) ? size - at : chunk);
    connectionFinish(id);
}
} // namespace ZOR
