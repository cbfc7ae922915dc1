#include "platform/transfer/TransferTransport.h"

#include "platform/transfer/CurlTransferTransport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ZOR
{
namespace
{
std::mutex g_instanceMutex;
TransferTransport* g_installed = nullptr;
TransferTransport* g_owned = nullptr; // created on first use, lives as long as the process
} // namespace

void TransferTransport::install(TransferTransport* transport)
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    g_installed = transport;
}

TransferTransport* TransferTransport::instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (g_installed)
        return g_installed;
    if (!g_owned)
        g_owned = new CurlTransferTransport();
    return g_owned;
}

u32 TransferTransport::pump(TransferListener& listener)
{
    u32 handed = 0;
    for (;;)
    {
        TransferEvent event;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_queue.empty())
                break;
            event = std::move(m_queue.front());
            m_queue.pop_front();
        }
        listener.onTransferEvent(event);
        ++handed;
        if (event.kind == TransferEvent::TaskFinished && !event.tempPath.empty())
            std::remove(event.tempPath.c_str());
    }
    return handed;
}

u32 TransferTransport::getPendingEventCount()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return static_cast<u32>(m_queue.size());
}

void TransferTransport::post(TransferEvent&& event)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    const bool isConnection = event.kind >= TransferEvent::ConnectionResponse;
    if (isConnection && std::find(m_cancelledConnections.begin(), m_cancelledConnections.end(), event.id) !=
                            m_cancelledConnections.end())
        return;
    m_queue.push_back(std::move(event));
}

void TransferTransport::dropConnectionEvents(u64 id)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [id](const TransferEvent& e)
                                 { return e.kind >= TransferEvent::ConnectionResponse && e.id == id; }),
                  m_queue.end());
    // Only the latest few cancelled ids matter: a connection reports until its
    // worker notices the cancel.
    if (m_cancelledConnections.size() >= 16)
        m_cancelledConnections.erase(m_cancelledConnections.begin());
    m_cancelledConnections.push_back(id);
}

bool isPlainFileName(const char* name)
{
    if (!name || name[0] == '\0')
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    for (const char* c = name; *c; ++c)
    {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F)
            return false;
    }
    return true;
}

std::string lastPathComponentOfURL(const char* url)
{
    if (!url)
        return std::string();
    std::string text(url);
    const size_t cut = text.find_first_of("?#");
    if (cut != std::string::npos)
        text.resize(cut);
    // Skip "scheme://host" so that a bare host gives no component.
    size_t pathStart = 0;
    const size_t scheme = text.find("://");
    if (scheme != std::string::npos)
    {
        pathStart = text.find('/', scheme + 3);
        if (pathStart == std::string::npos)
            return std::string();
    }
    const size_t slash = text.find_last_of('/');
    if (slash == std::string::npos || slash < pathStart)
        return text.substr(pathStart);
    return text.substr(slash + 1);
}
} // namespace ZOR
